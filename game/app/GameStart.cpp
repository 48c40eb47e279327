#include "engine/jni/JniEnvironment.h"
#include "engine/platform/HostGlue.h"
#include "game/app/GameApplication.h"
#include "game/host/HostStart.h"

#include <cstdio>

// The host's arguments are the platform's command line: it runs the game to its end.
int startGameFromHost(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"game"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    engine::PlatformOptions options;
    options.organisation = "DevudUvid";
    options.application = "DevudUvid";
    std::string error;
    if (!engine::parseCommandLine(static_cast<int>(argv.size()), argv.data(), options, error)) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return 2;
    }
    return engine::runGame(&startGame, engine::jni::currentEnv(), options);
}
