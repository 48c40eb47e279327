/*
 * Holds a hidden Next button and, once showNext has revealed it, turns one tap into the hand-over
 * to the next view. The tap starts the panel's own delay, which serves as the mark that it was
 * taken, and a sequence on the button that brings up LoadingScreen and later calls
 * RedirectToScreen.
 */
#include "game/screens/SettingPanel.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "game/core/GameState.h"
#include "game/core/Progress.h"
#include "game/core/ScreenInput.h"
#include "game/host/BridgeClass.h"
#include "game/screens/LoadingScreen.h"

using namespace engine;

Ref<SettingPanel> SettingPanel::create() {
    return Ref<SettingPanel>(new SettingPanel());
}

SettingPanel::SettingPanel() {
    listenForTouches(this, [this](const Touch& touch) { onTouchBegan(touch.location); });
    enableTouchInput(true);
    listenForBackKey(this, {});

    BridgeClass::Show_Top_Banner_Ad();
    BridgeClass::Hide_Box_Ad();

    const Size window = Director::instance().winSize();
    // The loop variable is a reference to the pointer, so the assignment at the end fills the
    // member array.
    for (Sprite*& placeholder : m_placeholders) {
        Ref<Sprite> sprite = Sprite::create();
        sprite->setPosition(70, window.height - 200);
        sprite->setVisible(false);
        addChild(sprite);
        placeholder = sprite;
    }
    Ref<Sprite> next = Sprite::create("Next.png");
    next->setPosition(window.width - 70 + static_cast<float>(i5Width), window.height - 120);
    next->setVisible(false);
    addChild(next);
    m_next = next;
    scheduleUpdate();
}

// Until this is called the button is invisible and onTouchBegan ignores taps on it.
void SettingPanel::showNext() {
    m_next->setVisible(true);
    m_next->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.3, 1.1f), ScaleTo::create(0.3, 1.0f)})));
}

void SettingPanel::onTouchBegan(Vec2 location) {
    // The panel's own 5-s delay marks a tap already taken, so a second tap does nothing.
    if (!m_next->isVisible() || !hitInParent(m_next, location) || numberOfRunningActions() > 0)
        return;
    // Input stays off beyond this panel, as LoadingScreen relies on it.
    enableTouchInput(false);
    runAction(DelayTime::create(5.0));
    m_next->runAction(
        Sequence::create({easeBackInOut(ScaleTo::create(0.3, 0.9f)), ScaleTo::create(0.3, 1.0f)}));
    // LoadingScreen appears at 1 s, above the button by its z-order of 10, and the redirect
    // follows at 5 s. That is 4 s into the interlude, half a second before its own timer fires.
    m_next->runAction(
        Sequence::create({DelayTime::create(1.0),
                          CallFunc::create([this] { addChild(LoadingScreen::create(), 10); }),
                          DelayTime::create(4.0), CallFunc::create([] { RedirectToScreen(); })}));
}
