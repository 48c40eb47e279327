/*
 * Turns a command line into PlatformOptions and works out the asset folder used when none is
 * named. parseCommandLine walks the arguments from left to right and passes structured values to
 * small parsers that report success as a bool. Scripted taps and back keys gather in one
 * ScriptedInput held by the options. Parsing stops at the first error, but the options keep what
 * was written up to then, so a caller should not run with them after a false return.
 */
#include "engine/platform/Options.h"

#include "engine/core/DecimalText.h"

#include <SDL.h>
#include <charconv>
#include <filesystem>
#include <sstream>

namespace engine {

std::string defaultAssetFolder() {
    const std::string configured = GAME_DEFAULT_ASSET_DIR;
    if (!configured.empty())
        return configured;
    std::string folder;
    // SDL allocates the base path, so it is copied and then freed here. On null the folder stays
    // empty and the result is the relative path build/assets.
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    }
    return (std::filesystem::path(folder) / "build" / "assets").string();
}

namespace {

bool parseNumber(const std::string& text, double& value) {
    const std::optional<double> number = readDecimal(text);
    if (number)
        value = *number;
    return number.has_value();
}

// The whole text must be a decimal number that fits 32 bits: from_chars reports overflow and
// accepts no sign or leading space, and the end check refuses trailing characters, as in "12a".
bool parseSeed(const std::string& text, uint32_t& value) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

// Splits at the first x, and both halves must be used up entirely: "1280x768" gives 1280 and 768,
// while "800x600x2" fails because the second number stops before the end.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto first = std::from_chars(begin, begin + x, width);
    auto second = std::from_chars(begin + x + 1, end, height);
    return first.ec == std::errc() && first.ptr == begin + x && second.ec == std::errc() &&
           second.ptr == end && width > 0 && height > 0;
}

// Appends to the list, so a repeated flag adds its times to the earlier ones.
bool parseTimes(const std::string& text, std::vector<double>& times) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        double time = 0;
        if (!parseNumber(item, time) || time < 0)
            return false;
        times.push_back(time);
    }
    return !times.empty();
}

// "--tap T:X,Y" (a tap at game time T on design point X, Y) and "--back-key T".
bool addScriptedInput(const std::string& flag, const std::string& value, PlatformOptions& options) {
    // Reuses the script made by an earlier flag so that all scripted events share one source. An
    // input source of another kind is left in place and the flag is refused.
    auto script = std::dynamic_pointer_cast<ScriptedInput>(options.inputSource);
    if (!script) {
        if (options.inputSource)
            return false;
        script = std::make_shared<ScriptedInput>();
        options.inputSource = script;
    }
    double time = 0, x = 0, y = 0;
    if (flag == "--back-key") {
        if (!parseNumber(value, time) || time < 0)
            return false;
        script->backKeyAt(time);
        return true;
    }
    const size_t colon = value.find(':');
    // The comma is sought after the colon. For "2.5:640,384" the colon is at 3 and the comma at 7,
    // so x is the 3 characters from 4.
    const size_t comma = value.find(',', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || comma == std::string::npos)
        return false;
    if (!parseNumber(value.substr(0, colon), time) || time < 0 ||
        !parseNumber(value.substr(colon + 1, comma - colon - 1), x) ||
        !parseNumber(value.substr(comma + 1), y))
        return false;
    script->tapAt(time, {static_cast<float>(x), static_cast<float>(y)});
    return true;
}

} // namespace

bool parseCommandLine(int argc, const char* const* argv, PlatformOptions& options,
                      std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--headless") {
            options.headless = true;
            continue;
        }
        if (flag == "--fullscreen") {
            options.fullscreen = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument " + flag;
            return false;
        }
        // Takes the next argument as the value whatever it looks like, even if it starts with
        // dashes.
        const std::string value = argv[++i];
        bool valid = true;
        double number = 0;
        if (flag == "--window") {
            valid = parseWindowSize(value, options.windowWidth, options.windowHeight);
        } else if (flag == "--data-dir") {
            options.dataDir = value;
        } else if (flag == "--seed") {
            uint32_t seed = 0;
            valid = parseSeed(value, seed);
            options.randomSeed = seed;
        } else if (flag == "--quit-after") {
            valid = parseNumber(value, number) && number > 0;
            options.quitAfterSeconds = number;
        } else if (flag == "--screenshots") {
            options.screenshotDir = value;
        } else if (flag == "--screenshot-at") {
            valid = parseTimes(value, options.screenshotTimes);
        } else if (flag == "--assets") {
            options.assetSearchPath.push_back(value);
        } else if (flag == "--tap" || flag == "--back-key") {
            valid = addScriptedInput(flag, value, options);
        } else {
            error = "unknown argument " + flag;
            return false;
        }
        if (!valid) {
            error = "bad value for " + flag + ": " + value;
            return false;
        }
    }
    return true;
}

} // namespace engine
