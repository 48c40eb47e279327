#include "engine/scene/ProgressBar.h"

#include <algorithm>

namespace engine {

Ref<ProgressBar> ProgressBar::create(const Ref<Sprite>& sprite) {
    return Ref<ProgressBar>(new ProgressBar(sprite));
}

ProgressBar::ProgressBar(const Ref<Sprite>& sprite) : m_sprite(sprite) {
    setAnchorPoint({0.5f, 0.5f});
    if (m_sprite)
        setContentSize(m_sprite->contentSize());
}

void ProgressBar::setPercentage(float percentage) {
    m_percentage = std::clamp(percentage, 0.0f, 100.0f);
}

// Along an axis with rate 1 the shown length is the fraction of the whole; with rate 0 the
// axis is always full. The shown span is placed so the midpoint keeps its place inside it.
Rect ProgressBar::visibleRect() const {
    const Size size = contentSize();
    const float fraction = m_percentage / 100.0f;
    const float fx = 1.0f - std::clamp(m_changeRate.x, 0.0f, 1.0f) * (1.0f - fraction);
    const float fy = 1.0f - std::clamp(m_changeRate.y, 0.0f, 1.0f) * (1.0f - fraction);
    const float width = size.width * fx;
    const float height = size.height * fy;
    const float mx = std::clamp(m_midpoint.x, 0.0f, 1.0f);
    const float my = std::clamp(m_midpoint.y, 0.0f, 1.0f);
    const float x = (size.width - width) * mx;
    const float y = (size.height - height) * my;
    return {x, y, width, height};
}

} // namespace engine
