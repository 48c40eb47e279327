/*
 * Builds the menu, starts its entrances and answers taps in a single if-else chain, so one touch
 * works at most one button. Pieces that make an entrance wait at scale 0 or beyond the right edge
 * until their sequences bring them in, while the endless spins already run on the same nodes. The
 * sound and rate buttons act at once; play alone goes through a timer, which gives its press and
 * particles time to show before Redirect changes the scene.
 */
#include "game/screens/MainScreen.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/core/SceneFunctions.h"
#include "game/core/ScreenInput.h"
#include "game/host/BridgeClass.h"

using namespace engine;

namespace {

// Each call makes a new action, since a running action belongs to one target. A full turn ends at
// the angle where it began, so the repeat has no visible jump.
Ref<Action> spinForever() {
    return RepeatForever::create(RotateBy::create(3.0, 360));
}

// Wrapped in a CallFunc so the sound plays when the sequence reaches it, not while the sequence is
// being built.
Ref<Action> entrySound() {
    return CallFunc::create([] { audio().playEffect("Tool Entry & Exit 1.mp3"); });
}

// Reads the global at the moment of the call, so the button shows a change only after another
// setImage.
const char* soundImage() {
    return sound ? "MainScreen_SoundOffBtn.png" : "MainScreen_SoundOnBtn.png";
}

} // namespace

Ref<Scene> MainScreen::createScene() {
    return Scene::createWith(create());
}

Ref<MainScreen> MainScreen::create() {
    return Ref<MainScreen>(new MainScreen());
}

MainScreen::MainScreen() {
    BridgeClass::Hide_Banner_Box_Ad();
    audio().playBackgroundMusic("bg.mp3", true);

    m_background = createSprite(this, "MainScreen_BG.png", {512, 384}, 1, 1, 0);
    m_background->setScale(1, 1.15f);

    Ref<ParticleSystem> backgroundParticles = ParticleSystem::create("BGParticle.plist");
    backgroundParticles->setPosition(512, 384);
    addChild(backgroundParticles, 0);

    // The cloud covers 1900 points in 30 s, about 63 a second, and Place then puts it back at the
    // left in one step.
    m_clouds[0] = createSprite(this, "MainScreen_Cloud.png", {-500, 652}, 1, 1, 0);
    m_clouds[0]->runAction(RepeatForever::create(
        Sequence::create({MoveTo::create(30, {1400, 652}), Place::create({-500, 652})})));
    // The one-second delay is inside the repeat, so a round takes 31 s against the first cloud's
    // 30 and the two drift further apart with each round.
    m_clouds[1] = createSprite(this, "MainScreen_Cloud.png", {-500, 452}, 1, 1, 0);
    m_clouds[1]->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(1), MoveTo::create(30, {1400, 452}), Place::create({-500, 452})})));

    createSprite(this, "MainScreen_JCB.png", {330, 322}, 1, 1, 0);
    createSprite(this, "MainScreen_Tree.png", {-28, 90}, 1, 1, 0);
    createSprite(this, "MainScreen_Tree.png", {1062, 78}, 1, 1, 0);

    m_title = createSprite(this, "MainScreen_Title.png", {716, 608}, 1, 1, 0);
    // Hidden by scale until the entrance; the rays are a child and so appear and grow with the
    // title.
    m_title->setScale(0);
    Ref<Sprite> rays = Sprite::create("LevelScreen_Rays.png");
    rays->setPosition(312, 116);
    m_title->addChild(rays, -1);
    m_rays = rays;
    m_rays->runAction(spinForever());

    m_play = createSprite(this, "MainScreen_PlayBtn.png", {732, 310}, 1, 1, 0);
    m_play->setScale(0);
    m_play->runAction(spinForever());
    // x 1500 lies beyond the right edge; the entrance below brings the button to 914, and the rate
    // button likewise to 744.
    m_sound = createSprite(this, soundImage(), {1500, 196}, 1, 1, 0);
    m_sound->runAction(spinForever());
    m_rate = createSprite(this, "MainScreen_RateBtn.png", {1500, 112}, 1, 1, 0);
    m_rate->runAction(spinForever());

    Ref<ParticleSystem> playParticles = ParticleSystem::create("PlayParticle.plist");
    playParticles->setPosition(390, 298);
    // Kept stopped until a tap on play restarts it with resetSystem.
    playParticles->stopSystem();
    addChild(playParticles, 0);
    m_playParticles = playParticles;

    // Entrances.
    m_title->runAction(Sequence::create({
        DelayTime::create(0.6),
        entrySound(),
        easeBackOut(ScaleTo::create(0.3, 1.0f)),
        RepeatForever::create(Sequence::create(
            {DelayTime::create(3), ScaleTo::create(0.3, 0.8f), ScaleTo::create(0.3, 1.0f),
             RotateBy::create(0.5, -10), RotateBy::create(0.5, 10), RotateBy::create(0.5, 10),
             RotateBy::create(0.5, -10)})),
    }));
    // The button starts to grow at 0.6 s and has its full size at 0.8 s, turning all the while
    // because rotation and scale are separate actions.
    m_play->runAction(Sequence::create(
        {DelayTime::create(0.6), entrySound(), easeBackOut(ScaleTo::create(0.2, 1.0f))}));
    // Sound and rate start together at 1.2 s, after title and play are in, and arrive at 2.2 s.
    m_sound->runAction(Sequence::create(
        {DelayTime::create(1.2), entrySound(), easeBackOut(MoveTo::create(1.0, {914, 196}))}));
    m_rate->runAction(Sequence::create(
        {DelayTime::create(1.2), entrySound(), easeBackOut(MoveTo::create(1.0, {744, 112}))}));

    audio().setBackgroundMusicVolume(musicVolume());

    if (isIphone5)
        setScaleX(0.8f);
    auto record = [this](const Touch& touch) { m_touchPoint = convertToNodeSpace(touch.location); };
    // Moves and ends only record the position; buttons react to the start of a touch.
    listenForTouches(
        this, [this](const Touch& touch) { onTouchBegan(touch.location); }, record, record);
    // Only the back key ends the game; a desktop's other keys (F11 among them) must not.
    listenForBackKey(this, [] { Director::instance().end(); });
    // The level screen's home button turns touch input off on its way here, so without this the
    // menu could take no taps.
    enableTouchInput(true);
}

void MainScreen::onTouchBegan(Vec2 location) {
    m_touchPoint = convertToNodeSpace(location);
    if (m_play->boundingBox().contains(m_touchPoint) && m_play->opacity() == 255) {
        // 254 marks the button as used, so a second tap cannot open the level screen twice.
        m_play->setOpacity(254);
        // The dip takes 0.6 s in all and is over before the scene change at 1.0 s.
        m_play->runAction(Sequence::create(
            {easeBackInOut(ScaleTo::create(0.3, 0.85f)), ScaleTo::create(0.3, 1.0f)}));
        // The burst is moved first so that it starts at the button, not at the place set in the
        // constructor.
        m_playParticles->setPosition(m_play->position());
        m_playParticles->resetSystem();
        audio().playEffect("tool_particle.mp3");
        scheduleOnce(
            "Redirect", [this](float) { Redirect(); }, 1.0f);
        enableTouchInput(false);
    } else if (m_sound->boundingBox().contains(m_touchPoint)) {
        pressButton(m_sound, 0.3f);
        audio().playEffect("tap button.mp3");
        // The flip has to come before the next two calls, which bring the picture and the volume
        // into line with it. Any non-zero value becomes 0, so only 0 and 1 are stored here.
        sound = sound != 0 ? 0 : 1;
        m_sound->setImage(soundImage());
        audio().setBackgroundMusicVolume(musicVolume());
    } else if (m_rate->boundingBox().contains(m_touchPoint)) {
        audio().playEffect("tap button.mp3");
        pressButton(m_rate, 0.3f);
        BridgeClass::RateGame();
    }
}

void MainScreen::Redirect() {
    Director::instance().replaceScene(createScreen(GameScreen::Level), Transition::fade(1.0));
}
