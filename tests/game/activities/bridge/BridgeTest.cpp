/*
 * Plays the bridge's sub-views by touch and checks what the site shows, plays, stores and pushes
 * on the scene stack. The fixtures build on one harness: a test opens a sub-view, clears or passes
 * its jigsaw, waits until the touch gate is open and the vehicle is usable, touches, and then lets
 * scene time run before it looks. They share the globals WhichTruck, WhichSubCatagory and
 * BridgeSubView, the stored progress and the sound log, so tests set or clear these just before
 * the step they measure. Waiting comes before touching, because a touch made while the gate runs
 * is ignored.
 */
#include "engine/actions/Actions.h"
#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/activities/bridge/BridgeSiteTools.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/minigames/wash/TruckWashView.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/SubLevel_Screen.h"
#include "game/vehicles/PA_Trucks.h"
#include "tests/game/activities/bridge/BridgeSceneTest.h"

#include <algorithm>
#include <string>

namespace {

using namespace engine;

// Base of the fixtures for the single sub-views. It opens nothing itself, so a test calls open()
// before it uses a helper, since they all read `bridge`.
class BridgeTest : public game_testing::BridgeSceneTest {
protected:
    // Does not wait: the tap counts only when the gate is open and the part is usable, so callers
    // go through waitForTheHand() first unless an ignored tap is what they test. Outside the
    // bridge stepPart() is null, and this must not be called.
    void tapStepPart() { tap(onScreen(bridge->stepPart())); }

    // Plays one bank: waits for the hand, taps, and lets the work finish.
    void playBank() {
        // A wait that runs out fails the test but returns only from the wait itself, so the tap
        // below is still made and later failures may follow from this one.
        waitForTheHand();
        tapStepPart();
        // The work shows its result within 5.1 seconds in the single-bank tests, so six seconds
        // outlast it. The drive to the next bank may still be going on.
        advance(6);
    }
    bool anyVehicle() const {
        for (int n = 1; n <= 16; ++n)
            if (bridge->vehicles()->holder(n))
                return true;
        return false;
    }
    // The mixer is tapped: its concrete runs from the chute's lip, above `made`.
    void expectPouringOnto(const Node* made) {
        // The hand must already be waiting. The pouring is left running on return, so a caller
        // that wants the second bank has to let it finish.
        tapStepPart();
        frames(1);
        const ParticleSystem* concrete = bridge->chuteParticle();
        EXPECT_TRUE(concrete->isActive());
        // The particles and the chute hang under different parents, so both points are brought to
        // world space before they are compared, with half a point allowed for rounding.
        const Vec2 from = concrete->parent()->convertToWorldSpace(concrete->position());
        const Vec2 lip = bridge->part(10, 5)->convertToWorldSpace(bridge_site::kChuteLip);
        EXPECT_NEAR(from.x, lip.x, 0.5f);
        EXPECT_NEAR(from.y, lip.y, 0.5f);
        // A bounding box is given in the parent's coordinates, which is why its corners are
        // converted through the parent and not through the node itself.
        const Rect box = made->boundingBox();
        const Vec2 low = made->parent()->convertToWorldSpace(box.origin);
        const Vec2 high = made->parent()->convertToWorldSpace({box.maxX(), box.maxY()});
        EXPECT_GT(from.x, low.x);
        EXPECT_LT(from.x, high.x);
        EXPECT_GT(from.y, low.y) << "the chute is above what it makes";
    }
};

// --- the frame -----------------------------------------------------------------------------

TEST_F(BridgeTest, ASubViewOutsideTheBridgeBuildsOnlyTheFrameAndStillPushesTheJigsaw) {
    // The two numbers just outside the valid range of 1 to 12, one on each side.
    for (int view : {0, 13}) {
        SCOPED_TRACE(view);
        // A marker value: it must still be 7 after the jigsaw has come, which shows that a
        // sub-view without a vehicle leaves the choice alone.
        WhichTruck = 7;
        open(view);
        EXPECT_FALSE(anyVehicle());
        EXPECT_EQ(bridge->stepPart(), nullptr);
        // With no vehicle on the site no tap may start work, so the gate must still be open after
        // all three.
        for (Vec2 at : {Vec2{512, 384}, Vec2{200, 150}, Vec2{900, 600}})
            tap(at);
        EXPECT_FALSE(bridge->touchGateRunning());
        // The two steps bracket the push: nothing at 1.6 seconds, the jigsaw by 1.8.
        advance(1.6);
        EXPECT_EQ(screen<JigsawView>(), nullptr);
        advance(0.2);
        EXPECT_NE(screen<JigsawView>(), nullptr);
        EXPECT_EQ(WhichTruck, 7) << "the jigsaw shows the vehicle already chosen";
        restartDirector();
    }
}

TEST_F(BridgeTest, OnlySubViewsOneAndTenOpenWithoutAJigsaw) {
    struct Case {
        int view;
        int jigsawVehicle; // 0: no jigsaw at 1.7 s
    };
    for (Case c : {Case{1, 0}, Case{10, 0}, Case{2, 4}, Case{3, 10}, Case{6, 9}, Case{11, 9}}) {
        SCOPED_TRACE(c.view);
        // Zero is also what the table expects where no jigsaw comes, so one field serves both
        // checks: for sub-view 2 a jigsaw with vehicle 4, for sub-view 10 no jigsaw and WhichTruck
        // still 0.
        WhichTruck = 0;
        open(c.view);
        advance(1.8);
        EXPECT_EQ(screen<JigsawView>() != nullptr, c.jigsawVehicle != 0);
        EXPECT_EQ(WhichTruck, c.jigsawVehicle);
        restartDirector();
    }
}

TEST_F(BridgeTest, TheSiteIsTwoMirroredBanksAroundTheRiverAndStartsPannedToIt) {
    open(2);
    const Sprite* left = bridge->siteBackground(0);
    const Sprite* right = bridge->siteBackground(1);
    EXPECT_EQ(bridge->worldLayer()->position(), Bridge::kWorldHome);
    EXPECT_FALSE(left->isFlippedX());
    EXPECT_TRUE(right->isFlippedX());
    EXPECT_FLOAT_EQ(right->position().x - left->position().x, left->contentSize().width)
        << "the banks meet edge to edge";
    // Backgrounds and grass bars count from 0 while banks count from 1, so bar 1 belongs to the
    // right bank, and it is mirrored by a negative scale.
    EXPECT_FLOAT_EQ(bridge->grassBar(1)->scaleX(), -1);
    EXPECT_FLOAT_EQ(bridge->grassBar(0)->percentage(), 100) << "the grass was laid in sub-view 1";
    EXPECT_EQ(bridge->menuTab()->localZOrder(), 110);
}

TEST_F(BridgeTest, TheTouchGateKeepsTheVehicleAndTheMenuTabOut) {
    open(2);
    skipJigsaw();
    waitForTheHand();
    // The delay changes nothing on screen, but a running action on the background keeps the gate
    // closed, here for two seconds.
    bridge->siteBackground(0)->runAction(DelayTime::create(2));
    tapStepPart();
    tap(onScreen(bridge->menuTab()));
    // Only 0.3 of the two seconds have passed when the checks run, so both taps fell into a closed
    // gate. The later two seconds bring the total to 2.3, and the same tap then works, which shows
    // that the gate alone had stopped it.
    advance(0.3);
    EXPECT_EQ(bridge->stepPart()->opacity(), Bridge::kUsable);
    EXPECT_TRUE(bridge->vehicleHand()->isVisible());
    EXPECT_FALSE(bridge->popup()->isOpen());
    advance(2);
    tapStepPart();
    EXPECT_EQ(bridge->stepPart()->opacity(), Bridge::kRetired);
    EXPECT_FALSE(bridge->vehicleHand()->isVisible());
}

TEST_F(BridgeTest, TheMenuTabSilencesTheMachineAndTogglesThePopupAsTheBackKeyDoes) {
    open(2);
    skipJigsaw();
    waitForTheHand();
    tapStepPart();
    // Must hold before the tab is tapped; otherwise the silence checked afterwards would prove
    // nothing.
    ASSERT_TRUE(sounds->isEffectPlaying("h3_bulldozer_action_enter.mp3"));
    tap(onScreen(bridge->menuTab()));
    advance(0.3);
    EXPECT_TRUE(bridge->popup()->isOpen());
    EXPECT_FALSE(sounds->isEffectPlaying("h3_bulldozer_action_enter.mp3"));
    tap(onScreen(bridge->menuTab()));
    advance(0.3);
    EXPECT_FALSE(bridge->popup()->isOpen()) << "the tab closes what it opened";
    backKey();
    EXPECT_TRUE(bridge->popup()->isOpen());
    backKey();
    EXPECT_FALSE(bridge->popup()->isOpen());
}

// Leaving through the popup's yes while the site still has timers to come (the jigsaw push,
// the drive-in, a completion) must not let any of them fire over the sub-level screen.
TEST_F(BridgeTest, YesLeavesForTheViewsAndNothingOfTheSiteRunsOn) {
    // `openAt` is the time at which the child leaves and is read only when `digging` is false.
    struct Case {
        const char* when;
        double openAt;
        bool digging;
    };
    for (Case c : {Case{"before the jigsaw", 1.0, false}, Case{"while digging", 0, true}}) {
        SCOPED_TRACE(c.when);
        open(2);
        if (c.digging) {
            skipJigsaw();
            waitForTheHand();
            tapStepPart();
        } else {
            // One second is before the jigsaw, which comes between 1.6 and 1.8 seconds, so its
            // timer is still pending when the child leaves.
            advance(c.openAt);
        }
        backKey();
        advance(0.3);
        tap(onScreen(bridge->popup()->yesButton()));
        EXPECT_FALSE(sounds->isEffectPlaying("h3_bulldozer_action_enter.mp3"));
        // Drops what the site played before leaving, so that the counts below see only sounds that
        // start afterwards.
        sounds->clearEntries();
        // Longer than the jigsaw's delay, the two-second entrance and the five seconds of digging
        // together, so a timer that survived would have fired by now. The checks that follow read
        // the director, the store and the sounds but not `bridge`, whose scene has given way to
        // the sub-level screen.
        advance(30);
        EXPECT_NE(screen<SubLevel_Screen>(), nullptr);
        EXPECT_EQ(director().sceneStackSize(), 1u) << "no jigsaw or wash was pushed";
        // Finishing sub-view n stores n + 1, so a finished sub-view 2 would read 3.
        EXPECT_LT(progress(), 3) << "sub-view 2 was not completed";
        for (const char* file : {"TruckStartSound.mp3", "tool_particle.mp3", "ending particle.mp3"})
            EXPECT_EQ(plays(file), 0) << file;
        restartDirector();
    }
}

// --- the entrances -------------------------------------------------------------------------

TEST_F(BridgeTest, EveryEntranceBringsItsVehicleWhereTheSubViewNeedsIt) {
    using Goal = Bridge::Goal;
    // One expected row of the entrance plan. The wheels are a range of the vehicle's part numbers:
    // the mixer's 3 to 6 are the same parts that a beam test checks for standing still.
    struct Case {
        int view;
        int side;
        int vehicle;
        int firstWheel, lastWheel;
        float wheelDegrees;
        Goal goal;
        // Set where the world is panned to the bank. In this table those are the rows with
        // Goal::Stay; the rows that send the vehicle to a target leave it empty.
        std::optional<Vec2> worldTo;
        double seconds;
    };
    const Case cases[] = {
        {1, 1, 2, 0, 0, 0, Goal::EntryTarget, std::nullopt, 8},
        {2, 1, 4, 0, 0, 0, Goal::Stay, Vec2{-150, 0}, 2},
        {2, 2, 4, 0, 0, 0, Goal::Stay, Vec2{-1050, 0}, 2},
        {3, 1, 10, 3, 6, -360, Goal::Stay, Vec2{-250, 0}, 2},
        {3, 2, 10, 3, 6, 360, Goal::Stay, Vec2{-1000, 0}, 2},
        {4, 1, 16, 7, 9, -360, Goal::Stay, Vec2{-250, 0}, 2},
        {4, 2, 16, 7, 9, 360, Goal::Stay, Vec2{-1000, 0}, 2},
        {5, 1, 11, 0, 0, 0, Goal::Target1, std::nullopt, 6},
        {6, 1, 9, 3, 5, 360, Goal::Target1, std::nullopt, 6},
        {6, 2, 10, 3, 6, -360, Goal::Target2, std::nullopt, 6},
        {7, 1, 16, 7, 9, -360, Goal::Target1, std::nullopt, 6},
        {8, 1, 16, 7, 9, 360, Goal::Target1, std::nullopt, 6},
        {9, 2, 13, 2, 2, 360, Goal::SideTarget, std::nullopt, 6},
        {10, 1, 11, 0, 0, 0, Goal::Target1, std::nullopt, 6},
        {11, 1, 9, 3, 5, -360, Goal::SideTarget, std::nullopt, 6},
        {11, 2, 9, 3, 5, 360, Goal::SideTarget, std::nullopt, 6},
        {12, 1, 4, 0, 0, 0, Goal::Target1, std::nullopt, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.view) + " bank " + std::to_string(c.side));
        // The plan is read as plain data through a static call, so no scene is opened here. The
        // null check has to stop the test, since the next lines read through the pointer.
        const Bridge::Entrance* plan = Bridge::entrance(c.view, c.side);
        ASSERT_NE(plan, nullptr);
        // Only the first vehicle of a plan is compared in this loop; the second one of sub-view 12
        // is checked after it.
        const Bridge::VehicleEntry& entry = plan->vehicles[0];
        EXPECT_EQ(entry.vehicle, c.vehicle);
        EXPECT_EQ(entry.firstWheel, c.firstWheel);
        EXPECT_EQ(entry.lastWheel, c.lastWheel);
        EXPECT_FLOAT_EQ(entry.wheelDegrees, c.wheelDegrees);
        EXPECT_EQ(entry.goal, c.goal);
        EXPECT_EQ(plan->worldTo, c.worldTo);
        EXPECT_DOUBLE_EQ(plan->duration(), c.seconds);
    }
    // Sub-view 12 brings the tipper too, to the right bank, sooner.
    const Bridge::VehicleEntry& tipper = Bridge::entrance(12, 1)->vehicles[1];
    EXPECT_EQ(tipper.vehicle, 9);
    EXPECT_EQ(tipper.goal, Goal::Target2);
    EXPECT_DOUBLE_EQ(tipper.holderSeconds, 5);
    // The same truck comes from opposite ends: far left for bank 1, far right for bank 2, at the
    // same height.
    EXPECT_EQ(Bridge::entrance(11, 1)->vehicles[0].startAt, (Vec2{-1200, 156}));
    EXPECT_EQ(Bridge::entrance(11, 2)->vehicles[0].startAt, (Vec2{1500, 156}));
    // Callers have to expect null for a sub-view outside 1 to 12.
    EXPECT_EQ(Bridge::entrance(0, 1), nullptr);
    EXPECT_EQ(Bridge::entrance(13, 1), nullptr);
}

TEST_F(BridgeTest, TheMachinesPanToEachBankAndStopAtItsTarget) {
    struct Case {
        int view;
        Vec2 leftPan, rightPan;
    };
    for (Case c : {Case{2, {-150, 0}, {-1050, 0}}, Case{3, {-250, 0}, {-1000, 0}}}) {
        SCOPED_TRACE(c.view);
        open(c.view);
        skipJigsaw();
        waitForTheHand();
        // The vehicle numbers match the entrance table: 4 for sub-view 2 and 10 for sub-view 3, as
        // the pans above match its worldTo values.
        const int vehicle = c.view == 2 ? 4 : 10;
        Layer* holder = bridge->vehicles()->holder(vehicle);
        EXPECT_EQ(bridge->worldLayer()->position(), c.leftPan);
        EXPECT_EQ(holder->position(), bridge->vehicleTarget(1));
        EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3")) << "it stopped";
        tapStepPart();
        advance(6);
        // The first tap retired the part and hid the hand, so this wait cannot be met by the first
        // bank: it ends when the machine is ready on the second.
        waitForTheHand();
        EXPECT_EQ(bridge->bridgeSide(), 2);
        EXPECT_EQ(bridge->worldLayer()->position(), c.rightPan);
        EXPECT_EQ(holder->position(), bridge->vehicleTarget(2));
        restartDirector();
    }
}

// --- sub-views 2 and 3 ---------------------------------------------------------------------

TEST_F(BridgeTest, BothBanksDoneUnlockTheNextSubViewAndWashTheMachine) {
    struct Case {
        int view;
        int washed;
    };
    for (Case c : {Case{2, 4}, Case{3, 10}}) {
        SCOPED_TRACE(c.view);
        open(c.view);
        skipJigsaw();
        playBank();
        // Progress may rise only after the second bank. For sub-view 2 it must stay below 3 here
        // and be exactly 3 once the wash has come.
        EXPECT_LT(progress(), c.view + 1) << "one bank is not the whole stage";
        playBank();
        // Up to 1200 frames, which is 20 seconds. Unlike waitUntil(), this loop looks only at the
        // screen and pays no heed to the touch gate.
        for (int i = 0; i < 1200 && !screen<TruckWashView>(); ++i)
            frames(1);
        ASSERT_NE(screen<TruckWashView>(), nullptr);
        EXPECT_EQ(WhichTruck, c.washed);
        EXPECT_EQ(progress(), c.view + 1);
        EXPECT_GT(plays("ending particle.mp3"), 0);
        EXPECT_EQ(director().sceneStackSize(), 2u) << "the wash is pushed over the site";
        // The site stays alive beneath the wash, so its state can still be read: it has been reset
        // to the first bank and the home pan.
        EXPECT_EQ(bridge->bridgeSide(), 1);
        EXPECT_EQ(bridge->worldLayer()->position(), Bridge::kWorldHome);
        restartDirector();
    }
}

TEST_F(BridgeTest, EachBanksWorkShowsItsStageAndPraisesWithOneOfTheTwelveVoices) {
    open(3);
    skipJigsaw();
    waitForTheHand();
    ASSERT_EQ(bridge->groundHole(1)->opacity(), 255);
    // Cleared just before the tap, so that the voices counted below belong to this bank's work
    // alone.
    sounds->clearEntries();
    tapStepPart();
    EXPECT_TRUE(sounds->isEffectPlaying("h10_concrete_mixer_action_2.mp3"));
    tapStepPart();
    EXPECT_EQ(bridge->stepPart()->opacity(), Bridge::kRetired) << "a second tap does nothing";
    advance(5.1);
    EXPECT_EQ(bridge->foundation(1)->opacity(), 255);
    EXPECT_EQ(bridge->foundation(2)->opacity(), 0);
    EXPECT_FALSE(sounds->isEffectPlaying("h10_concrete_mixer_action_2.mp3"));
    int voices = 0;
    // Each log entry is compared with the whole list of voices and adds one when its file is among
    // them, so a sum of 1 means a single praise from the list, whichever it was.
    for (const AudioLogEntry& entry : sounds->entries())
        voices += std::count(std::begin(game_testing::kPraiseVoices),
                             std::end(game_testing::kPraiseVoices), entry.file);
    EXPECT_EQ(voices, 1);
    EXPECT_GT(plays("tool_particle.mp3"), 0);
}

TEST_F(BridgeTest, TheDiggerDigsTheHoleOfTheBankItStandsOn) {
    open(2);
    skipJigsaw();
    waitForTheHand();
    EXPECT_EQ(bridge->groundHole(1)->opacity(), 0);
    tapStepPart();
    advance(5.1);
    EXPECT_EQ(bridge->groundHole(1)->opacity(), 255);
    EXPECT_EQ(bridge->groundHole(2)->opacity(), 0);
    // The gate is still closed just after the hole appears, so the wait below is needed before the
    // second bank can be tapped.
    EXPECT_TRUE(bridge->touchGateRunning()) << "the digger settles before it drives off";
    waitForTheHand();
    tapStepPart();
    advance(5.1);
    EXPECT_EQ(bridge->groundHole(2)->opacity(), 255);
}

// --- sub-view 1 ----------------------------------------------------------------------------

class ClearingTest : public BridgeTest {
protected:
    // Every test here starts with sub-view 1 open and the bin in place. This sub-view opens
    // without a jigsaw, so there is none to skip.
    void SetUp() override {
        BridgeTest::SetUp();
        open(1);
        advance(1.4);
    }
    // Treats a jigsaw as solved by popping it. The vehicle is checked before the pop, and the
    // frame afterwards lets the site run again. WhichTruck is left as the jigsaw set it, which the
    // wash at the end of the sub-view relies on.
    void popJigsaw(int vehicle) {
        waitUntil([this] { return screen<JigsawView>() != nullptr; });
        EXPECT_EQ(WhichTruck, vehicle);
        director().popScene();
        frames(1);
    }
    // The drags follow one another without a wait. That works only while every item lands in the
    // bin: a miss closes the gate for the way back, and a drag made in that time would be lost.
    void binAllLitter() {
        for (int n = 1; n <= 11; ++n)
            drag(onScreen(bridge->litterItem(n)), onScreen(bridge->dropArrow()));
    }
    // One call per rock. The wait matters on the second call, because the hammer cannot be used
    // again until the first blow is over.
    void breakRock() {
        waitUntil([this] { return handWaits(); });
        tapStepPart();
    }
    // From the litter to the grass carrier waiting with its rolls on the left bank.
    void clearToTheGrass() {
        // The order is the site's own: the litter brings the jigsaw of vehicle 2, its two blows
        // crack the rocks, and both pieces of rubble must be cleared before the jigsaw of vehicle
        // 14 comes. On return the carrier is still to drive in, so callers wait for the hand.
        binAllLitter();
        popJigsaw(2);
        breakRock();
        breakRock();
        for (int k = 1; k <= 2; ++k) {
            waitUntil([this] { return bridge->stoneTool()->opacity() == Bridge::kUsable; });
            advance(0.6);
            drag(onScreen(bridge->stoneTool()), onScreen(bridge->crackedStone(k)));
        }
        popJigsaw(14);
    }
    // The finger goes down on this part of the truck, but the sprite that travels is dragRoll(),
    // which is parked off screen when no roll is carried.
    Sprite* rollsOnTruck() const { return bridge->vehicles()->part(14, 3); }
    // Takes a window point and returns right after the drop, before a missed roll has gone back.
    void rollTo(Vec2 at) { drag(onScreen(rollsOnTruck()), at); }
};

TEST_F(ClearingTest, TheBinComesInAndEveryLitterItemWaitsInItsRing) {
    EXPECT_EQ(bridge->siteBackground(0)->position(), (Vec2{512, 384})) << "the site stands still";
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(bridge->litterItem(n)->opacity(), Bridge::kUsable) << n;
    EXPECT_FLOAT_EQ(bridge->grassBar(0)->percentage(), 0);
    EXPECT_EQ(rollsOnTruck()->opacity(), Bridge::kRetired);
    EXPECT_EQ(bridge->vehicles()->part(2, 1)->opacity(), Bridge::kRetired);
}

TEST_F(ClearingTest, LitterDroppedAwayFromTheBinGoesBackAndLitterInTheBinStaysThere) {
    Sprite* bottle = bridge->litterItem(1);
    const Vec2 lying = bottle->position();
    drag(onScreen(bottle), {500, 100});
    // A missed drop closes the gate until the item is back in its place, so the test lets 0.6
    // seconds pass before it touches the item again.
    EXPECT_TRUE(bridge->touchGateRunning());
    EXPECT_GT(plays("Panel Exit.mp3"), 0);
    advance(0.6);
    EXPECT_EQ(bottle->position(), lying);
    EXPECT_EQ(bottle->opacity(), Bridge::kUsable);
    drag(onScreen(bottle), onScreen(bridge->dropArrow()));
    EXPECT_EQ(bottle->opacity(), 0);
    EXPECT_GT(plays("tool_particle.mp3"), 0);
    advance(1);
    EXPECT_EQ(screen<JigsawView>(), nullptr) << "ten more to go";
}

TEST_F(ClearingTest, WhileTheGateHoldsADragNeitherMovesNorDrops) {
    Sprite* can = bridge->litterItem(2);
    const Vec2 lying = can->position();
    touchDown(onScreen(can));
    frames(1);
    ASSERT_EQ(can->tag(), Bridge::kDragging);
    // Closes the gate in the middle of a drag that began properly, so the move and the release
    // below both meet a closed gate.
    bridge->siteBackground(0)->runAction(DelayTime::create(2));
    sounds->clearEntries();
    touchMove(onScreen(bridge->dropArrow()));
    frames(1);
    touchUp(onScreen(bridge->dropArrow()));
    frames(1);
    EXPECT_EQ(can->position(), lying) << "the move was ignored";
    EXPECT_EQ(can->opacity(), Bridge::kUsable) << "nothing went into the bin";
    EXPECT_EQ(plays("Panel Exit.mp3"), 0) << "the release was ignored";
}

TEST_F(ClearingTest, TheGrassCarrierCannotBeUnloadedWhileItDrivesIn) {
    clearToTheGrass();
    advance(2);
    // Proves that the attempt below is made during the drive; without it a faster truck would make
    // the test pass or fail for another reason.
    ASSERT_TRUE(bridge->vehicles()->holder(14)->numberOfRunningActions() > 0) << "still driving";
    rollTo(onScreen(bridge->grassTarget(1, 1)));
    EXPECT_EQ(bridge->grassTarget(1, 1)->opacity(), Bridge::kRetired);
    EXPECT_FALSE(bridge->vehicleHand()->isVisible());
    waitUntil([this] { return bridge->vehicleHand()->isVisible(); });
    EXPECT_EQ(rollsOnTruck()->opacity(), Bridge::kUsable);
}

TEST_F(ClearingTest, AMissedRollGoesBackAndTheHandShowsTheTruckAgain) {
    clearToTheGrass();
    waitUntil([this] { return bridge->vehicleHand()->isVisible(); });
    rollTo({700, 700});
    EXPECT_FALSE(bridge->vehicleHand()->isVisible());
    advance(0.7);
    EXPECT_TRUE(bridge->vehicleHand()->isVisible()) << "the child sees what to do next";
    EXPECT_EQ(bridge->dragRoll()->position(), kParkedOffScreen);
    // A filled spot takes no second roll: it goes back to the truck.
    rollTo(onScreen(bridge->grassTarget(1, 3)));
    EXPECT_EQ(bridge->grassTarget(1, 3)->opacity(), Bridge::kRollPlaced);
    advance(0.2);
    // The same spot again, now filled. Spots 1 and 2 must stay free as well: the refused roll may
    // not slip to a neighbour.
    rollTo(onScreen(bridge->grassTarget(1, 3)));
    advance(0.7);
    EXPECT_EQ(bridge->dragRoll()->position(), kParkedOffScreen);
    EXPECT_TRUE(bridge->vehicleHand()->isVisible());
    EXPECT_EQ(bridge->grassTarget(1, 2)->opacity(), Bridge::kRetired);
    EXPECT_EQ(bridge->grassTarget(1, 1)->opacity(), Bridge::kRetired);
}

TEST_F(ClearingTest, BothBanksGrassedUnlockSubViewTwoAndWashTheGrassCarrier) {
    clearToTheGrass();
    for (int bank = 1; bank <= 2; ++bank) {
        for (int roll = 1; roll <= 3; ++roll) {
            SCOPED_TRACE("bank " + std::to_string(bank) + " roll " + std::to_string(roll));
            waitUntil([this] { return bridge->vehicleHand()->isVisible(); });
            // Looks for a free spot from 3 downwards: for the second roll spot 3 is taken, so
            // `free` becomes 2. The search cannot run below 1, because the count below stops the
            // test unless each earlier roll has taken exactly one spot.
            int free = 3;
            while (bridge->grassTarget(bank, free)->opacity() == Bridge::kRollPlaced)
                --free;
            rollTo(onScreen(bridge->grassTarget(bank, free)));
            int placed = 0;
            for (int k = 1; k <= 3; ++k)
                placed += bridge->grassTarget(bank, k)->opacity() == Bridge::kRollPlaced;
            ASSERT_EQ(placed, roll) << "every roll lies on a spot of its own";
        }
        // The third roll changes the hint from the truck to the bank, and a tap on the middle spot
        // then rolls the grass out.
        waitUntil([this] { return bridge->siteHand()->isVisible(); });
        tap(onScreen(bridge->grassTarget(bank, 2)));
        advance(3.1);
        EXPECT_FLOAT_EQ(bridge->grassBar(bank - 1)->percentage(), 100);
    }
    waitUntil([this] { return screen<TruckWashView>() != nullptr; });
    EXPECT_EQ(WhichTruck, 14) << "the grass carrier, left by its jigsaw";
    EXPECT_EQ(progress(), 2);
    EXPECT_EQ(bridge->worldLayer()->position(), Bridge::kWorldHome);
}

// --- sub-view 4 ----------------------------------------------------------------------------

class PillarTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        open(4);
        skipJigsaw();
    }
    // The tipper waits on the bank: its body is tapped and the float slides onto the site.
    void bringTheFloat() {
        waitForTheHand();
        tapStepPart();
        waitUntil([this] { return bridge->plasterTool()->opacity() == Bridge::kUsable; });
    }
    // Picks the float up and rubs it `rubs` times to and fro over the bank's pillar, then
    // lets go.
    void rub(int side, int rubs) {
        // Read once before the drag, since the pillar changes its opacity under the float but not
        // its place.
        const Vec2 pillar = onScreen(bridge->pillar(side));
        touchDown(onScreen(bridge->plasterTool()));
        frames(1);
        for (int k = 0; k < rubs; ++k) {
            // The finger alternates between 6 points left and 6 points right, so every move
            // differs from the last. The frame after each move lets it count as one rub.
            touchMove(pillar + Vec2{k % 2 ? 6.0f : -6.0f, 0});
            frames(1);
        }
        touchUp(pillar);
        frames(1);
    }
};

TEST_F(PillarTest, RubbingRaisesEachBanksPillarOutOfItsFoundationAndAPauseKeepsWhatIsDone) {
    for (int side = 1; side <= 2; ++side) {
        SCOPED_TRACE(side);
        // Gives the opposite bank: 3 - 1 = 2 and 3 - 2 = 1.
        const int other = 3 - side;
        // Remembered rather than assumed to be 0, because in the second round the first bank's
        // pillar is already up.
        const uint8_t otherBefore = bridge->pillar(other)->opacity();
        bringTheFloat();
        ASSERT_EQ(bridge->bridgeSide(), side);
        rub(side, 40);
        // Each rub adds 2 to the pillar and takes 1 from the foundation: after 40 rubs that is 80,
        // and 255 - 40 = 215.
        EXPECT_EQ(bridge->pillar(side)->opacity(), 80);
        EXPECT_EQ(bridge->foundation(side)->opacity(), 215);
        EXPECT_EQ(bridge->pillar(other)->opacity(), otherBefore) << "only this bank's pillar";
        EXPECT_GT(plays("Panel Exit.mp3"), 0) << "let go half-way, the float goes back";
        // The wait also needs an open gate, so it ends only when the float can be picked up again
        // with its waiting action running.
        waitUntil([this] { return bridge->plasterTool()->numberOfRunningActions() > 0; });
        rub(side, 85);
        // The count goes on from the 40 rubs already done. Two per rub would give 250 at 125 rubs
        // and leave the foundation at 130, so its 0 comes from the finish and not from the
        // rubbing.
        EXPECT_EQ(bridge->pillar(side)->opacity(), Bridge::kUsable) << "125 rubs raise it";
        EXPECT_EQ(bridge->foundation(side)->opacity(), 0);
        EXPECT_EQ(bridge->plasterTool()->opacity(), Bridge::kRetired);
        EXPECT_GT(plays("tool_particle.mp3"), 0);
        EXPECT_LT(progress(), 5);
        // Otherwise the sounds of the first bank would satisfy the checks of the second.
        sounds->clearEntries();
    }
    for (int i = 0; i < 1800 && !screen<TruckWashView>(); ++i)
        frames(1);
    ASSERT_NE(screen<TruckWashView>(), nullptr);
    EXPECT_EQ(WhichTruck, 16);
    EXPECT_EQ(progress(), 5);
}

TEST_F(PillarTest, TheBrushSoundStartsAtMostEveryOneAndAHalfSeconds) {
    bringTheFloat();
    sounds->clearEntries();
    rub(1, 100); // 100 frames: the sound starts at the first rub and 1.5 s later
    const auto& log = sounds->entries();
    // At 60 frames a second 100 rubs last about 1.7 seconds, so a third start, due at 3 seconds,
    // cannot fall within them. Only starts are counted, not other log entries with the same file.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const AudioLogEntry& entry) {
                                return entry.kind == AudioLogEntry::Kind::EffectPlay &&
                                       entry.file == "Paint Brush.mp3";
                            }),
              2);
}

// --- sub-view 5 ----------------------------------------------------------------------------

class DividerTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        open(5);
        skipJigsaw();
    }
    // Both trips: the crane is tapped at each arrival and sets its divider.
    void deliverBoth() {
        // The side doubles as the trip's number and moves on after each delivery: 1, 2, then 3
        // when nothing is left to bring.
        for (int trip = 1; trip <= 2; ++trip) {
            waitForTheHand();
            ASSERT_EQ(bridge->bridgeSide(), trip);
            EXPECT_TRUE(bridge->carriedDivider()->isVisible()) << "it brings one on its hook";
            EXPECT_FALSE(bridge->divider(trip)->isVisible());
            tapStepPart();
            advance(4.6);
            EXPECT_TRUE(bridge->divider(trip)->isVisible());
            EXPECT_FALSE(bridge->carriedDivider()->isVisible());
        }
        EXPECT_EQ(bridge->bridgeSide(), 3) << "both delivered";
        // Ends with the hammer usable, its waiting action running and the gate open, so a caller
        // can pick it up at once.
        waitUntil([this] {
            return bridge->hammer()->opacity() == Bridge::kUsable &&
                   bridge->hammer()->numberOfRunningActions() > 0;
        });
    }
    void hammerAt(Vec2 at) { drag(onScreen(bridge->hammer()), at); }
};

TEST_F(DividerTest, TwoTripsSetBothDividersAndTheCraneLeavesForGood) {
    deliverBoth();
    EXPECT_EQ(bridge->divider(1)->position(), (Vec2{1154, 344}));
    EXPECT_EQ(bridge->divider(2)->position(), (Vec2{1154, 226}));
    advance(4);
    EXPECT_EQ(bridge->bridgeSide(), 1) << "back to the first bank once the crane is gone";
    // Long enough for another arrival to show, had one been planned. The retired part means that a
    // tap on the crane would do nothing either.
    advance(10);
    EXPECT_FALSE(bridge->vehicleHand()->isVisible()) << "no third trip";
    EXPECT_EQ(bridge->part(11, 1)->opacity(), Bridge::kRetired);
}

// The hand shows on the waiting hammer, goes while it is held, and comes back with it after a
// miss and after the first divider is down; once both are down it shows no more.
TEST_F(DividerTest, TheHandShowsOnTheHammerWheneverItWaits) {
    deliverBoth();
    // Both conditions are needed: a hand that is visible but left at an old place does not count.
    const auto handOnHammer = [this] {
        return bridge->siteHand()->isVisible() &&
               bridge->siteHand()->position() == bridge->hammer()->position();
    };
    EXPECT_TRUE(handOnHammer()) << "the hammer has come";
    const Vec2 hammer = onScreen(bridge->hammer());
    touchDown(hammer);
    frames(1);
    EXPECT_FALSE(bridge->siteHand()->isVisible()) << "held";
    touchMove({500, 700});
    touchUp({500, 700});
    advance(0.7);
    EXPECT_TRUE(handOnHammer()) << "back after a miss";
    hammerAt(onScreen(bridge->divider(1)));
    EXPECT_FALSE(bridge->siteHand()->isVisible());
    advance(2.6);
    EXPECT_TRUE(handOnHammer()) << "back for the second divider";
    hammerAt(onScreen(bridge->divider(2)));
    // The hand was back within 2.6 seconds of the first blow, so after 4 seconds its absence means
    // that it is not coming.
    advance(4);
    EXPECT_FALSE(bridge->siteHand()->isVisible()) << "both down";
}

TEST_F(DividerTest, TheHammerStrikesTheUpperDividerFirstAndEachEndsFiftyLower) {
    deliverBoth();
    // Where the two dividers overlap, the upper one takes the blow.
    const Vec2 between = bridge->worldLayer()->convertToWorldSpace({1154, 285});
    hammerAt(between);
    EXPECT_EQ(bridge->divider(1)->opacity(), Bridge::kRetired);
    EXPECT_EQ(bridge->divider(2)->opacity(), Bridge::kUsable);
    advance(2.1);
    // One blow lowers a divider by 50, here from 344 to 294.
    EXPECT_NEAR(bridge->divider(1)->position().y, 344 - 50, 0.1);
    EXPECT_EQ(bridge->stepCount(), 1);
    waitUntil([this] { return bridge->hammer()->opacity() == Bridge::kUsable; });
    // A hammered divider takes no second blow: the hammer goes back.
    touchDown(onScreen(bridge->hammer()));
    frames(1);
    // This point is 61 above the first divider's new centre at 294 and 129 above the second's at
    // 226, so the second is not struck in its place and the step count stays at 1.
    const Vec2 upperTop = bridge->worldLayer()->convertToWorldSpace({1154, 355});
    touchMove(upperTop);
    frames(1);
    touchUp(upperTop);
    frames(1);
    EXPECT_GT(plays("Panel Exit.mp3"), 0);
    EXPECT_EQ(bridge->stepCount(), 1);
    advance(0.7);
    hammerAt(onScreen(bridge->divider(2)));
    advance(2.1);
    EXPECT_NEAR(bridge->divider(2)->position().y, 226 - 50, 0.1);
    EXPECT_EQ(bridge->stepCount(), 2);
    for (int i = 0; i < 300 && !screen<PetrolView>(); ++i)
        frames(1);
    ASSERT_NE(screen<PetrolView>(), nullptr);
    EXPECT_EQ(WhichTruck, 11);
    EXPECT_EQ(progress(), 6);
}

// --- sub-view 6 ----------------------------------------------------------------------------

class BeamTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        open(6);
        skipJigsaw();
        // Waits on the tipper itself and not on waitForTheHand(), because the hint for this drag
        // is the moving hand, while that helper looks for the vehicle's.
        waitUntil([this] { return tipper()->opacity() == Bridge::kUsable; });
    }
    Sprite* tipper() const { return bridge->part(9, 1); }
    // The drop point is where the plastered beam will appear; the mixer makes it visible only
    // later.
    Vec2 pier() const { return onScreen(bridge->plasteredBeam()); }
};

TEST_F(BeamTest, ABeamDroppedAwayGoesBackToTheTipperAndOnlyTheFingerThatTookItCarriesIt) {
    drag(onScreen(tipper()), {300, 700});
    EXPECT_GT(plays("Panel Exit.mp3"), 0);
    advance(0.7);
    // Two sprites stand for the one beam: the carried one rides on the tipper, the flying one
    // follows the finger and is parked when not in use.
    EXPECT_TRUE(bridge->carriedBeam()->isVisible()) << "back on the tipper";
    EXPECT_EQ(bridge->flyingBeam()->position(), kParkedOffScreen);
    EXPECT_FALSE(bridge->beamSlot()->isVisible());
    // During a drag a second finger on the tipper neither takes the beam nor moves it, and
    // lifting it drops nothing: the first finger lays the beam.
    touchDown(onScreen(tipper()));
    frames(1);
    touchMove({300, 700});
    frames(1);
    const Vec2 carried = bridge->flyingBeam()->position();
    // The last argument is the finger: 1 is the second one, while finger 0 still holds the beam.
    touchDown(onScreen(tipper()), 1);
    frames(1);
    touchMove(pier(), 1);
    frames(1);
    EXPECT_EQ(bridge->flyingBeam()->position(), carried);
    touchUp(pier(), 1);
    frames(1);
    EXPECT_EQ(bridge->flyingBeam()->tag(), Bridge::kDragging);
    EXPECT_EQ(
        std::count_if(sounds->entries().begin(), sounds->entries().end(),
                      [](const AudioLogEntry& entry) { return entry.file == "Panel Exit.mp3"; }),
        1)
        << "only the first drop";
    // The finger is not lifted here: the beam is laid as soon as it is carried to the pier.
    touchMove(pier());
    frames(1);
    EXPECT_TRUE(bridge->beamSlot()->isVisible()) << "laid by the first finger";
}

TEST_F(BeamTest, TheBeamIsLaidOnceWhateverIsTappedThenFuelJigsawAndMixerFollow) {
    drag(onScreen(tipper()), pier());
    ASSERT_TRUE(bridge->beamSlot()->isVisible());
    EXPECT_EQ(tipper()->opacity(), Bridge::kRetired) << "used up as the beam lands";
    // The child keeps tapping the tipper as it drives away.
    for (int k = 0; k < 6; ++k) {
        advance(0.8);
        // Once the station is on top, the drag below would be played on it and no longer on the
        // site.
        if (screen<PetrolView>())
            break;
        drag(onScreen(tipper()), pier(), 4);
    }
    waitUntil([this] { return screen<PetrolView>() != nullptr; });
    EXPECT_EQ(WhichTruck, 9);
    EXPECT_EQ(progress(), 7) << "raised as the fuel station comes";
    EXPECT_EQ(bridge->bridgeSide(), 1);
    // Filled up, the tipper drives out of the station, which goes back to the site.
    advance(9);
    screen<PetrolView>()->TruckMoveOutSide();
    for (int i = 0; i < 1200 && screen<PetrolView>(); ++i)
        frames(1);
    // It must be the same object as before, because the steps below go on using `bridge`.
    ASSERT_EQ(screen<Bridge>(), bridge) << "the station popped back to the bridge";
    waitUntil([this] { return screen<JigsawView>() != nullptr; });
    EXPECT_EQ(WhichTruck, 10) << "the mixer's jigsaw";
    // In this sub-view side 2 stands for the second entrance, the mixer's, and stepPart() now
    // gives the mixer's part instead of the tipper's.
    EXPECT_EQ(bridge->bridgeSide(), 2);
    director().popScene();
    frames(1);
    waitForTheHand();
    EXPECT_EQ(bridge->stepPart(), bridge->part(10, 1));
    tapStepPart();
    advance(5.1);
    EXPECT_EQ(bridge->plasteredBeam()->opacity(), 255);
    for (int i = 0; i < 1200 && !screen<TruckWashView>(); ++i)
        frames(1);
    ASSERT_NE(screen<TruckWashView>(), nullptr);
    EXPECT_EQ(WhichTruck, 10);
    EXPECT_EQ(bridge->bridgeSide(), 1);
    // The stage was already stored when the fuel station came, so the mixer's work must not raise
    // it again.
    EXPECT_EQ(progress(), 7);
    EXPECT_EQ(director().sceneStackSize(), 2u) << "one mini-game over the site, no second lay";
}

// The mixer's concrete runs from its chute's lip, right above what it makes: the foundation's
// hole, the beam's plaster; on the laid beam the drum keeps turning while the mixer waits.
TEST_F(BeamTest, TheMixersConcreteLeavesItsChuteAboveWhatItMakes) {
    drag(onScreen(tipper()), pier());
    waitUntil([this] { return screen<PetrolView>() != nullptr; });
    // Both mini-games are popped unplayed, since only the mixer's arrival after them matters here.
    director().popScene();
    waitUntil([this] { return screen<JigsawView>() != nullptr; });
    director().popScene();
    frames(1);
    waitForTheHand();
    // The drum's action runs on while the mixer waits and must not hold the gate, or the wait
    // above would never end.
    EXPECT_GT(bridge->part(10, 1)->numberOfRunningActions(), 0) << "the drum turns on";
    for (int k = 3; k <= 6; ++k)
        EXPECT_EQ(bridge->part(10, k)->numberOfRunningActions(), 0) << "wheel " << k;
    expectPouringOnto(bridge->plasteredBeam());
}

TEST_F(BridgeTest, TheFoundationsConcreteLeavesTheChuteAboveEachHole) {
    open(3);
    skipJigsaw();
    waitForTheHand();
    expectPouringOnto(bridge->groundHole(1));
    // Covers the rest of the first pouring and the drive; the wait that follows makes sure that
    // the mixer is ready at the second bank.
    advance(14);
    waitForTheHand();
    expectPouringOnto(bridge->groundHole(2));
}

} // namespace
