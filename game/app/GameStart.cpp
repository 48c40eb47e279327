#include "engine/jni/JniEnvironment.h"
#include "engine/platform/HostGlue.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/GameApplication.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/MonkeyBot.h"
#include "game/autoplay/Tour.h"
#include "game/core/GameState.h"
#include "game/core/Progress.h"
#include "game/host/HostStart.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <jni.h>
#include <random>

namespace {

// The bots' own switches, taken out of the command line before the platform reads the rest.
struct BotSwitches {
    std::string autoplayPlan; // --autoplay PLAN
    long monkeyEvents = 0;    // --monkey EVENTS
    std::string tourDir;      // --tour DIR (with --autoplay: the tour of that plan)
};

bool takeBotSwitches(std::vector<std::string>& args, BotSwitches& bots, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool autoplay = args[i] == "--autoplay";
        const bool tour = args[i] == "--tour";
        if (!autoplay && !tour && args[i] != "--monkey") {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (autoplay || tour) {
            (autoplay ? bots.autoplayPlan : bots.tourDir) = value;
            continue;
        }
        const char* end = value.data() + value.size();
        auto [parsed, problem] = std::from_chars(value.data(), end, bots.monkeyEvents);
        if (problem != std::errc() || parsed != end || bots.monkeyEvents < 1) {
            error = "--monkey needs a number of events, not \"" + value + "\"";
            return false;
        }
    }
    if ((!bots.autoplayPlan.empty() || !bots.tourDir.empty()) && bots.monkeyEvents > 0) {
        error = "--monkey goes with neither --autoplay nor --tour";
        return false;
    }
    args = std::move(rest);
    return true;
}

// A bot run starts on a fresh store of its own unless it was given one; the folder goes
// with the run.
class ScratchDataFolder {
public:
    explicit ScratchDataFolder(engine::PlatformOptions& options) {
        if (!options.dataDir.empty())
            return;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "devuduvid-bot-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_folder = options.dataDir = pattern;
    }
    ~ScratchDataFolder() {
        std::error_code error;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, error);
    }
    // Whether the run's folder is this scratch folder (not one the caller gave).
    bool isScratch() const { return !m_folder.empty(); }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

private:
    std::string m_folder;
};

// Test set-up before launch: each category of the plan has its first planned view unlocked
// (the counter only ever goes up).
void unlockFirstViews(const std::string& dataDir, const std::vector<PlanItem>& plan) {
    if (dataDir.empty())
        return;
    engine::openSharedStore(dataDir);
    bool seen[4] = {};
    for (const PlanItem& item : plan) {
        const int category = categoryNumber(item.activity);
        if (category == 0 || seen[category])
            continue;
        seen[category] = true;
        UnlockLevel(category, item.number - 1);
    }
    engine::closeSharedStore();
}

int runAutoplay(engine::PlatformOptions options, const std::string& planText) {
    std::vector<PlanItem> plan;
    std::string error;
    if (!parsePlan(planText, plan, error)) {
        std::fprintf(stderr, "game: --autoplay: %s\n", error.c_str());
        return 2;
    }
    ScratchDataFolder data(options);
    unlockFirstViews(options.dataDir, plan);
    auto bot = std::make_shared<AutoplayBot>(std::move(plan), options.screenshotDir);
    options.inputSource = bot;
    const int status = engine::runGame(&startGame, engine::jni::currentEnv(), options);
    if (status != 0)
        return status;
    return bot->isFinished() && bot->failedCount() == 0 ? 0 : 1;
}

// The tour runs headless, and asks for pictures as --screenshots does, so it draws with the
// real renderer.
int runTour(engine::PlatformOptions options, const std::string& dir, const std::string& planText) {
    std::vector<PlanItem> plan;
    std::string error;
    if (!planText.empty() && !parsePlan(planText, plan, error)) {
        std::fprintf(stderr, "game: --autoplay: %s\n", error.c_str());
        return 2;
    }
    options.headless = true;
    options.screenshotDir = dir;
    ScratchDataFolder data(options);
    auto tour = std::make_shared<Tour>(dir, std::move(plan));
    unlockFirstViews(options.dataDir, tour->plan());
    options.inputSource = tour;
    const int status = engine::runGame(&startGame, engine::jni::currentEnv(), options);
    if (status != 0)
        return status;
    return tour->isFinished() && tour->failedCount() == 0 ? 0 : 1;
}

// The monkey plays on across restarts of the game on the same store, as a child who quits
// and comes back.
int runMonkey(engine::PlatformOptions options, long events) {
    const uint32_t seed = options.randomSeed ? *options.randomSeed : std::random_device()();
    options.randomSeed = seed;
    ScratchDataFolder data(options);
    auto monkey = std::make_shared<MonkeyBot>(events, seed);
    options.inputSource = monkey;
    for (;;) {
        const int status = engine::runGame(&startGame, engine::jni::currentEnv(), options);
        if (status != 0)
            return status;
        if (engine::stopRequested())
            return 0;
        if (monkey->isFinished())
            break;
        // Only a store of the run's own is damaged, never one a person keeps progress in.
        if (data.isScratch())
            monkey->damageStoreBetweenRuns(engine::storePathInFolder(options.dataDir));
        resetGameState();
        monkey->restarted();
    }
    return monkey->failures() == 0 ? 0 : 1;
}

} // namespace

// The host's shutdown hook (SIGTERM, SIGINT, SIGHUP): ends the game, which nativeRun then
// returns from; the host waits for that before the process exits, so no static object is
// destroyed under a running loop.
extern "C" JNIEXPORT void JNICALL Java_com_devuduvid_game_HostActivity_nativeRequestStop(JNIEnv*,
                                                                                         jclass) {
    engine::requestStop();
}

// The host's clock for its timed answers when the game runs headless, faster than real time.
extern "C" JNIEXPORT jdouble JNICALL
Java_com_devuduvid_game_HostActivity_nativeGameSeconds(JNIEnv*, jclass) {
    return engine::steppedGameSeconds();
}

// The host's arguments are the platform's command line, with the bots' switches: it runs the
// game (or a bot's run of it) to its end.
int startGameFromHost(const std::vector<std::string>& hostArgs) {
    std::vector<std::string> args = hostArgs;
    BotSwitches bots;
    std::string error;
    if (!takeBotSwitches(args, bots, error)) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return 2;
    }
    std::vector<const char*> argv{"game"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    engine::PlatformOptions options;
    options.organisation = "DevudUvid";
    options.application = "DevudUvid";
    if (!engine::parseCommandLine(static_cast<int>(argv.size()), argv.data(), options, error)) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return 2;
    }
    if (!bots.tourDir.empty())
        return runTour(options, bots.tourDir, bots.autoplayPlan);
    if (!bots.autoplayPlan.empty())
        return runAutoplay(options, bots.autoplayPlan);
    if (bots.monkeyEvents > 0)
        return runMonkey(options, bots.monkeyEvents);
    return engine::runGame(&startGame, engine::jni::currentEnv(), options);
}
