/*
 * Starts the game object on the headless harness and checks what launch, background and foreground
 * leave behind in the director, store, audio engine and recorded host calls. Each test goes
 * through launch() first, since it returns the application that the later background and
 * foreground calls are made on.
 */
#include "engine/director/Application.h"

#include "game/screens/First_Screen.h"
#include "tests/game/screens/ScreenTest.h"

namespace {

using namespace engine;

class ApplicationTest : public ScreenTest {
protected:
    // Clears the director and the GL view first, so one test can launch several times in a row.
    // The frame size goes in before the game starts because the design resolution is derived from
    // it.
    GameApplication* launch(Size frame) {
        director().reset();
        director().setFrameSize(frame);
        clearCurrentGLView();
        startGame(nullptr);
        GameApplication* app = runningApplication();
        app->applicationDidFinishLaunching();
        frames(1);
        return app;
    }
};

TEST_F(ApplicationTest, DesignResolutionFollowsTheOrientation) {
    struct Case {
        Size frame, design;
    } cases[] = {
        {{1920, 1080}, {1024, 768}}, {{1080, 1920}, {768, 1024}}, {{800, 800}, {768, 1024}}};
    for (const Case& c : cases) {
        launch(c.frame);
        EXPECT_EQ(director().winSize(), c.design);
        EXPECT_TRUE(isIphone5);
        EXPECT_EQ(i5Width, 130);
        EXPECT_NE(screen<First_Screen>(), nullptr);
        ASSERT_NE(currentGLView(), nullptr);
        EXPECT_EQ(currentGLView()->name, "DevudUvid");
    }
    // The float quotient differs from the double 1.0 / 60.0 by more than EXPECT_DOUBLE_EQ
    // tolerates, so the expected value is computed in float and then widened.
    EXPECT_DOUBLE_EQ(director().animationInterval(), static_cast<double>(1.0f / 60.0f));
    EXPECT_TRUE(store().getBool("isFirst"));
    EXPECT_EQ(store().getInt("BuildGameView2"), 1);
}

TEST_F(ApplicationTest, BackgroundSilencesAndForegroundRespectsTheMute) {
    GameApplication* app = launch({1024, 768});
    for (int muted : {0, 1}) {
        sound = muted;
        app->applicationDidEnterBackground();
        EXPECT_FALSE(director().isAnimating());
        EXPECT_EQ(sounds->effectsVolume(), 0);
        EXPECT_EQ(sounds->backgroundMusicVolume(), 0);
        app->applicationWillEnterForeground();
        EXPECT_TRUE(director().isAnimating());
        EXPECT_EQ(sounds->effectsVolume(), 1);
        EXPECT_EQ(sounds->backgroundMusicVolume(), muted ? 0.0f : 0.5f);
    }
}

TEST_F(ApplicationTest, ForegroundAsksForTheAppOpenAdOnlyOnline) {
    GameApplication* app = launch({1024, 768});
    // Draining the host moves the launch's calls into `calls`, and clearing that drops them; both
    // are needed for the counts below to start at zero.
    hostCalls();
    calls.clear();
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_EQ(hostCallCount("AppOpen_load"), 0) << "offline";
    jvm_test::host::setOnline(true);
    app->applicationWillEnterForeground();
    EXPECT_EQ(hostCallCount("AppOpen_load"), 1);
    EXPECT_EQ(hostCallCount("AppOpen_load_1"), 1);
    // Counts add up over the test, so a total that stays at 1 means this return made no new
    // request.
    AppOpen_Show = 1;
    app->applicationWillEnterForeground();
    EXPECT_EQ(hostCallCount("AppOpen_load"), 1) << "not after a rewarded ad";
}

} // namespace
