/*
 * Builds the category picker and sorts each touch into home, a page slide or a category. Home and
 * the arrows stand still on the screen while the pictures travel with the page layer, so a touch
 * is converted into both spaces. PageSlider moves the layer and keeps its page in LevelCounter and
 * LevelLayerMaintain. A tap on home or a picture turns touch input off and changes the scene a
 * second later.
 */
#include "game/screens/Level_Screen.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "game/core/AssetNames.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/core/ScreenInput.h"
#include "game/guidance/Hand_Indication.h"
#include "game/host/BridgeClass.h"

using namespace engine;

namespace {
// Pages count from 0, so three pages end at 2.
constexpr int kLastPage = 2;
} // namespace

Ref<Scene> Level_Screen::createScene() {
    return Scene::createWith(create());
}

Ref<Level_Screen> Level_Screen::create() {
    return Ref<Level_Screen>(new Level_Screen());
}

Level_Screen::Level_Screen() {
    BridgeClass::Show_Top_Banner_Ad();

    Ref<Sprite> background = Sprite::create("LevelScreen_BG.png");
    background->setPosition(512, 384);
    background->setScale(1, 1.15f);
    addChild(background, 0);

    Ref<Layer> pageLayer = Layer::create();
    addChild(pageLayer, 0);
    m_pageLayer = pageLayer;

    Ref<Hand_Indication> hint = Hand_Indication::create();
    // The hint belongs to the page layer, so a category's position can be handed to it unchanged
    // and it slides along with the pictures.
    m_pageLayer->addChild(hint, 50);
    m_hint = hint;
    LevelHint = m_hint;

    for (int k = 1; k <= 3; ++k) {
        Ref<Sprite> category = Sprite::create(assetName("LevelScreen_Level%d.png", k));
        // The centres lie at x 512, 1812 and 3112, one page width apart. Pictures count from 1 and
        // the array from 0, hence k - 1.
        category->setPosition(512 + PageSlider::kPageWidth * static_cast<float>(k - 1), 384);
        m_pageLayer->addChild(category, 0);
        m_categories[k - 1] = category;

        Ref<Sprite> rays = Sprite::create("LevelScreen_Rays.png");
        const Size size = category->contentSize();
        rays->setPosition(size.width / 2, size.height / 2);
        category->addChild(rays, -1);
    }

    Ref<Sprite> next = Sprite::create("LevelScreen_LevelNext.png");
    next->setPosition(958, 336);
    addChild(next, 0);
    m_nextArrow = next;

    Ref<Sprite> previous = Sprite::create("LevelScreen_LevelPrev.png");
    previous->setPosition(68, 336);
    addChild(previous, 0);
    m_previousArrow = previous;

    Ref<Sprite> home = Sprite::create("Home.png");
    home->setPosition(-48, 656);
    addChild(home, 10);
    m_home = home;

    // The page shown last time is shown again.
    m_pages.emplace(m_pageLayer, m_nextArrow, m_previousArrow, kLastPage, LevelCounter,
                    LevelLayerMaintain);
    m_pages->restore();

    if (isIphone5)
        setScaleX(0.8f);
    // Scaling about the middle of the bottom edge draws both sides in equally and keeps the bottom
    // where it is.
    setAnchorPoint({0.5f, 0});
    scheduleUpdate();
    auto record = [this](const Touch& touch) { m_touchPoint = convertToNodeSpace(touch.location); };
    listenForTouches(
        this, [this](const Touch& touch) { onTouchBegan(touch.location); }, record, record);
    listenForBackKey(this, [this] { HomeRedirect(); });
    // MainScreen turns touch input off when play is tapped, so it has to be turned on again here.
    enableTouchInput(true);
}

// The height scale is asked of the host on every frame, so a change there shows without rebuilding
// the screen.
void Level_Screen::update(float) {
    setScaleY(BridgeClass::scaleMyView());
}

void Level_Screen::onTouchBegan(Vec2 location) {
    m_touchPoint = convertToNodeSpace(location);
    // With the page layer at x -1300, a touch at screen x 512 becomes 1812 and meets the second
    // picture.
    m_pageTouchPoint = m_pageLayer->convertToNodeSpace(location);
    // Taken before the slider gets the touch, because an arrow tap starts an action on the page
    // layer and would change the answer.
    const bool pagesSliding = m_pages->isSliding();

    if (m_home->boundingBox().contains(m_touchPoint)) {
        audio().playEffect("tap button.mp3");
        pressButton(m_home, 0.2f);
        scheduleOnce(
            "HomeRedirect", [this](float) { HomeRedirect(); }, 1.0f);
        enableTouchInput(false);
    }
    m_pages->touch(m_touchPoint);

    for (int k = 1; k <= 3; ++k) {
        Sprite* category = m_categories[k - 1];
        if (category->boundingBox().contains(m_pageTouchPoint) && !pagesSliding) {
            // The choice, 1 to 3, is stored at the tap, a second before Redirect makes the
            // sub-level screen.
            WhichSubCatagory = k;
            m_hint->Particle(category->position(), 0.1f, false);
            scheduleOnce(
                "Redirect", [this](float) { Redirect(); }, 1.0f);
            enableTouchInput(false);
        }
    }
}

void Level_Screen::HomeRedirect() {
    Director::instance().replaceScene(createScreen(GameScreen::Main), Transition::crossFade(1.0));
}

void Level_Screen::Redirect() {
    Director::instance().replaceScene(createScreen(GameScreen::SubLevel), Transition::fade(1.0));
}
