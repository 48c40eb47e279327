/*
 * Checks how plan text becomes numbered items and how finger gestures become touches. The plan
 * tests parse a text and compare the resulting items, or expect a refusal with an error message.
 * The gesture tests queue paths on the hands, deliver them into the input sink and run frames,
 * while a listening layer records each touch with the step it arrived in. The expected lists
 * therefore fix timing as well as positions.
 */
#include "game/autoplay/AutoplayPlan.h"
#include "game/autoplay/Hands.h"
#include "game/core/ScreenInput.h"
#include "tests/game/support/GameTest.h"

#include <gtest/gtest.h>

namespace {

using engine::TouchPhase;
using engine::Vec2;

// Keeps the order of the plan, so comparing the result checks order as well as content. Items of
// other activities are dropped.
std::vector<int> numbersOf(const std::vector<PlanItem>& items, PlanActivity activity) {
    std::vector<int> numbers;
    for (const PlanItem& item : items)
        if (item.activity == activity)
            numbers.push_back(item.number);
    return numbers;
}

TEST(AutoplayPlan, ReadsCategoriesAndMiniGamesWithTheirNumbers) {
    struct Case {
        const char* plan;
        PlanActivity activity;
        std::vector<int> numbers;
    };
    // A name without numbers means the same as ":all". A range skips numbers the activity lacks,
    // so "wash:1-6" gives 2, 4, 6. A part without a name belongs to the last name before it: in
    // "jigsaw:2,fuel:1,3-5" the 3-5 is fuel and gives 3 and 5.
    const Case cases[] = {
        {"house:1-4", PlanActivity::House, {1, 2, 3, 4}},
        {"bridge:7", PlanActivity::Bridge, {7}},
        {"playground:all", PlanActivity::Playground, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"playground", PlanActivity::Playground, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"fuel:3,9", PlanActivity::Fuel, {3, 9}},
        {"wash:all", PlanActivity::Wash, {2, 4, 6, 8, 10, 12, 14, 16}},
        {"wash:1-6", PlanActivity::Wash, {2, 4, 6}},
        {"jigsaw:2,fuel:1,3-5", PlanActivity::Fuel, {1, 3, 5}},
    };
    for (const Case& c : cases) {
        std::vector<PlanItem> items;
        std::string error;
        ASSERT_TRUE(parsePlan(c.plan, items, error)) << c.plan << ": " << error;
        EXPECT_EQ(numbersOf(items, c.activity), c.numbers) << c.plan;
    }
}

TEST(AutoplayPlan, AllIsEveryViewAndEveryVehicleInOrder) {
    std::vector<PlanItem> items;
    std::string error;
    ASSERT_TRUE(parsePlan("all", items, error));
    // The sum is 68. Fuel has odd numbers only, so its eighth and last item is 15.
    EXPECT_EQ(items.size(), 16u + 8 + 12 + 16 + 8 + 8);
    EXPECT_EQ(items.front(), (PlanItem{PlanActivity::House, 1}));
    EXPECT_EQ(items.back(), (PlanItem{PlanActivity::Fuel, 15}));
    EXPECT_EQ(itemName(items.back()), "fuel 15");
}

TEST(AutoplayPlan, RefusesWhatTheGameDoesNotHave) {
    // A gap inside a range is skipped, but asking for it alone is refused, as "wash:3" shows. A
    // range that runs past the last number fails as a whole: "house:10-20" is not cut to 10-16.
    for (const char* plan : {"wash:3", "fuel:2", "house:17", "house:10-20", "wash:10-18",
                             "bridge:0", "crane", "7", "house:x", "house:4-1", ""}) {
        std::vector<PlanItem> items;
        std::string error;
        EXPECT_FALSE(parsePlan(plan, items, error)) << plan;
        EXPECT_FALSE(error.empty()) << plan;
    }
}

// The hands' gestures as the game receives them: a layer that writes down every touch.
class HandsTest : public game_testing::GameTest {
protected:
    struct Seen {
        char phase; // 'b'egan, 'm'oved, 'e'nded
        int finger;
        Vec2 at;
        int step;
        bool operator==(const Seen&) const = default;
    };

    void SetUp() override {
        GameTest::SetUp();
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        engine::Ref<engine::Layer> layer = engine::Layer::create();
        scene->addChild(layer);
        auto note = [this](char phase) {
            // The phase is captured by value because the returned listener outlives the call to
            // note. The step is read through this when the touch arrives.
            return [this, phase](const engine::Touch& touch) {
                seen.push_back({phase, touch.id, touch.location, step});
            };
        };
        listenForTouches(layer.get(), note('b'), note('m'), note('e'));
        run(scene);
    }
    // Plays the hands out, a logic step each, as the platform does.
    void playOut() {
        while (hands.isBusy()) {
            // The step rises only after delivery and frame, so the first touch is recorded with
            // step 0.
            hands.deliverStep(sink);
            frames(1);
            ++step;
        }
    }

    Hands hands;
    engine::InputSink sink;
    std::vector<Seen> seen;
    int step = 0;
};

TEST_F(HandsTest, ADragGoesDownHoldsThenMovesOnePointAStepAndComesUpAtTheEnd) {
    // The hold of 2 keeps the finger still in steps 1 and 2, so the moves come in steps 3 and 4.
    // Lifting takes step 5 and repeats the last point.
    hands.drag({{100, 100}, {110, 100}, {120, 100}}, 2);
    playOut();
    EXPECT_EQ(seen, (std::vector<Seen>{{'b', 0, {100, 100}, 0},
                                       {'m', 0, {110, 100}, 3},
                                       {'m', 0, {120, 100}, 4},
                                       {'e', 0, {120, 100}, 5}}));
}

TEST_F(HandsTest, FingersOfAMultiTouchMoveTogetherAndLiftTogether) {
    // The first path is one point shorter. Its finger arrives in step 1, sends nothing in step 2
    // and lifts in step 3 with the other.
    hands.multiDrag({{{100, 100}, {200, 100}}, {{300, 300}, {300, 350}, {300, 400}}});
    playOut();
    EXPECT_EQ(seen, (std::vector<Seen>{{'b', 1, {100, 100}, 0},
                                       {'b', 2, {300, 300}, 0},
                                       {'m', 1, {200, 100}, 1},
                                       {'m', 2, {300, 350}, 1},
                                       {'m', 2, {300, 400}, 2},
                                       {'e', 1, {200, 100}, 3},
                                       {'e', 2, {300, 400}, 3}}));
}

TEST_F(HandsTest, LettingGoInTheMiddleOfADragEndsTheTouch) {
    hands.drag({{100, 100}, {110, 100}, {120, 100}, {130, 100}});
    // The first delivery puts the finger down, the second moves it to 110. Two points of the path
    // are still to come when the hands let go.
    hands.deliverStep(sink);
    hands.deliverStep(sink);
    frames(1);
    hands.letGo(sink);
    frames(1);
    EXPECT_FALSE(hands.isBusy());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back().phase, 'e') << "a cancelled touch ends for the screens";
    EXPECT_EQ(seen.back().at, (Vec2{110, 100}));
}

TEST(Hands, StraightLineEndsAtItsTarget) {
    // The start is left out of the line: three steps of (10, 20) give (10, 20), (20, 40) and (30,
    // 60).
    const std::vector<Vec2> line = straightLine({0, 0}, {30, 60}, 3);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0], (Vec2{10, 20}));
    EXPECT_EQ(line[2], (Vec2{30, 60}));
}

} // namespace
