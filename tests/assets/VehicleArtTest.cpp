// The vehicle art check: every jigsaw is its vehicle. For each of the sixteen vehicles, the
// puzzle's pieces drawn at their places (as the finished puzzle shows them) must make the
// picture of the vehicle as the views assemble it from its part images, put where the puzzle
// was cut from it: the same colours, outline and silhouette, but for the soft edges where
// pieces meet. Both pictures are drawn by SDL's software renderer at one pixel a design
// point and saved to $VEHICLE_ART_DIR (or "pictures" in this test's build folder) to be
// looked at. The faults a child saw (a piece in another colour, a cab floating above its
// tracks, wheels drawn larger, a drawing that is not the vehicle's) must fail the check.

#include "engine/media/Bitmap.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/minigames/jigsaw/JigsawCuts.h"
#include "game/minigames/jigsaw/JigsawPuzzles.h"
#include "game/vehicles/PA_Trucks.h"
#include "tests/game/support/GameTest.h"
#include "tests/game/support/OffscreenDrawing.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// A channel differing by more than this is another colour, not a rounding of the same one.
constexpr int kColourTolerance = 48;
// At most this share of the vehicle's pixels may differ in areas (see compare()).
constexpr double kMostDiffering = 0.003;

// How a puzzle is spoilt before it is compared, to show the check catches it.
struct Spoiling {
    const char* name;
    int piece = 0; // the piece changed (1-based); 0 for none
    Color3B tint = {255, 255, 255};
    Vec2 moved = {0, 0};
    float scaled = 1;
    int vehicleShown = 0; // the vehicle drawn to compare with, when not the puzzle's own
};

struct Comparison {
    double differing = 0; // share of the vehicle's pixels that differ in areas
    int vehiclePixels = 0;
};

class VehicleArt : public game_testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        drawing = std::make_unique<game_testing::OffscreenDrawing>();
        ASSERT_EQ(drawing->open(kWidth, kHeight, *textures), "");
        const char* dir = std::getenv("VEHICLE_ART_DIR");
        folder = dir ? dir : std::string(TEST_OUTPUT_DIR) + "/pictures";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        drawing.reset();
        GameTest::TearDown();
    }

    Ref<Bitmap> draw(const Ref<Scene>& scene, const std::string& name) {
        restartDirector();
        run(scene);
        Ref<Bitmap> frame = drawing->draw(director());
        EXPECT_TRUE(frame) << name;
        if (frame) {
            EXPECT_TRUE(savePng(*frame, folder + "/" + name + ".png"));
        }
        return frame;
    }

    // Vehicle n assembled by the vehicle layer, its holder where the puzzle of `framingOf` was
    // cut from it.
    Ref<Bitmap> drawVehicle(int n, int framingOf, const std::string& name) {
        Ref<Scene> scene = Scene::create();
        Ref<Layer> layer = Layer::create();
        scene->addChild(layer);
        Ref<PA_Trucks> trucks = PA_Trucks::create();
        layer->addChild(trucks);
        trucks->setUpTrucks(n, layer.get());
        const JigsawFraming& framing = jigsawCut(framingOf)->framing;
        Layer* holder = trucks->holder(n);
        holder->setAnchorPoint({0, 0}); // so the scale is about the holder's origin
        holder->setPosition(framing.position);
        holder->setScale(framing.scale);
        return draw(scene, name);
    }

    // The puzzle of vehicle n finished: each piece at its place and scale, in piece order.
    Ref<Bitmap> drawPuzzle(int n, const Spoiling& spoiling, const std::string& name) {
        Ref<Scene> scene = Scene::create();
        Ref<Layer> layer = Layer::create();
        scene->addChild(layer);
        const JigsawPuzzle* puzzle = jigsawPuzzle(n);
        for (size_t k = 0; k < puzzle->pieces.size(); ++k) {
            const JigsawPiece& piece = puzzle->pieces[k];
            Ref<Sprite> sprite = Sprite::create(piece.image);
            EXPECT_FALSE(sprite->contentSize().width == 0) << piece.image << " is missing";
            sprite->setPosition(piece.place);
            sprite->setScale(piece.scale);
            if (static_cast<int>(k) + 1 == spoiling.piece) {
                sprite->setColor(spoiling.tint);
                sprite->setPosition(piece.place + spoiling.moved);
                sprite->setScale(piece.scale * spoiling.scaled);
            }
            layer->addChild(sprite, 10);
        }
        return draw(scene, name);
    }

    static int channel(uint32_t pixel, int shift) {
        return static_cast<int>((pixel >> shift) & 0xff);
    }

    static bool sameColour(uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(channel(a, shift) - channel(b, shift)) > kColourTolerance)
                return false;
        return true;
    }

    // The backdrop is black; the outlines are a dark brown, never black.
    static bool ink(uint32_t pixel) {
        return channel(pixel, 0) | channel(pixel, 8) | channel(pixel, 16);
    }

    // Whether `picture` has the colour near (x, y): within a pixel, so that the two pictures
    // may round their soft edges to neighbouring pixels.
    static bool hasNear(const Bitmap& picture, int x, int y, uint32_t colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = std::clamp(x + dx, 0, kWidth - 1);
                const int py = std::clamp(y + dy, 0, kHeight - 1);
                if (sameColour(picture.pixelAt(px, py), colour))
                    return true;
            }
        return false;
    }

    // Pixels of either picture whose colour the other lacks, counted only where they make an
    // area (their whole neighbourhood differs): a thin line of them is a soft edge that the
    // two pictures rounded apart, an area is paint that is not the vehicle's.
    static Comparison compare(const Bitmap& a, const Bitmap& b) {
        Comparison result;
        std::vector<char> differs(static_cast<size_t>(kWidth * kHeight), 0);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t pa = a.pixelAt(x, y), pb = b.pixelAt(x, y);
                if (!ink(pa) && !ink(pb))
                    continue;
                ++result.vehiclePixels;
                differs[static_cast<size_t>(y * kWidth + x)] =
                    !hasNear(b, x, y, pa) || !hasNear(a, x, y, pb);
            }
        }
        int areas = 0;
        for (int y = 1; y + 1 < kHeight; ++y)
            for (int x = 1; x + 1 < kWidth; ++x) {
                bool all = true;
                for (int dy = -1; dy <= 1 && all; ++dy)
                    for (int dx = -1; dx <= 1 && all; ++dx)
                        all = differs[static_cast<size_t>((y + dy) * kWidth + x + dx)];
                areas += all;
            }
        if (result.vehiclePixels > 0)
            result.differing = static_cast<double>(areas) / result.vehiclePixels;
        return result;
    }

    std::unique_ptr<game_testing::OffscreenDrawing> drawing;
    std::string folder;
};

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

TEST_F(VehicleArt, EveryJigsawIsTheAssembledVehicle) {
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE("vehicle " + std::to_string(n));
        Ref<Bitmap> vehicle = drawVehicle(n, n, "vehicle" + twoDigits(n) + "_assembled");
        Ref<Bitmap> puzzle = drawPuzzle(n, {.name = "none"}, "vehicle" + twoDigits(n) + "_jigsaw");
        ASSERT_TRUE(vehicle && puzzle);
        const Comparison c = compare(*vehicle, *puzzle);
        std::printf("vehicle %2d: %6d pixels, %.2f %% differ\n", n, c.vehiclePixels,
                    100 * c.differing);
        EXPECT_GT(c.vehiclePixels, 20000) << "the vehicle is hardly drawn";
        EXPECT_LE(c.differing, kMostDiffering);
    }
}

TEST_F(VehicleArt, AJigsawFromAnotherSourceFails) {
    // Each on the vehicle whose puzzle showed that fault.
    const std::pair<int, Spoiling> spoilt[] = {
        {4, {.name = "the yellow boom painted orange", .piece = 3, .tint = {255, 170, 60}}},
        {1, {.name = "the cab 80 points above its tracks", .piece = 6, .moved = {0, 80}}},
        {9, {.name = "a wheel drawn larger", .piece = 5, .scaled = 1.3f}},
        {2, {.name = "another vehicle's drawing", .vehicleShown = 6}},
    };
    for (const auto& [n, spoiling] : spoilt) {
        SCOPED_TRACE(spoiling.name);
        const int shown = spoiling.vehicleShown ? spoiling.vehicleShown : n;
        Ref<Bitmap> vehicle = drawVehicle(shown, n, "spoilt_vehicle" + twoDigits(shown));
        Ref<Bitmap> puzzle = drawPuzzle(n, spoiling, "spoilt_jigsaw" + twoDigits(n));
        ASSERT_TRUE(vehicle && puzzle);
        const Comparison c = compare(*vehicle, *puzzle);
        std::printf("%s: %.2f %% differ\n", spoiling.name, 100 * c.differing);
        EXPECT_GT(c.differing, kMostDiffering);
    }
}

} // namespace
