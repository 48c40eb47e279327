// Pictures of the house views for people to look at: for each view named on the command line
// (default 1 to 4), the view at its first hint, in the middle of its work and just before it
// completes, drawn offscreen at 1280 x 768 (the 5:3 window the art is drawn for) into the
// folder given first. The jigsaw pushed at the start is popped at once; the hint hand is
// tapped where a child would tap it.
//
//   house_screenshots OUT_DIR [VIEW...]

#include "engine/core/Files.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "game/activities/house/Homestead.h"
#include "game/core/GameState.h"
#include "game/guidance/Hand_Indication.h"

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

Homestead* runningHouse() {
    Scene* scene = Director::instance().runningScene();
    if (!scene || scene->children().empty())
        return nullptr;
    return dynamic_cast<Homestead*>(scene->children().front().get());
}

bool handShown(const Homestead* house) {
    return house->hint()->hand()->position() != Hand_Indication::kParkPosition;
}

// Waits (up to a minute) until the hand is shown and the gate is open, then half a blink more.
bool waitForHint(Homestead* house) {
    for (int i = 0; i < 3600 && (!handShown(house) || house->touchGateRunning()); ++i)
        tick(1.0 / 60.0);
    tick(0.5);
    return handShown(house);
}

void tapHand(const Homestead* house) {
    const Sprite* hand = house->hint()->hand();
    const Size size = hand->contentSize();
    const Vec2 at = hand->convertToWorldSpace({size.width / 2, size.height / 2});
    Director& director = Director::instance();
    director.handleTouch(TouchPhase::Began, Touch(0, at));
    tick(1.0 / 60.0);
    director.handleTouch(TouchPhase::Ended, Touch(0, at, at, at));
}

bool shoot(Platform& platform, const std::string& folder, int view, const char* moment) {
    const std::string path = folder + "/house" + std::to_string(view) + "_" + moment + ".png";
    const bool saved = platform.saveScreenshot(path);
    std::printf("%s %s\n", saved ? "saved" : "could not save", path.c_str());
    return saved;
}

// How many taps a view takes; seconds from the first tap to the middle of the work and from
// the last tap to just before completion.
struct Timing {
    int taps;
    double middle;
    double beforeComplete;
};
Timing timingOf(int view) {
    switch (view) {
    case 1:
        return {4, 2.5, 4.8}; // the log in the grab; from the fourth tap: the truck leaving
    case 2:
        return {1, 2.0, 3.8};
    case 3:
        return {1, 11.0, 24.5};
    case 4:
        return {1, 5.6, 9.8};
    case 5:
        return {1, 5.0, 9.8};
    case 6:
        return {1, 4.0, 5.8};
    case 7:
        return {8, 2.0, 3.8};
    case 8:
        return {8, 0.8, 1.8};
    default:
        return {1, 1.0, 1.0};
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [VIEW...]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<int> views;
    for (int i = 2; i < argc; ++i)
        views.push_back(std::atoi(argv[i]));
    if (views.empty())
        views = {1, 2, 3, 4, 5, 6, 7, 8};

    PlatformOptions options;
    options.headless = true;
    options.windowWidth = 1280;
    options.windowHeight = 768;
    setAssetSearchPath({GAME_ASSET_DIR});
    Platform platform(options, "house screenshots");
    if (!platform.isReady())
        return 1;
    Director& director = Director::instance();
    isIphone5 = true;
    i5Width = 130;

    bool allSaved = true;
    for (int view : views) {
        director.reset();
        director.setFrameSize({1280, 768});
        director.setDesignResolution({1024, 768});
        WhichSubCatagory = 1;
        HSV_WhichView = view;
        director.runWithScene(Homestead::createScene());
        tick(Homestead::jigsawDelay + 0.1);
        director.popScene(); // the jigsaw
        tick(0.1);
        Homestead* house = runningHouse();
        if (!house || !waitForHint(house)) {
            std::printf("view %d shows no hint\n", view);
            allSaved = false;
            continue;
        }
        allSaved &= shoot(platform, folder, view, "first-hint");
        const Timing timing = timingOf(view);
        tapHand(house);
        tick(timing.middle);
        allSaved &= shoot(platform, folder, view, "middle");
        if (timing.taps == 1) {
            tick(timing.beforeComplete - timing.middle);
        } else {
            // The other steps: each next hint is tapped as soon as it can be.
            for (int step = 2; step <= timing.taps; ++step) {
                waitForHint(house);
                tapHand(house);
            }
            tick(timing.beforeComplete);
        }
        allSaved &= shoot(platform, folder, view, "before-complete");
    }
    director.reset();
    return allSaved ? 0 : 1;
}
