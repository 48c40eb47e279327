/*
 * Plays the fuel station through touches and the back key, then checks the scene's nodes, the
 * scene stack and the sound log. A table of cases runs the whole refuelling for every vehicle and
 * way of ending; the other tests stop at one step and try its rules, such as busy times, hints and
 * an early lift of the finger. The steps have a fixed order: drive in, open the cap, grab the
 * handle, dock the nozzle, wait for the gauge, press the air pump if there is one, drive out. The
 * globals that choose vehicle and view are the station's input and are set before it is created.
 * Node properties serve as state: the nozzle's tag is 1 while the finger has it, and opacity 254
 * marks a handle or pump in use.
 */
#include "engine/core/Random.h"
#include "game/core/Navigation.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/SubLevel_Screen.h"
#include "tests/game/minigames/fuel/FuelStationTest.h"

#include <set>
#include <string>
#include <vector>

namespace {

using namespace engine;
using fuel_testing::FuelStationTest;

// --- a whole refuelling, every vehicle ---------------------------------------------------------

struct RefuelCase {
    int vehicle;
    // Goes into WhichSubCatagory and, together with the view and the vehicle, decides how the
    // station ends.
    int category;
    int view; // the category's view variable
    // True when the station removes itself at the end and shows the scene below, false when it
    // stays and offers Next.
    bool popsBack;
    bool airPump;
};

// GoogleTest prints a failing case through this operator; without it the case would show as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const RefuelCase& c) {
    return out << "vehicle " << c.vehicle << " in category " << c.category << " view " << c.view;
}

class RefuelTest : public FuelStationTest, public ::testing::WithParamInterface<RefuelCase> {};

TEST_P(RefuelTest, EndsWithNextOrPopsBack) {
    const RefuelCase& c = GetParam();
    WhichSubCatagory = c.category;
    // Which of the three variables counts depends on the category, so all get the same value and a
    // case need not say which one it means.
    HSV_WhichView = PlayGroundVar = BridgeSubView = c.view;
    // Every case is pushed over another scene, even those that end with Next, so these also show
    // that the station stays when there is something to pop back to.
    PetrolView* view = push(c.vehicle);
    ASSERT_NE(view, nullptr);
    const Scene* station = director().runningScene();
    EXPECT_EQ(view->hasAirPump(), c.airPump);

    driveIn();
    EXPECT_EQ(view->tankCap()->opacity(), 255);
    EXPECT_TRUE(view->handA()->isVisible());
    openCap(view);
    EXPECT_EQ(view->tankCap()->image(), "PV_Truck_Tank_2.png");
    EXPECT_EQ(view->handle()->opacity(), 255);
    grab(view);
    // A failed grab ends the test here, because all later steps need the nozzle in the finger.
    ASSERT_EQ(view->nozzle()->tag(), 1);
    moveNozzleAndLift(handlePoint(view), overTank(view));
    ASSERT_EQ(view->nozzle()->tag(), 0) << "the nozzle did not reach the tank";
    EXPECT_TRUE(director().runningScene() == station);
    waitForTheGauge();
    EXPECT_TRUE(view->handle()->isVisible());
    // The closed cap is back, which shows that the filling ran its course: a nozzle let go away
    // from the tank leaves the open image, PV_Truck_Tank_2.png.
    EXPECT_EQ(view->tankCap()->image(), "PV_Truck_Tank_1.png");
    EXPECT_EQ(plays("PetrolFillSound.mp3"), 1);
    if (c.airPump) {
        EXPECT_EQ(view->airPump()->opacity(), 255);
        EXPECT_LT(view->airPump()->positionX(), 1000) << "the air pump has come";
        pressAirPumpThreeTimes(view);
        // The count stands at 2 after three presses, although the air sound has played three
        // times; the third press makes the flat tyre disappear.
        EXPECT_EQ(view->airPresses(), 2);
        EXPECT_FALSE(view->flatTyre()->isVisible());
    }
    EXPECT_EQ(plays("AirFillSound.mp3"), c.airPump ? 3 : 0);
    driveOut();

    if (c.popsBack) {
        EXPECT_EQ(director().runningScene(), below.get());
        EXPECT_EQ(director().sceneStackSize(), 1u);
        // The view belongs to the scene that was popped, so it must not be used after this point.
        return;
    }
    ASSERT_EQ(director().runningScene(), station);
    EXPECT_TRUE(view->settingPanel()->nextButton()->isVisible());
    EXPECT_GT(view->vehicleLayer()->positionX(), 1024) << "the vehicle has driven away";
    EXPECT_EQ(plays("ending particle.mp3"), 1);
}

// The ending depends on category, view and vehicle together. In category 2, view 7, vehicle 11
// pops back but vehicle 9 gets Next; vehicle 9 pops back from view 6 of category 3 but not from
// view 11. A new combination needs its own row.
INSTANTIATE_TEST_SUITE_P(
    AllFuelVehicles, RefuelTest,
    ::testing::Values(
        // The house replaces its scene with the station: every vehicle ends with Next.
        RefuelCase{1, 1, 1, false, false}, RefuelCase{3, 1, 3, false, true},
        RefuelCase{5, 1, 5, false, true}, RefuelCase{7, 1, 7, false, false},
        RefuelCase{9, 1, 9, false, true}, RefuelCase{11, 1, 11, false, false},
        RefuelCase{13, 1, 13, false, true}, RefuelCase{15, 1, 15, false, false},
        // Pushed in the middle of a view: pops back to it.
        RefuelCase{11, 2, 7, true, false}, RefuelCase{9, 3, 6, true, true},
        // The same views' or vehicles' closing pushes keep Next.
        RefuelCase{9, 2, 7, false, true}, RefuelCase{9, 3, 11, false, true},
        RefuelCase{11, 3, 6, false, false}, RefuelCase{11, 1, 7, false, false}));

// --- the steps ---------------------------------------------------------------------------------

// The parts that move while each vehicle drives, and only those; all stand still while it is
// being refuelled.
TEST_F(FuelStationTest, TheVehiclesPartsTurnOnlyWhileItDrives) {
    struct Moving {
        int vehicle;
        // Part numbers counted from 1, as the vehicle's part method takes them.
        std::set<int> spinning;
        // The one part that runs an action without being rotated. 0 means there is none, since no
        // part has that number.
        int animated;
    };
    const Moving table[] = {{1, {}, 7},        {3, {4, 5}, 0}, {5, {5, 6, 7}, 0}, {7, {}, 7},
                            {9, {3, 4, 5}, 0}, {11, {}, 7},    {13, {2}, 4},      {15, {}, 8}};
    for (const Moving& m : table) {
        SCOPED_TRACE(m.vehicle);
        PetrolView* view = open(m.vehicle);
        PA_Trucks* vehicle = view->vehicleLayer();
        const int parts = static_cast<int>(vehicle->partNames(m.vehicle).size());
        // One second is well inside the drive-in, so the moving parts have turned visibly and are
        // still running.
        advance(1);
        for (int k = 1; k <= parts; ++k) {
            const Sprite* part = vehicle->part(m.vehicle, k);
            const bool spins = m.spinning.count(k) > 0;
            // For vehicle 13, part 2 must be rotated and running, part 4 running but not rotated,
            // and every other part neither.
            EXPECT_EQ(part->rotation() != 0, spins) << "part " << k;
            EXPECT_EQ(part->numberOfRunningActions() > 0, spins || k == m.animated) << "part " << k;
        }
        driveIn();
        for (int k = 1; k <= parts; ++k)
            EXPECT_EQ(vehicle->part(m.vehicle, k)->numberOfRunningActions(), 0u) << "part " << k;
        // The next vehicle starts with a fresh director, so nothing of this station carries over.
        restartDirector();
    }
}

TEST_F(FuelStationTest, NothingCanBeUsedBeforeTheVehicleArrives) {
    PetrolView* view = open(1);
    // About half of the drive-in, which is over by 8.1 s.
    advance(4);
    tap(onScreen(view->tankCap()));
    tap(handlePoint(view));
    advance(0.5);
    EXPECT_EQ(view->tankCap()->image(), "PV_Truck_Tank_1.png");
    EXPECT_EQ(view->nozzle()->tag(), 0);
    EXPECT_TRUE(sounds->isEffectPlaying("TruckStartSound.mp3"));
    // Brings the time to about 8.5 s: the vehicle has reached its stop and the engine sound has
    // ended.
    advance(4);
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3"));
    EXPECT_EQ(view->vehicleLayer()->position(), Vec2(50, 32));
}

TEST_F(FuelStationTest, ATapInTheBusyTimeAfterTheCapDoesNothingTheMenuIncluded) {
    PetrolView* view = open(1);
    driveIn();
    tap(onScreen(view->tankCap()));
    // Counted after the tap on the cap, so that only sounds from the taps that follow can change
    // it.
    const int taps = plays("FruteTap.mp3");
    // A few frames stay inside the busy time, which openCap gets past by waiting 0.3 s.
    frames(3);
    tap(menuPoint(view));
    tap(handlePoint(view));
    frames(1);
    EXPECT_FALSE(view->popup()->isOpen());
    // An ignored tap must be silent too, not only without effect.
    EXPECT_EQ(plays("FruteTap.mp3"), taps);
    backKey();
    EXPECT_TRUE(view->popup()->isOpen()) << "the back key is not locked";
    backKey();
    EXPECT_FALSE(view->popup()->isOpen());

    advance(0.3);
    tap(menuPoint(view));
    EXPECT_TRUE(view->popup()->isOpen()) << "after the busy time the menu works";
    EXPECT_EQ(plays("FruteTap.mp3"), taps + 1);
}

TEST_F(FuelStationTest, ANozzleLetGoAwayFromTheTankGoesBackAndCanBeTakenAgain) {
    PetrolView* view = open(9);
    driveIn();
    openCap(view);
    // Hand C is put away by moving it to this far point, so its position, not its visibility,
    // tells whether the hint shows.
    EXPECT_NE(view->handC()->position(), Vec2(100000, 100000)) << "the drag hint shows";
    grab(view);
    ASSERT_EQ(view->nozzle()->tag(), 1);
    EXPECT_EQ(view->handC()->position(), Vec2(100000, 100000));
    EXPECT_TRUE(view->hosePiece()->isVisible());
    EXPECT_FALSE(view->handle()->isVisible());
    // A point in the view's own coordinates, away from the tank, so lifting the finger there
    // counts as a miss.
    moveNozzleAndLift(handlePoint(view), view->convertToWorldSpace({900, 150}));

    EXPECT_EQ(view->nozzle()->tag(), 0);
    EXPECT_FALSE(view->nozzle()->isVisible());
    EXPECT_FALSE(view->hosePiece()->isVisible());
    EXPECT_TRUE(view->handle()->isVisible());
    EXPECT_EQ(view->handle()->opacity(), 255);
    EXPECT_EQ(view->tankCap()->image(), "PV_Truck_Tank_2.png");
    // The gauge waits 1000 to the right of its working place at 966 and slides in only once the
    // nozzle is docked.
    EXPECT_EQ(view->gauge()->positionX(), 1966) << "no fuel without the tank";
    tap(handlePoint(view)); // in the 0.5-s busy time: nothing
    advance(0.6);
    // A grab turns the handle to 10, so an angle of 0 shows that the tap in the busy time was not
    // stored and carried out later.
    EXPECT_FLOAT_EQ(view->handle()->rotation(), 0);
    EXPECT_EQ(view->nozzle()->tag(), 0);
    EXPECT_EQ(view->handC()->position(), Vec2(100000, 100000)) << "no drag hint the second time";

    grab(view);
    ASSERT_EQ(view->nozzle()->tag(), 1);
    EXPECT_FLOAT_EQ(view->handle()->rotation(), 10);
    moveNozzleAndLift(handlePoint(view), overTank(view));
    advance(1.1);
    // The docked nozzle's position is 50 left of and 50 below the dock point; the small tolerance
    // allows for rounding at the end of its move.
    EXPECT_NEAR(view->nozzle()->positionX(), view->dock().x - 50, 0.01);
    EXPECT_NEAR(view->nozzle()->positionY(), view->dock().y - 50, 0.01);
    EXPECT_FLOAT_EQ(view->gauge()->positionX(), 966);
    EXPECT_TRUE(view->gaugeFill()->isVisible());
}

TEST_F(FuelStationTest, TheHandleCannotBeGrabbedTwiceAndAQuickTapLeavesNoNozzleBehind) {
    PetrolView* view = open(1);
    driveIn();
    openCap(view);

    // The nozzle comes out some time after the finger goes down, and grab holds for 0.4 s. Here
    // the finger is gone by then, so the handle must go back instead.
    tap(handlePoint(view)); // lifted long before the nozzle is out
    advance(0.6);
    EXPECT_EQ(view->nozzle()->tag(), 0) << "no nozzle dragged without a finger";
    EXPECT_FALSE(view->nozzle()->isVisible());
    EXPECT_FALSE(view->hosePiece()->isVisible());
    EXPECT_TRUE(view->handle()->isVisible());
    EXPECT_FLOAT_EQ(view->handle()->rotation(), 0);
    EXPECT_EQ(view->handle()->opacity(), 255);

    // Another quick tap, and a grab as soon as the busy time lets one in, while the handle is
    // still settling back.
    tap(handlePoint(view));
    // Tries a new touch in each frame until one is accepted, which opacity 254 shows. A refused
    // touch is lifted so that the next can begin; the accepted one stays down and holds the
    // handle. The limit of 60 frames ends the loop if no touch is ever taken.
    for (int i = 0; i < 60 && view->handle()->opacity() != 254; ++i) {
        frames(1);
        touchDown(handlePoint(view));
        if (view->handle()->opacity() != 254)
            touchUp(handlePoint(view));
    }
    ASSERT_EQ(view->handle()->opacity(), 254) << "a grabbed handle cannot be grabbed again";
    // The handle is still tilted from the tap before, the state in which this second grab has to
    // work.
    EXPECT_GT(view->handle()->rotation(), 0);
    advance(0.4);
    ASSERT_EQ(view->nozzle()->tag(), 1);
    // A turn added to the leftover angle would go too far: from 6, for instance, it would end at
    // 16.
    EXPECT_FLOAT_EQ(view->handle()->rotation(), 10) << "turns are absolute";
    EXPECT_EQ(view->handle()->opacity(), 254);
    moveNozzleAndLift(handlePoint(view), view->convertToWorldSpace({900, 150}));
    advance(0.6);
    EXPECT_FLOAT_EQ(view->handle()->rotation(), 0);
}

TEST_F(FuelStationTest, PraiseIsDrawnFromTwelveVoices) {
    PetrolView* view = open(1);
    seedRandom(20240);
    std::vector<std::string> expected;
    // Draws the voices the station should pick. random(1, 12) counts from 1 and the list from 0,
    // hence the - 1.
    for (int i = 0; i < 240; ++i)
        expected.push_back(game_testing::kPraiseVoices[random(1, 12) - 1]);

    // The same seed repeats the same numbers, so the lists agree only if each call draws one
    // number, and in the same way. An extra random draw in Tool_Complete_Particle would shift the
    // voices and fail the test.
    seedRandom(20240);
    sounds->clearEntries();
    for (int i = 0; i < 240; ++i)
        view->Tool_Complete_Particle({300, 200}, false);
    std::vector<std::string> played;
    // Each praise also plays this effect, so it is left out to keep the voices alone for the
    // comparison.
    for (const AudioLogEntry& entry : sounds->entries())
        if (entry.file != "tool_particle.mp3")
            played.push_back(entry.file);
    EXPECT_EQ(played, expected);
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 12u);
    EXPECT_EQ(plays("tool_particle.mp3"), 240);
    EXPECT_EQ(view->toolParticle()->position(), Vec2(300, 200));
    EXPECT_TRUE(view->toolParticle()->isActive());

    sounds->clearEntries();
    // With true the method plays the ending instead: one sound, no voice, and the falling star in
    // place of the tool particle.
    view->Tool_Complete_Particle({300, 200}, true);
    EXPECT_EQ(plays("ending particle.mp3"), 1);
    EXPECT_EQ(sounds->entries().size(), 1u);
    EXPECT_TRUE(view->fallingStar()->isActive());
}

TEST_F(FuelStationTest, EachPumpPressPumpsTheTyreAndPraisesButTheLast) {
    PetrolView* view = open(3);
    driveIn();
    openCap(view);
    grab(view);
    moveNozzleAndLift(handlePoint(view), overTank(view));
    waitForTheGauge();
    EXPECT_EQ(view->flatTyre()->opacity(), 255) << "the tyre went flat on arrival";
    EXPECT_TRUE(view->handB()->isVisible());
    EXPECT_EQ(view->airPump()->position(), Vec2(828, 216)) << "at the bulldozer's air target";

    // The tyre's images after the first and second press; the third press has none because it
    // hides the tyre.
    const char* const images[2] = {"PV_Wheel_Air_2.png", "PV_Wheel_Air_3.png"};
    for (int press = 0; press < 2; ++press) {
        sounds->clearEntries();
        tap(onScreen(view->airPump()));
        EXPECT_FALSE(view->handB()->isVisible());
        // If this second tap counted, the air sound would play twice and the tyre would run ahead
        // of the images expected here.
        tap(onScreen(view->airPump())); // the pump is working: nothing
        advance(2.3);
        EXPECT_EQ(plays("AirFillSound.mp3"), 1);
        EXPECT_EQ(view->flatTyre()->image(), images[press]);
        EXPECT_EQ(plays("tool_particle.mp3"), 1);
        EXPECT_EQ(view->toolParticle()->position(), view->flatTyre()->position() + Vec2(150, 0));
        EXPECT_TRUE(view->handB()->isVisible());
    }
    sounds->clearEntries();
    tap(onScreen(view->airPump()));
    advance(2.3);
    EXPECT_EQ(plays("tool_particle.mp3"), 0) << "the last press is not praised";
    EXPECT_FALSE(view->flatTyre()->isVisible());
    // Time for the pump to fade out and for the vehicle to set off.
    advance(1.1);
    EXPECT_EQ(view->airPump()->opacity(), 0);
    EXPECT_TRUE(sounds->isEffectPlaying("TruckStartSound.mp3")) << "the vehicle leaves";
}

// Once the cap is open, hand C shows the drag from the pump's handle to the tank: its slide ends
// 30 right of and 50 below the cap as the scene draws it (the layer is squeezed, so the cap's
// world position must be brought into the hand's layer first).
TEST_F(FuelStationTest, TheDragHintEndsOnTheTankOfEveryVehicle) {
    for (int vehicle : {1, 3, 5, 7, 9, 11, 13, 15}) {
        SCOPED_TRACE(vehicle);
        restartDirector();
        PetrolView* view = open(vehicle);
        driveIn();
        openCap(view);
        const Sprite* hand = view->handC();
        const Vec2 start = hand->position();
        // The hand's slide ends at the point farthest from where it began, so keeping the greatest
        // distance finds the end without knowing how long the slide takes.
        Vec2 farthest = start;
        for (int frame = 0; frame < 90; ++frame) {
            frames(1);
            if ((hand->position() - start).length() > (farthest - start).length())
                farthest = hand->position();
        }
        // Goes through world space because the cap and the hand sit in different layers, each with
        // its own position and scale.
        const Vec2 capInView = view->convertToNodeSpace(
            view->vehicleLayer()->convertToWorldSpace(view->tankCap()->position()));
        // The hand is looked at once per frame and can be caught just short of its end, so up to 6
        // points of difference are allowed.
        EXPECT_LT((farthest - (capInView + Vec2{30, -50})).length(), 6.0f);
    }
}

// Hand B stands on the air pump's lever grip: the pump is drawn so that what the hand shows is
// what the child presses.
TEST_F(FuelStationTest, HandBIsOnTheAirPump) {
    for (int vehicle : {3, 5, 9, 13}) {
        SCOPED_TRACE(vehicle);
        restartDirector();
        PetrolView* view = open(vehicle);
        refuelUpToTheAirPump(view);
        ASSERT_TRUE(view->handB()->isVisible());
        EXPECT_TRUE(view->airPump()->boundingBox().contains(view->handB()->position()));
        EXPECT_EQ(view->handB()->globalZOrder(), 2) << "drawn over the whole station";
        // The tap goes to the hand's position, not to the pump's, so it works only if the hand
        // lies inside the pump's touch area and lets the touch through.
        tap(onScreen(view->handB()));
        EXPECT_EQ(view->airPump()->opacity(), 254) << "a tap on the hand presses the pump";
    }
}

// Vehicle 4 has no row among the fuel vehicles. It stays at the origin, where vehicle 1 would stop
// at (50, 32), and its cap still becomes opaque once the drive-in time is over.
TEST_F(FuelStationTest, AVehicleOutsideTheTableStaysPutWithoutAnAirPump) {
    PetrolView* view = open(4);
    EXPECT_FALSE(view->airPump()->isVisible());
    driveIn();
    EXPECT_EQ(view->vehicleLayer()->position(), Vec2(0, 0));
    EXPECT_EQ(view->tankCap()->position(), Vec2(0, 0));
    EXPECT_EQ(view->tankCap()->opacity(), 255);
}

// --- leaving through the popup ---------------------------------------------------------------

TEST_F(FuelStationTest, YesLeavesTheWholeStackForTheViewsAndSilencesTheStation) {
    // Yes leads to the views' screen, which is looked up by its key, so its creator has to be
    // registered first.
    registerScreen(GameScreen::SubLevel, &SubLevel_Screen::createScene);
    WhichSubCatagory = 2;
    // Category 2, view 7 and vehicle 11 form a case that would normally pop back; Yes must clear
    // the scene below as well.
    PlayGroundVar = 7;
    PetrolView* view = push(11);
    // Two seconds in, the vehicle is still driving and its engine sound is playing, so there is
    // something to silence.
    advance(2);
    backKey();
    advance(0.3);
    ASSERT_TRUE(view->popup()->isOpen());
    EXPECT_TRUE(sounds->isEffectPlaying("TruckStartSound.mp3")) << "the back key keeps the sound";
    tap(onScreen(view->popup()->yesButton()));
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3"));
    // Marks the end of the log. The 30 s that follow outlast the drive-in, so a step of the
    // station still scheduled would show up behind this mark as a played effect; other kinds of
    // entry are allowed.
    const size_t heard = sounds->entries().size();
    advance(30);
    EXPECT_NE(screen<SubLevel_Screen>(), nullptr);
    EXPECT_EQ(director().sceneStackSize(), 1u) << "the playground below is released too";
    for (size_t i = heard; i < sounds->entries().size(); ++i)
        EXPECT_NE(sounds->entries()[i].kind, AudioLogEntry::Kind::EffectPlay)
            << "the station went on playing " << sounds->entries()[i].file;
}

TEST_F(FuelStationTest, FollowsTheBannerRoomEveryFrame) {
    PetrolView* view = open(1);
    EXPECT_FLOAT_EQ(view->scaleX(), 0.8f);
    // The anchor is at the middle of the bottom edge, so a change of height leaves the bottom
    // where it is.
    EXPECT_EQ(view->anchorPoint(), Vec2(0.5f, 0));
    // A wrong scale set by hand must be gone one frame later, which shows that the height is set
    // again as the frames run and not just at the start.
    view->setScaleY(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(view->scaleY(), 1.0f) << "offline: no banner, full height";
}

} // namespace
