/*
 * Checks the start screen's progress bar and the main screen's buttons by stepping the game clock
 * and reading the nodes after fixed times. The bar tests steer its speed through the host's
 * answers (online, consent, ad loaded), which must be set before the time they are meant to
 * affect. The main screen tests begin with the scene already running and wait for the buttons to
 * arrive before tapping them.
 */
#include "engine/media/Label.h"
#include "game/screens/First_Screen.h"
#include "game/screens/Level_Screen.h"
#include "game/screens/MainScreen.h"
#include "tests/game/screens/ScreenTest.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace engine;

class FirstScreenTest : public ScreenTest {
protected:
    First_Screen* first() { return screen<First_Screen>(); }
};

TEST_F(FirstScreenTest, OfflineTheBarRunsSlowly) {
    run(First_Screen::createScene());
    advance(2.0);
    EXPECT_EQ(first()->progress(), 0) << "the bar starts after 2 s";
    EXPECT_FALSE(first()->label()->isVisible());
    // The first step falls 0.6 s after the bar starts, so 6.0 / 0.6 = 10 steps of one percent
    // each.
    advance(6.0); // ten slow steps of 0.6 s
    EXPECT_EQ(first()->progress(), 10);
    EXPECT_FLOAT_EQ(first()->bar()->percentage(), 10);
    EXPECT_TRUE(first()->label()->isVisible());
    EXPECT_EQ(first()->label()->string(), "10%");
}

// WCAG contrast ratio of two opaque pixels (as Bitmap::pixelAt packs them).
double contrast(uint32_t a, uint32_t b) {
    // Relative luminance: each of the three low bytes is scaled to 0..1, linearised and weighted,
    // and alpha is ignored. White gives 1 and black 0, so their contrast is 1.05 / 0.05 = 21. To
    // reach 4.5 against white a colour's luminance may be at most 1.05 / 4.5 - 0.05, about 0.183.
    const auto luminance = [](uint32_t p) {
        double l = 0;
        const double weights[3] = {0.2126, 0.7152, 0.0722};
        for (int c = 0; c < 3; ++c) {
            const double v = ((p >> (8 * c)) & 0xff) / 255.0;
            l += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return l;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The percentage is white on light grass: every white stroke is edged with a dark outline, at
// least 4.5:1 against the white, so the number reads.
TEST_F(FirstScreenTest, ThePercentageIsEdgedToReadOnTheGrass) {
    run(First_Screen::createScene());
    advance(2.7);
    ASSERT_TRUE(first()->label()->isVisible());
    const Bitmap* bitmap = first()->label()->bitmap();
    ASSERT_NE(bitmap, nullptr);
    const uint32_t white = packRgba(255, 255, 255, 255);
    int rows = 0;
    // Only the middle third of the rows is scanned, where the digits are. In each row the first
    // nearly opaque pixel from the left is the outer edge of a glyph, so it must be outline and
    // not white fill; fainter pixels before it are antialiasing.
    for (int y = bitmap->height() / 3; y < 2 * bitmap->height() / 3; ++y) {
        int x = 0;
        while (x < bitmap->width() && (bitmap->pixelAt(x, y) >> 24) < 250)
            ++x;
        if (x == bitmap->width())
            continue;
        ++rows;
        EXPECT_GE(contrast(bitmap->pixelAt(x, y) | 0xff000000u, white), 4.5) << "row " << y;
    }
    // Without this a blank bitmap would pass, since rows with no opaque pixel are skipped.
    EXPECT_GT(rows, 5);
}

TEST_F(FirstScreenTest, OnlineWithoutConsentTheBarWaits) {
    jvm_test::host::setOnline(true);
    run(First_Screen::createScene());
    advance(10);
    EXPECT_EQ(first()->progress(), 0);
    EXPECT_FALSE(first()->label()->isVisible());
    jvm_test::host::setConsent("YES");
    // The start delay ran out during the wait, so the 1.2 s hold two steps of 0.6 s.
    advance(1.2);
    EXPECT_EQ(first()->progress(), 2);
}

// From an ad loaded at 40 % the bar steps every 0.05 s: about 3 s to the end, then the main
// screen fades in; the label never shows more than 100 %.
TEST_F(FirstScreenTest, AnAdLoadedAt40PercentFinishesTheBarFast) {
    run(First_Screen::createScene());
    // 2 s before the bar starts plus 40 slow steps of 0.6 s make 26 s.
    advance(2.0 + 40 * 0.6);
    ASSERT_EQ(first()->progress(), 40);
    jvm_test::host::setAdLoaded(true);
    double seconds = 0;
    int highest = 0;
    while (screen<First_Screen>() && seconds < 10) {
        frames(1);
        seconds += 1.0 / 60;
        // The screen is looked up again because the frame just run may have replaced it. std::stoi
        // stops at the percent sign, so "40%" reads as 40.
        if (First_Screen* s = screen<First_Screen>(); s && s->label()->isVisible())
            highest = std::max(highest, std::stoi(s->label()->string()));
    }
    EXPECT_LE(highest, 100);
    // Up to 1 s until the ad check sees it, 61 steps of 0.05 s, then the 1-s fade.
    EXPECT_GT(seconds, 3.5);
    // The longest path is 1 s + 61 * 0.05 s + 1 s = 5.05 s, which leaves a little room for whole
    // frames.
    EXPECT_LT(seconds, 5.2);
    EXPECT_NE(screen<MainScreen>(), nullptr);
    EXPECT_EQ(hostCallCount("CallinitializeGameData"), 1);
}

class MainScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it resets the game state and registers the screens that the
        // scene needs.
        ScreenTest::SetUp();
        run(MainScreen::createScene());
        main = screen<MainScreen>();
    }
    MainScreen* main = nullptr;
};

TEST_F(MainScreenTest, ButtonsArriveOnTime) {
    EXPECT_EQ(main->title()->scaleX(), 0);
    advance(0.95);
    EXPECT_FLOAT_EQ(main->title()->scaleX(), 1);
    EXPECT_FLOAT_EQ(main->playButton()->scaleX(), 1);
    advance(1.3);
    EXPECT_EQ(main->soundButton()->position(), Vec2(914, 196));
    EXPECT_EQ(main->rateButton()->position(), Vec2(744, 112));
    EXPECT_EQ(sounds->backgroundMusicFile(), "bg.mp3");
}

TEST_F(MainScreenTest, TwoQuickTapsOnPlayOpenTheLevelScreenOnce) {
    advance(1);
    const Vec2 play = onScreen(main->playButton());
    tap(play);
    tap(play);
    advance(1.1);
    ASSERT_NE(screen<Level_Screen>(), nullptr);
    // Kept to compare by identity: a second opening would put another scene here, even though it
    // would also be a Level_Screen.
    Scene* level = director().runningScene();
    advance(2);
    EXPECT_EQ(director().runningScene(), level) << "the second tap opened nothing";
}

TEST_F(MainScreenTest, MuteSurvivesAVisitToTheLevelScreen) {
    advance(2.5);
    tap(onScreen(main->soundButton()));
    EXPECT_EQ(sound, 1);
    EXPECT_EQ(sounds->backgroundMusicVolume(), 0);
    EXPECT_EQ(main->soundButton()->image(), "MainScreen_SoundOffBtn.png");
    // The new main screen knows nothing of the tap on the old one, so its image and volume show
    // that the mute lives outside the scene.
    director().replaceScene(MainScreen::createScene());
    frames(2);
    EXPECT_EQ(screen<MainScreen>()->soundButton()->image(), "MainScreen_SoundOffBtn.png");
    EXPECT_EQ(sounds->backgroundMusicVolume(), 0);
}

TEST_F(MainScreenTest, OnlyTheBackKeyEndsTheGame) {
    director().handleKey(KeyCode::Unknown, false);
    frames(1);
    EXPECT_FALSE(director().hasEnded());
    backKey();
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(MainScreenTest, RateAsksTheHostForTheReview) {
    advance(2.5);
    tap(onScreen(main->rateButton()));
    EXPECT_EQ(hostCallCount("Review_Popup"), 1);
}

} // namespace
