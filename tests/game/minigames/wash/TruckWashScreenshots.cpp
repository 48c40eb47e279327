// Pictures of the truck wash at each stage for two vehicles, and of every vehicle dirty and
// foamed, drawn by the SDL renderer on the offscreen video driver, for people to look at. Set
// WASH_SCREENSHOT_DIR to the folder to write them to; without it the test is skipped.

#include "engine/platform/Platform.h"
#include "game/screens/SettingPanel.h"
#include "tests/game/minigames/wash/WashTest.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace wash_testing;

class TruckWashScreenshots : public TruckWashTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        const char* folder = std::getenv("WASH_SCREENSHOT_DIR");
        if (!folder)
            GTEST_SKIP() << "set WASH_SCREENSHOT_DIR to draw the wash";
        m_folder = folder;
        std::filesystem::create_directories(m_folder);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        TruckWashTest::SetUp();
        engine::PlatformOptions options;
        options.headless = true;
        m_platform = std::make_unique<engine::Platform>(options, "truck wash");
        ASSERT_TRUE(m_platform->isReady());
    }
    void TearDown() override {
        m_platform.reset();
        TruckWashTest::TearDown();
    }
    void shoot(const std::string& stage) {
        const std::string path =
            m_folder + "/vehicle" + std::to_string(GetParam()) + "_" + stage + ".png";
        EXPECT_TRUE(m_platform->saveScreenshot(path)) << path;
    }

private:
    std::string m_folder;
    std::unique_ptr<engine::Platform> m_platform;
};

TEST_P(TruckWashScreenshots, EveryStage) {
    openWash(GetParam());
    advance(3.0);
    shoot("1_driving_in");
    waitForFoamGun();
    shoot("2_dirty");

    press(wash->tool(1)->position());
    const std::vector<Vec2> foam = foamStrokes();
    const size_t foamed = follow(foam, 1, 0, foam.size() / 2);
    advance(0.2);
    shoot("3_foaming");
    follow(foam, 1, foamed);
    lift();
    advance(0.8);
    shoot("4_foamed");

    press(wash->tool(2)->position());
    const std::vector<Vec2> brush = brushStrokes();
    const size_t rubbed = follow(brush, 2, 0, 60);
    shoot("5_rubbing");
    follow(brush, 2, rubbed);
    lift();
    advance(1.8);
    shoot("6_rubbed");

    press(wash->tool(3)->position());
    const std::vector<Vec2> rinse = rinseStrokes();
    const size_t rinsed = follow(rinse, 3, 0, 120);
    shoot("7_rinsing");
    follow(rinse, 3, rinsed);
    lift();
    advance(0.4);
    shoot("8_clean");
    advance(3.5);
    shoot("9_driving_out");
    advance(4.0);
    shoot("10_next");
    EXPECT_TRUE(retired(3));
    // Next: the loading overlay, with its vehicle driving on the spot.
    tap(onScreen(wash->panel()->nextButton()));
    advance(2.0);
    shoot("11_loading");
}

INSTANTIATE_TEST_SUITE_P(TruckWash, TruckWashScreenshots, ::testing::Values(2, 14));

// Every vehicle of the wash, dirty and foamed, to check its layout.
class TruckWashLayouts : public TruckWashScreenshots {};

TEST_P(TruckWashLayouts, DirtyAndFoamed) {
    openWash(GetParam());
    waitForFoamGun();
    shoot("dirty");
    foamLikeAChild();
    advance(0.8);
    shoot("foamed");
    EXPECT_TRUE(retired(1));
}

INSTANTIATE_TEST_SUITE_P(TruckWash, TruckWashLayouts,
                         ::testing::Values(2, 4, 6, 8, 10, 12, 14, 16));

} // namespace
