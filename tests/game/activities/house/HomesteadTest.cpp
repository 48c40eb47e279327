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

namespace {

using namespace engine;

class HouseTest : public game_testing::ActivityTest<Homestead> {
protected:
    // Opens house view `view`, as the sub-level screen does.
    Homestead* open(int view) {
        WhichSubCatagory = 1;
        HSV_WhichView = view;
        run(Homestead::createScene());
        house = screen<Homestead>();
        return house;
    }
    bool hintShown() const {
        return house->hint()->hand()->position() != Hand_Indication::kParkPosition;
    }
    // Waits, up to a minute, until a hint shows and the gate is open.
    void waitForHint() {
        for (int i = 0; i < 3600 && (!hintShown() || house->touchGateRunning()); ++i)
            frames(1);
        ASSERT_TRUE(hintShown());
    }
    void tapHand() { tap(onScreen(house->hint()->hand())); }
    void tapMenu() { tap(onScreen(house->menuTab())); }
    int progress() { return store().getInt("BuildGameView1"); }
    Sprite* part(int vehicle, int slot) const { return house->vehicles()->part(vehicle, slot + 1); }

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
        advance(1.6);
        EXPECT_EQ(screen<JigsawView>(), nullptr);
        advance(0.2);
        EXPECT_NE(screen<JigsawView>(), nullptr);
        restartDirector();
    }
}

// A house view that this build cannot play yet is not opened at all: the menus then keep the
// child on the sub-level screen instead of a scene with nothing to do.
TEST_F(HouseTest, AViewNotBuiltYetHasNoScene) {
    for (int view : {9, 16}) {
        HSV_WhichView = view;
        EXPECT_EQ(Homestead::createScene(), nullptr) << view;
    }
    HSV_WhichView = 8;
    EXPECT_NE(Homestead::createScene(), nullptr);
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
    advance(30);
    EXPECT_FALSE(sounds->isEffectPlaying("h15_truck_crane_action_idle.mp3"));
    director().popScene();
    advance(0.1);
    EXPECT_FALSE(sounds->isEffectPlaying("h15_truck_crane_action_idle.mp3"));
    advance(0.2);
    EXPECT_TRUE(sounds->isEffectPlaying("h15_truck_crane_action_idle.mp3")) << "from 1.9 s";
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
          Case{7, 7, 7, {0, -100}, 0}, Case{8, 8, 5, {}, 0}}) {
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
          Case{7, 7, 8, 4 + 1, true}, Case{8, 8, 8, 2 + 1, false}}) {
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
        advance(30);
        EXPECT_NE(screen<SubLevel_Screen>(), nullptr);
        EXPECT_EQ(director().sceneStackSize(), 1u);
        EXPECT_LT(progress(), c.view + 1) << "the view was left, not completed";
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
    Sprite* carried = house->truckItems()[4];
    tapHand();
    advance(2.1);
    EXPECT_TRUE(carried->isVisible()) << "the tree is in the grab";
    EXPECT_FALSE(house->targets()[1]->isVisible());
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
    EXPECT_EQ(house->stepCount(), 5);
    EXPECT_FALSE(hintShown());
}

// A first tap just before the idle sound's window closes (10.0 to 10.2 s) must not leave the
// crane's loop playing on: it is stopped before the truck's starts.
TEST_F(HouseTest, View1AFirstTapAtTheEndOfTheIdleWindowLeavesNoLoopBehind) {
    open(1);
    skipJigsaw();
    waitForHint();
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
    advance(5.0 - director().gameTime());
    EXPECT_TRUE(sounds->isEffectPlaying("h3_bulldozer_action_idle.mp3"));
    advance(0.2);
    EXPECT_FALSE(sounds->isEffectPlaying("h3_bulldozer_action_idle.mp3"));
    EXPECT_TRUE(hintShown());
    advance(6);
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
    for (const Moment& m :
         {Moment{0.9, false, 0}, Moment{1.1, true, 0}, Moment{1.95, true, 0},
          Moment{2.6, true, 0.1f}, Moment{7.9, true, 0.983f}, Moment{8.1, false, 1}}) {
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
    EXPECT_EQ(house->holeParticle(0), nullptr);
    EXPECT_EQ(house->holeParticle(9), nullptr);
    skipJigsaw();
    for (int hole = 1; hole <= 8; ++hole) {
        SCOPED_TRACE(hole);
        waitForHint();
        tapHand();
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

} // namespace
