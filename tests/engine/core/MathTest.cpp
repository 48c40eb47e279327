/*
 * Checks 2D transforms, rectangles and seeded random integers on small values worked out by hand.
 */
#include "engine/core/Math.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <set>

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

} // namespace
} // namespace engine
