#include "engine/core/Math.h"

#include "engine/core/Random.h"

#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace engine {
namespace {

TEST(Affine, ComposesAndInverts) {
    Affine scale{2, 0, 0, 3, 0, 0};
    Affine shift{1, 0, 0, 1, 10, 20};
    // shift after scale
    Vec2 p = (shift * scale).apply({1, 1});
    // Scaling first gives 1 x 2 + 10 = 12 and 1 x 3 + 20 = 23; shifting first would give 22 and
    // 63.
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 23);
    Vec2 back = (shift * scale).inverse().apply(p);
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
    // The four scale and rotation terms are zero, so the determinant is 0 whatever the shift.
    EXPECT_FALSE((Affine{0, 0, 0, 0, 5, 5}).invertible());
}

TEST(Rect, ContainsAndIntersectsIncludeEdges) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains({0, 0}));
    EXPECT_TRUE(r.contains({10, 10}));
    EXPECT_FALSE(r.contains({10.01f, 5}));
    EXPECT_TRUE(r.intersects(Rect(10, 10, 5, 5)));
    EXPECT_FALSE(r.intersects(Rect(10.5f, 0, 5, 5)));
    EXPECT_TRUE(r.intersects(Rect(2, 2, 1, 1)));
}

TEST(Random, InclusiveUniformAndRepeatableBySeed) {
    seedRandom(42);
    std::set<int> seen;
    int first[20];
    for (int i = 0; i < 20; ++i)
        first[i] = random(1, 3);
    for (int i = 0; i < 2000; ++i) {
        int value = random(1, 3);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 3u);
    // The same seed must bring back the same numbers, even after the 2000 drawn in between.
    seedRandom(42);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(random(1, 3), first[i]);
    EXPECT_EQ(random(5, 5), 5);
}

// A seed gives the same draws on every platform: the desktop's and the tablet's standard
// libraries each turn the generator's words into numbers their own way (from seed 42, a
// uniform_int_distribution of 1..3 begins 2 3 3 1 with one and 3 1 3 3 with the other), so
// the game draws its own. These are the draws the game has always made on the desktop.
TEST(Random, ASeedDrawsTheSameNumbersOnEveryPlatform) {
    struct Case {
        uint32_t seed;
        int min, max;
        std::vector<int> draws;
    };
    const Case cases[] = {
        {42, 1, 3, {2, 3, 3, 1, 3, 3, 2, 2}},
        {7, 1, 16, {2, 4, 13, 6, 8, 16, 12, 8}},
        {2027, -500, 500, {302, -236, 404, -94, 281, 31, 375, 361}},
        {1,
         INT_MIN,
         INT_MAX,
         {-356387803, 2135392491, 946286476, 1857819720, -2146992385, -1597193335, -848975157,
          2143362693}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", " << c.min << ".." << c.max);
        seedRandom(c.seed);
        std::vector<int> draws;
        for (size_t i = 0; i < c.draws.size(); ++i)
            draws.push_back(random(c.min, c.max));
        EXPECT_EQ(draws, c.draws);
    }
}

} // namespace
} // namespace engine
