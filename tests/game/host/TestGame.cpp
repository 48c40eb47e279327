// A stand-in for the game in a libgame.so of its own, for running the real desktop host: it
// plays the host calls of a first screen and an activity, and prints what it got back.
//
// Game arguments it understands: --exit-status N (its result, 0 by default), --headless (its
// game clock runs 100 times faster than the real one, as a headless game's does),
// --wait-for-stop (after the activity it waits up to 20 s for the host's stop request).

#include "engine/director/Director.h"
#include "game/core/GameState.h"
#include "game/host/BridgeClass.h"
#include "game/host/HostStart.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

void say(const std::string& line) {
    std::printf("game: %s\n", line.c_str());
    std::fflush(stdout);
}

// Polls, as the first screen's timers do, until the condition holds or time runs out.
bool waitFor(const std::function<bool()>& condition, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::atomic<bool> g_stopRequested{false};
std::atomic<double> g_clockRate{1};
const auto g_loaded = std::chrono::steady_clock::now();

} // namespace

extern "C" JNIEXPORT void JNICALL Java_com_devuduvid_game_HostActivity_nativeRequestStop(JNIEnv*,
                                                                                         jclass) {
    say("stop requested");
    g_stopRequested = true;
}

extern "C" JNIEXPORT jdouble JNICALL
Java_com_devuduvid_game_HostActivity_nativeGameSeconds(JNIEnv*, jclass) {
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - g_loaded;
    return real.count() * g_clockRate;
}

int startGameFromHost(const std::vector<std::string>& args) {
    std::string received = "arguments";
    int exitStatus = 0;
    bool waitForStop = false;
    for (size_t i = 0; i < args.size(); ++i) {
        received += " " + args[i];
        if (args[i] == "--exit-status" && i + 1 < args.size())
            exitStatus = std::atoi(args[i + 1].c_str());
        if (args[i] == "--headless")
            g_clockRate = 100;
        if (args[i] == "--wait-for-stop")
            waitForStop = true;
    }
    say(received);
    engine::Director::instance().setDesignResolution({1024, 768});

    // The first screen: the bar waits while the device is online without consent, and runs
    // fast once the host's first ad load has finished.
    BridgeClass::initAndroid();
    bool mayGoOn = waitFor(
        [] { return BridgeClass::Get_Consent() || !BridgeClass::isConnectedToInternet(); }, 5);
    bool adLoaded = waitFor(BridgeClass::is_LoadAdCall, 5);
    say("consent " + std::to_string(BridgeClass::Get_Consent()) + ", may go on " +
        std::to_string(mayGoOn) + ", ad loaded " + std::to_string(adLoaded));
    if (AppOpen_Show == 0)
        BridgeClass::AppOpenMethod();

    // An activity: banner room, the exit popup's rectangle, the interstitial, a rewarded ad.
    BridgeClass::Show_Top_Banner_Ad();
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.3f", BridgeClass::scaleMyView());
    say(std::string("view scale ") + scale);
    BridgeClass::Show_Box_Ad();
    BridgeClass::Hide_Box_Ad();
    BridgeClass::Show_Admob_FullAd();
    BridgeClass::Show_Reward_Ad();
    bool online = BridgeClass::isConnectedToInternet();
    bool unlocked = online && waitFor([] { return Unlock_Item.load(); }, 2);
    say("item unlocked " + std::to_string(unlocked));
    if (waitForStop) {
        say("waiting for a stop");
        if (waitFor([] { return g_stopRequested.load(); }, 20))
            say("stopped");
    }
    return exitStatus;
}
