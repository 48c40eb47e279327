/*
 * Starts the game and carries it through the platform's life-cycle calls. startGame fills the
 * screen table and then creates the application object, which stays in one function-local owner
 * until the next start replaces it. When launching finishes, the application sets up the view, the
 * resolution and the shared game settings, and only then builds the first screen through that
 * table. The background and foreground handlers are a pair: what one stops or silences, the other
 * starts again.
 */
#include "game/app/GameApplication.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/activities/house/Homestead.h"
#include "game/activities/playground/PlayGroundBuilding.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/core/Progress.h"
#include "game/host/BridgeClass.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/minigames/wash/TruckWashView.h"
#include "game/screens/First_Screen.h"
#include "game/screens/Level_Screen.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SubLevel_Screen.h"

#include <memory>

using namespace engine;

namespace {

constexpr const char* kWindowName = "DevudUvid";
// The frame interval as the engine has always been given it: 1/60 s in single precision.
constexpr float kFrameInterval = 1.0f / 60.0f;

// A function-local static is built on first use, so the owner does not depend on the
// initialisation order of other source files. It stays empty until startGame fills it.
std::unique_ptr<GameApplication>& applicationOwner() {
    static std::unique_ptr<GameApplication> owner;
    return owner;
}

} // namespace

void GameApplication::initGLContextAttrs() {
    GLContextAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    attributes.multisamplingCount = 0;
    setGLContextAttributes(attributes);
}

bool GameApplication::applicationDidFinishLaunching() {
    Director& director = Director::instance();
    if (!currentGLView())
        setCurrentGLView({kWindowName});
    director.setDisplayStats(false);
    setAnimationInterval(kFrameInterval);

    // The window as the device reports it, before any design resolution applies.
    const Size frame = director.frameSize();
    // A square window takes the portrait branch. ExactFit scales each axis on its own: a 1920 x
    // 1080 window stretches the 1024 x 768 design by 1.875 across and about 1.41 down.
    if (frame.width > frame.height)
        director.setDesignResolution({1024, 768}, ResolutionPolicy::ExactFit);
    else
        director.setDesignResolution({768, 1024}, ResolutionPolicy::ExactFit);

    isIphone5 = true;
    i5Width = 130;
    // The layout values and defaults are set before createScreen runs, so the first screen already
    // finds them while it is being built.
    applyFirstRunDefaults();
    director.runWithScene(createScreen(GameScreen::First));
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    Director::instance().stopAnimation();
    audio().setEffectsVolume(0);
    audio().setBackgroundMusicVolume(0);
}

void GameApplication::applicationWillEnterForeground() {
    Director::instance().startAnimation();
    if (AppOpen_Show == 0)
        BridgeClass::AppOpenMethod();
    // The music comes back only if the child has not muted it on the main screen.
    audio().setBackgroundMusicVolume(musicVolume());
    // Effects return to full volume, not to a remembered level; only the music consults a setting.
    audio().setEffectsVolume(1.0f);
}

// The createScene functions are passed uncalled, so no screen is built here.
void registerGameScreens() {
    registerScreen(GameScreen::First, &First_Screen::createScene);
    registerScreen(GameScreen::Main, &MainScreen::createScene);
    registerScreen(GameScreen::Level, &Level_Screen::createScene);
    registerScreen(GameScreen::SubLevel, &SubLevel_Screen::createScene);
    registerScreen(GameScreen::House, &Homestead::createScene);
    registerScreen(GameScreen::Playground, &PlayGroundBuilding::createScene);
    registerScreen(GameScreen::Bridge, &BridgeBuild_View3::createScene);
    registerScreen(GameScreen::FuelStation, &PetrolView::createScene);
    registerScreen(GameScreen::TruckWash, &TruckWashView::createScene);
    registerScreen(GameScreen::Jigsaw, &JigsawView::createScene);
}

void startGame(void*) {
    log(LogPriority::Debug, "main", "game library started");
    registerGameScreens();
    // The new application is made before the old one goes, as the host may start us twice.
    std::unique_ptr<GameApplication> application = std::make_unique<GameApplication>();
    // The assignment destroys the previous application, so a pointer obtained earlier from
    // runningApplication must not be kept across a second start.
    applicationOwner() = std::move(application);
}

GameApplication* runningApplication() {
    return applicationOwner().get();
}
