// gallery DIR [--numbers] [--window WxH]
//
// Draws every vehicle of the game, assembled as the game assembles it, alone on a plain
// backdrop: at rest and in each working pose its views give it (booms and arms turned to their
// angles, rams stretched, second animation frames), as DIR/vehicle-NN-rest.png,
// DIR/vehicle-NN-posed.png and so on. With --numbers each part's number is written at its
// position. The pictures have the game's default window size unless --window names another.
// Runs headless (offscreen video, dummy audio) on the asset pack of the build. Exit
// status 1 when a picture could not be saved or an image of a vehicle is missing from the
// pack.

#include "engine/core/Files.h"
#include "engine/director/Director.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/Platform.h"
#include "tools/gallery/VehicleStage.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The backdrop: a pale sky-grey that both the yellow and the dark outlines stand out on.
constexpr uint8_t kBackdrop[4] = {218, 234, 242, 255};
const char* const kBackdropImage = "gallery_backdrop.png";

int usage() {
    std::fprintf(stderr, "usage: gallery DIR [--numbers] [--window WxH]\n");
    return 2;
}

std::string pictureName(int n, const std::string& pose) {
    char name[64];
    std::snprintf(name, sizeof name, "vehicle-%02d-%s.png", n, pose.c_str());
    return name;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path outDir;
    bool numbers = false;
    std::vector<const char*> platformArgs{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--numbers") == 0) {
            numbers = true;
        } else if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) {
            platformArgs.push_back(argv[i]);
            platformArgs.push_back(argv[++i]);
        } else if (argv[i][0] != '-' && outDir.empty()) {
            outDir = argv[i];
        } else {
            return usage();
        }
    }
    engine::PlatformOptions options;
    std::string parseError;
    if (outDir.empty() || !engine::parseCommandLine(int(platformArgs.size()), platformArgs.data(),
                                                    options, parseError))
        return usage();
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) {
        std::fprintf(stderr, "gallery: cannot make %s: %s\n", outDir.c_str(),
                     error.message().c_str());
        return 1;
    }

    // The backdrop is a one-colour image the gallery makes for itself, so that the pack holds
    // nothing only the gallery needs.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("gallery-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch, error);
    const std::vector<uint8_t> pixel(kBackdrop, kBackdrop + 4);
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    if (error || !engine::savePng(*engine::Bitmap::create(4, 4, pixels),
                                  (scratch / kBackdropImage).string())) {
        std::fprintf(stderr, "gallery: cannot write the backdrop in %s\n", scratch.c_str());
        return 1;
    }
    engine::setAssetSearchPath({engine::defaultAssetFolder(), scratch.string()});

    options.headless = true;
    // The gallery takes pictures, so frames are drawn although no window opens.
    options.screenshotDir = outDir.string();
    const engine::Size window{float(options.windowWidth), float(options.windowHeight)};
    int status = 0;
    {
        engine::Platform platform(options, "gallery");
        if (!platform.isReady()) {
            std::fprintf(stderr, "gallery: no offscreen renderer\n");
            status = 1;
        }
        engine::Director& director = engine::Director::instance();
        director.setDesignResolution(window);
        for (int n = 1; n <= 16 && platform.isReady(); ++n) {
            const std::vector<VehiclePose> poses = vehiclePoses(n);
            const Framing framing = frameFor(vehicleBounds(n, poses), window);
            for (const VehiclePose& pose : poses) {
                VehicleShot shot = vehicleShot(n, pose, framing, kBackdropImage, numbers);
                for (const std::string& image : shot.missingImages) {
                    std::fprintf(stderr, "gallery: vehicle %d: no image %s\n", n, image.c_str());
                    status = 1;
                }
                if (director.runningScene())
                    director.replaceScene(shot.scene);
                else
                    director.runWithScene(shot.scene);
                platform.step();
                const std::filesystem::path path = outDir / pictureName(n, pose.name);
                if (!platform.saveScreenshot(path.string())) {
                    std::fprintf(stderr, "gallery: cannot save %s\n", path.c_str());
                    status = 1;
                    break;
                }
                std::printf("%s\n", path.c_str());
            }
        }
        director.reset();
    }
    std::filesystem::remove_all(scratch, error);
    return status;
}
