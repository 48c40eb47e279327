/*
 * Checks the shared pieces that the activities are built from: the screen frame and its touch
 * handling, vehicle motion, praise and hints, and the choice of mini-game. KitTest gives each
 * piece a bare running layer, and the tests step the clock by frames or seconds and then read node
 * state or the sound log. The table lookups need no scene and are plain tests. Several tests set
 * globals such as WhichTruck, isIphone5 or the touch lock, so each puts them in the state it needs
 * before it checks anything.
 */
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/input/Listeners.h"
#include "game/activities/common/Feedback.h"
#include "game/activities/common/MiniGameTable.h"
#include "game/activities/common/SceneFrame.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/host/BridgeClass.h"
#include "game/minigames/MiniGames.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/minigames/wash/TruckWashView.h"
#include "game/screens/ExitPopup.h"
#include "tests/game/support/GameTest.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using namespace engine;
using game_testing::GameTest;

// A bare scene layer to put the kit's pieces on, running from the first frame.
class KitTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The root pointer does not own the layer. The local reference ends with this method, and
        // from then on the running scene keeps the layer alive.
        Ref<Layer> layer = Layer::create();
        root = layer.get();
        run(Scene::createWith(layer));
    }

    Sprite* addSprite() {
        Ref<Sprite> sprite = Sprite::create();
        // The sprite has to be attached before the method returns: its parent then keeps it alive,
        // and the caller gets a plain pointer valid while it stays attached.
        root->addChild(sprite);
        return sprite.get();
    }

    int playsOf(const std::string& file) const {
        // Counts only log entries that start an effect with exactly this file name, so stops and
        // other kinds of entry do not add to the number.
        return static_cast<int>(std::count_if(
            sounds->entries().begin(), sounds->entries().end(), [&](const AudioLogEntry& entry) {
                return entry.kind == AudioLogEntry::Kind::EffectPlay && entry.file == file;
            }));
    }

    Layer* root = nullptr;
};

// --- the frame ---------------------------------------------------------------------------------

TEST_F(KitTest, BannerRoomIsSetEveryFrameAboutTheBottomEdge) {
    keepRoomForBanner(root);
    EXPECT_EQ(root->anchorPoint(), Vec2(0.5f, 0));
    for (int frame = 0; frame < 3; ++frame) {
        // The scale is spoiled before each frame. A scale set just once in keepRoomForBanner would
        // fail on frame 0, so this proves that it is written again each time. With the anchor at y
        // 0, the squeeze leaves the bottom edge in place.
        root->setScaleY(0.5f);
        frames(1);
        EXPECT_EQ(root->scaleY(), BridgeClass::scaleMyView()) << "frame " << frame;
    }
}

TEST_F(KitTest, WideLayoutSqueezesOnlyWhenWide) {
    for (bool wide : {true, false}) {
        isIphone5 = wide;
        // The scale is put back to 1 in each round; otherwise the 0.8 of the wide round would
        // still be there when the narrow one is checked.
        root->setScaleX(1);
        squeezeForWideLayout(root);
        EXPECT_EQ(root->scaleX(), wide ? 0.8f : 1.0f) << "wide " << wide;
    }
}

TEST_F(KitTest, MenuTabTakesItsPlace) {
    struct Case {
        MenuTabPlace place;
        Vec2 at;
        int zOrder;
    };
    // The fields are x, z-order and drop, with defaults of -48, 10 and 20. The tab's height is 676
    // less the drop, so the default gives 656 and a drop of 0 gives 676.
    const Case cases[] = {
        {{}, {-48, 656}, 10},             // the house and the mini-games: 20 points low
        {{1080}, {1080, 656}, 10},        // the jigsaw's, on the right
        {{-48, 110, 0}, {-48, 676}, 110}, // over everything, no drop
    };
    for (const Case& c : cases) {
        Sprite* tab = addMenuTab(root, c.place);
        EXPECT_EQ(tab->image(), "Menu.png");
        EXPECT_EQ(tab->position(), c.at);
        EXPECT_EQ(tab->localZOrder(), c.zOrder);
        EXPECT_EQ(tab->parent(), root);
    }
}

// Whichever the screen adds first, and whether the tab is drawn under the popup or over it,
// the tab closes the popup it opened; every other touch stays with the open popup.
TEST_F(KitTest, TheMenuTabClosesThePopupItOpened) {
    // Runs four combinations, since both the order of adding and the z-order could change which
    // listener gets the touch first.
    for (const bool popupFirst : {true, false})
        for (const MenuTabPlace place : {MenuTabPlace{}, MenuTabPlace{-48, 110, 0}}) {
            SCOPED_TRACE(testing::Message()
                         << "popup first " << popupFirst << ", tab z-order " << place.zOrder);
            Ref<Layer> layer = Layer::create();
            root->addChild(layer);
            ExitPopup* popup = popupFirst ? ExitPopup::addTo(layer, {}) : nullptr;
            Sprite* tab = addMenuTab(layer, place);
            if (!popupFirst)
                popup = ExitPopup::addTo(layer, {});
            int touchesOnTheScreen = 0;
            // Stands in for a screen's own touch handler: it counts what reaches it and passes the
            // point to toggleFromTab in the layer's coordinates, the space in which the tab lies.
            listenForTouches(layer, [&, screen = layer.get()](const Touch& touch) {
                ++touchesOnTheScreen;
                popup->toggleFromTab(tab, screen->convertToNodeSpace(touch.location), {});
            });
            frames(1);

            tap(onScreen(tab));
            advance(0.3);
            ASSERT_TRUE(popup->isOpen());
            // This point is away from the tab. The counter stays at the 1 of the opening tap,
            // which shows that the popup swallowed the touch before the layer heard it.
            tap({600, 300});
            advance(0.3);
            EXPECT_TRUE(popup->isOpen());
            EXPECT_EQ(touchesOnTheScreen, 1) << "the open popup keeps the site's touches out";
            tap(onScreen(tab));
            advance(0.3);
            EXPECT_FALSE(popup->isOpen()) << "the second tap on the tab closes it";
            EXPECT_EQ(popup->scaleX(), 0.0f);
            // The listener holds this round's counter, popup and tab by reference, so the layer is
            // taken down before they go out of scope.
            layer->removeFromParent();
        }
}

TEST_F(KitTest, TouchGateHoldsForItsTimeAndWhileItsNodeRuns) {
    Sprite* node = addSprite();
    TouchGate gate(node);
    EXPECT_FALSE(gate.isHolding());
    // Armed for one second: still holding at 0.9, free at 1.1.
    gate.arm(1);
    advance(0.9);
    EXPECT_TRUE(gate.isHolding());
    advance(0.2);
    EXPECT_FALSE(gate.isHolding());
    // This action was started directly on the node and not through arm(), yet it closes the gate.
    // Whoever runs an action on a gate's node therefore blocks touches for as long as it lasts.
    node->runAction(MoveBy::create(0.5, {10, 0}));
    EXPECT_TRUE(gate.isHolding()) << "an opening sequence on the node holds the gate too";
}

// The same tap is sent three times, and only the locked one is missing from the count. The
// listener stays registered throughout, so unlocking is enough to bring it back.
TEST_F(KitTest, DispatcherLockKeepsEveryTouchOut) {
    int began = 0;
    listenAndEnableTouches(root, [&](const Touch&) { ++began; }, {}, {});
    tap({500, 400});
    EXPECT_EQ(began, 1);
    lockTouches();
    tap({500, 400});
    EXPECT_EQ(began, 1);
    unlockTouches();
    tap({500, 400});
    EXPECT_EQ(began, 2);
}

TEST_F(KitTest, ListeningTurnsTouchesBackOn) {
    lockTouches(); // as the completion panel of the scene before leaves it
    int began = 0;
    // Starting a frame must lift a lock left by an earlier scene, or the new screen would be deaf
    // to touches.
    startFrame(root, [&](const Touch&) { ++began; }, {}, {});
    tap({500, 400});
    EXPECT_EQ(began, 1);
}

// --- vehicles ----------------------------------------------------------------------------------

TEST_F(KitTest, DriveInStopsOnlyTheTaggedPartsOnArrival) {
    constexpr int kDriving = 1010;
    Sprite* vehicle = addSprite();
    Sprite* wheel = addSprite();
    Sprite* lamp = addSprite();
    vehicle->setPosition(-1024, 30);
    // The wheel and the lamp carry the same tag, but only the wheel is handed to driveIn. Arrival
    // must therefore stop by tag within the listed parts, not by tag across the scene.
    spinForever(wheel, 0.5, 360, kDriving);
    // Lasts 100 seconds, far beyond the drive, so it can be missing at the end only if the arrival
    // stopped more than the tagged action.
    wheel->runAction(FadeTo::create(100, 0)); // the wheel's own, untagged
    spinForever(lamp, 1.0, 360, kDriving);    // not one of the driving parts
    int arrivals = 0;
    driveIn(vehicle, {-200, 30}, 2, {wheel}, kDriving, [&] {
        ++arrivals;
        // Checked inside the callback, because a look after the drive could not tell whether
        // arrival was reported before the vehicle had reached its stop.
        EXPECT_EQ(vehicle->position(), Vec2(-200, 30)) << "arrival comes at the end of the drive";
    });

    advance(0.25);
    EXPECT_NEAR(wheel->rotation(), 180, 0.5) << "half a turn in half the period";
    advance(2);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(wheel->actionByTag(kDriving), nullptr);
    EXPECT_EQ(wheel->numberOfRunningActions(), 1u) << "the untagged action runs on";
    EXPECT_NE(lamp->actionByTag(kDriving), nullptr);
}

TEST_F(KitTest, AnimateForeverWithoutAnimationDoesNothing) {
    Sprite* part = addSprite();
    // A null animation is accepted and leaves the part without an action, so a caller need not
    // test for one first.
    animateForever(part, nullptr, 1010);
    EXPECT_EQ(part->numberOfRunningActions(), 0u);
    Ref<Animation> frames2 = Animation::create({"Menu.png", "Dummy.png"}, 0.2f);
    animateForever(part, frames2.get(), 1010);
    ASSERT_NE(part->actionByTag(1010), nullptr);
    // Each image shows for 0.2 seconds, so at 0.3 the second one is up.
    advance(0.3);
    EXPECT_EQ(part->image(), "Dummy.png");
}

// --- praise, hints, particles ------------------------------------------------------------------

TEST_F(KitTest, StoppedParticleWaitsParked) {
    ParticleSystem* particle = addStoppedParticle(root, "toolComplete.plist");
    EXPECT_FALSE(particle->isActive());
    EXPECT_EQ(particle->position(), kParkedOffScreen);
    EXPECT_EQ(particle->localZOrder(), 30);
    EXPECT_EQ(particle->parent(), root);
}

// With two files, each praise picks one of two sparkles at random, so the test has to find out
// which one was used before it can check it.
TEST_F(KitTest, PraiseSparklesWhereTheStepWasAndSaysAVoice) {
    const std::vector<std::string> files = {"toolComplete.plist", "Jigsaw_ToolParticle_1.plist"};
    PraiseBurst praise(root, files, root);
    ASSERT_NE(praise.fallingStars(), nullptr);
    EXPECT_EQ(praise.fallingStars()->position(), Vec2(512, 500));
    EXPECT_FALSE(praise.fallingStars()->isActive());

    seedRandom(7);
    std::array<bool, 2> used{};
    for (int round = 0; round < 40; ++round) {
        // The place differs in each round, so the sparkle standing there must be the one just
        // played; the other still has an older place or its parked one.
        const Vec2 at{100.0f + static_cast<float>(round), 200};
        praise.play(at, false);
        const int active = praise.sparkle(0)->position() == at ? 0 : 1;
        EXPECT_EQ(praise.sparkle(static_cast<size_t>(active))->position(), at);
        EXPECT_TRUE(praise.sparkle(static_cast<size_t>(active))->isActive());
        used[static_cast<size_t>(active)] = true;
        // Stopping it here makes the next round's isActive() prove a fresh start and not a
        // leftover.
        praise.sparkle(static_cast<size_t>(active))->stopSystem();
    }
    EXPECT_TRUE(used[0] && used[1]) << "both sparkles are drawn";
    EXPECT_EQ(playsOf("tool_particle.mp3"), 40);
    int voices = 0;
    for (const char* voice : game_testing::kPraiseVoices)
        voices += playsOf(voice);
    EXPECT_EQ(voices, 40) << "one praise voice a step";
    EXPECT_FALSE(praise.fallingStars()->isActive()) << "the stars wait for the finished task";

    // The flag marks a finished task: it brings the ending sound and starts the falling stars,
    // which the forty plain steps left alone.
    praise.play({}, true);
    EXPECT_EQ(playsOf("ending particle.mp3"), 1);
    EXPECT_TRUE(praise.fallingStars()->isActive());
}

TEST_F(KitTest, OneSparkleTakesNoDrawSoTheVoicesStayTheSeededOnes) {
    PraiseBurst praise(root, {"toolComplete.plist"}, root);
    seedRandom(11);
    random(1, 12); // what a single sparkle must leave alone: the voice draws come next
    // The second number drawn after seed 11 is the voice to expect. The sequence is then replayed
    // up to just before it, so a draw wasted on choosing the only sparkle would shift the voice to
    // the third number.
    const int second = random(1, 12);
    seedRandom(11);
    random(1, 12);
    praise.play({10, 10}, false);
    const AudioLogEntry& voice = sounds->entries().back();
    // The draw runs from 1 to 12 while the list counts from 0, hence the minus one. The voice is
    // the last sound that play() logs.
    EXPECT_EQ(voice.file, game_testing::kPraiseVoices[second - 1]);
}

TEST_F(KitTest, DragHintSlidesTurningAndComesBackUpright) {
    Sprite* hand = addSprite();
    hand->setVisible(false);
    // show() has to stop this turn: left running, it would add 67.5 degrees by the first check and
    // hide the hint's own tilt.
    hand->runAction(RepeatForever::create(RotateBy::create(1, 90))); // whatever it did before
    DragHint hint(hand);
    hint.show({100, 100}, {400, 100});
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->position(), Vec2(100, 100));
    // Half of a 1.5 second slide: 100 + 300 / 2 = 250, with half of the 45 degree tilt. After
    // another 0.8 seconds the hand is 0.05 into the next slide, so it is near x 110 and almost
    // upright.
    advance(0.75);
    EXPECT_NEAR(hand->positionX(), 250, 3);
    EXPECT_NEAR(hand->rotation(), -22.5f, 1);
    advance(0.8);
    EXPECT_LT(hand->positionX(), 160) << "back at the start for the next slide";
    EXPECT_GT(hand->rotation(), -5);

    hint.hide();
    EXPECT_EQ(hand->position(), kParkedOffScreen);
    EXPECT_EQ(hand->rotation(), 0);
    EXPECT_EQ(hand->numberOfRunningActions(), 0u);
}

TEST_F(KitTest, PointingHandPulsesDownAndBackForever) {
    Sprite* hand = addSprite();
    hand->runAction(pulseForever());
    // One pulse takes a second, half down to 0.7 and half back to 1. Three rounds would show any
    // drift that built up from pulse to pulse.
    for (int round = 0; round < 3; ++round) {
        advance(0.5);
        EXPECT_NEAR(hand->scale(), 0.7f, 0.01f) << "round " << round;
        advance(0.5);
        EXPECT_NEAR(hand->scale(), 1.0f, 0.01f) << "round " << round;
    }
}

// --- mini-games --------------------------------------------------------------------------------

TEST(MiniGameTable, LooksUpTheVehicleOfEachGame) {
    // A row is the view followed by its jigsaw, wash and fuel vehicles. The second row leaves out
    // the last one, which then counts as kKeepVehicle, the same answer as for a view that has no
    // row.
    const MiniGameVehicles table[] = {{1, 15, kKeepVehicle, 15}, {2, 12, 12}};
    EXPECT_EQ(vehicleFor(table, 1, MiniGame::Jigsaw), 15);
    EXPECT_EQ(vehicleFor(table, 1, MiniGame::Wash), kKeepVehicle);
    EXPECT_EQ(vehicleFor(table, 1, MiniGame::Fuel), 15);
    EXPECT_EQ(vehicleFor(table, 2, MiniGame::Wash), 12);
    EXPECT_EQ(vehicleFor(table, 2, MiniGame::Fuel), kKeepVehicle);
    EXPECT_EQ(vehicleFor(table, 9, MiniGame::Jigsaw), kKeepVehicle) << "a view without a row";
}

TEST_F(KitTest, PushingAMiniGameSetsItsVehicleAndKeepsTheSceneBelow) {
    // Starts from a number other than 12, so the value seen later can only have come from the
    // push.
    WhichTruck = 3;
    pushMiniGame(MiniGame::Jigsaw, 12);
    frames(1);
    EXPECT_EQ(WhichTruck, 12);
    EXPECT_EQ(director().sceneStackSize(), 2u);
    ASSERT_NE(screen<JigsawView>(), nullptr);
    EXPECT_EQ(screen<JigsawView>()->partCount(), 6) << "the jigsaw of vehicle 12";

    // kKeepVehicle leaves WhichTruck alone, so the wash opens for the 12 that the jigsaw push had
    // set.
    pushMiniGame(MiniGame::Wash, kKeepVehicle);
    frames(1);
    EXPECT_EQ(WhichTruck, 12);
    ASSERT_NE(screen<TruckWashView>(), nullptr);
    EXPECT_EQ(screen<TruckWashView>()->vehicleNumber(), 12);
}

// Odd vehicles end at the fuel game and even ones at the wash: 13 gives Fuel and 16 gives Wash.
TEST(MiniGames, ClosingGameFollowsTheVehicleNumber) {
    for (int vehicle = 1; vehicle <= 16; ++vehicle)
        EXPECT_EQ(closingMiniGame(vehicle), vehicle % 2 == 1 ? MiniGame::Fuel : MiniGame::Wash)
            << vehicle;
}

} // namespace
