/*
 * Plays the last three sub-views of the bridge scene through simulated touches and checks what the
 * player would see and hear. Each fixture opens its sub-view in SetUp; the tests then wait until
 * the scene accepts input, drag or tap, and let frames pass before reading the result. Sprite
 * opacity carries much of the state: Bridge::kUsable marks a part that can be used and also a
 * place that has been filled. Each sub-view's full run ends on another screen, and progress()
 * reads 0 until that screen appears, then 11, 12 or 13.
 */
#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/core/GameState.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/minigames/wash/TruckWashView.h"
#include "game/vehicles/PA_Trucks.h"
#include "tests/game/activities/bridge/BridgeSceneTest.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace engine;
using game_testing::drawnBox;
using game_testing::inside;

// The window in scene points: the 5:3 screen the squeezed scene is drawn on.
constexpr Rect kWindow{0, 0, 1024, 768};

// Adds draw order checks to the shared bridge scene fixture, for the fixtures of all three
// sub-views below.
class FinishTest : public game_testing::BridgeSceneTest {
protected:
    std::vector<Node*> drawOrder() { return game_testing::drawOrder(director().runningScene()); }
    // Whether `over` is drawn after (over) `under`.
    bool drawnOver(const Node* over, const Node* under) {
        // The list is kept in a local because both searches must return iterators into the same
        // vector to be comparable. Both nodes are expected to be in it: one that is absent gives
        // end(), which ranks after every drawn node.
        const std::vector<Node*> drawn = drawOrder();
        return std::find(drawn.begin(), drawn.end(), over) >
               std::find(drawn.begin(), drawn.end(), under);
    }
};

// --- sub-view 10: the railing posts --------------------------------------------------------

class PostsTest : public FinishTest {
protected:
    // Waiting for the hand here means that a test body starts with the board already open and a
    // post being hinted at.
    void SetUp() override {
        FinishTest::SetUp();
        open(10);
        // The hint starts as the posts come onto the board.
        waitUntil([this] { return bridge->movingHand()->isVisible(); });
    }
    int waitingPosts() const {
        int n = 0;
        for (int k = 1; k <= 16; ++k)
            n += bridge->post(k)->isVisible();
        return n;
    }
    // Counts sockets whose opacity is exactly kUsable, so a socket that shows at some other
    // opacity during a drag is not taken for a filled one.
    int fittedSlots() const {
        int n = 0;
        for (int k = 1; k <= 16; ++k)
            n += bridge->postSlot(k)->opacity() == Bridge::kUsable;
        return n;
    }
    // Turns the sprite from duePost() back into its number, which is also the number of its
    // socket. Posts count from 1, so 0 means that the sprite is none of them.
    int numberOf(const Sprite* p) const {
        for (int k = 1; k <= 16; ++k)
            if (bridge->post(k) == p)
                return k;
        return 0;
    }
    // The target is worked out by the caller before this waits, so the sockets must already be in
    // their final place. The post's own position is read after the wait, and the last frame lets
    // the scene act on the release before a test looks at it.
    void dragPost(int k, Vec2 to) {
        waitUntil([this, k] { return bridge->post(k)->opacity() == Bridge::kUsable; });
        drag(onScreen(bridge->post(k)), to);
        frames(1);
    }
    // Post k lifted straight up to below the sockets, then across onto `to` in one move.
    void liftPostOnto(int k, Vec2 to) {
        waitUntil([this, k] { return bridge->post(k)->opacity() == Bridge::kUsable; });
        const Vec2 from = onScreen(bridge->post(k));
        touchDown(from);
        frames(1);
        // The path has just two moves, so the post is never reported at points between y 300 and
        // the target, where it could touch other sockets. The finger is still down on return: the
        // caller checks the held state and must call touchUp itself.
        touchMove({from.x, 300});
        frames(1);
        touchMove(to);
        frames(1);
    }

    // The moving hand stands on a post (its first frame) over the board, inside the window.
    void expectHintOn(const Sprite* due) {
        // A failed ASSERT leaves this helper only, not the test that called it.
        const Sprite* hand = bridge->movingHand();
        ASSERT_TRUE(hand->isVisible());
        // The hand's position is relative to its parent, while drawnBox is compared in scene
        // points, so it is converted first. The position itself is the fingertip, which is why
        // that point and not the middle of the hand must lie on the post.
        const Vec2 fingertip = hand->parent()->convertToWorldSpace(hand->position());
        EXPECT_TRUE(drawnBox(due).contains(fingertip))
            << "the fingertip at (" << fingertip.x << ", " << fingertip.y << ")";
        EXPECT_TRUE(inside(drawnBox(hand), kWindow));
        EXPECT_TRUE(drawnOver(hand, bridge->postPopup())) << "the hand is drawn over the board";
        EXPECT_TRUE(drawnOver(hand, due));
    }
};

TEST_F(PostsTest, TheBoardOpensWithoutAJigsawAndTheHintShowsOnPostFiveOverIt) {
    EXPECT_EQ(screen<JigsawView>(), nullptr);
    EXPECT_EQ(bridge->postShade()->opacity(), 255);
    EXPECT_FLOAT_EQ(bridge->postPopup()->scaleX(), 1);
    EXPECT_EQ(waitingPosts(), 16);
    expectHintOn(bridge->post(5));
    EXPECT_EQ(bridge->vehicles()->holder(11)->position().x, -1500) << "no crane yet";
    // Half a second is enough for the last post to become usable; before that a drag would have to
    // wait, as dragPost does.
    advance(0.5);
    EXPECT_EQ(bridge->post(16)->opacity(), Bridge::kUsable);
}

TEST_F(PostsTest, EveryPostFitsASocketAndTheHintMovesOnToTheNextPostEachTime) {
    for (int fitted = 0; fitted < 16; ++fitted) {
        SCOPED_TRACE(fitted);
        // The scene is asked for the next post, so the test holds for whatever order it hints them
        // in. A fit shows in two sprites: the socket's opacity becomes kUsable and the dragged
        // post hides.
        Sprite* due = bridge->duePost();
        ASSERT_NE(due, nullptr);
        expectHintOn(due);
        const int k = numberOf(due);
        dragPost(k, onScreen(bridge->postSlot(k)));
        EXPECT_EQ(fittedSlots(), fitted + 1);
        EXPECT_EQ(bridge->postSlot(k)->opacity(), Bridge::kUsable) << "the socket of post " << k;
        EXPECT_FALSE(due->isVisible());
        EXPECT_EQ(plays("tool_particle.mp3"), fitted + 1);
    }
    // With all sixteen fitted no post is due, and null is how the scene says so.
    EXPECT_EQ(bridge->duePost(), nullptr);
}

TEST_F(PostsTest, APostLetGoAwayFromTheSocketsGoesBackAndTheHintShowsAgain) {
    dragPost(5, {800, 120});
    // Read one frame after the release, while the post is still on its way and the hand is parked.
    EXPECT_EQ(bridge->movingHand()->position(), kParkedOffScreen) << "away with the post";
    EXPECT_EQ(plays("Panel Exit.mp3"), 1);
    EXPECT_EQ(fittedSlots(), 0);
    for (int k = 1; k <= 16; ++k)
        EXPECT_FALSE(bridge->postSlot(k)->isVisible()) << "free socket " << k << " hides";
    // The hand leaving its parking place is the sign that the return has ended, so the post's home
    // position can be compared exactly afterwards.
    waitUntil([this] { return bridge->movingHand()->position() != kParkedOffScreen; });
    EXPECT_EQ(bridge->post(5)->position(), (Vec2{368, 213}));
    expectHintOn(bridge->post(5));
}

TEST_F(PostsTest, APostOverTwoFreeSocketsTakesTheLowerAndAFullSocketTakesNoSecondPost) {
    // Between sockets 3 and 4: the post's box reaches both.
    const Vec2 between = (onScreen(bridge->postSlot(3)) + onScreen(bridge->postSlot(4))) * 0.5f;
    liftPostOnto(1, between);
    touchUp(between);
    frames(1);
    EXPECT_EQ(bridge->postSlot(3)->opacity(), Bridge::kUsable);
    EXPECT_NE(bridge->postSlot(4)->opacity(), Bridge::kUsable);
    // Straight onto the full socket 3: it passes over no free one.
    liftPostOnto(10, onScreen(bridge->postSlot(3)));
    // Checked while the finger is still down: the full socket neither accepts post 10 nor ends the
    // drag, and only the release sends it back.
    EXPECT_EQ(fittedSlots(), 1) << "socket 3 is full";
    EXPECT_TRUE(bridge->dragHeld());
    touchUp(onScreen(bridge->postSlot(3)));
    frames(1);
    // A count of 1 also shows that the first post, which found a socket, made no such sound.
    EXPECT_EQ(plays("Panel Exit.mp3"), 1) << "it goes back";
}

TEST_F(PostsTest, TheSixteenthPostClosesTheBoardAndTheCranesJigsawComesBeforeTheCrane) {
    for (int k = 1; k <= 15; ++k)
        dragPost(k, onScreen(bridge->postSlot(k)));
    EXPECT_EQ(bridge->railing()->opacity(), 0) << "the railing comes as the board goes";
    dragPost(16, onScreen(bridge->postSlot(16)));
    EXPECT_EQ(fittedSlots(), 16);
    // The loop gives up after 300 frames, so a jigsaw that never comes fails the ASSERT below and
    // does not hang the run.
    for (int i = 0; i < 300 && !screen<JigsawView>(); ++i)
        frames(1);
    ASSERT_NE(screen<JigsawView>(), nullptr);
    EXPECT_EQ(WhichTruck, 11);
    EXPECT_EQ(plays("TruckStartSound.mp3"), 0) << "no vehicle before the jigsaw";
    // Popping the jigsaw's scene stands for solving it: the bridge scene underneath runs again and
    // picks up from there.
    director().popScene();
    frames(1);
    EXPECT_EQ(bridge->postShade()->opacity(), 0);
    EXPECT_EQ(bridge->postPopup()->opacity(), 0);
    EXPECT_EQ(bridge->railing()->opacity(), 255) << "the posts stand on the bridge";
    advance(0.3);
    EXPECT_EQ(plays("TruckStartSound.mp3"), 1);
    EXPECT_TRUE(bridge->carriedRoadDivider()->isVisible());
}

// --- sub-view 10: the road dividers --------------------------------------------------------

TEST_F(PostsTest, TheCraneSetsOneRoadDividerPerTripThenTheFuelStationComes) {
    // Fills the board with no checks on the way, since the tests above cover that part; here it
    // only leads to the crane.
    for (int k = 1; k <= 16; ++k)
        dragPost(k, onScreen(bridge->postSlot(k)));
    for (int i = 0; i < 300 && !screen<JigsawView>(); ++i)
        frames(1);
    director().popScene();
    frames(1);
    EXPECT_FLOAT_EQ(bridge->vehicles()->holder(11)->scaleY(), 0.78f) << "the crane keeps its size";
    const Vec2 places[2] = {{1156, 372}, {1156, 241}};
    for (int s = 1; s <= 2; ++s) {
        SCOPED_TRACE(s);
        waitForTheHand();
        EXPECT_EQ(bridge->bridgeSide(), s);
        EXPECT_FALSE(bridge->roadDivider(s)->isVisible());
        EXPECT_TRUE(bridge->carriedRoadDivider()->isVisible());
        // The second tap lands while the first one's work is under way. The creak count must
        // therefore equal the trip number: 1 after two taps, 2 after four.
        tap(onScreen(bridge->stepPart()));
        tap(onScreen(bridge->stepPart()));
        advance(2.2);
        EXPECT_TRUE(bridge->roadDivider(s)->isVisible());
        EXPECT_EQ(bridge->roadDivider(s)->position(), places[s - 1]);
        EXPECT_FALSE(bridge->carriedRoadDivider()->isVisible());
        EXPECT_EQ(plays("gc_drag_fail.mp3"), s) << "one creak per tap, a second tap does nothing";
    }
    // Both dividers stand, yet progress is not recorded until the fuel station is on screen.
    EXPECT_EQ(progress(), 0);
    waitUntil([this] { return screen<PetrolView>() != nullptr; });
    EXPECT_EQ(WhichTruck, 11);
    EXPECT_EQ(progress(), 11);
}

// --- sub-view 11: street lights and trees --------------------------------------------------

class LightsAndTreesTest : public FinishTest {
protected:
    using Load = Bridge::Load;
    void SetUp() override {
        FinishTest::SetUp();
        open(11);
        skipJigsaw();
    }
    Layer* truck() const { return bridge->vehicles()->holder(9); }
    // The truck's body and chassis, as drawn.
    Rect truckBox() const {
        // Body and chassis are joined by their outer x edges alone. The height is set to the full
        // 768, so truckSeen() depends on the horizontal position only.
        const Rect body = drawnBox(bridge->part(9, 1));
        const Rect chassis = drawnBox(bridge->part(9, 3));
        const float low = std::min(body.minX(), chassis.minX());
        const float high = std::max(body.maxX(), chassis.maxX());
        return {low, 0, high - low, 768};
    }
    bool truckSeen() const { return truckBox().intersects(kWindow); }
    // Waits for the hand on the truck, frame by frame, failing where the truck jumps while it
    // can be seen.
    void waitForTheTruck() {
        Vec2 was = truck()->position();
        bool seen = truckSeen();
        // A step of more than 20 in x within one frame counts as a jump. Going from 700 to 690 is
        // driving; going from 1500 to -1500 is a jump, and is accepted only if the truck was out
        // of the window both before and after it. The 3600 frames bound the wait.
        for (int i = 0; i < 3600 && !handWaits(); ++i) {
            frames(1);
            const Vec2 now = truck()->position();
            const bool seenNow = truckSeen();
            if (std::abs(now.x - was.x) > 20) {
                EXPECT_FALSE(seen || seenNow)
                    << "the truck jumps from " << was.x << " to " << now.x << " in sight";
            }
            was = now;
            seen = seenNow;
        }
        ASSERT_TRUE(handWaits());
    }
    // The truck's next item dragged onto `to`.
    void dragItemTo(const Node* to) {
        // The drag starts on part 1 of the truck, not on the item's own sprite, so the same call
        // serves lights and trees alike.
        drag(onScreen(bridge->part(9, 1)), onScreen(to));
        frames(1);
    }
};

TEST_F(LightsAndTreesTest, FiveTripsFillBothBanksAndTheRoadsideWithoutAJumpOrAGrowingTruck) {
    struct Trip {
        Load load;
        int side;
        int items;
    };
    // The order of the rows is the order in which the scene must send the truck. Lights add up to
    // 2 + 2 = 4, trees to 3 + 3 = 6 and roadside trees to 2, the totals checked at the end.
    constexpr Trip kTrips[5] = {{Load::Lights, 1, 2},
                                {Load::Trees, 1, 3},
                                {Load::Lights, 2, 2},
                                {Load::Trees, 2, 3},
                                {Load::RoadsideTrees, 1, 2}};
    for (const Trip& trip : kTrips) {
        SCOPED_TRACE(static_cast<int>(&trip - kTrips));
        waitForTheTruck();
        EXPECT_EQ(bridge->load(), trip.load);
        EXPECT_EQ(bridge->bridgeSide(), trip.side);
        EXPECT_FLOAT_EQ(truck()->scaleY(), 0.78f) << "the truck keeps its height";
        // The sign of scaleX is left out because a mirrored truck has a negative one; only its
        // size has to stay the same.
        EXPECT_FLOAT_EQ(std::abs(truck()->scaleX()), 0.78f);
        EXPECT_TRUE(kWindow.contains(onScreen(bridge->part(9, 1)))) << "the truck waits in sight";
        const auto spots = bridge->tripSpots(trip.load);
        ASSERT_EQ(static_cast<int>(spots.size()), trip.items);
        for (const Sprite* spot : spots)
            if (trip.load != Load::RoadsideTrees) {
                // x = 1152 divides the banks: a spot below it must belong to side 1, and one at or
                // beyond it to side 2. Roadside trees are exempt from this split.
                EXPECT_EQ(spot->position().x < 1152, trip.side == 1) << "a spot of its bank";
            }
        for (int k = 1; k <= trip.items; ++k) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(handWaits()) << "the hand shows for each item";
            EXPECT_TRUE(bridge->truckItem(trip.load, k)->isVisible());
            // Aims at the first spot not yet filled. Counting the filled ones after the drop then
            // proves that one drag filled exactly one spot, since the count must be k.
            const auto free = std::find_if(spots.begin(), spots.end(), [](const Sprite* spot) {
                return spot->opacity() != Bridge::kUsable;
            });
            ASSERT_NE(free, spots.end());
            dragItemTo(*free);
            const auto placed = std::count_if(spots.begin(), spots.end(), [](const Sprite* spot) {
                return spot->opacity() == Bridge::kUsable && spot->isVisible();
            });
            EXPECT_EQ(placed, k);
            EXPECT_FALSE(bridge->truckItem(trip.load, k)->isVisible());
        }
        EXPECT_EQ(bridge->part(9, 1)->opacity(), Bridge::kRetired) << "the truck is empty";
    }
    for (Load kind : {Load::Lights, Load::Trees, Load::RoadsideTrees})
        for (int k = 1; k <= (kind == Load::Trees ? 6 : kind == Load::Lights ? 4 : 2); ++k)
            EXPECT_EQ(bridge->spot(kind, k)->opacity(), Bridge::kUsable);
    EXPECT_EQ(progress(), 0);
    waitUntil([this] { return screen<PetrolView>() != nullptr; });
    EXPECT_EQ(WhichTruck, 9);
    EXPECT_EQ(progress(), 12);
}

TEST_F(LightsAndTreesTest, ALightLetGoAwayFromItsSpotsGoesBackOnTheTruckWithTheHand) {
    waitForTheTruck();
    // Low along the road, clear of the left bank's spots, and up onto a right bank's spot,
    // which is not this trip's.
    const Vec2 from = onScreen(bridge->part(9, 1));
    const Vec2 to = onScreen(bridge->spot(Load::Lights, 3));
    touchDown(from);
    // The points are sent in separate frames so that the scene handles each one: down to y 60,
    // along the road, then up to light spot 3, which belongs to the second lights trip.
    for (Vec2 at : {Vec2{from.x, 60}, Vec2{to.x, 60}, to}) {
        frames(1);
        touchMove(at);
    }
    frames(1);
    EXPECT_FALSE(bridge->spot(Load::Lights, 3)->isVisible());
    touchUp(to);
    frames(1);
    EXPECT_NE(bridge->spot(Load::Lights, 3)->opacity(), Bridge::kUsable);
    // The hand is away while the light returns and is back within 0.6 seconds. loadIndex() staying
    // at 1 shows that the failed drop did not use up the light.
    EXPECT_FALSE(bridge->vehicleHand()->isVisible());
    advance(0.6);
    EXPECT_TRUE(bridge->truckItem(Load::Lights, 1)->isVisible()) << "back on the truck";
    EXPECT_TRUE(handWaits()) << "the hand shows the truck again";
    EXPECT_EQ(bridge->loadIndex(), 1);
    dragItemTo(bridge->spot(Load::Lights, 2));
    // The drop aims at spot 2, but spot 1 may take the light as well. Adding the two comparisons
    // gives 1 when exactly one of them is filled.
    EXPECT_EQ((bridge->spot(Load::Lights, 1)->opacity() == Bridge::kUsable) +
                  (bridge->spot(Load::Lights, 2)->opacity() == Bridge::kUsable),
              1);
    EXPECT_EQ(bridge->loadIndex(), 2) << "the same light went";
    EXPECT_TRUE(bridge->truckItem(Load::Lights, 2)->isVisible());
}

// --- sub-view 12: the water gate ----------------------------------------------------------

class WaterGateTest : public FinishTest {
protected:
    void SetUp() override {
        FinishTest::SetUp();
        open(12);
    }
    // Whether `file` loops now: played looped after the last stop of every effect.
    bool loopsNow(const char* file) const {
        // Replays the sound log from its start. A looped play followed by a stop of all effects
        // gives false; another looped play after that gives true again. A play without looping
        // changes nothing.
        bool looping = false;
        for (const AudioLogEntry& entry : sounds->entries()) {
            if (entry.kind == AudioLogEntry::Kind::EffectStopAll)
                looping = false;
            if (entry.kind == AudioLogEntry::Kind::EffectPlay && entry.file == file && entry.loop)
                looping = true;
        }
        return looping;
    }
    Layer* digger() const { return bridge->vehicles()->holder(4); }
    Layer* truck() const { return bridge->vehicles()->holder(9); }
};

TEST_F(WaterGateTest, TheVehiclesDriveInAfterTheJigsawWithTheirEnginesHeard) {
    // The sound is checked in every frame of the wait, so an engine started at any moment before
    // the jigsaw is caught, not just one heard at the end.
    for (int i = 0; i < 200 && !screen<JigsawView>(); ++i) {
        frames(1);
        EXPECT_EQ(plays("TruckStartSound.mp3"), 0) << "no engine before the jigsaw";
    }
    ASSERT_NE(screen<JigsawView>(), nullptr);
    EXPECT_EQ(WhichTruck, 4);
    EXPECT_EQ(plays("TruckStartSound.mp3"), 0);
    // Time spent in the jigsaw must not count for the bridge: after these three seconds the digger
    // is still at its starting x of 1200.
    advance(3); // the child solves the jigsaw
    director().popScene();
    frames(1);
    EXPECT_EQ(digger()->position(), (Vec2{1200, 78})) << "still waiting off the site";
    advance(0.2);
    EXPECT_TRUE(loopsNow("TruckStartSound.mp3"));
    EXPECT_EQ(bridge->worldLayer()->position(), (Vec2{-650, 768})) << "below the bridge";
    advance(3);
    EXPECT_TRUE(loopsNow("TruckStartSound.mp3")) << "heard all the way in";
    // Partway in: the digger's x falls from 1200 towards 340, while the truck comes from the other
    // side towards -341.
    EXPECT_LT(digger()->position().x, 1000);
    EXPECT_GT(truck()->position().x, -1000);
    waitForTheHand();
    EXPECT_FALSE(loopsNow("TruckStartSound.mp3")) << "quiet once they stand";
    EXPECT_EQ(digger()->position(), (Vec2{340, 78}));
    EXPECT_EQ(truck()->position(), (Vec2{-341, -83}));
}

TEST_F(WaterGateTest, TwoScoopsClearTheSandOntoTheTruckThenTheGateOpensAndTheRiverFlows) {
    skipJigsaw();
    // Entry k is the state before scoop k + 1 and entry k + 1 the state after it. Each scoop takes
    // half of the heap's width and adds 127 to the load's opacity, so the full load ends at 254,
    // not 255.
    const float heap[3] = {1, 0.5f, 0};
    const int load[3] = {0, 127, 254};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        waitForTheHand();
        EXPECT_FLOAT_EQ(bridge->sandHeap()->scaleX(), heap[k]);
        EXPECT_EQ(bridge->sandLoad()->opacity(), load[k]);
        EXPECT_EQ(bridge->scoops(), k);
        tap(onScreen(bridge->stepPart()));
        tap(onScreen(bridge->stepPart()));
        // The lever stands behind the working digger, and waits for the sand to be gone.
        tap(onScreen(bridge->gateLever()));
        EXPECT_EQ(bridge->gateLever()->image(), "Bridge_S12_Door_Joystick_1.png");
        advance(3.4);
        EXPECT_EQ(bridge->scoops(), k + 1) << "one scoop for a tap, however many";
        EXPECT_FLOAT_EQ(bridge->sandHeap()->scaleX(), heap[k + 1]);
        EXPECT_EQ(bridge->sandLoad()->opacity(), load[k + 1]);
    }
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix and accepts any frame of that river animation.
    EXPECT_EQ(bridge->riverSprite()->image().rfind("Bridge_River_2_", 0), 0u) << "the river runs";
    waitUntil([this] { return bridge->gateLever()->opacity() == Bridge::kUsable; });
    EXPECT_TRUE(bridge->vehicleHand()->isVisible());
    // The box is in the coordinates of the truck's parent, so the area it must have left is given
    // in those too, not in window points.
    EXPECT_FALSE(truck()->boundingBox().intersects(Rect{-128, -200, 1280, 1000}))
        << "the vehicles have driven aside";
    EXPECT_EQ(bridge->waterfall(1)->opacity(), 0);
    tap(onScreen(bridge->gateLever()));
    EXPECT_EQ(bridge->gateLever()->image(), "Bridge_S12_Door_Joystick_2.png");
    EXPECT_FALSE(bridge->vehicleHand()->isVisible());
    EXPECT_TRUE(loopsNow("waterFallSound.mp3"));
    advance(2);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(bridge->waterfall(k)->opacity(), 255) << "waterfall " << k;
    EXPECT_EQ(bridge->riverBed(2)->opacity(), 255) << "the bed under water";
    EXPECT_EQ(bridge->riverBed(1)->opacity(), 0);
    EXPECT_TRUE(bridge->waterParticle()->isActive());
    advance(3);
    for (int k = 1; k <= 2; ++k)
        EXPECT_TRUE(bridge->spot(Bridge::Load::RoadsideTrees, k)->isVisible())
            << "the roadside trees stand at the bridge's ends again";
    // A tap on the lever once it is thrown must do nothing. The sound count proves it: four taps
    // for the scoops, two on the lever too early and two here give 2 + 1 = 3 sounds.
    tap(onScreen(bridge->gateLever()));
    EXPECT_EQ(plays("FruteTap.mp3"), 3) << "two scoops, and the lever thrown once";
    EXPECT_EQ(progress(), 0);
    waitUntil([this] { return screen<TruckWashView>() != nullptr; });
    EXPECT_EQ(WhichTruck, 4);
    EXPECT_EQ(progress(), 13);
}

TEST_F(WaterGateTest, TheFinishedBridgeKeepsEverythingTheEarlierSubViewsBuilt) {
    // Sub-view 12 is opened directly, with none of the earlier ones played, so the scene itself
    // has to put their finished parts in place. The roadside trees are the exception: they stay
    // hidden until the gate has let the water in.
    for (int k = 1; k <= 2; ++k) {
        EXPECT_TRUE(bridge->roadDivider(k)->isVisible());
        EXPECT_FALSE(bridge->spot(Bridge::Load::RoadsideTrees, k)->isVisible())
            << "not over the river bed";
    }
    EXPECT_EQ(bridge->railing()->opacity(), 255);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(bridge->spot(Bridge::Load::Lights, k)->opacity(), 255);
    for (int k = 1; k <= 6; ++k) {
        const Sprite* tree = bridge->spot(Bridge::Load::Trees, k);
        EXPECT_TRUE(tree->isVisible());
        // A negative scaleX mirrors the sprite. Trees 1 to 3 must be unmirrored and trees 4 to 6
        // mirrored; comparing the two conditions checks both directions at once.
        EXPECT_EQ(tree->scaleX() < 0, k > 3) << "the right bank's trees face the river";
    }
}

} // namespace
