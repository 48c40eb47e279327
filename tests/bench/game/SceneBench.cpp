// The game's real scenes: how long each screen, mini-game and building view takes to create, and
// how long a logic frame of it takes while the autoplay bot plays it (600 frames, 10 s of game
// time). The game runs as headless runs do: the real asset pack measured from its files'
// headers and never decoded (the null renderer draws nothing), silent recording audio, an
// in-memory store, no host.
//
//   build/release/tests/bench/game/game_scene_bench
//
// Creation reports milliseconds per scene: the factory, the scene shown (run, or pushed over a
// plain scene for a mini-game, as a building view pushes it) and its first frame, where the
// scenes build what they build on entering (manual time: nothing else counts). Stepping
// reports the time of 600 frames and, as "frame", the time of one.

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Files.h"
#include "engine/director/Director.h"
#include "engine/media/Label.h"
#include "engine/media/TextureCache.h"
#include "engine/platform/Input.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/GameApplication.h"
#include "game/autoplay/CategoryRun.h"
#include "game/autoplay/Hands.h"
#include "game/autoplay/MiniGamePlayers.h"
#include "game/autoplay/ViewPlayers.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/core/Progress.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace engine;

struct SceneCase {
    std::string name;
    GameScreen screen;
    int number = 0; // the vehicle of a mini-game, the view of a building activity
};

// The navigation screens, one of each mini-game, and every view that each building activity
// has in this build, counted from the game's own numbers of views (so a view added later is
// measured too).
std::vector<SceneCase> sceneCases() {
    std::vector<SceneCase> cases = {
        {"first screen", GameScreen::First},        {"main screen", GameScreen::Main},
        {"level screen", GameScreen::Level},        {"sub-level screen", GameScreen::SubLevel},
        {"truck wash 2", GameScreen::TruckWash, 2}, {"fuel station 1", GameScreen::FuelStation, 1},
        {"jigsaw 1", GameScreen::Jigsaw, 1},
    };
    const std::pair<PlanActivity, const char*> categories[] = {
        {PlanActivity::House, "house view "},
        {PlanActivity::Playground, "playground view "},
        {PlanActivity::Bridge, "bridge sub-view "},
    };
    for (auto [activity, name] : categories) {
        const int category = categoryNumber(activity);
        for (int view = 1; view <= viewCount(category); ++view)
            if (CategoryRun({activity, view}).isViewInBuild())
                cases.push_back({name + std::to_string(view), activityScreen(category), view});
    }
    return cases;
}

constexpr int kSteppedFrames = 600;

// The game after launch, as the scene tests set it up.
void startGameServices() {
    static bool started = false;
    if (started)
        return;
    started = true;
    registerGameScreens();
    setAssetSearchPath({GAME_ASSET_DIR});
    setImageSizeProvider(std::make_shared<TextureCache>());
    setAudioEngine(
        std::make_unique<RecordingAudioEngine>([] { return Director::instance().gameTime(); }));
}

// A fresh director and game state for the scene's case: its vehicle or view chosen.
void prepare(const SceneCase& scene) {
    Director& director = Director::instance();
    director.reset();
    director.setFrameSize({1024, 768});
    director.setDesignResolution({1024, 768});
    resetGameState();
    closeSharedStore();
    isIphone5 = true;
    i5Width = 130;
    switch (scene.screen) {
    case GameScreen::House:
        WhichSubCatagory = 1;
        HSV_WhichView = scene.number;
        break;
    case GameScreen::Playground:
        WhichSubCatagory = 2;
        PlayGroundVar = scene.number;
        break;
    case GameScreen::Bridge:
        WhichSubCatagory = 3;
        BridgeSubView = scene.number;
        break;
    default:
        WhichSubCatagory = 1;
        if (scene.number > 0)
            WhichTruck = scene.number;
    }
}

bool isMiniGame(GameScreen screen) {
    return screen == GameScreen::TruckWash || screen == GameScreen::FuelStation ||
           screen == GameScreen::Jigsaw;
}

// The scene created and shown, its first frame done.
void showScene(const SceneCase& scene) {
    Director& director = Director::instance();
    if (isMiniGame(scene.screen))
        director.pushScene(createScreen(scene.screen));
    else
        director.runWithScene(createScreen(scene.screen));
    director.tick(1.0 / 60.0);
}

// A mini-game comes over a plain scene; that scene is up before the clock starts.
void prepareBelow(const SceneCase& scene) {
    if (!isMiniGame(scene.screen))
        return;
    Director::instance().runWithScene(Scene::create());
    Director::instance().tick(1.0 / 60.0);
}

void createScene(benchmark::State& state, const SceneCase& scene) {
    startGameServices();
    for (auto _ : state) {
        prepare(scene);
        prepareBelow(scene);
        const auto start = std::chrono::steady_clock::now();
        showScene(scene);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    Director::instance().reset();
}

// The bot's player for the scene, or null for the navigation screens (a tap there would
// leave them).
struct Player {
    std::unique_ptr<MiniGamePlayer> miniGame;
    std::unique_ptr<ViewPlayer> view;
    void act(Hands& hands) {
        if (miniGame)
            miniGame->act(hands);
        else if (view)
            view->act(hands);
    }
};

Player playerOf(GameScreen screen) {
    switch (screen) {
    case GameScreen::TruckWash:
        return {makeMiniGamePlayer(MiniGame::Wash), nullptr};
    case GameScreen::FuelStation:
        return {makeMiniGamePlayer(MiniGame::Fuel), nullptr};
    case GameScreen::Jigsaw:
        return {makeMiniGamePlayer(MiniGame::Jigsaw), nullptr};
    case GameScreen::House:
        return {nullptr, makeViewPlayer(PlanActivity::House)};
    case GameScreen::Playground:
        return {nullptr, makeViewPlayer(PlanActivity::Playground)};
    case GameScreen::Bridge:
        return {nullptr, makeViewPlayer(PlanActivity::Bridge)};
    default:
        return {};
    }
}

void stepScene(benchmark::State& state, const SceneCase& scene) {
    startGameServices();
    for (auto _ : state) {
        state.PauseTiming();
        prepare(scene);
        prepareBelow(scene);
        showScene(scene);
        Director& director = Director::instance();
        Player player = playerOf(scene.screen);
        Hands hands;
        InputSink sink;
        state.ResumeTiming();
        for (int frame = 0; frame < kSteppedFrames; ++frame) {
            if (!hands.isBusy())
                player.act(hands);
            hands.deliverStep(sink);
            director.tick(1.0 / 60.0);
        }
        state.PauseTiming();
        director.reset();
        state.ResumeTiming();
    }
    state.counters["frame"] =
        benchmark::Counter(kSteppedFrames, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

const bool kRegistered = [] {
    for (const SceneCase& scene : sceneCases()) {
        benchmark::RegisterBenchmark((std::string("create/") + scene.name).c_str(), createScene,
                                     scene)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark((std::string("step600/") + scene.name).c_str(), stepScene,
                                     scene)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
