/*
 * Checks the vehicles PA_Trucks builds against a hand-written table: for vehicles 1 to 16, the
 * parts with their images, z-orders, anchors and parents, and the frames of the part animation.
 * The main test walks the table with a new scene and a new vehicle layer per row, so no state
 * passes between vehicles. Three shorter tests cover what the table has no column for: the second
 * animation of vehicle 7, vehicle numbers without a design, and two parts sharing one image. In
 * all of them setUpTrucks has to run before holder, part or an animation is asked for.
 */
#include "game/vehicles/PA_Trucks.h"

#include "tests/engine/support/EngineTest.h"

#include <string>

namespace {

using namespace engine;

class PA_TrucksTest : public engine::testing::EngineTest {};

// child and parent are part numbers counted from 1. A part without a joint is expected directly
// under the holder.
struct Joint {
    int child, parent, zOrder;
};
// The anchor is a fraction of the part's size: {0, 0} is one corner and {0.5, 0.5} the centre.
struct Anchor {
    int part;
    Vec2 anchor;
};
// One row per vehicle. images and zOrders run in parallel, so they need the same length, and entry
// k - 1 describes part k.
struct VehicleCase {
    int n;
    // Not always equal to the part numbers: vehicle 7 shows image 9 in part 8, and vehicle 3 shows
    // image 4 in parts 4 and 5.
    std::vector<std::string> images; // image numbers in part order, e.g. "4" for PA_TruckN_4
    // Covers attached parts too; their z-order is compared through the same list as that of parts
    // on the holder.
    std::vector<int> zOrders;        // z-order of each part, in part order
    std::vector<Joint> joints;       // parts attached to other parts
    std::vector<Anchor> anchors;     // anchors other than the centre
    // Image numbers of the two frames, in playing order; empty when the vehicle must have no
    // animation.
    std::vector<std::string> animation;
};

// The assembly tables, written out part by part.
const VehicleCase kVehicles[] = {
    {1,
     {"1", "2", "3", "4", "5", "6", "7"},
     {1, 0, 0, -1, 0, 0, 1},
     {{4, 3, -1}, {6, 4, 0}},
     {{3, {1, 0}}, {4, {0, 1}}, {5, {0, 0}}, {6, {0, 1}}},
     {"7", "8"}},
    {2,
     {"1", "2", "3", "4", "5", "6", "7", "8"},
     {1, 0, 0, 1, -1, -1, 0, 1},
     {{4, 3, 1}, {5, 3, -1}, {6, 3, -1}, {7, 6, 0}},
     {{3, {0, 0}}, {6, {0.5f, 1}}, {7, {0.5f, 1}}},
     {"8", "9"}},
    {3, {"1", "2", "3", "4", "4"}, {0, 0, -1, 0, 0}, {}, {{3, {0.6f, 0.71f}}}, {}},
    {4,
     {"1", "2", "3", "4", "5", "6", "7", "8"},
     {1, 0, 0, 1, -1, -1, 0, 1},
     {{4, 3, 1}, {5, 3, -1}, {6, 3, -1}, {7, 5, 0}},
     {{3, {0, 0}}, {5, {0.23f, 0.8f}}, {7, {0.6f, 1}}},
     {"8", "9"}},
    {5, {"1", "2", "3", "4", "5", "5", "5"}, {0, 1, 0, 2, 0, 0, 0}, {}, {}, {}},
    {6,
     {"1", "2", "3", "4", "5", "6", "7", "8"},
     {1, 0, 0, 1, -1, -1, 0, 1},
     {{4, 3, 1}, {5, 3, -1}, {6, 3, -1}, {7, 6, 0}},
     {{3, {0, 0}}, {6, {0.5f, 1}}, {7, {0.5f, 1}}},
     {"8", "9"}},
    {7,
     {"1", "2", "3", "4", "5", "6", "7", "9"},
     {1, 0, 0, 0, -1, 0, 1, 0},
     {{5, 3, -1}, {6, 5, 0}, {8, 5, 0}},
     {{3, {0, 0}}, {5, {0, 1}}, {8, {0.5f, 1}}},
     {"7", "8"}},
    {8,
     {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
     {1, 0, 0, 0, 0, -1, -1, -1, 1},
     {{6, 5, -1}, {7, 5, -1}, {8, 5, -1}},
     {{3, {0, 1}}, {4, {0, 0}}},
     {"9", "10"}},
    {9, {"1", "3", "4", "4", "4"}, {1, 0, 1, 1, 1}, {}, {}, {}},
    {10,
     {"1", "3", "4", "4", "4", "4", "5", "6", "6"},
     {0, 0, 1, 1, 1, 1, 1, 1, 1},
     {},
     {},
     {"1", "2"}},
    {11,
     {"1", "2", "3", "4", "5", "6", "7"},
     {2, 1, 0, 1, -1, -1, 2},
     {{4, 3, 1}, {5, 3, -1}, {6, 3, -1}},
     {{3, {0, 0}}, {6, {0.5f, 1}}},
     {"7", "8"}},
    {12, {"1", "2", "3", "3"}, {1, 0, 1, 1}, {}, {}, {}},
    {13, {"1", "2", "3", "4"}, {1, 1, 1, 0}, {}, {}, {"4", "5"}},
    {14, {"1", "2", "3", "4", "5", "5", "6", "7"}, {1, 0, 1, 2, 1, 1, 1, 1}, {}, {}, {}},
    {15,
     {"1", "2", "3", "4", "5", "6", "7", "8"},
     {1, 0, 0, 1, -1, -1, 0, 1},
     {{4, 3, 1}, {5, 3, -1}, {6, 3, -1}, {7, 6, 0}},
     {{3, {0, 0}}, {6, {0.5f, 1}}, {7, {0.5f, 1}}},
     {"8", "9"}},
    {16,
     {"1", "2", "3", "4", "5", "6", "7", "7", "7"},
     {2, 0, 1, 1, 1, 1, 1, 1, 1},
     {},
     {{3, {1, 0}}, {4, {0, 0}}},
     {}},
};

// A failed ASSERT ends the whole test, not just the current vehicle, so later rows go unchecked
// until it passes. The traces name the vehicle and part a failure belongs to.
TEST_F(PA_TrucksTest, EveryVehicleIsAssembledByItsTable) {
    for (const VehicleCase& v : kVehicles) {
        SCOPED_TRACE("vehicle " + std::to_string(v.n));
        Ref<Scene> scene = Scene::create();
        Ref<PA_Trucks> trucks = PA_Trucks::create();
        scene->addChild(trucks);
        trucks->setUpTrucks(v.n, scene);
        Layer* holder = trucks->holder(v.n);
        ASSERT_NE(holder, nullptr);
        // With a parent given, the holder hangs on that parent and not on the vehicle layer,
        // although the layer is in the same scene.
        EXPECT_EQ(holder->parent(), scene.get());
        // Both sizes are asserted before the loop because it indexes these lists with k - 1.
        ASSERT_EQ(trucks->partNames(v.n).size(), v.images.size());
        ASSERT_EQ(trucks->partPositions(v.n).size(), v.images.size());
        for (size_t k = 1; k <= v.images.size(); ++k) {
            SCOPED_TRACE("part " + std::to_string(k));
            Sprite* part = trucks->part(v.n, static_cast<int>(k));
            ASSERT_NE(part, nullptr);
            // For vehicle 7 and k = 8, images[7] is "9", which gives PA_Truck7_9.png.
            const std::string image =
                "PA_Truck" + std::to_string(v.n) + "_" + v.images[k - 1] + ".png";
            EXPECT_EQ(part->image(), image);
            EXPECT_EQ(trucks->partNames(v.n)[k - 1], image);
            EXPECT_EQ(part->localZOrder(), v.zOrders[k - 1]);
            EXPECT_EQ(part->position(), trucks->partPositions(v.n)[k - 1]);
            // Joints can chain. In vehicle 1, part 6 sits on part 4, which sits on part 3, while
            // the other parts stay on the holder. A child should be listed once, since the last
            // match wins.
            Node* expectedParent = holder;
            for (const Joint& j : v.joints)
                if (j.child == static_cast<int>(k))
                    expectedParent = trucks->part(v.n, j.parent);
            EXPECT_EQ(part->parent(), expectedParent);
            // Starts at the centre, so the table has to list just the exceptions.
            Vec2 anchor{0.5f, 0.5f};
            for (const Anchor& a : v.anchors)
                if (a.part == static_cast<int>(k))
                    anchor = a.anchor;
            EXPECT_EQ(part->anchorPoint(), anchor);
        }
        // One past the last part must give null, which shows that no extra part was stored behind
        // the listed ones.
        EXPECT_EQ(trucks->part(v.n, static_cast<int>(v.images.size()) + 1), nullptr);
        Animation* animation = trucks->partAnimation(v.n);
        if (v.animation.empty()) {
            EXPECT_EQ(animation, nullptr);
        } else {
            ASSERT_NE(animation, nullptr);
            ASSERT_EQ(animation->frames().size(), 2u);
            // Safe to index up to 2 because the frame count was asserted just above; each table
            // row with an animation gives two numbers.
            for (size_t f = 0; f < 2; ++f)
                EXPECT_EQ(animation->frames()[f],
                          "PA_Truck" + std::to_string(v.n) + "_" + v.animation[f] + ".png");
            EXPECT_FLOAT_EQ(animation->secondsPerFrame(), 0.5f);
        }
    }
}

// The main table checks frames 7 and 8 of this vehicle. The second animation starts with image 9,
// the one part 8 shows at rest, and runs faster, at 0.3 instead of 0.5 seconds a frame.
TEST_F(PA_TrucksTest, VehicleSevenHasASecondAnimation) {
    Ref<PA_Trucks> trucks = PA_Trucks::create();
    trucks->setUpTrucks(7, nullptr);
    ASSERT_NE(trucks->secondPartAnimation(), nullptr);
    EXPECT_EQ(trucks->secondPartAnimation()->frames(),
              (std::vector<std::string>{"PA_Truck7_9.png", "PA_Truck7_10.png"}));
    EXPECT_FLOAT_EQ(trucks->secondPartAnimation()->secondsPerFrame(), 0.3f);
}

TEST_F(PA_TrucksTest, NumbersOutsideTheTableGiveAnEmptyHolder) {
    // 0 and 49 are the ends of the slot range and 17 is the first number after the last vehicle.
    // These have a slot but no design, so the holder can be looked up yet carries no parts.
    for (int n : {0, 17, 49}) {
        SCOPED_TRACE(n);
        Ref<PA_Trucks> trucks = PA_Trucks::create();
        trucks->setUpTrucks(n, nullptr);
        Layer* holder = trucks->holder(n);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->parent(), trucks.get())
            << "a null parent puts the holder in the vehicle layer";
        EXPECT_TRUE(holder->children().empty());
        EXPECT_EQ(trucks->part(n, 1), nullptr);
    }
    // Beyond the 50 slots a holder is still added, but nothing is stored.
    for (int n : {50, -1, 1000}) {
        Ref<PA_Trucks> trucks = PA_Trucks::create();
        trucks->setUpTrucks(n, nullptr);
        // The holder cannot be looked up for these numbers, so it is counted among the layer's
        // children, where a null parent puts it.
        EXPECT_EQ(trucks->children().size(), 1u);
        EXPECT_EQ(trucks->holder(n), nullptr);
    }
}

// Parts are told apart by number, not by image: comparing the pointers shows that parts 4 and 5
// are two sprites, which can then be moved independently.
TEST_F(PA_TrucksTest, RepeatedImagesAreSeparateParts) {
    Ref<PA_Trucks> trucks = PA_Trucks::create();
    trucks->setUpTrucks(3, nullptr);
    EXPECT_NE(trucks->part(3, 4), trucks->part(3, 5));
    EXPECT_EQ(trucks->part(3, 4)->image(), trucks->part(3, 5)->image());
}

} // namespace
