#include "game/activities/playground/PlayGroundBuilding.h"

#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/core/Progress.h"
#include "game/guidance/Hand_Indication.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/minigames/wash/TruckWashView.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/SubLevel_Screen.h"
#include "game/vehicles/PA_Trucks.h"
#include "tests/game/activities/playground/PlaygroundTest.h"

namespace {

using namespace engine;
using PG = PlayGroundBuilding;

using playground_testing::PlaygroundTest;

// --- the frame -------------------------------------------------------------------------------

TEST_F(PlaygroundTest, AViewOutsideTheEightBuildsOnlyTheFrameAndAnswersOnlyTheMenu) {
    for (int view : {0, 9, -3}) {
        SCOPED_TRACE(view);
        open(view);
        EXPECT_EQ(lot->background(), nullptr);
        EXPECT_EQ(lot->siteItem(1), nullptr);
        EXPECT_EQ(lot->vehicleLayer(1)->holder(15), nullptr);
        for (Vec2 at : {Vec2{512, 384}, Vec2{200, 150}, Vec2{900, 600}})
            tap(at);
        advance(3);
        EXPECT_EQ(screen<JigsawView>(), nullptr) << "no jigsaw is pushed";
        EXPECT_EQ(director().sceneStackSize(), 1u);
        EXPECT_FALSE(lot->popup()->isOpen());
        tap(onScreen(lot->menuTab()));
        advance(0.3);
        EXPECT_TRUE(lot->popup()->isOpen()) << "the menu tab answers";
        backKey();
        advance(0.3);
        EXPECT_FALSE(lot->popup()->isOpen()) << "the back key answers";
        restartDirector();
    }
}

TEST_F(PlaygroundTest, TheStartSoundPlaysHalfASecondAfterTheJigsawPops) {
    open(3);
    advance(PG::jigsawDelay - 0.05);
    EXPECT_EQ(screen<JigsawView>(), nullptr);
    advance(0.1);
    ASSERT_NE(screen<JigsawView>(), nullptr);
    EXPECT_EQ(WhichTruck, 3);
    advance(20);
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3"));
    director().popScene();
    advance(0.4);
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3"));
    advance(0.2);
    EXPECT_TRUE(sounds->isEffectPlaying("TruckStartSound.mp3"));
}

TEST_F(PlaygroundTest, EachPushRoutineShowsTheVehicleOfItsView) {
    struct Case {
        int view;
        int tipperDone;
        void (PlayGroundBuilding::*push)();
        std::vector<int> vehicles; // on consecutive calls
    };
    const Case cases[] = {
        {1, 0, &PG::OpenJigsaw, {15}},     {1, 0, &PG::OpenPetrolView, {15}},
        {2, 0, &PG::OpenJigsaw, {12}},     {2, 0, &PG::OpenWashView, {12}},
        {3, 0, &PG::OpenPetrolView, {3}},  {4, 0, &PG::OpenWashView, {4}},
        {5, 0, &PG::OpenJigsaw, {16, 16}}, {5, 1, &PG::OpenJigsaw, {13}},
        {5, 0, &PG::OpenWashView, {16}},   {5, 0, &PG::OpenPetrolView, {13}},
        {6, 0, &PG::OpenJigsaw, {9}},      {7, 0, &PG::OpenJigsaw, {11, 16, 16}},
        {7, 0, &PG::OpenWashView, {16}},   {7, 0, &PG::OpenPetrolView, {11, 9, 9}},
        {8, 0, &PG::OpenPetrolView, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        open(c.view);
        lot->tipperDone = c.tipperDone;
        for (int vehicle : c.vehicles) {
            WhichTruck = 0;
            PlayGroundBuilding* shown = lot;
            (shown->*c.push)();
            frames(1);
            EXPECT_EQ(WhichTruck, vehicle);
            EXPECT_EQ(director().sceneStackSize(), 2u) << "pushed over the playground";
            director().popScene();
            frames(1);
        }
        restartDirector();
    }
    // View 7's third jigsaw, once its turn has moved on: the last vehicle.
    open(7);
    lot->jigsawTurn = 2;
    lot->OpenJigsaw();
    EXPECT_EQ(WhichTruck, 9);
}

TEST_F(PlaygroundTest, TheBackKeyTwiceClosesThePopupAgain) {
    open(1);
    backKey();
    advance(0.3);
    EXPECT_TRUE(lot->popup()->isOpen());
    EXPECT_FLOAT_EQ(lot->popup()->scaleX(), 1.0f);
    backKey();
    advance(0.3);
    EXPECT_FALSE(lot->popup()->isOpen());
    EXPECT_FLOAT_EQ(lot->popup()->scaleX(), 0.0f);
}

// The lock of a step belongs to the playground: a mini-game pushed while it runs, and the
// views screen reached through the popup, take touches; the playground locks again when it
// comes back with its step still going.
TEST_F(PlaygroundTest, EveryScreenReachedWhileAStepLocksTouchesTakesATap) {
    open(1);
    skipJigsaw();
    waitForHint();
    tapVehicle();
    ASSERT_TRUE(lot->touchesLocked());
    ASSERT_FALSE(touchesOn());
    lot->OpenJigsaw();
    frames(1);
    ASSERT_NE(screen<JigsawView>(), nullptr);
    EXPECT_TRUE(touchesOn()) << "the jigsaw takes touches";
    director().popScene();
    frames(1);
    EXPECT_FALSE(touchesOn()) << "the step is still going";

    lot->popup()->OnButtonClick(lot->popup()->yesButton(), ButtonEvent::Ended);
    advance(2);
    SubLevel_Screen* views = screen<SubLevel_Screen>();
    ASSERT_NE(views, nullptr);
    EXPECT_TRUE(touchesOn());
    tap(onScreen(views->view(1)));
    advance(2.2);
    EXPECT_NE(screen<PlayGroundBuilding>(), nullptr) << "the views screen took the tap";
}

// Leaving through the popup stops the whole view: a pending jigsaw push or a mini-game push
// cannot override the way out, and no sound plays on.
TEST_F(PlaygroundTest, YesInThePopupStopsTheViewsTimeline) {
    for (double after : {0.5, 12.0}) {
        SCOPED_TRACE(after);
        open(3);
        if (after > 1) {
            skipJigsaw();
            waitForHint();
            tapVehicle();
            advance(4.8);
        } else {
            advance(after);
        }
        backKey();
        advance(0.3);
        tap(onScreen(lot->popup()->yesButton()));
        const size_t heard = sounds->entries().size();
        advance(30);
        EXPECT_NE(screen<SubLevel_Screen>(), nullptr);
        EXPECT_EQ(director().sceneStackSize(), 1u);
        EXPECT_EQ(progress(), 1) << "the view was left, not completed";
        for (size_t i = heard; i < sounds->entries().size(); ++i)
            EXPECT_NE(sounds->entries()[i].file, "TruckStartSound.mp3");
        restartDirector();
    }
}

// The closing mini-game is pushed over the view; its Next leads on through the redirect,
// which leaves nothing of the playground on the stack.
TEST_F(PlaygroundTest, TheClosingPushCoversTheViewAndTheRedirectClearsIt) {
    open(3);
    skipJigsaw();
    waitForHint();
    tapVehicle();
    advance(5.4);
    EXPECT_EQ(screen<PetrolView>(), nullptr);
    advance(0.3);
    ASSERT_NE(screen<PetrolView>(), nullptr);
    EXPECT_EQ(WhichTruck, 3);
    EXPECT_EQ(director().sceneStackSize(), 2u);
    EXPECT_EQ(progress(), 4);
    RedirectToScreen();
    advance(1.2);
    PlayGroundBuilding* next = screen<PlayGroundBuilding>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->currentView(), 4);
    EXPECT_EQ(director().sceneStackSize(), 1u);
}

// A wash pushed in the middle of a view (the tipper of view 5) drives its vehicle out and pops
// back to the playground; the closing wash of a view shows Next over the covered view instead.
TEST_F(PlaygroundTest, TheMidViewWashPopsBackAndTheClosingWashShowsNext) {
    struct Case {
        int view;
        bool popsBack;
    };
    for (const Case& c : {Case{5, true}, Case{4, false}}) {
        SCOPED_TRACE(c.view);
        open(c.view);
        lot->OpenWashView();
        frames(1);
        TruckWashView* wash = screen<TruckWashView>();
        ASSERT_NE(wash, nullptr);
        advance(7);        // the vehicle drives in
        wash->TruckOut(0); // as when the child has washed it
        advance(6.5);
        EXPECT_EQ(screen<PlayGroundBuilding>() == lot, c.popsBack);
        EXPECT_EQ(director().sceneStackSize(), c.popsBack ? 1u : 2u);
        if (!c.popsBack) {
            EXPECT_TRUE(wash->panel()->nextButton()->isShown());
        }
        restartDirector();
    }
}

// --- views 1 to 4 ----------------------------------------------------------------------------

TEST_F(PlaygroundTest, View1KnocksDownTreesHouseAndWallsInFiveTaps) {
    open(1);
    skipJigsaw();
    tapVehicle();
    EXPECT_FALSE(lot->stepDone(1)) << "a tap while the excavator drives in does nothing";
    waitForHint();
    EXPECT_EQ(lot->vehicleLayer(1)->position(), Vec2(-300, -30));

    // Step 1: locked until the tree has fallen; the menu tab and the back key do not answer.
    tapVehicle();
    EXPECT_TRUE(lot->stepDone(1));
    EXPECT_TRUE(lot->touchesLocked());
    tap(onScreen(lot->menuTab()));
    backKey();
    advance(0.3);
    EXPECT_FALSE(lot->popup()->isOpen());
    waitForHint();
    EXPECT_FALSE(lot->touchesLocked());
    EXPECT_FLOAT_EQ(lot->siteItem(2)->rotation(), -90);
    EXPECT_EQ(lot->vehicleLayer(1)->position(), Vec2(-120, -30));

    // Step 2: the vehicle does not move, so the next tap is taken as soon as touches unlock.
    tapVehicle();
    EXPECT_TRUE(lot->stepDone(2));
    for (int i = 0; i < 600 && lot->touchesLocked(); ++i)
        frames(1);
    EXPECT_FLOAT_EQ(lot->siteItem(3)->rotation(), -90);
    EXPECT_TRUE(hintShown());
    tapVehicle();
    EXPECT_TRUE(lot->stepDone(3));
    waitForHint();
    EXPECT_EQ(lot->siteItem(1)->image(), "PG_HouseBroken.png");
    EXPECT_EQ(lot->vehicleLayer(1)->position(), Vec2(-300, -30));

    for (int step : {4, 5}) {
        SCOPED_TRACE(step);
        EXPECT_FALSE(lot->stepDone(step));
        tapVehicle();
        EXPECT_TRUE(lot->stepDone(step));
        EXPECT_FALSE(lot->touchesLocked());
        if (step == 4)
            waitForHint();
    }
    EXPECT_EQ(lot->vehicleLayer(1)->position(), Vec2(200, -30));
    EXPECT_EQ(lot->siteItem(4)->image(), "PG_Wallbroken1.png");
    advance(4.4 + 8 + 0.4);
    EXPECT_EQ(lot->siteItem(5)->image(), "PG_Wallbroken1.png");
    EXPECT_EQ(progress(), 2);
    EXPECT_NE(screen<PetrolView>(), nullptr);
    EXPECT_EQ(WhichTruck, 15);
}

TEST_F(PlaygroundTest, View2LoadsTheSixPiecesInAnyOrderAndPutsADroppedOneBack) {
    open(2);
    skipJigsaw();
    waitForHint();
    const Vec2 bed = scenePoint({521, 110});

    // Dragged away from the truck and let go: back to its place and its own z-order.
    Sprite* house = lot->siteItem(1);
    drag(onScreen(house), scenePoint({200, 600}), 10);
    EXPECT_EQ(house->position(), Vec2(506, 512));
    EXPECT_EQ(house->localZOrder(), 1);
    EXPECT_EQ(house->opacity(), PG::kUsable);
    EXPECT_EQ(lot->pickedItem(), 0);

    // Not in number order; each piece is taken where no higher-numbered one lies over it (of
    // overlapping pieces the child picks the highest-numbered).
    const std::vector<int> order = {6, 4, 3, 1, 5, 2};
    for (size_t i = 0; i < order.size(); ++i) {
        const int k = order[i];
        SCOPED_TRACE(k);
        Sprite* item = lot->siteItem(k);
        drag(onScreen(item), bed, 10);
        EXPECT_EQ(item->opacity(), PG::kRetired);
        EXPECT_EQ(item->parent(), lot->vehicleLayer(1)) << "it rides on the truck";
        EXPECT_EQ(item->position(), Vec2(426, 528));
        if (i + 1 < order.size()) {
            EXPECT_EQ(lot->placedCount(), static_cast<int>(i) + 1);
            // The hint starts on the lowest-numbered piece still on the lot.
            int lowest = 1;
            while (lot->siteItem(lowest)->opacity() != PG::kUsable)
                ++lowest;
            const Vec2 hand = lot->hint()->hand()->position();
            EXPECT_TRUE(lot->siteItem(lowest)->boundingBox().contains(hand)) << lowest;
        }
    }
    EXPECT_EQ(progress(), 0);
    advance(8.1 + 0.6);
    EXPECT_EQ(progress(), 3);
    EXPECT_NE(screen<TruckWashView>(), nullptr);
    EXPECT_EQ(WhichTruck, 12);
}

TEST_F(PlaygroundTest, View3ATapDuringTheDriveInSendsTheBulldozerOnWithoutAHint) {
    open(3);
    skipJigsaw();
    advance(1);
    ASSERT_TRUE(vehicleBusy());
    tapVehicle();
    EXPECT_EQ(lot->vehicleLayer(1)->opacity(), PG::kRetired);
    advance(3);
    EXPECT_FALSE(hintShown()) << "no hand over a bulldozer that is already working";
    EXPECT_EQ(lot->vehicleLayer(1)->part(3, 4)->numberOfRunningActions(), 1u)
        << "its wheels keep turning, at one speed";
    advance(2.5);
    EXPECT_NE(screen<PetrolView>(), nullptr);
    EXPECT_EQ(progress(), 4);
}

TEST_F(PlaygroundTest, View4DigsTheRightHandPieceFirstThenTheLeftHandOne) {
    open(4);
    skipJigsaw();
    waitForHint();
    tapVehicle();
    EXPECT_EQ(lot->vehicleLayer(1)->opacity(), PG::kRetired);
    tapVehicle();
    advance(2.6);
    EXPECT_EQ(lot->roadPart(2)->opacity(), PG::kUsable);
    EXPECT_EQ(lot->roadPart(1)->opacity(), 0);
    waitForHint();
    EXPECT_EQ(lot->vehicleLayer(1)->opacity(), PG::kSecondStage);
    EXPECT_EQ(lot->vehicleLayer(1)->position(), Vec2(-350, -100));
    tapVehicle();
    advance(2.6);
    EXPECT_EQ(lot->roadPart(1)->opacity(), PG::kUsable);
    EXPECT_EQ(progress(), 0);
    advance(5.5);
    EXPECT_EQ(progress(), 5);
    EXPECT_NE(screen<TruckWashView>(), nullptr);
    EXPECT_EQ(WhichTruck, 4);
}

// --- views 5 and 6 ----------------------------------------------------------------------------

// The tipper's three trips lay sand, cement and reinforcement in that order; the wash between
// them shows the tipper and pops back, the jigsaw after it the roller, and only the roller that
// has driven in after the last trip finishes the path.
TEST_F(PlaygroundTest, View5LaysThreeCoatsThenTheRollerFinishesThePath) {
    open(5);
    skipJigsaw();
    waitForHint();
    // A point of the lot's left strip, inside the window-sized box of the parked roller.
    const Vec2 leftStrip = scenePoint({-100, 300});
    PA_Trucks* roller = lot->vehicleLayer(2);
    const Vec2 rollerParked = roller->position();
    for (int trip = 1; trip <= 3; ++trip) {
        SCOPED_TRACE(trip);
        tapHand();
        EXPECT_TRUE(vehicleBusy());
        tap(leftStrip); // the roller is refused while the tipper works
        EXPECT_EQ(roller->opacity(), PG::kUsable);
        EXPECT_EQ(roller->numberOfRunningActions(), trip == 3 ? 1u : 0u);
        advance(5.1);
        for (int coat = 1; coat <= 3; ++coat)
            EXPECT_EQ(lot->roadCoat(coat)->opacity(), coat <= trip ? PG::kUsable : 0) << coat;
        EXPECT_EQ(lot->truckLoad(trip)->percentage(), 0);
        if (trip < 3) {
            waitForHint();
            EXPECT_EQ(lot->tripCount(), trip);
            EXPECT_EQ(lot->truckLoad(trip + 1)->percentage(), 100); // the next load is on board
        }
    }
    EXPECT_EQ(lot->tipperDone, 0);
    advance(3);
    ASSERT_NE(screen<TruckWashView>(), nullptr);
    EXPECT_EQ(WhichTruck, 16);
    EXPECT_NE(lot->tipperDone, 0);
    director().popScene();
    frames(1);
    advance(3.1);
    ASSERT_NE(screen<JigsawView>(), nullptr);
    EXPECT_EQ(WhichTruck, 13);
    director().popScene();
    frames(1);
    advance(4.1);
    EXPECT_EQ(roller->position(), rollerParked + Vec2(800, 0));
    ASSERT_TRUE(hintShown());

    // The tipper, parked off to the left, takes no fourth trip.
    const Vec2 tipperAway = lot->vehicleLayer(1)->position();
    tap(leftStrip);
    EXPECT_FALSE(vehicleBusy());
    EXPECT_EQ(lot->vehicleLayer(1)->position(), tipperAway);

    tapHand();
    EXPECT_EQ(roller->opacity(), PG::kRetired);
    advance(6.1);
    EXPECT_EQ(lot->finishedRoad()->opacity(), PG::kUsable);
    EXPECT_EQ(lot->sandFront()->opacity(), 0);
    EXPECT_EQ(lot->roadPart(1)->opacity(), 0);
    EXPECT_EQ(progress(), 0);
    advance(8);
    EXPECT_EQ(progress(), 6);
    ASSERT_NE(screen<PetrolView>(), nullptr);
    EXPECT_EQ(WhichTruck, 13);
}

// Any roll fits any free place, and the hint always leads from the roll on the truck to the
// first free place; the lawn unrolls only once the truck has taken the empty bed away; the
// decorations come 1, 2, 3 and then the flowers in any order, each to its own place.
TEST_F(PlaygroundTest, View6LaysTheLawnFromRollsInAnyOrderThenTheTenDecorations) {
    open(6);
    skipJigsaw();
    waitForHint();
    PA_Trucks* truck = lot->vehicleLayer(1);
    // Where the finger lets a thing down: a roll by its foot, 50 points below its middle, on a
    // place; a decoration about 100 points above its own place (both in the truck's layer).
    auto onTheTruck = [&](Vec2 inTruck) { return truck->convertToWorldSpace(inTruck); };
    auto hintFrom = [&] { return lot->hint()->hand()->position(); };

    // A roll let go away from every place goes back onto the truck.
    Sprite* roll1 = lot->truckRoll(1);
    drag(onScreen(roll1), scenePoint({800, 600}), 10);
    EXPECT_EQ(roll1->position(), Vec2(324, 400));
    EXPECT_EQ(roll1->localZOrder(), -1);

    const int sites[] = {3, 1, 2}; // roll k goes to place sites[k - 1]
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        Sprite* site = lot->siteRoll(sites[k - 1]);
        drag(onScreen(lot->truckRoll(k)), onTheTruck(site->position() + Vec2{0, 50}), 10);
        EXPECT_EQ(site->opacity(), PG::kRetired);
        EXPECT_TRUE(site->isVisible());
        EXPECT_FALSE(lot->truckRoll(k)->isVisible());
        if (k < 3) {
            // From the next roll where it rides on the truck, which any free place takes.
            EXPECT_LT(
                (hintFrom() - (truck->position() + lot->truckRoll(k + 1)->position())).length(),
                60.0f);
        }
    }

    // While the truck drives off, a tap on a roll unrolls nothing.
    advance(2);
    ASSERT_TRUE(vehicleBusy());
    tap(onScreen(lot->siteRoll(2)));
    EXPECT_EQ(lot->siteRoll(2)->opacity(), PG::kRetired);
    EXPECT_EQ(lot->grassBar()->percentage(), 0);
    advance(3.6);
    ASSERT_TRUE(lot->rollsDelivered());
    EXPECT_EQ(truck->position(), Vec2(-900, -130));
    tap(onScreen(lot->siteRoll(2)));
    EXPECT_EQ(lot->siteRoll(1)->opacity(), PG::kSecondStage);
    advance(9.1);
    EXPECT_EQ(lot->grassBar()->percentage(), 100);
    waitForHint();

    // Decoration `k` let down over the place of decoration `place`.
    auto bring = [&](int k, int place) {
        drag(onScreen(lot->truckDecoration(k)),
             onTheTruck(lot->siteDecoration(place)->position() + Vec2{10, 100}), 10);
    };
    for (int k : {1, 2, 3})
        bring(k, k);
    bring(5, 4); // flower 5 does not fit the place of flower 4
    EXPECT_FALSE(lot->siteDecoration(4)->isVisible());
    EXPECT_TRUE(lot->truckDecoration(5)->isVisible());
    for (int k : {10, 4, 9, 5, 8, 6, 7}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(progress(), 0);
        bring(k, k);
        EXPECT_EQ(lot->siteDecoration(k)->opacity(), PG::kRetired);
        EXPECT_TRUE(lot->siteDecoration(k)->isVisible());
    }
    advance(5.6);
    EXPECT_EQ(progress(), 7);
    ASSERT_NE(screen<PetrolView>(), nullptr);
    EXPECT_EQ(WhichTruck, 9);
}

} // namespace
