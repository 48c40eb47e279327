// Pictures of the jigsaw for people to look at: for each vehicle named on the command line
// (default 1, 9 and 14), the puzzle at the start, with a piece being dragged, half done and
// complete, drawn offscreen
// at 1280 x 768 (the 5:3 window the art is drawn for) into the folder given first.
//
//   jigsaw_screenshots OUT_DIR [VEHICLE...]

#include "engine/core/Files.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "game/core/GameState.h"
#include "game/minigames/jigsaw/JigsawView.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace engine;

void tick(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
        Director::instance().tick(1.0 / 60.0);
}

Vec2 onScreen(const Node* node) {
    const Size size = node->contentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

// A finger takes piece k from the panel to its place, as a child would.
void placePiece(JigsawView* jigsaw, int k) {
    Director& director = Director::instance();
    const Vec2 from = onScreen(jigsaw->thumbnail(k));
    const Vec2 to = onScreen(jigsaw->place(k));
    director.handleTouch(TouchPhase::Began, Touch(0, from));
    for (int step = 1; step <= 10; ++step) {
        tick(1.0 / 60.0);
        director.handleTouch(
            TouchPhase::Moved,
            Touch(0, from + (to - from) * (static_cast<float>(step) / 10), from, from));
    }
    director.handleTouch(TouchPhase::Ended, Touch(0, to, to, from));
    tick(JigsawView::kBusyLockSeconds + 0.05);
}

// The next piece the panel offers, or 0.
int offeredPiece(const JigsawView* jigsaw) {
    for (int k = 1; k <= jigsaw->partCount(); ++k)
        if (jigsaw->thumbnail(k)->isVisible() && jigsaw->thumbnail(k)->opacity() == 255)
            return k;
    return 0;
}

bool shoot(Platform& platform, const std::string& folder, int vehicle, const char* moment) {
    const std::string path = folder + "/vehicle" + std::to_string(vehicle) + "_" + moment + ".png";
    const bool saved = platform.saveScreenshot(path);
    std::printf("%s %s\n", saved ? "saved" : "could not save", path.c_str());
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [VEHICLE...]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<int> vehicles;
    for (int i = 2; i < argc; ++i)
        vehicles.push_back(std::atoi(argv[i]));
    if (vehicles.empty())
        vehicles = {1, 9, 14};

    PlatformOptions options;
    options.headless = true;
    options.windowWidth = 1280;
    options.windowHeight = 768;
    setAssetSearchPath({GAME_ASSET_DIR});
    Platform platform(options, "jigsaw screenshots");
    if (!platform.isReady())
        return 1;
    Director& director = Director::instance();
    director.setDesignResolution({1024, 768});
    isIphone5 = true;
    i5Width = 130;

    bool allSaved = true;
    for (int vehicle : vehicles) {
        director.reset();
        director.setFrameSize({1280, 768});
        director.setDesignResolution({1024, 768});
        director.runWithScene(Scene::create());
        tick(0.1);
        WhichTruck = vehicle;
        director.pushScene(JigsawView::createScene());
        tick(1.6);
        auto* jigsaw = dynamic_cast<JigsawView*>(director.runningScene()->children().front().get());
        allSaved &= shoot(platform, folder, vehicle, "start");
        // The first piece held halfway to its place, which shows in pulsing grey.
        if (jigsaw->partCount() > 0) {
            const Vec2 from = onScreen(jigsaw->thumbnail(1));
            const Vec2 halfway = (from + onScreen(jigsaw->place(1))) * 0.5f;
            director.handleTouch(TouchPhase::Began, Touch(0, from));
            director.handleTouch(TouchPhase::Moved, Touch(0, halfway, from, from));
            tick(0.25);
            allSaved &= shoot(platform, folder, vehicle, "dragging");
            director.handleTouch(TouchPhase::Ended, Touch(0, halfway, halfway, from));
            tick(1.0);
        }
        const int total = jigsaw->partCount();
        while (jigsaw->placedCount() < total) {
            const int k = offeredPiece(jigsaw);
            if (k == 0)
                break;
            placePiece(jigsaw, k);
            if (jigsaw->placedCount() == total / 2) {
                tick(1.0);
                allSaved &= shoot(platform, folder, vehicle, "half");
            }
            tick(1.0);
        }
        allSaved &= shoot(platform, folder, vehicle, "complete");
    }
    director.reset();
    return allSaved ? 0 : 1;
}
