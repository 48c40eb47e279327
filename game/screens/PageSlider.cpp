#include "game/screens/PageSlider.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/core/ScreenInput.h"

using namespace engine;

namespace {
constexpr uint8_t kArrowEnabled = 255;
constexpr uint8_t kArrowDimmed = 150;
} // namespace

PageSlider::PageSlider(Layer* pageLayer, Sprite* next, Sprite* previous, int lastPage, int& page,
                       Vec2& restingPosition)
    : m_pageLayer(pageLayer), m_next(next), m_previous(previous), m_lastPage(lastPage),
      m_page(page), m_restingPosition(restingPosition) {}

// Only dims, never brightens, so it expects arrows still at full opacity.
void PageSlider::restore() {
    m_pageLayer->setPosition(m_restingPosition);
    if (m_page == 0)
        m_previous->setOpacity(kArrowDimmed);
    if (m_page == m_lastPage)
        m_next->setOpacity(kArrowDimmed);
}

bool PageSlider::touch(Vec2 screenPoint) {
    if (isSliding())
        return false;
    for (auto [arrow, direction] : {std::pair{m_next, +1}, std::pair{m_previous, -1}}) {
        if (!arrow->boundingBox().contains(screenPoint) || arrow->opacity() != kArrowEnabled)
            continue;
        audio().playEffect("tap button.mp3");
        pressButton(arrow, 0.2f);
        slide(direction);
        return true;
    }
    return false;
}

// The page and the position it rests at change together, when the slide starts: a screen left
// while its pages slide (the back key, a restart) comes back on that page, whose arrows then
// match it. Kept only at the end of the slide, the layer would rest a page away from what its
// arrows count, for good, and the category or views of an end page could no longer be reached.
void PageSlider::slide(int direction) {
    m_page += direction;
    const Vec2 by{-kPageWidth * static_cast<float>(direction), 0};
    m_restingPosition = m_pageLayer->position() + by;
    m_pageLayer->runAction(MoveBy::create(1.0, by));
    Sprite* towards = direction > 0 ? m_next : m_previous;
    Sprite* away = direction > 0 ? m_previous : m_next;
    away->setOpacity(kArrowEnabled);
    if (m_page == (direction > 0 ? m_lastPage : 0))
        towards->setOpacity(kArrowDimmed);
}
