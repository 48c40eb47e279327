// Pictures of the fuel station at each step, drawn offscreen by the SDL renderer at 1280 x 768
// (the wide window the art is made for, where the window's stretch undoes the scene's 0.8
// squeeze), and what must show in them. The PNGs go to $FUEL_SCREENSHOT_DIR, or to
// "screens" in this test's build folder, to be looked at.

#include "engine/media/Bitmap.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/SettingPanel.h"
#include "tests/game/minigames/fuel/FuelStationTest.h"
#include "tests/game/support/OffscreenDrawing.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace engine;

constexpr int kWidth = 1280;
constexpr int kHeight = 768;

class FuelScreenshots : public fuel_testing::FuelStationTest {
protected:
    void SetUp() override {
        FuelStationTest::SetUp();
        drawing = std::make_unique<game_testing::OffscreenDrawing>();
        ASSERT_EQ(drawing->open(kWidth, kHeight, *textures), "");
        const char* dir = std::getenv("FUEL_SCREENSHOT_DIR");
        folder = dir ? dir : std::string(TEST_OUTPUT_DIR) + "/screens";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        drawing.reset();
        FuelStationTest::TearDown();
    }

    // Draws the frame, saves it as <vehicle>_<step>.png and returns it.
    Ref<Bitmap> shoot(const std::string& step) {
        Ref<Bitmap> frame = drawing->draw(director());
        EXPECT_TRUE(frame) << step;
        if (frame) {
            const std::string name = "vehicle" + std::to_string(WhichTruck) + "_" + step + ".png";
            EXPECT_TRUE(savePng(*frame, folder + "/" + name));
        }
        return frame;
    }

    // The pixel where a scene point is drawn.
    static uint32_t pixel(const Bitmap& frame, Vec2 scenePoint) {
        const int x = static_cast<int>(scenePoint.x * kWidth / 1024.0f);
        const int y = static_cast<int>(kHeight - scenePoint.y);
        return frame.pixelAt(x, y);
    }

    // Colours equal but for rounding in the drawing and the renderer.
    static bool near(uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int ca = static_cast<int>((a >> shift) & 0xff);
            const int cb = static_cast<int>((b >> shift) & 0xff);
            if (std::abs(ca - cb) > 3)
                return false;
        }
        return true;
    }

    // The whole refuelling of one vehicle, pictured at each step.
    void picture(int vehicle) {
        PetrolView* view = open(vehicle);
        advance(4);
        shoot("01_driving_in");
        advance(4.1);
        const Ref<Bitmap> arrived = shoot("02_arrived");
        const Vec2 cap = onScreen(view->tankCap());
        const Vec2 gauge = view->convertToWorldSpace({966, 546});

        tap(cap);
        advance(0.9);
        const Ref<Bitmap> open = shoot("03_cap_open_drag_hint");
        EXPECT_TRUE(near(pixel(*open, cap), packRgba(0x3d, 0x2b, 0x26, 255)))
            << "the dark filler hole";

        grab(view);
        const Vec2 from = handlePoint(view);
        const Vec2 to = overTank(view);
        for (int i = 1; i <= 10; ++i) {
            touchMove(from + (to - from) * (static_cast<float>(i) / 20.0f));
            frames(1);
        }
        shoot("04_nozzle_dragged");
        moveNozzleAndLift(from + (to - from) * 0.5f, to);
        advance(1.2);
        const Ref<Bitmap> docked = shoot("05_nozzle_in_tank_gauge_in");
        EXPECT_NE(pixel(*docked, gauge), pixel(*arrived, gauge)) << "the gauge has come";
        advance(4);
        shoot("06_filling");
        advance(4 + 0.5 + 0.5 + 0.5 + 0.5 + 1.1);
        const Ref<Bitmap> back = shoot("07_nozzle_back");
        EXPECT_EQ(pixel(*back, gauge), pixel(*arrived, gauge)) << "the gauge has gone";

        if (view->hasAirPump()) {
            // Under hand B is the pump's lever grip, the thing to press.
            view->handB()->setVisible(false);
            const Ref<Bitmap> underHand = drawing->draw(director());
            ASSERT_TRUE(underHand);
            EXPECT_TRUE(
                near(pixel(*underHand, onScreen(view->handB())), packRgba(0xff, 0xc6, 0x29, 255)))
                << "the grip's yellow";
            view->handB()->setVisible(true);
            shoot("08_air_pump_in");
            tap(onScreen(view->airPump()));
            advance(1.0);
            shoot("09_first_press");
            advance(1.3);
            tap(onScreen(view->airPump()));
            advance(2.3);
            shoot("10_after_two_presses");
            tap(onScreen(view->airPump()));
            advance(2.3);
        }
        advance(0.5 + 1.0 + 3.0);
        shoot("11_driving_out");
        advance(5.0 + 1.0 + 0.2);
        const Ref<Bitmap> done = shoot("12_next");
        const Vec2 next = onScreen(view->settingPanel()->nextButton());
        EXPECT_NE(pixel(*done, next), pixel(*arrived, next)) << "Next shows";

        tap(menuPoint(view));
        advance(0.5);
        shoot("13_popup");
        EXPECT_TRUE(view->popup()->isOpen());
    }

    std::unique_ptr<game_testing::OffscreenDrawing> drawing;
    std::string folder;
};

// A crane without a flat tyre, and vehicles that get air on a rear wheel (3, 13) and on a
// front wheel (9), each with its own pump spot.
class FuelScreenshotsOf : public FuelScreenshots, public ::testing::WithParamInterface<int> {};

TEST_P(FuelScreenshotsOf, EveryStep) {
    picture(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Vehicle, FuelScreenshotsOf, ::testing::Values(1, 3, 9, 13));

} // namespace
