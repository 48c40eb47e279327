#include "game/activities/house/Homestead.h"

#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/guidance/Hand_Indication.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/minigames/wash/TruckWashView.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/SubLevel_Screen.h"
#include "game/vehicles/PA_Trucks.h"
#include "tests/game/support/ActivityTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Where each drag view's items go, as the site is laid out: the item, the target it snaps on
// (plus an offset), within how many points, the targets it shows, and whether a small burst
// marks the snap at once.
struct DragCase {
    int item;
    size_t target;
    float radius;
    std::vector<size_t> shown;
    Vec2 offset{};
    bool burst = true;
};
struct DragViewCase {
    int view;
    bool ordered;
    std::vector<DragCase> items; // in the order a child places them
    // The picture that follows the finger when it is not the item's own (the item then stays
    // on the truck).
    const char* proxyImage = nullptr;
    double lastSnapToEnd = 1; // seconds from the last snap (or the final tap) to completion
    bool finalTap = false;    // a tap on the hand after the last snap
};
const DragViewCase kDragViews[] = {
    {9, false, {{1, 0, 80, {0, 4}}, {2, 0, 80, {1, 3}}}},
    {11, true, {{3, 1, 80, {1}}, {2, 2, 80, {2}}, {1, 3, 150, {3}}}},
    {13,
     true,
     {{6, 5, 150, {5}},
      {5, 7, 120, {7, 6}},
      {4, 8, 120, {8}},
      {3, 9, 120, {9}},
      {2, 10, 150, {10}},
      {1, 11, 100, {11}}}},
    {14, false, {{2, 1, 100, {}, {}, false}}, "HSV_TruckObject10.png", 10},
    {15,
     true,
     {{8, 10, 80, {10}, {}, false},
      {7, 3, 100, {3}, {-400, 0}},
      {6, 6, 150, {6}},
      {5, 7, 80, {7}},
      {4, 4, 80, {4}},
      {3, 5, 80, {5}},
      {2, 8, 80, {8}},
      {1, 9, 80, {9}}}},
    {16,
     true,
     {{5, 10, 80, {10}},
      {4, 11, 100, {11}},
      {3, 12, 100, {12}},
      {2, 13, 100, {13}},
      {1, 14, 80, {14}}},
     nullptr,
     1,
     true},
};

class HouseTest : public game_testing::ActivityTest<Homestead> {
protected:
    // Opens house view `view`, as the sub-level screen does.
    Homestead* open(int view) {
        WhichSubCatagory = 1;
        // createScene goes by this number, so it has to be set first.
        HSV_WhichView = view;
        run(Homestead::createScene());
        house = screen<Homestead>();
        return house;
    }
    // Judged by place, not visibility: a hidden hand is parked at kParkPosition.
    bool hintShown() const {
        return house->hint()->hand()->position() != Hand_Indication::kParkPosition;
    }
    // Waits, up to a minute, until a hint shows and the gate is open.
    void waitForHint() {
        // Both conditions count, since a hint can show half a second before the gate opens, as in
        // views 7 and 8, and a tap in that time is ignored. The 3600 frames are the minute at 60
        // frames a second.
        for (int i = 0; i < 3600 && (!hintShown() || house->touchGateRunning()); ++i)
            frames(1);
        ASSERT_TRUE(hintShown());
    }
    void tapHand() { tap(onScreen(house->hint()->hand())); }
    void tapMenu() { tap(onScreen(house->menuTab())); }
    // The store holds the number of the furthest view unlocked: finishing view 4 makes it 5.
    int progress() { return store().getInt("BuildGameView1"); }
    // Slots count from 0 here and from 1 in the vehicle set, so part(2, 6) asks for part 7 of
    // vehicle 2.
    Sprite* part(int vehicle, int slot) const { return house->vehicles()->part(vehicle, slot + 1); }

    // --- the drag views ---
    Sprite* truckItem(int item) const { return house->truckItems()[static_cast<size_t>(item - 1)]; }
    // A point of the house layer where a finger touches, and back.
    Vec2 onScreenFromHouse(Vec2 housePoint) const { return house->convertToWorldSpace(housePoint); }
    Vec2 inHouse(Vec2 screenPoint) const { return house->convertToNodeSpace(screenPoint); }
    // Opens a drag view and waits until its truck has arrived and the first hint shows.
    void openDragView(int view) {
        store().setInt("BuildGameView1", view);
        open(view);
        skipJigsaw();
        waitForHint();
        ASSERT_NE(house->dueItem(), 0);
    }
    // A point on truck item `item` where a child touches to get this item and no other, in
    // screen points: in a view of any order, off the items tested before it.
    Vec2 pointOnItem(int item) const {
        const Sprite* sprite = truckItem(item);
        const auto view =
            std::find_if(std::begin(kDragViews), std::end(kDragViews),
                         [&](const DragViewCase& v) { return v.view == house->currentView(); });
        if (view == std::end(kDragViews) || view->ordered)
            return onScreen(sprite);
        const Rect box = sprite->boundingBox();
        for (float fy : {0.5f, 0.9f, 0.1f, 0.97f, 0.03f})
            for (float fx : {0.5f, 0.2f, 0.8f}) {
                const Vec2 local{box.minX() + box.size.width * fx,
                                 box.minY() + box.size.height * fy};
                const Vec2 at = sprite->parent()->convertToWorldSpace(local);
                bool onAnother = false;
                for (int other = 1; other < item; ++other) {
                    const Sprite* o = truckItem(other);
                    onAnother = onAnother ||
                                (o->isVisible() && o->opacity() == Homestead::kUsable &&
                                 o->boundingBox().contains(o->parent()->convertToNodeSpace(at)));
                }
                if (!onAnother)
                    return at;
            }
        ADD_FAILURE() << "item " << item << " is covered by the items before it";
        return onScreen(sprite);
    }
    // Picks `item` with `finger` and moves it towards where it snaps, to `stopShort` points
    // before that point (in the house layer's points); lifts the finger when `lift`.
    void dragTowardsSnap(int item, float stopShort, int finger = 0, bool lift = true) {
        const Vec2 from = inHouse(pointOnItem(item));
        const Vec2 snapAt = house->snapPoint(item);
        const Vec2 along = snapAt - from;
        const Vec2 to = snapAt - along * (stopShort / along.length());
        touchDown(onScreenFromHouse(from), finger);
        for (int i = 1; i <= 20; ++i) {
            frames(1);
            touchMove(onScreenFromHouse(from + (to - from) * (static_cast<float>(i) / 20)), finger);
        }
        frames(1);
        if (lift)
            touchUp(onScreenFromHouse(to), finger);
    }
    // Where the sliding hand starts and where its slide ends, in the house layer's points: it
    // is read now, at the start of a slide, and 1.2 s later, while it fades where it ended.
    struct Slide {
        Vec2 from;
        Vec2 to;
    };
    Slide followSlide() {
        Slide slide;
        slide.from = fingertip();
        advance(1.2);
        slide.to = fingertip();
        return slide;
    }
    // Places the item that is due, as a child who follows the hand; then waits for the next
    // hint when `thenWait`.
    void placeDueItem(bool thenWait = true) {
        const int item = house->dueItem();
        ASSERT_NE(item, 0);
        dragTowardsSnap(item, house->snapRadius(item) - 4);
        ASSERT_EQ(house->pickedItem(), 0);
        if (thenWait)
            waitForHint();
    }
    // The hand's fingertip, in the house layer's points.
    Vec2 fingertip() const {
        const Sprite* hand = house->hint()->hand();
        return inHouse(hand->parent()->convertToWorldSpace(hand->position()));
    }
    bool handSlidesOnce() const { return house->hint()->hand()->numberOfRunningActions() == 1; }
    // Where a sprite is drawn, in the house layer's points.
    Rect boxInHouse(const Sprite* sprite) const {
        const Rect box = sprite->boundingBox();
        const Vec2 low = inHouse(sprite->parent()->convertToWorldSpace(box.origin));
        const Vec2 high = inHouse(sprite->parent()->convertToWorldSpace({box.maxX(), box.maxY()}));
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    bool parked(const Sprite* proxy) const { return proxy->position() == kParkedOffScreen; }

    // Borrowed from the running scene and set anew by open; after restartDirector the old value
    // must not be used until then.
    Homestead* house = nullptr;
};

// --- the frame -----------------------------------------------------------------------------

TEST_F(HouseTest, AViewOutsideTheHouseBuildsOnlyTheFrameAndStillPushesTheJigsaw) {
    for (int view : {0, 17}) {
        SCOPED_TRACE(view);
        open(view);
        EXPECT_EQ(house->currentView(), 0);
        EXPECT_TRUE(house->targets().empty());
        EXPECT_EQ(WhichTruck, 0);
        for (Vec2 at : {Vec2{512, 384}, Vec2{200, 150}, Vec2{900, 600}})
            tap(at);
        EXPECT_FALSE(house->touchGateRunning());
        // The jigsaw still comes, between 1.6 and 1.8 s after the taps, though the view has
        // nothing to do.
        advance(1.6);
        EXPECT_EQ(screen<JigsawView>(), nullptr);
        advance(0.2);
        EXPECT_NE(screen<JigsawView>(), nullptr);
        restartDirector();
    }
}

TEST_F(HouseTest, TheMenuTabOpensThePopupWhileAStepsGateRunsAndTheBackKeyTogglesIt) {
    open(2);
    skipJigsaw();
    waitForHint();
    tapHand();
    ASSERT_TRUE(house->touchGateRunning());
    ASSERT_TRUE(sounds->isEffectPlaying("h2_hydro_hammer_action_1.mp3"));
    tapMenu();
    advance(0.3);
    EXPECT_TRUE(house->popup()->isOpen());
    EXPECT_FALSE(sounds->isEffectPlaying("h2_hydro_hammer_action_1.mp3"))
        << "the menu tab silences the view";
    EXPECT_TRUE(sounds->isEffectPlaying("FruteTap.mp3"));
    tapMenu();
    advance(0.3);
    EXPECT_FALSE(house->popup()->isOpen()) << "the tab closes what it opened";
    tapMenu();
    advance(0.3);
    tap(onScreen(house->popup()->noButton()));
    advance(0.3);
    EXPECT_FALSE(house->popup()->isOpen());
    backKey();
    EXPECT_TRUE(house->popup()->isOpen());
    backKey();
    EXPECT_FALSE(house->popup()->isOpen());
    EXPECT_TRUE(house->touchGateRunning()) << "the popup does not pause the view";
}

TEST_F(HouseTest, TheIdleSoundCountsSceneTimeNotJigsawTime) {
    open(2);
    advance(Homestead::jigsawDelay);
    frames(1);
    ASSERT_NE(screen<JigsawView>(), nullptr);
    // The 30 s pass in the jigsaw's scene and leave the house's own time standing.
    advance(30);
    EXPECT_FALSE(sounds->isEffectPlaying("h15_truck_crane_action_idle.mp3"));
    director().popScene();
    advance(0.1);
    EXPECT_FALSE(sounds->isEffectPlaying("h15_truck_crane_action_idle.mp3"));
    advance(0.2);
    EXPECT_TRUE(sounds->isEffectPlaying("h15_truck_crane_action_idle.mp3")) << "from 1.9 s";
    // The window is 10.2 - 1.9 = 8.3 s long. The sound began between 0.1 and 0.3 s after the
    // return, so it ends between 8.4 and 8.6 s; the checks at 8.3 and 8.7 s lie on either side.
    advance(8.0);
    EXPECT_TRUE(sounds->isEffectPlaying("h15_truck_crane_action_idle.mp3"));
    advance(0.4);
    EXPECT_FALSE(sounds->isEffectPlaying("h15_truck_crane_action_idle.mp3")) << "until 10.2 s";
}

TEST_F(HouseTest, OnlyATapOnTheShownHandTakesAStep) {
    open(2);
    skipJigsaw();
    advance(5);
    const Vec2 hammer = house->vehicles()->holder(2)->convertToWorldSpace(part(2, 6)->position());
    tap(hammer);
    EXPECT_FALSE(house->touchGateRunning()) << "no hint is shown while the vehicle drives in";
    waitForHint();
    tap({1000, 700});
    EXPECT_FALSE(house->touchGateRunning()) << "a tap away from the hand";
    EXPECT_EQ(house->targets()[0]->opacity(), 255);
    tapHand();
    EXPECT_TRUE(house->touchGateRunning());
    EXPECT_FALSE(hintShown()) << "a step hides the hint";
}

// The hint layer lives in the squeezed scene layer: the hand must be drawn on the part it points
// at, whole inside the window (view 3's spot is so low that the hand hanging under it would be
// cut by the bottom edge: it is lifted just enough), and the hand-tap test must accept a tap on
// the hand as drawn.
TEST_F(HouseTest, TheHandIsDrawnOnThePartItPointsAtInsideTheWindow) {
    ASSERT_TRUE(isIphone5);
    struct Case {
        int view;
        int vehicle;
        int slot;
        Vec2 offset; // in the scene layer's design points
        // How far the hand is lifted at least where the spot is too near the bottom edge for
        // the whole hand; 0 where it is not lifted.
        float lift;
    };
    for (const Case& c :
         {Case{1, 1, 5, {}, 0}, Case{2, 2, 6, {}, 0}, Case{3, 3, 2, {100, -80}, 50},
          Case{4, 4, 6, {}, 0}, Case{5, 16, 3, {-150, 50}, 20}, Case{6, 6, 6, {0, -20}, 0},
          Case{7, 7, 7, {0, -100}, 0}, Case{8, 8, 5, {}, 0}, Case{10, 10, 6, {}, 0}}) {
        SCOPED_TRACE(c.view);
        open(c.view);
        skipJigsaw();
        waitForHint();
        const Sprite* target = part(c.vehicle, c.slot);
        const Vec2 pointedAt = house->convertToWorldSpace(
            house->convertToNodeSpace(target->parent()->convertToWorldSpace(target->position())) +
            c.offset);
        const Sprite* hand = house->hint()->hand();
        const Vec2 fingertip = hand->parent()->convertToWorldSpace(hand->position());
        EXPECT_NEAR(fingertip.x, pointedAt.x, 0.5f);
        if (c.lift > 0)
            EXPECT_GT(fingertip.y, pointedAt.y + c.lift);
        else
            EXPECT_NEAR(fingertip.y, pointedAt.y, 0.5f);

        const Rect box = hand->boundingBox();
        const Vec2 low = hand->parent()->convertToWorldSpace(box.origin);
        const Vec2 high = hand->parent()->convertToWorldSpace({box.maxX(), box.maxY()});
        EXPECT_GE(low.x, 0);
        EXPECT_GE(low.y, 0);
        EXPECT_LE(high.x, 1024);
        EXPECT_LE(high.y, 768);
        tapHand();
        EXPECT_TRUE(house->touchGateRunning());
        restartDirector();
    }
}

// Each view ends with its vehicle's closing mini-game: the fuel station for odd vehicles, the
// truck wash for even ones, with no transition, and the next view unlocked.
TEST_F(HouseTest, EachViewUnlocksTheNextAndSendsItsVehicleToItsMiniGame) {
    struct Case {
        int view;
        int vehicle;
        int taps;
        double lastTapToMiniGame; // seconds
        bool fuel;
    };
    for (const Case& c :
         {Case{1, 1, 4, 3 + 2 + 1, true}, Case{2, 2, 1, 4 + 1, false}, Case{3, 3, 1, 25 + 1, true},
          Case{4, 4, 1, 10 + 1, false}, Case{5, 16, 1, 10 + 1, false}, Case{6, 6, 1, 6 + 1, false},
          Case{7, 7, 8, 4 + 1, true}, Case{8, 8, 8, 2 + 1, false}, Case{10, 10, 1, 8 + 1, false},
          Case{12, 11, 1, 1 + 1, true}}) {
        SCOPED_TRACE(c.view);
        store().setInt("BuildGameView1", c.view);
        open(c.view);
        EXPECT_EQ(WhichTruck, c.vehicle) << "set before the jigsaw comes";
        skipJigsaw();
        for (int i = 0; i < c.taps; ++i) {
            waitForHint();
            tapHand();
        }
        advance(c.lastTapToMiniGame - 0.2);
        EXPECT_EQ(screen<PetrolView>(), nullptr);
        EXPECT_EQ(screen<TruckWashView>(), nullptr);
        EXPECT_EQ(progress(), c.view + 1) << "unlocked at completion, a second before";
        advance(0.3);
        EXPECT_FALSE(director().isInTransition());
        if (c.fuel)
            EXPECT_NE(screen<PetrolView>(), nullptr);
        else
            EXPECT_NE(screen<TruckWashView>(), nullptr);
        EXPECT_EQ(WhichTruck, c.vehicle);
        restartDirector();
    }
}

// Leaving through the popup stops the whole view: a pending jigsaw push or a mini-game replace
// cannot override the way out, and no loop plays on into the menus.
TEST_F(HouseTest, YesInThePopupStopsTheViewsTimelineAndSounds) {
    struct Case {
        int view;
        bool beforeTheJigsaw;
    };
    // The first row leaves with the jigsaw push pending, the others in the middle of a step with
    // the closing mini-game still to come.
    for (const Case& c : {Case{2, true}, Case{2, false}, Case{3, false}}) {
        SCOPED_TRACE(c.view);
        open(c.view);
        if (c.beforeTheJigsaw) {
            advance(1.0);
        } else {
            skipJigsaw();
            waitForHint();
            tapHand();
            advance(2);
        }
        backKey();
        advance(0.3);
        tap(onScreen(house->popup()->yesButton()));
        EXPECT_FALSE(sounds->isEffectPlaying("h2_hydro_hammer_action_1.mp3"));
        EXPECT_FALSE(sounds->isEffectPlaying("h3_bulldozer_action_idle.mp3"));
        const size_t heard = sounds->entries().size();
        // Longer than anything pending: view 3 would reach its mini-game 26 s after the tap.
        advance(30);
        EXPECT_NE(screen<SubLevel_Screen>(), nullptr);
        EXPECT_EQ(director().sceneStackSize(), 1u);
        EXPECT_LT(progress(), c.view + 1) << "the view was left, not completed";
        // The view's own sound files start with h, and rfind with position 0 returns 0 just for
        // such names. Entries logged before the popup's yes are left out.
        for (size_t i = heard; i < sounds->entries().size(); ++i)
            EXPECT_NE(sounds->entries()[i].file.rfind("h", 0), 0u)
                << "the view went on playing " << sounds->entries()[i].file;
        restartDirector();
    }
}

TEST_F(HouseTest, FollowsTheBannerRoomEveryFrame) {
    open(1);
    EXPECT_FLOAT_EQ(house->scaleX(), 0.8f);
    EXPECT_EQ(house->anchorPoint(), Vec2(0.5f, 0));
    house->setScaleY(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(house->scaleY(), 1.0f) << "offline: no banner, full height";
}

// --- views 1 to 4 --------------------------------------------------------------------------

TEST_F(HouseTest, View1TheFirstLogWaitsForTheTruckLaterOnesDoNot) {
    open(1);
    skipJigsaw();
    waitForHint();
    Layer* truck = house->vehicles()->holder(16);
    // truckItems 0 to 3 are the logs on the truck and 4 is the tree held in the grab. targets 0 is
    // the stone and 1 to 4 the trees on the ground.
    Sprite* carried = house->truckItems()[4];
    tapHand();
    advance(2.1);
    EXPECT_TRUE(carried->isVisible()) << "the tree is in the grab";
    EXPECT_FALSE(house->targets()[1]->isVisible());
    // Counted from the tap, the checks fall at 10.1, 11.8 and 12.1 s, the last two on either side
    // of the gate's 10 + 2 = 12 s.
    advance(8.0);
    EXPECT_EQ(truck->position(), house->secondWaypoints()[0]) << "the truck came in 10 s";
    advance(1.7);
    EXPECT_TRUE(house->touchGateRunning());
    EXPECT_FALSE(house->truckItems()[0]->isVisible());
    advance(0.3);
    EXPECT_FALSE(house->touchGateRunning()) << "gated for driveTime + 2 s";
    EXPECT_TRUE(house->truckItems()[0]->isVisible());
    EXPECT_FALSE(carried->isVisible());

    waitForHint();
    tapHand();
    // The truck is already in place, so the 10 s drive falls away and the gate is 3 s: shut at
    // 2.9, open at 3.1.
    advance(2.9);
    EXPECT_TRUE(house->touchGateRunning());
    EXPECT_FALSE(house->truckItems()[1]->isVisible());
    advance(0.2);
    EXPECT_FALSE(house->touchGateRunning()) << "gated for 1 s + 2 s";
    EXPECT_TRUE(house->truckItems()[1]->isVisible());
}

TEST_F(HouseTest, View1EndsWithFourLogsOnTheTruckAndTheStoneOnTheGround) {
    open(1);
    skipJigsaw();
    for (int log = 1; log <= 4; ++log) {
        waitForHint();
        tapHand();
    }
    advance(3.1);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(house->truckItems()[static_cast<size_t>(k)]->isVisible()) << "log " << k;
        EXPECT_FALSE(house->targets()[static_cast<size_t>(k + 1)]->isVisible()) << "tree " << k;
    }
    EXPECT_FALSE(house->truckItems()[4]->isVisible()) << "nothing left in the grab";
    EXPECT_TRUE(house->targets()[0]->isVisible());
    EXPECT_EQ(house->targets()[0]->opacity(), 255);
    // One more than the four taps, once the last log is loaded. In views 7 and 8 the count equals
    // the number of taps right after each tap.
    EXPECT_EQ(house->stepCount(), 5);
    EXPECT_FALSE(hintShown());
}

// A first tap just before the idle sound's window closes (10.0 to 10.2 s) must not leave the
// crane's loop playing on: it is stopped before the truck's starts.
TEST_F(HouseTest, View1AFirstTapAtTheEndOfTheIdleWindowLeavesNoLoopBehind) {
    open(1);
    skipJigsaw();
    waitForHint();
    // These two hold the case in place: the crane's loop is still on and its own end at 10.2 s has
    // not come.
    ASSERT_TRUE(sounds->isEffectPlaying("h15_truck_crane_action_idle.mp3"));
    ASSERT_LT(director().gameTime(), 10.2);
    tapHand();
    EXPECT_FALSE(sounds->isEffectPlaying("h15_truck_crane_action_idle.mp3"));
    EXPECT_TRUE(sounds->isEffectPlaying("h13_blue_truck_action_idle.mp3"));
    advance(0.5);
    EXPECT_FALSE(sounds->isEffectPlaying("h15_truck_crane_action_idle.mp3"));
    advance(9.6);
    EXPECT_FALSE(sounds->isEffectPlaying("h13_blue_truck_action_idle.mp3"))
        << "the truck's sound ends with its drive";
}

TEST_F(HouseTest, View3TheBulldozersIdleSoundIsCutWhenItArrives) {
    open(3);
    skipJigsaw();
    // The moments here are points on the game clock, so the time already spent on getting past the
    // jigsaw is taken off.
    advance(5.0 - director().gameTime());
    EXPECT_TRUE(sounds->isEffectPlaying("h3_bulldozer_action_idle.mp3"));
    advance(0.2);
    EXPECT_FALSE(sounds->isEffectPlaying("h3_bulldozer_action_idle.mp3"));
    EXPECT_TRUE(hintShown());
    advance(6);
    // Looking at start times in the log also catches a sound that began and ended again between
    // two checks.
    for (const AudioLogEntry& entry : sounds->entries())
        if (entry.kind == AudioLogEntry::Kind::EffectPlay) {
            EXPECT_LT(entry.time, 5.2) << entry.file << " started again before any tap";
        }
}

TEST_F(HouseTest, View4TheHoleDarkensInStepsAndKeeps250ForItsLastHalfSecond) {
    open(4);
    skipJigsaw();
    waitForHint();
    tapHand();
    const Sprite* back = house->targets()[0];
    const Sprite* front = house->targets()[1];
    EXPECT_EQ(back->scaleX(), 1.0f);
    struct Moment {
        double at; // seconds after the tap
        int opacity;
    };
    double now = 0;
    // Opacity goes up by 50 in jumps about 2 s apart, the first between 1.4 and 1.6 s after the
    // tap. It stays at 250, short of full, even at 9.95 s, just before the view completes.
    for (const Moment& m : {Moment{1.4, 0}, Moment{1.6, 50}, Moment{3.6, 100}, Moment{5.6, 150},
                            Moment{7.6, 200}, Moment{9.6, 250}, Moment{9.95, 250}}) {
        advance(m.at - now);
        now = m.at;
        EXPECT_EQ(back->opacity(), m.opacity) << m.at << " s";
        EXPECT_EQ(front->opacity(), m.opacity) << m.at << " s";
    }
    advance(0.2);
    EXPECT_EQ(progress(), 5);
}

// --- views 5 to 8 --------------------------------------------------------------------------

TEST_F(HouseTest, View5TheTipperBacksInMirroredAndTheSandRisesOnlyAfterItStartsToFall) {
    open(5);
    Layer* tipper = house->vehicles()->holder(16);
    EXPECT_EQ(tipper->scaleX(), -1.0f);
    EXPECT_LT(tipper->position().x, -1000) << "it waits off the left edge";
    EXPECT_EQ(tipper->position().y, -130);
    skipJigsaw();
    waitForHint();
    EXPECT_EQ(tipper->position(), house->waypoints()[0]);
    const Sprite* sand = house->targets()[1];
    const ParticleSystem* pouring = house->siteParticle();
    tapHand();
    const double tapped = director().gameTime();
    struct Moment {
        double at; // seconds after the tap
        bool pouring;
        float sandHeight; // the sand's vertical scale
    };
    // The sand grows evenly from 2 to 8 s: at 2.6 s its scale is 0.6 / 6 = 0.1 and at 7.9 s it is
    // 5.9 / 6 = 0.983. The particles start about a second earlier, so sand is seen falling before
    // the heap rises.
    for (const Moment& m :
         {Moment{0.9, false, 0}, Moment{1.1, true, 0}, Moment{1.95, true, 0},
          Moment{2.6, true, 0.1f}, Moment{7.9, true, 0.983f}, Moment{8.1, false, 1}}) {
        // Advancing to a point on the game clock keeps small overshoots of earlier rounds from
        // adding up.
        advance(tapped + m.at - director().gameTime());
        EXPECT_EQ(pouring->isActive(), m.pouring) << m.at << " s";
        EXPECT_NEAR(sand->scaleY(), m.sandHeight, 0.01) << m.at << " s";
    }
    EXPECT_FLOAT_EQ(house->truckItems()[0]->position().y, 131 - 60)
        << "the poured load has sunk below the body's rim";
    EXPECT_LT(progress(), 6);
    advance(tapped + 10.05 - director().gameTime());
    EXPECT_EQ(part(16, 3)->rotation(), 0.0f) << "the body is down again";
    EXPECT_EQ(progress(), 6) << "complete 10 s after the tap";
}

// Views 7 and 8 work along two rows of four stops. The next hint shows a second after a
// step's work (four seconds after the fourth, which drives to the far end of the second row
// and back to its first stop), while the gate stays armed half a second longer.
TEST_F(HouseTest, Views7And8WalkTheirRowsAndIgnoreATapInTheGatesLastHalfSecond) {
    struct Case {
        int view;
        int vehicle;
        double work; // seconds from a tap to the step's call-back
        double gate;
    };
    for (const Case& c : {Case{7, 7, 4.0, 5.5}, Case{8, 8, 2.0, 3.5}}) {
        SCOPED_TRACE(c.view);
        store().setInt("BuildGameView1", c.view);
        open(c.view);
        Layer* root = house->vehicles()->holder(c.vehicle);
        skipJigsaw();
        waitForHint();
        EXPECT_EQ(root->position(), house->waypoints()[0]);
        for (int step = 1; step <= 8; ++step) {
            SCOPED_TRACE(step);
            tapHand();
            const double tapped = director().gameTime();
            ASSERT_EQ(house->stepCount(), step);
            if (step == 8) {
                advance(c.work - 0.1);
                EXPECT_EQ(progress(), c.view);
                advance(0.2);
                EXPECT_EQ(progress(), c.view + 1) << "complete with the last step's work";
                break;
            }
            const double toHint = c.work + (step == 4 ? 4 : 1);
            // The vehicle is followed frame by frame, since by the time of the hint it is back at
            // stop 4 and its final place no longer shows the detour to stop 7.
            float farthestLeft = root->position().x;
            while (director().gameTime() < tapped + toHint - 0.1) {
                frames(1);
                farthestLeft = std::min(farthestLeft, root->position().x);
            }
            EXPECT_FALSE(hintShown());
            if (step == 4) {
                EXPECT_NEAR(farthestLeft, house->waypoints()[7].x, 1)
                    << "the row change goes by the second row's far end";
            }
            advance(0.2);
            EXPECT_TRUE(hintShown());
            EXPECT_EQ(root->position(), house->waypoints()[static_cast<size_t>(step)]);
            // True for all steps but the fourth: in view 7, 5.1 is less than 5.5, while after the
            // fourth step 8.1 is past the gate's end and there is no overlap to try.
            if (toHint + 0.1 < c.gate) {
                ASSERT_TRUE(house->touchGateRunning());
                tapHand();
                EXPECT_EQ(house->stepCount(), step) << "a tap while the gate runs is ignored";
                EXPECT_TRUE(hintShown());
            }
            advance(tapped + c.gate + 0.05 - director().gameTime());
            EXPECT_FALSE(house->touchGateRunning());
        }
        restartDirector();
    }
}

TEST_F(HouseTest, View7EachHoleRunsAndStopsItsOwnParticles) {
    open(7);
    // Holes are numbered from 1 to 8, and the numbers on either side of that range give null.
    EXPECT_EQ(house->holeParticle(0), nullptr);
    EXPECT_EQ(house->holeParticle(9), nullptr);
    skipJigsaw();
    for (int hole = 1; hole <= 8; ++hole) {
        SCOPED_TRACE(hole);
        waitForHint();
        tapHand();
        // Just before the 4 s of work end, only this hole's particles may run; 0.2 s later they
        // must have stopped.
        advance(3.9);
        for (int other = 1; other <= 8; ++other)
            EXPECT_EQ(house->holeParticle(other)->isActive(), other == hole) << other;
        advance(0.2);
        EXPECT_FALSE(house->holeParticle(hole)->isActive());
        for (int other = 1; other <= 8; ++other)
            EXPECT_EQ(house->targets()[static_cast<size_t>(other)]->opacity(),
                      other <= hole ? 255 : 0)
                << other;
    }
}

TEST_F(HouseTest, View8ThePileIsHiddenAtTheBottomAndShownAgainWithTheNextHint) {
    open(8);
    skipJigsaw();
    waitForHint();
    Sprite* pile = part(8, 5);
    // Taken before the tap, to check that the pile returns to the same spot; otherwise the next
    // pillar would start from a different place.
    const Vec2 rest = pile->position();
    const Sprite* pillar = house->targets()[1];
    tapHand();
    const double tapped = director().gameTime();
    struct Moment {
        double at; // seconds after the tap
        bool pile;
        bool pillar;
        bool hint;
    };
    // The pillar takes the pile's place between 0.55 and 0.65 s, and the pile comes back with the
    // hint about 3 s after the tap.
    for (const Moment& m : {Moment{0.55, true, false, false}, Moment{0.65, false, true, false},
                            Moment{2.9, false, true, false}, Moment{3.1, true, true, true}}) {
        advance(tapped + m.at - director().gameTime());
        EXPECT_EQ(pile->isVisible(), m.pile) << m.at << " s";
        EXPECT_EQ(pillar->isVisible(), m.pillar) << m.at << " s";
        EXPECT_EQ(hintShown(), m.hint) << m.at << " s";
    }
    EXPECT_EQ(pile->position(), rest);
    EXPECT_FALSE(house->targets()[2]->isVisible());
}

// --- views 9 to 12 -------------------------------------------------------------------------

// The mixer pours for 8 s: the concrete runs and the pillar fills in while its sound loops,
// and both stop as the view completes.
TEST_F(HouseTest, View10TheMixerPoursThePillarForEightSeconds) {
    open(10);
    for (int hidden : {7, 8})
        EXPECT_FALSE(part(10, hidden)->isVisible()) << hidden;
    skipJigsaw();
    waitForHint();
    const Sprite* pillar = house->targets()[3];
    EXPECT_EQ(pillar->opacity(), 0);
    EXPECT_FALSE(house->siteParticle()->isActive());
    tapHand();
    const double tapped = director().gameTime();
    struct Moment {
        double at; // seconds after the tap
        bool pouring;
        int opacity; // the pillar's, give or take 3
        bool complete;
    };
    for (const Moment& m : {Moment{0.1, true, 3, false}, Moment{4.0, true, 128, false},
                            Moment{7.9, true, 252, false}, Moment{8.1, false, 255, true}}) {
        advance(tapped + m.at - director().gameTime());
        EXPECT_EQ(house->siteParticle()->isActive(), m.pouring) << m.at << " s";
        EXPECT_EQ(sounds->isEffectPlaying("h10_concrete_mixer_action_2.mp3"), m.pouring)
            << m.at << " s";
        EXPECT_NEAR(pillar->opacity(), m.opacity, 3) << m.at << " s";
        EXPECT_EQ(progress() == 11, m.complete) << m.at << " s";
        EXPECT_EQ(house->touchGateRunning(), !m.complete) << m.at << " s";
    }
}

// The mixer stops behind the formwork with its hopper, where the hand points, above every part
// of the foundation; the concrete pours from the hopper and its drops end on the slab they fill,
// between the slab's front edge (y 186) and its back board (y 402), not on the ground in front.
TEST_F(HouseTest, View10TheConcretePoursFromTheShownHopperOntoTheSlab) {
    open(10);
    skipJigsaw();
    waitForHint();
    const Sprite* hopper = part(10, 6);
    const Vec2 at = inHouse(hopper->parent()->convertToWorldSpace(hopper->position()));
    for (const Sprite* target : house->targets())
        EXPECT_GT(at.y, boxInHouse(target).maxY()) << target->image() << " hides the hopper";
    const ParticleSystem* pour = house->siteParticle();
    EXPECT_LT((pour->position() - at).length(), 15.0f) << "the concrete pours from the hopper";

    tapHand();
    float lowest = at.y;
    for (int frame = 0; frame < 180; ++frame) {
        frames(1);
        for (const Particle& drop : pour->emitter().particles())
            lowest = std::min(lowest, inHouse(drop.position + pour->emitter().sourcePosition()).y);
    }
    EXPECT_GT(lowest, 186.0f) << "a drop fell past the slab";
    EXPECT_LT(lowest, 402.0f) << "the drops reach the slab";
}

// The crane truck drives in for 15 s with the roof on its hook; the tap swaps the hooked
// roof for the roof on the house at once.
TEST_F(HouseTest, View12TheRoofGoesFromTheHookOntoTheHouseAtTheTap) {
    store().setInt("BuildGameView1", 12);
    open(12);
    skipJigsaw();
    advance(14.5 - director().gameTime());
    EXPECT_FALSE(hintShown()) << "still driving in";
    waitForHint();
    EXPECT_NEAR(director().gameTime(), 15, 0.1);
    Sprite* hooked = house->truckItems()[0];
    Sprite* roof = house->targets()[3];
    EXPECT_TRUE(hooked->isVisible());
    EXPECT_FALSE(roof->isVisible());
    tapHand();
    EXPECT_FALSE(hooked->isVisible());
    EXPECT_TRUE(roof->isVisible());
    EXPECT_TRUE(house->touchGateRunning());
    advance(1.05);
    EXPECT_EQ(progress(), 13);
}

// --- the drag steps ------------------------------------------------------------------------

// For every item of every drag view, in the order a child places them: an item that is not
// due does not pick; let go short of its place it goes back onto the truck and the hand shows
// the way from it again; moved inside its radius it snaps on its target.
TEST_F(HouseTest, EachDragItemSnapsInsideItsRadiusAndGoesBackFromOutside) {
    for (const DragViewCase& v : kDragViews) {
        SCOPED_TRACE(v.view);
        openDragView(v.view);
        for (size_t k = 0; k < v.items.size(); ++k) {
            const DragCase& c = v.items[k];
            SCOPED_TRACE(c.item);
            ASSERT_EQ(house->dueItem(), c.item);
            EXPECT_EQ(house->snapPoint(c.item), house->targets()[c.target]->position() + c.offset);
            const int stepsBefore = house->stepCount();
            if (v.ordered)
                for (size_t later = k + 1; later < v.items.size(); ++later) {
                    const int notDue = v.items[later].item;
                    const Vec2 at = onScreen(truckItem(notDue));
                    touchDown(at);
                    EXPECT_NE(house->pickedItem(), notDue) << "item " << notDue << " is not due";
                    touchUp(at);
                    EXPECT_TRUE(truckItem(notDue)->isVisible());
                }

            dragTowardsSnap(c.item, c.radius + 4, 0, false);
            EXPECT_EQ(house->pickedItem(), c.item);
            EXPECT_EQ(truckItem(c.item)->isVisible(), v.proxyImage != nullptr)
                << "in the child's hand";
            EXPECT_EQ(house->dragProxy()->image(),
                      v.proxyImage ? v.proxyImage : truckItem(c.item)->image());
            EXPECT_FALSE(parked(house->dragProxy()));
            touchUp(onScreen(house->dragProxy()));
            EXPECT_EQ(house->pickedItem(), 0);
            EXPECT_TRUE(truckItem(c.item)->isVisible()) << "back on the truck";
            EXPECT_TRUE(parked(house->dragProxy()));
            EXPECT_TRUE(hintShown()) << "the drop hint";
            EXPECT_EQ(house->stepCount(), stepsBefore);
            for (size_t shown : c.shown)
                EXPECT_FALSE(house->targets()[shown]->isVisible()) << shown;

            dragTowardsSnap(c.item, c.radius - 4);
            EXPECT_EQ(house->pickedItem(), 0);
            EXPECT_EQ(truckItem(c.item)->isVisible(), v.proxyImage != nullptr) << "placed";
            EXPECT_EQ(truckItem(c.item)->opacity(), Homestead::kRetired);
            EXPECT_EQ(house->stepCount(), stepsBefore - (v.ordered ? 1 : 0));
            for (size_t shown : c.shown)
                EXPECT_TRUE(house->targets()[shown]->isVisible()) << shown;
            if (c.burst) {
                EXPECT_TRUE(parked(house->dragProxy()));
                EXPECT_TRUE(sounds->isEffectPlaying("tool_particle.mp3")) << "the small burst";
            }
            if (v.ordered && k + 1 < v.items.size())
                waitForHint();
        }
        if (v.finalTap) {
            waitForHint();
            tapHand();
        }
        advance(v.lastSnapToEnd - 0.1);
        EXPECT_EQ(progress(), v.view);
        advance(0.2);
        EXPECT_EQ(progress(), v.view + 1);
        advance(1);
        EXPECT_NE(screen<PetrolView>(), nullptr) << "the delivery truck goes to the fuel station";
        EXPECT_EQ(WhichTruck, 9);
        restartDirector();
    }
}

// While one finger holds an item, another finger picks, moves and drops nothing; the first
// finger still places its item. A touch the system cancels lets the item go back.
TEST_F(HouseTest, OneFingerOwnsADragAndACancelledTouchLetsGo) {
    openDragView(9);
    const Vec2 first = pointOnItem(1);
    touchDown(first, 1);
    ASSERT_EQ(house->pickedItem(), 1);
    const Vec2 proxyAt = house->dragProxy()->position();

    const Vec2 second = pointOnItem(2);
    director().handleTouch(TouchPhase::Began, Touch(2, second));
    EXPECT_EQ(house->pickedItem(), 1) << "a second finger picks nothing";
    EXPECT_TRUE(truckItem(2)->isVisible());
    const Vec2 target = onScreenFromHouse(house->snapPoint(2));
    director().handleTouch(TouchPhase::Moved, Touch(2, target, second, second));
    EXPECT_EQ(house->dragProxy()->position(), proxyAt) << "nor moves the first finger's item";
    EXPECT_FALSE(house->targets()[1]->isVisible());
    director().handleTouch(TouchPhase::Ended, Touch(2, target, target, second));
    EXPECT_EQ(house->pickedItem(), 1) << "nor drops it";
    EXPECT_FALSE(truckItem(1)->isVisible());

    director().handleTouch(TouchPhase::Moved,
                           Touch(1, onScreenFromHouse(house->snapPoint(1)), first, first));
    EXPECT_EQ(house->pickedItem(), 0);
    EXPECT_TRUE(house->targets()[0]->isVisible()) << "the first finger placed the formwork";
    EXPECT_TRUE(house->targets()[4]->isVisible());

    const Vec2 steel = pointOnItem(2);
    touchDown(steel, 3);
    ASSERT_EQ(house->pickedItem(), 2);
    director().handleTouch(TouchPhase::Cancelled, Touch(3, steel + Vec2{40, 0}, steel, steel));
    EXPECT_EQ(house->pickedItem(), 0);
    EXPECT_TRUE(truckItem(2)->isVisible()) << "back on the truck";
    EXPECT_TRUE(parked(house->dragProxy()));
    EXPECT_TRUE(hintShown());
    dragTowardsSnap(2, 40);
    EXPECT_TRUE(house->targets()[1]->isVisible()) << "and it can be picked again";
}

// Once the last item is placed the view takes no step, while the menu tab still works.
TEST_F(HouseTest, NoDragStepAfterTheViewsLastStep) {
    openDragView(9);
    dragTowardsSnap(2, 40);
    ASSERT_TRUE(house->viewFinished());
    for (double wait : {0.0, 0.2, 0.2}) { // the last after viewComplete
        advance(wait);
        dragTowardsSnap(1, 40);
        EXPECT_TRUE(truckItem(1)->isVisible()) << wait;
        EXPECT_FALSE(house->targets()[0]->isVisible()) << wait;
        EXPECT_EQ(house->pickedItem(), 0);
        EXPECT_EQ(house->dueItem(), 0);
    }
    EXPECT_EQ(progress(), 10) << "the last try came after the completion";
    tapMenu();
    advance(0.3);
    EXPECT_TRUE(house->popup()->isOpen());
}

// The items show in the last seconds of the drive-in, but they pick only once the truck has
// arrived; from then on one slide runs at a time, however often the child lets go.
TEST_F(HouseTest, PicksWaitForTheDriveInAndOneSlideRunsAtATime) {
    open(11);
    skipJigsaw();
    advance(Homestead::driveTime - 1.5 - director().gameTime());
    const Vec2 wall = onScreen(truckItem(3));
    tap(wall);
    EXPECT_EQ(house->pickedItem(), 0);
    dragTowardsSnap(3, 90);
    EXPECT_TRUE(truckItem(3)->isVisible());
    EXPECT_FALSE(hintShown()) << "no drop hint before the truck's own";
    waitForHint();
    EXPECT_TRUE(handSlidesOnce());
    for (int drop = 0; drop < 3; ++drop) {
        dragTowardsSnap(3, 90);
        EXPECT_TRUE(handSlidesOnce()) << "drop " << drop;
        advance(0.4);
    }
    EXPECT_TRUE(handSlidesOnce());
}

// View 9's two items go in either order. The formwork first shows the wood round the footing
// and no hint; the steel then still picks and ends the view. The steel first ends it at once,
// with the formwork left on the truck.
TEST_F(HouseTest, View9TheSteelEndsTheViewWhetherOrNotTheFormworkStands) {
    openDragView(9);
    const std::string footing = house->targets()[2]->image();
    dragTowardsSnap(1, 40);
    EXPECT_NE(house->targets()[2]->image(), footing);
    for (size_t shown : {0u, 4u})
        EXPECT_TRUE(house->targets()[shown]->isVisible()) << shown;
    advance(2);
    EXPECT_FALSE(hintShown()) << "no hint after the formwork";
    EXPECT_EQ(progress(), 9);
    dragTowardsSnap(2, 40);
    for (size_t shown : {1u, 3u})
        EXPECT_TRUE(house->targets()[shown]->isVisible()) << shown;
    advance(0.9);
    EXPECT_EQ(progress(), 9);
    advance(0.2);
    EXPECT_EQ(progress(), 10) << "complete a second after the steel";
    restartDirector();

    openDragView(9);
    dragTowardsSnap(2, 40);
    advance(1.1);
    EXPECT_EQ(progress(), 10);
    EXPECT_EQ(house->targets()[2]->image(), footing);
    for (size_t hidden : {0u, 4u})
        EXPECT_FALSE(house->targets()[hidden]->isVisible()) << hidden;
    EXPECT_TRUE(truckItem(1)->isVisible());
}

// In the ordered views every hint, the first, each one after a snap and each drop hint,
// starts on the item that is due and ends inside its radius: a child who follows the hand
// places it.
TEST_F(HouseTest, EachOrderedHintStartsAtTheDueItemAndEndsInsideItsRadius) {
    for (const DragViewCase& v : kDragViews) {
        if (!v.ordered)
            continue;
        SCOPED_TRACE(v.view);
        openDragView(v.view);
        for (const DragCase& c : v.items) {
            SCOPED_TRACE(c.item);
            waitForHint();
            const Sprite* onTruck = truckItem(c.item);
            const Vec2 item = inHouse(onTruck->parent()->convertToWorldSpace(onTruck->position()));
            const Vec2 snapAt = house->targets()[c.target]->position() + c.offset;
            for (const char* hint : {"first or after the snap", "after a drop"}) {
                SCOPED_TRACE(hint);
                const Slide slide = followSlide();
                // Read within two frames of the slide's start: the hand crosses its slide in
                // a second, so a long slide has gone further by then.
                EXPECT_LT((slide.from - item).length(),
                          4.0f + (slide.to - slide.from).length() * 2 / 60);
                EXPECT_LT((slide.to - snapAt).length(), c.radius);
                dragTowardsSnap(c.item, c.radius + 4);
            }
            dragTowardsSnap(c.item, c.radius - 4);
        }
        restartDirector();
    }
}

// --- views 13 to 16 ------------------------------------------------------------------------

// The roller swings along the wall, between a point just past its left end and a quarter past
// its middle, once a second each way, while the colour comes in over 10 s. The truck's roller
// is used up as the painting starts: a touch on it then, or after the view completes, starts
// nothing again.
TEST_F(HouseTest, View14TheRollerSwingsForTenSecondsAndIsUsedUp) {
    openDragView(14);
    const Sprite* wall = house->targets()[1];
    const float width = wall->contentSize().width;
    const Vec2 left = wall->position() + Vec2{-0.52f * width, -60};
    const Vec2 right = wall->position() + Vec2{0.25f * width, -60};
    const Sprite* roller = house->dragProxy();
    // One roller shows: while the child holds it the tray on the truck shows without it, and
    // it lies in the tray again when the child lets go or the painting ends.
    const std::string tray = truckItem(2)->image();
    dragTowardsSnap(2, 140, 0, false);
    EXPECT_EQ(roller->image(), "HSV_TruckObject10.png");
    EXPECT_EQ(truckItem(2)->image(), "HSV_PaintTray.png");
    touchUp(onScreen(roller));
    EXPECT_EQ(truckItem(2)->image(), tray) << "let go: back in the tray";
    waitForHint();
    placeDueItem(false);
    EXPECT_EQ(truckItem(2)->image(), "HSV_PaintTray.png") << "painting";
    // A frame has gone by since the snap: the roller is one frame's stroke (of 60 a second)
    // on its way from the left end.
    const double painting = director().gameTime() - 1.0 / 60;
    EXPECT_LT((roller->position() - left).length(), (right - left).length() / 60 + 2.0f);
    EXPECT_EQ(roller->localZOrder(), 6);
    EXPECT_EQ(truckItem(2)->opacity(), Homestead::kRetired);
    EXPECT_TRUE(sounds->isEffectPlaying("PaintHouse_Tool.mp3"));
    struct Moment {
        double at; // seconds after the snap
        Vec2 roller;
        int wall; // the colour's opacity, give or take 3
    };
    for (const Moment& m : {Moment{1, right, 26}, Moment{2, left, 51}, Moment{5, right, 128},
                            Moment{9, right, 230}}) {
        advance(painting + m.at - director().gameTime());
        EXPECT_LT((roller->position() - m.roller).length(), 2.0f) << m.at << " s";
        EXPECT_NEAR(wall->opacity(), m.wall, 3) << m.at << " s";
        dragTowardsSnap(2, 40);
        EXPECT_EQ(house->pickedItem(), 0) << m.at << " s";
    }
    advance(painting + 10.05 - director().gameTime());
    EXPECT_TRUE(parked(roller));
    EXPECT_EQ(truckItem(2)->image(), tray) << "painted: back in the tray";
    EXPECT_FALSE(sounds->isEffectPlaying("PaintHouse_Tool.mp3"));
    EXPECT_EQ(wall->opacity(), 255);
    EXPECT_EQ(progress(), 15);
    dragTowardsSnap(2, 40);
    EXPECT_TRUE(parked(roller)) << "after the completion";
    size_t paintLoops = 0;
    for (const AudioLogEntry& entry : sounds->entries())
        if (entry.kind == AudioLogEntry::Kind::EffectPlay && entry.file == "PaintHouse_Tool.mp3")
            ++paintLoops;
    EXPECT_EQ(paintLoops, 1u) << "the painting started once";
}

// The grass roll goes down and the lawn comes in as the roll fades, over 2 s; only then does
// the hand show the next thing, and until then nothing picks, so one slide runs at a time.
// The first garden thing snaps 400 points left of its picture's middle, and bursts there.
TEST_F(HouseTest, View15TheLawnComesInAsTheRollGoesAndTheFirstThingSnapsLeft) {
    openDragView(15);
    Sprite* grass = house->targets()[2];
    Sprite* roll = house->targets()[10];
    placeDueItem(false);
    const double laid = director().gameTime();
    EXPECT_TRUE(roll->isVisible());
    EXPECT_TRUE(grass->isVisible());
    advance(1);
    EXPECT_NEAR(grass->opacity(), 128, 5);
    EXPECT_NEAR(roll->opacity(), 127, 5);
    EXPECT_FALSE(hintShown());
    dragTowardsSnap(7, 150);
    EXPECT_TRUE(truckItem(7)->isVisible()) << "the next thing waits for the lawn";
    EXPECT_FALSE(hintShown()) << "and so does its hint";
    advance(laid + 2.05 - director().gameTime());
    EXPECT_EQ(grass->opacity(), 255);
    EXPECT_EQ(roll->opacity(), 0);
    EXPECT_TRUE(hintShown());
    EXPECT_TRUE(handSlidesOnce());
    EXPECT_LT((house->hint()->toolParticle()->position() - roll->position()).length(), 0.01f)
        << "the burst where the roll lay";

    const Vec2 snapAt = house->targets()[3]->position() + Vec2{-400, 0};
    EXPECT_EQ(house->snapPoint(7), snapAt);
    placeDueItem(false);
    EXPECT_TRUE(house->targets()[3]->isVisible());
    EXPECT_LT((house->hint()->toolParticle()->position() - snapAt).length(), 0.01f)
        << "the burst at the snap point";
}

// The truck parks in front of the house's left half: every garden thing the child lays stands
// clear of it, neither hidden behind it nor drawn over its wheels or lamps. (A picture's box
// holds a margin round what it shows, so a fifth of a thing's box may lie on the truck's.)
TEST_F(HouseTest, Views15And16TheGardenThingsStandClearOfTheParkedTruck) {
    for (int view : {15, 16}) {
        SCOPED_TRACE(view);
        openDragView(view);
        for (int left = house->stepCount(); left >= 0; --left)
            placeDueItem(left > 0);
        std::vector<Rect> truck;
        for (int k = 1; k <= static_cast<int>(PA_Trucks::partNames(9).size()); ++k)
            if (const Sprite* body = house->vehicles()->part(9, k); body && body->isVisible())
                truck.push_back(boxInHouse(body));
        const size_t last = view == 15 ? 9 : 14; // the grass, at 2, lies under everything
        for (size_t thing = 3; thing <= last; ++thing) {
            const Sprite* placed = house->targets()[thing];
            SCOPED_TRACE(placed->image());
            ASSERT_TRUE(placed->isVisible()) << thing;
            const Rect box = boxInHouse(placed);
            float shared = 0;
            for (const Rect& body : truck)
                shared += std::max(0.0f, std::min(box.maxX(), body.maxX()) -
                                             std::max(box.minX(), body.minX())) *
                          std::max(0.0f, std::min(box.maxY(), body.maxY()) -
                                             std::max(box.minY(), body.minY()));
            EXPECT_LT(shared, 0.2f * box.size.width * box.size.height) << thing;
        }
        restartDirector();
    }
}

// View 16 begins on the garden as view 15 left it. While a thing is still on the truck a tap on
// the hand places no flower box; after the fifth the hand blinks on the window, and a tap
// there shows the box and ends the view.
TEST_F(HouseTest, View16TheFlowerBoxWaitsForAllFiveThings) {
    openDragView(16);
    for (size_t laid = 2; laid <= 9; ++laid)
        EXPECT_TRUE(house->targets()[laid]->isVisible()) << laid;
    const Sprite* flowerBox = house->targets()[15];
    for (int thing = 1; thing <= 5; ++thing) {
        SCOPED_TRACE(thing);
        tap(house->convertToWorldSpace(flowerBox->position()));
        tapHand();
        EXPECT_FALSE(flowerBox->isVisible());
        placeDueItem();
    }
    EXPECT_EQ(house->stepCount(), -1);
    EXPECT_EQ(fingertip(), flowerBox->position()) << "the hand blinks on the window";
    EXPECT_EQ(progress(), 16);
    tapHand();
    EXPECT_TRUE(flowerBox->isVisible());
    EXPECT_FALSE(house->touchGateRunning());
    EXPECT_TRUE(house->viewFinished());
    advance(1.05);
    EXPECT_EQ(progress(), 17);
}

} // namespace
