/*
 * Builds the screen on which the child picks one view of the current category, and leads from the
 * tapped card to that category's activity. The constructor lays the cards out four to a page on a
 * sliding layer and sets each card's opacity from the player's progress; the touch handler later
 * reads that opacity as the lock. The page shown and the layer's resting position live in game
 * state, which PageSlider updates through references. A tap on home or an unlocked card turns
 * touch input off and schedules the scene change for 1 s later.
 */
#include "game/screens/SubLevel_Screen.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "game/core/AssetNames.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/core/Progress.h"
#include "game/core/ScreenInput.h"
#include "game/guidance/Hand_Indication.h"
#include "game/host/BridgeClass.h"

#include <string>

using namespace engine;

namespace {

// Opacity doubles as the lock state: onTouchBegan accepts a card only at exactly 255, so fading a
// card for any other reason would also lock it.
constexpr uint8_t kUnlocked = 255;
constexpr uint8_t kLocked = 150;

// The view pictures of each category (index = category).
const char* const kViewImages[4] = {"", "SubLevelScreen_L1_%d.png", "SubLevelScreen_L2_%d.png",
                                    "SubLevelScreen_L3_%d.png"};

// Card centres within one page. View 6 takes slot (6 - 1) % 4 = 1, and on page 1 its x is 756 +
// 1300 = 2056.
const Vec2 kSlots[4] = {{268, 540}, {756, 536}, {266, 182}, {760, 180}};

} // namespace

Ref<Scene> SubLevel_Screen::createScene() {
    return Scene::createWith(create());
}

Ref<SubLevel_Screen> SubLevel_Screen::create() {
    return Ref<SubLevel_Screen>(new SubLevel_Screen());
}

SubLevel_Screen::SubLevel_Screen() : m_category(WhichSubCatagory) {
    Ref<Sprite> background = Sprite::create("LevelScreen_BG.png");
    background->setPosition(512, 384);
    background->setScale(1, 1.15f);
    addChild(background, 0);

    const int views = viewCount(m_category);
    // With no views this block is skipped and m_pageLayer stays null, which onTouchBegan tests
    // before it uses the layer or m_pages.
    if (views > 0) {
        Ref<Layer> pageLayer = Layer::create();
        addChild(pageLayer, 0);
        m_pageLayer = pageLayer;

        Ref<Hand_Indication> hint = Hand_Indication::create();
        m_pageLayer->addChild(hint, 50);
        m_hint = hint;
        SubLevelHint = m_hint;

        // The lock state is read afresh at every visit, so a view just unlocked shows playable.
        const int unlocked = highestPlayableView(m_category);
        for (int n = 1; n <= views; ++n) {
            Ref<Sprite> view = Sprite::create(assetName(kViewImages[m_category], n));
            const int page = subLevelPageOf(n);
            view->setPosition(kSlots[(n - 1) % 4] +
                              Vec2{PageSlider::kPageWidth * static_cast<float>(page), 0});
            view->setOpacity(kLocked);
            if (unlocked >= n)
                view->setOpacity(kUnlocked);
            // The card's opaque body, drawn under the picture: a locked picture fades on it
            // instead of letting the barrier and the bunting behind show through.
            Ref<Sprite> body = Sprite::create("SubLevelScreen_CardBody.png");
            const Size size = view->contentSize();
            // A child is placed in its parent's space, so half the picture's size centres the body
            // on it.
            body->setPosition(size.width / 2, size.height / 2);
            view->addChild(body, -1);
            m_pageLayer->addChild(view, 0);
            // Cards are added in view order, so view n is at index n - 1; view(n) and onTouchBegan
            // rely on this.
            m_views.push_back(view);
        }
        // The newest playable view pulses; a counter of 0 (defaults never written) names no view.
        if (unlocked >= 1 && unlocked <= views)
            m_views[static_cast<size_t>(unlocked - 1)]->runAction(RepeatForever::create(
                Sequence::create({ScaleTo::create(0.3, 0.85f), ScaleTo::create(0.3, 1.0f)})));

        Ref<Sprite> next = Sprite::create("LevelScreen_LevelNext.png");
        // The arrows are children of the screen, not of the page layer, so they stay put while the
        // pages slide.
        next->setPosition(958 + static_cast<float>(i5Width), 336);
        addChild(next, 0);
        m_nextArrow = next;
        Ref<Sprite> previous = Sprite::create("LevelScreen_LevelPrev.png");
        previous->setPosition(68 - static_cast<float>(i5Width), 336);
        addChild(previous, 0);
        m_previousArrow = previous;

        // The slider needs both arrows to exist, since restore dims them. When the last page is 0,
        // both end up dimmed.
        m_pages.emplace(m_pageLayer, m_nextArrow, m_previousArrow, subLevelPageOf(views),
                        SubLevelCounter[m_category], SubLevelMaintain[m_category]);
        m_pages->restore();
    }

    Ref<Sprite> home = Sprite::create("Home.png");
    home->setPosition(-48, 656);
    addChild(home, 10);
    m_home = home;

    if (isIphone5)
        setScaleX(0.8f);
    // Scaling works about the middle of the y = 0 edge, so that edge stays in place when update
    // changes the y scale.
    setAnchorPoint({0.5f, 0});
    scheduleUpdate();
    auto record = [this](const Touch& touch) { m_touchPoint = convertToNodeSpace(touch.location); };
    listenForTouches(
        this, [this](const Touch& touch) { onTouchBegan(touch.location); }, record, record);
    listenForBackKey(this, [this] { HomeRedirect(); });
    // The touch switch outlasts the screen that turned it off, so a new screen has to turn it on.
    enableTouchInput(true);
}

Sprite* SubLevel_Screen::view(int n) const {
    if (n < 1 || n > static_cast<int>(m_views.size()))
        return nullptr;
    return m_views[static_cast<size_t>(n - 1)];
}

void SubLevel_Screen::update(float) {
    setScaleY(BridgeClass::scaleMyView());
}

void SubLevel_Screen::onTouchBegan(Vec2 location) {
    m_touchPoint = convertToNodeSpace(location);

    if (m_home->boundingBox().contains(m_touchPoint)) {
        audio().playEffect("tap button.mp3");
        pressButton(m_home, 0.2f);
        scheduleOnce(
            "HomeRedirect", [this](float) { HomeRedirect(); }, 1.0f);
        // Keeps a second tap from starting another change during the 1 s wait.
        enableTouchInput(false);
    }
    // Without a category there are no pages, arrows or views: only home works.
    if (!m_pageLayer)
        return;

    // Cards are hit-tested in the page layer's space: with the layer at x = -1300, a touch at
    // screen x 756 becomes 2056.
    m_pageTouchPoint = m_pageLayer->convertToNodeSpace(location);
    // Read before the arrows get the touch, because touch can itself start a slide.
    const bool pagesSliding = m_pages->isSliding();
    m_pages->touch(m_touchPoint);

    for (size_t i = 0; i < m_views.size(); ++i) {
        Sprite* view = m_views[i];
        if (!view->boundingBox().contains(m_pageTouchPoint) || pagesSliding ||
            view->opacity() != kUnlocked)
            continue;
        const int n = static_cast<int>(i) + 1;
        categoryView(m_category) = n;
        m_hint->Particle(view->position(), 0.1f, false);
        scheduleOnce(
            "Redirect", [this](float) { Redirect(); }, 1.0f);
        enableTouchInput(false);
    }
}

void SubLevel_Screen::HomeRedirect() {
    Director::instance().replaceScene(createScreen(GameScreen::Level), Transition::crossFade(1.0));
}

// Runs with touch input off since the card tap. If no scene is created, input must come back on,
// or even home would stop responding.
void SubLevel_Screen::Redirect() {
    BridgeClass::Show_Top_Banner_Ad();
    BridgeClass::Hide_Box_Ad();
    BridgeClass::Show_Admob_FullAd();
    if (Ref<Scene> scene = createScreen(activityScreen(m_category))) {
        Director::instance().replaceScene(scene, Transition::fade(1.0));
        return;
    }
    // This build has no activity for the category yet: stay here and let the child choose again.
    enableTouchInput(true);
}
