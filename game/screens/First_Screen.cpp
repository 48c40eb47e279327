/*
 * Runs the splash as a counter driven by named timers. After two seconds Enter_Effect starts two
 * of them: progress_done adds one percent per call, and AdLoad asks the host each second whether
 * it may hurry. AdLoad changes only the pace, as the count carries on from m_progress;
 * progress_done alone decides when the splash ends.
 */
#include "game/screens/First_Screen.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/Listeners.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/host/BridgeClass.h"

#include <string>

using namespace engine;

Ref<Scene> First_Screen::createScene() {
    return Scene::createWith(create());
}

Ref<First_Screen> First_Screen::create() {
    return Ref<First_Screen>(new First_Screen());
}

First_Screen::First_Screen() {
    audio().stopAllEffects();
    BridgeClass::initAndroid();

    const Size window = Director::instance().winSize();
    Ref<Layer> container = Layer::create();
    addChild(container);

    Ref<Sprite> background = Sprite::create("MainScreen_BG.png");
    background->setPosition(window.width / 2, window.height / 2);
    addChild(background, 0);

    Ref<Sprite> title = Sprite::create("MainScreen_Title.png");
    title->setPosition(500, 1168);
    title->setScale(1);
    // Anchored at the middle of its bottom edge, the title has its underside at y: it starts at
    // 1168 and comes to rest at 300, and the later stretching leaves that edge in place.
    title->setAnchorPoint({0.5f, 0});
    addChild(title, 6);
    m_title = title;

    Ref<Sprite> frame = Sprite::create("progress_back.png");
    frame->setPosition(500, 184);
    addChild(frame, 0);

    Ref<ProgressBar> bar = ProgressBar::create(Sprite::create("progress_front.png"));
    const Size frameSize = frame->contentSize();
    // The bar is a child of the frame, so its centre is given in the frame's own space.
    bar->setPosition(frameSize.width / 2, frameSize.height / 2);
    // A midpoint at x 0 with change in x only makes the bar grow from the left at full height.
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    frame->addChild(bar);
    m_bar = bar;

    Ref<Label> label = Label::create("0%", "arial.ttf", 50);
    label->setPosition(500, 100);
    // White digits on light grass read only with a dark edge: the art's outline brown, 3 points
    // wide (about 13:1 against the white).
    label->setTextColor({255, 255, 255, 255});
    label->setOutline({0x3d, 0x2b, 0x26, 255}, 3);
    label->setVisible(false);
    addChild(label);
    m_label = label;

    // The drop and the endless squash run side by side without conflict, as one changes the
    // position and the other the scale.
    m_title->runAction(easeBackInOut(MoveTo::create(1.0, {500, 300})));
    m_title->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(1.0, 0.9f, 1.1f), ScaleTo::create(0.5, 1.0f)})));

    scheduleOnce(
        "Enter_Effect", [this](float) { Enter_Effect(); }, 2.0f);

    // Touches only have their positions read here; nothing on this screen reacts to them.
    Ref<MultiTouchListener> touches = MultiTouchListener::create();
    touches->onBegan = [](const std::vector<Touch>&) {};
    addListener(touches);
}

void First_Screen::Enter_Effect() {
    schedule(
        "progress_done", [this](float) { progress_done(); }, 0.6f);
    schedule(
        "AdLoad", [this](float) { AdLoad(); }, 1.0f);
}

// The names must be those used in schedule, or a timer would keep running after the splash has
// finished.
void First_Screen::stopTimers() {
    unschedule("progress_done");
    unschedule("AdLoad");
}

void First_Screen::progress_done() {
    // Online, the bar waits until the family has answered the consent question.
    if (!BridgeClass::Get_Consent() && BridgeClass::isConnectedToInternet())
        return;
    m_label->setVisible(true);
    ++m_progress;
    m_bar->setPercentage(static_cast<float>(m_progress));
    m_label->setString(std::to_string(m_progress) + "%");
    // 100 % stays up for one more tick. The 101st counted call sets "101%" but hides the label in
    // the same call, so it is never drawn.
    if (m_progress > 100) {
        stopTimers();
        m_label->setVisible(false);
        if (AppOpen_Show == 0)
            BridgeClass::AppOpenMethod();
        Director::instance().replaceScene(createScreen(GameScreen::Main), Transition::fade(1.0));
    }
}

void First_Screen::AdLoad() {
    if (!BridgeClass::is_LoadAdCall())
        return;
    // This ends the slow timer before its name is used again, and ends AdLoad too, so the switch
    // happens once. If the first check succeeds, one slow tick has counted at most, and the 100
    // still needed take 5 s at 0.05 s each.
    stopTimers();
    schedule(
        "progress_done", [this](float) { progress_done(); }, 0.05f);
}
