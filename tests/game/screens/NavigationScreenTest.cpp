/*
 * Drives the level screen, the sub-level screen and the completion panel through touches, the back
 * key and a clock advanced by hand. A typical test opens a screen, taps where a node is drawn,
 * lets frames pass, then reads node state, the shared game globals, the stored counters or the
 * recorded host calls. Order matters: globals and stored counters are set before a screen is
 * created, and a screen pointer has to be fetched again once its scene is replaced. Waits are a
 * little longer than the slide or transition they cover, so a slower animation needs longer waits
 * here.
 */
#include "engine/actions/Actions.h"
#include "game/core/Progress.h"
#include "game/screens/Level_Screen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/SubLevel_Screen.h"
#include "tests/game/screens/ScreenTest.h"

namespace {

using namespace engine;

// --- level screen ----------------------------------------------------------------------------

class LevelScreenTest : public ScreenTest {
protected:
    // The pointer belongs to the running scene, so it must not be used after that scene is
    // replaced; tests then call `screen<Level_Screen>()` again.
    Level_Screen* open() {
        run(Level_Screen::createScene());
        return screen<Level_Screen>();
    }
};

TEST_F(LevelScreenTest, ArrowsSlideThePagesAndDimAtTheEnds) {
    Level_Screen* level = open();
    EXPECT_EQ(level->previousArrow()->opacity(), 150);
    EXPECT_EQ(level->nextArrow()->opacity(), 255);
    // Taken once and reused for every later tap, which works because the arrows stay put while the
    // page layer moves under them.
    const Vec2 next = onScreen(level->nextArrow());
    tap(next);
    // The counter changes with the tap itself, before the pages have arrived. The position is
    // therefore checked only after the slide, while the counter can be checked at once.
    EXPECT_EQ(LevelCounter, 1);
    frames(10);
    tap(next); // still sliding: nothing
    EXPECT_EQ(LevelCounter, 1);
    // Together with the frame inside each tap, 1 + 10 + 1 + 60 = 72 frames (1.2 s) have passed
    // since the slide began, enough for it to end at -1300, one page width to the left.
    advance(1);
    EXPECT_EQ(LevelLayerMaintain, Vec2(-1300, 0));
    EXPECT_EQ(level->previousArrow()->opacity(), 255);
    tap(next);
    advance(1.1);
    EXPECT_EQ(LevelCounter, 2);
    EXPECT_EQ(level->nextArrow()->opacity(), 150);
    tap(next);
    advance(1.1);
    EXPECT_EQ(LevelCounter, 2) << "a dimmed arrow does nothing";
}

TEST_F(LevelScreenTest, ThePageIsKeptAcrossVisits) {
    Level_Screen* level = open();
    tap(onScreen(level->nextArrow()));
    advance(1.1);
    director().replaceScene(Level_Screen::createScene());
    frames(2);
    // The old screen went with its scene, so the new one is fetched before its position is read.
    level = screen<Level_Screen>();
    EXPECT_EQ(level->pageLayer()->position(), Vec2(-1300, 0));
    EXPECT_EQ(level->previousArrow()->opacity(), 255);
    EXPECT_EQ(level->nextArrow()->opacity(), 255);
}

// A scene pushed over the screen stops its slide; the screen may then go without ever
// finishing it.
TEST_F(LevelScreenTest, LeftWhileThePagesSlideItComesBackOnTheNewPage) {
    Level_Screen* level = open();
    tap(onScreen(level->nextArrow()));
    // Eleven frames into the slide the counter is already 1, but the layer is still between 0 and
    // -1300. The new screen has to take its place from the page count, not from where the layer
    // stopped.
    frames(10);
    director().pushScene(Scene::create());
    frames(2);
    director().clearStackAndReplace(Level_Screen::createScene());
    frames(2);
    level = screen<Level_Screen>();
    EXPECT_EQ(level->pageLayer()->position(), Vec2(-1300, 0)) << "the page the arrows count";
    tap(onScreen(level->previousArrow()));
    advance(1.1);
    EXPECT_EQ(LevelCounter, 0);
    tap(onScreen(level->category(1)));
    EXPECT_EQ(WhichSubCatagory, 1) << "the first page is in reach again";
}

TEST_F(LevelScreenTest, ACategoryOpensItsViewsButNotWhileSliding) {
    Level_Screen* level = open();
    tap(onScreen(level->nextArrow()));
    frames(5);
    tap(onScreen(level->category(2)));
    EXPECT_EQ(WhichSubCatagory, 0) << "a picture cannot be chosen while the pages slide";
    advance(1.1);
    // The point is computed again because the picture has moved with its page since the first try.
    tap(onScreen(level->category(2)));
    EXPECT_EQ(WhichSubCatagory, 2);
    // Input goes off as soon as a category is chosen, so no second tap can land during the way
    // out; it has to be on again once the views are up.
    EXPECT_FALSE(director().eventDispatcher().isEnabled());
    advance(2.1);
    EXPECT_NE(screen<SubLevel_Screen>(), nullptr);
    EXPECT_TRUE(director().eventDispatcher().isEnabled());
}

TEST_F(LevelScreenTest, HomeAndBackKeyReturnToTheMainScreen) {
    Level_Screen* level = open();
    tap(onScreen(level->homeButton()));
    advance(2.1);
    EXPECT_NE(screen<MainScreen>(), nullptr);
    director().replaceScene(Level_Screen::createScene());
    frames(2);
    backKey();
    advance(1.1);
    EXPECT_NE(screen<MainScreen>(), nullptr);
}

// --- sub-level screen ------------------------------------------------------------------------

class SubLevelScreenTest : public ScreenTest {
protected:
    // Both the category and its stored counter are written before the scene is created, so the
    // screen is built from them. Category 3 with 5 unlocked stores 5 under "BuildGameView3".
    SubLevel_Screen* open(int category, int unlocked) {
        WhichSubCatagory = category;
        store().setInt("BuildGameView" + std::to_string(category), unlocked);
        run(SubLevel_Screen::createScene());
        return screen<SubLevel_Screen>();
    }
    // Any running action counts as a pulse, so giving a card another kind of action would make
    // these checks fail.
    static bool pulsing(Sprite* view) { return view->numberOfRunningActions() > 0; }
};

TEST_F(SubLevelScreenTest, LockStateAndTheNewestViewPulse) {
    struct Case {
        int category, unlocked, views, pulsing;
    } cases[] = {
        {1, 1, 16, 1},  // fresh install
        {1, 17, 16, 0}, // all done: none pulses
        {3, 5, 12, 5},  // bridge view 5, page 1 slot 0
        {2, 0, 8, 1},   // a counter of 0 is repaired to 1: view 1 opens and pulses
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.unlocked));
        director().reset();
        SubLevel_Screen* views = open(c.category, c.unlocked);
        ASSERT_EQ(views->viewCountShown(), c.views);
        for (int n = 1; n <= c.views; ++n) {
            // For bridge with 5 stored, views 1 to 5 are at 255, 6 to 12 at 150, and only 5
            // pulses. For a stored 0 the maximum gives 1, so view 1 alone is open. A `pulsing` of
            // 0 matches no view.
            EXPECT_EQ(views->view(n)->opacity(), n <= std::max(c.unlocked, 1) ? 255 : 150) << n;
            EXPECT_EQ(pulsing(views->view(n)), n == c.pulsing) << n;
        }
    }
}

// A locked picture is drawn at opacity 150 (its lock state); under it lies the card's body, drawn
// first and fully opaque over the picture's whole box, so nothing behind the card shows through.
TEST_F(SubLevelScreenTest, ALockedCardHasAnOpaqueBody) {
    SubLevel_Screen* views = open(1, 1);
    // With a counter of 1 these are the one open card, the first locked one and the last of the
    // house: the body is needed whatever the lock state.
    for (int n : {1, 2, 16}) {
        SCOPED_TRACE(n);
        Sprite* view = views->view(n);
        ASSERT_FALSE(view->children().empty());
        const Node* body = view->children().front().get();
        EXPECT_LT(body->localZOrder(), 0) << "drawn before the picture";
        EXPECT_FALSE(view->cascadesOpacity()) << "the picture's 150 must not fade its body";
        EXPECT_EQ(body->opacity(), 255);
        EXPECT_TRUE(body->isVisible());
        // The body is a child of the picture, so its box is in the picture's own coordinates and
        // has to reach from (0, 0) to the content size.
        const Rect box = body->boundingBox();
        EXPECT_LE(box.minX(), 0);
        EXPECT_LE(box.minY(), 0);
        EXPECT_GE(box.maxX(), view->contentSize().width);
        EXPECT_GE(box.maxY(), view->contentSize().height);
    }
    EXPECT_EQ(views->view(2)->opacity(), 150) << "the lock state stays as the game reads it";
}

TEST_F(SubLevelScreenTest, BridgeViewFiveSitsOnPageOneSlotZero) {
    SubLevel_Screen* views = open(3, 5);
    // With four cards to a page, (5 - 1) / 4 gives page 1, remainder 0. The card sits one page
    // width of 1300 to the right, and comes to x = 268 when the layer slides to -1300.
    EXPECT_EQ(views->view(5)->position(), Vec2(268 + 1300, 540));
}

TEST_F(SubLevelScreenTest, ALockedViewCannotBeTapped) {
    SubLevel_Screen* views = open(1, 1);
    tap(onScreen(views->view(2)));
    // As long as an allowed choice is given in the next test, so a delayed reaction to the locked
    // card would show.
    advance(1.1);
    EXPECT_TRUE(director().eventDispatcher().isEnabled());
    EXPECT_EQ(HSV_WhichView, 1);
    EXPECT_EQ(screen<SubLevel_Screen>(), views);
}

TEST_F(SubLevelScreenTest, AnUnlockedViewIsChosenWithTheInterstitial) {
    SubLevel_Screen* views = open(1, 3);
    tap(onScreen(views->view(3)));
    EXPECT_EQ(HSV_WhichView, 3);
    advance(1.1);
    // Host calls add up over the whole test, so 1 means exactly one call since it began, not since
    // the last look.
    EXPECT_EQ(hostCallCount("LoadAds"), 1);
    EXPECT_EQ(hostCallCount("CallAdmobAdsNative"), 1);
    // Without the house activity in this build the screen stays and lets the child go on.
    EXPECT_TRUE(director().eventDispatcher().isEnabled());
}

TEST_F(SubLevelScreenTest, PlaygroundPageIsKeptWithItsArrows) {
    // A counter of 9 means all eight playground views are done. They fill two pages, so page 1 is
    // the last and its next arrow is dimmed.
    SubLevel_Screen* views = open(2, 9);
    tap(onScreen(views->nextArrow()));
    advance(1.1);
    EXPECT_EQ(SubLevelCounter[2], 1);
    director().replaceScene(SubLevel_Screen::createScene());
    frames(2);
    views = screen<SubLevel_Screen>();
    EXPECT_EQ(views->pageLayer()->position(), Vec2(-1300, 0));
    EXPECT_EQ(views->nextArrow()->opacity(), 150);
    EXPECT_EQ(views->previousArrow()->opacity(), 255);
}

TEST_F(SubLevelScreenTest, WithoutACategoryOnlyHomeWorks) {
    SubLevel_Screen* views = open(0, 0);
    // Category 0 has no views and no page layer, so the two taps below must pass without touching
    // one, and the home button still has to lead out.
    EXPECT_EQ(views->pageLayer(), nullptr);
    tap({512, 384});
    tap({900, 336});
    tap(onScreen(views->homeButton()));
    advance(2.1);
    EXPECT_NE(screen<Level_Screen>(), nullptr);
}

// --- completion panel and loading overlay ----------------------------------------------------

class CompletionTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Ref<Scene> scene = Scene::create();
        Ref<SettingPanel> panel = SettingPanel::create();
        scene->addChild(panel, 100);
        // The scene keeps the panel alive after the local reference ends; the fixture holds only a
        // plain pointer, valid as long as that scene.
        this->panel = panel;
        run(scene);
        finished = director().runningScene();
    }
    // Looks only among the panel's direct children, and gives null until the overlay has been
    // added.
    LoadingScreen* overlay() const {
        for (const Ref<Node>& child : panel->children())
            if (auto* loading = dynamic_cast<LoadingScreen*>(child.get()))
                return loading;
        return nullptr;
    }
    SettingPanel* panel = nullptr;
    Scene* finished = nullptr;
};

TEST_F(CompletionTest, HiddenNextDoesNothing) {
    tap(onScreen(panel->nextButton()));
    // Longer than the overlay takes to appear after a working Next, so its absence means the tap
    // was ignored.
    advance(2);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(director().eventDispatcher().isEnabled());
}

TEST_F(CompletionTest, NextShowsTheOverlayThenTheNextView) {
    WhichSubCatagory = 1;
    HSV_WhichView = 16; // the last house view: the redirect ends on the views
    store().setInt("BuildGameView1", 17);
    panel->showNext();
    const Vec2 next = onScreen(panel->nextButton());
    tap(next);
    EXPECT_FALSE(director().eventDispatcher().isEnabled());
    // With input off the second tap would never reach the panel. Turning it on for that one tap
    // proves that the panel itself ignores a repeated Next; it goes off again so the later checks
    // see the panel's own state.
    director().eventDispatcher().setEnabled(true); // a second finger, as if input were on
    tap(next);
    director().eventDispatcher().setEnabled(false);
    advance(0.9);
    EXPECT_EQ(overlay(), nullptr);
    advance(0.2); // 1.1 s
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(sounds->isEffectPlaying("TruckStartSound.mp3"));
    EXPECT_FALSE(director().eventDispatcher().isEnabled()) << "the finished view takes no taps";
    advance(4.0); // 5.1 s: the fade to the next screen has begun
    EXPECT_TRUE(director().isInTransition());
    advance(0.5); // 5.6 s: OpenLevels during the fade
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3"));
    advance(1.0);
    EXPECT_NE(screen<SubLevel_Screen>(), nullptr);
    EXPECT_EQ(hostCallCount("LoadAds"), 1) << "one interstitial for one Next, however many taps";
    EXPECT_EQ(hostCallCount("CallAdmobAdsNative"), 1);
}

} // namespace
