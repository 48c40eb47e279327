#pragma once

// How the platform runs the game: in a window or headless, where it finds its assets and
// keeps its data, and the switches tools and tests use (a fixed seed, a game-time limit,
// screenshots at given game times).

#include "engine/platform/Input.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PlatformOptions {
    // Headless: an offscreen window (SDL_VIDEODRIVER=offscreen unless the environment names
    // another driver) and the dummy audio driver; logic steps run back to back, as fast as
    // the machine allows, and frames are drawn only for screenshots.
    bool headless = false;
    bool fullscreen = false;
    // The window opens at 5:3, the shape the game's art is drawn for: its screens squeeze
    // their 1024-wide design to 0.8 sideways, which the stretch onto 1280 x 768 undoes, so
    // circles stay round. Still resizable; full screen stretches the design to fit exactly.
    int windowWidth = 1280;
    int windowHeight = 768;

    // The folder of the key-value store. Empty: the platform's data folder for
    // `organisation` / `application` (SDL_GetPrefPath).
    std::string dataDir;
    std::string organisation = "engine";
    std::string application = "game";

    // Seeds the game's shared generator and the particles' seed source; without a seed both
    // are seeded from the system's entropy source.
    std::optional<uint32_t> randomSeed;

    // Ends the run once this much game time has been stepped; 0 runs until the game ends
    // or the window is closed.
    double quitAfterSeconds = 0;

    // Screenshots: at each listed game time (seconds) the frame is drawn and saved as a PNG
    // at the output size, named by the time with four digits before and three after the
    // point: "0003.000.png" for 3 s. A time falls on the first logic step that reaches it.
    std::string screenshotDir;
    std::vector<double> screenshotTimes;

    // Folders searched for assets, in order. Empty: the asset pack the build made
    // (see defaultAssetFolder()).
    std::vector<std::string> assetSearchPath;

    // Whether frames are drawn (and a graphics context made): always in a window, and headless
    // only when screenshots may be asked for. The one place that decides it: a tool that
    // takes pictures (screenshot times, the autoplay's pictures, a tour) names its folder in
    // screenshotDir.
    bool drawsFrames() const {
        return !headless || !screenshotDir.empty() || !screenshotTimes.empty();
    }

    // Touches and keys from a bot or a recorded script, delivered exactly like the ones from
    // SDL and polled before every logic step after them.
    std::shared_ptr<InputSource> inputSource;
};

// The asset pack of the build: the folder the build configured (GAME_ASSET_DIR), else
// "build/assets" beside the executable.
std::string defaultAssetFolder();

// Reads the options from a command line:
//   --headless  --fullscreen  --window WIDTHxHEIGHT  --data-dir DIR  --seed N
//   --quit-after SECONDS  --screenshots DIR  --screenshot-at T[,T...]  --assets DIR
//   --tap T:X,Y  (a tap at game time T on design point X, Y; repeatable)  --back-key T
// (--assets may be repeated; folders are searched in the order given). Unknown arguments
// are an error. Returns false with a message in `error`.
bool parseCommandLine(int argc, const char* const* argv, PlatformOptions& options,
                      std::string& error);

} // namespace engine
