/*
 * Drives particle emitters one update at a time and checks births, deaths, motion, appearance,
 * memory use and random draws. A test builds a definition in code, gives it to an emitter, calls
 * update with a step length and a source position, and then reads the count or the live particles.
 * The expected numbers rest on one order within a step: particles already alive age and move, and
 * those born in the step appear with their birth values. A pool of one particle is used where a
 * test has to follow the same particle over several steps.
 */
#include "engine/particles/ParticleEmitter.h"

#include "engine/core/Random.h"
#include "tests/engine/particles/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace engine {
namespace {

// Steps of a quarter second keep every sum of times exact in binary floating point, so
// counts of births and deaths can be compared exactly.
constexpr float kStep = 0.25f;

// A still stream: particles born at the source with no motion and no variance.
ParticleDefinition stream(float rate, float lifespan, int maxParticles = 100) {
    ParticleDefinition d;
    d.maxParticles = maxParticles;
    d.emissionRate = rate;
    // No variance: each particle lives exactly this long, which the death counts rely on.
    d.lifespan = {lifespan, 0};
    return d;
}

// A definition where every random value has room to vary.
ParticleDefinition varied() {
    ParticleDefinition d;
    // At 100 births a second and lives of 2 s on average, about 200 particles want to be alive, so
    // the pool runs full at times. UpdateNeverAllocates depends on that.
    d.maxParticles = 200;
    d.emissionRate = 100;
    d.angle = {90, 180};
    d.lifespan = {2, 1};
    // The spreads reach past the legal values on purpose: a start size from -10 to 50, and below
    // them colour channels from -0.5 to 1.5. The range test needs such draws to show that they are
    // clamped.
    d.startSize = {20, 30};
    d.finishSize = {10, 30};
    d.startRotation = {0, 90};
    d.finishRotation = {180, 90};
    d.startColor = {{0.5f, 0.5f, 0.5f, 0.5f}, {1, 1, 1, 1}};
    d.finishColor = {{0.5f, 0.5f, 0.5f, 0.5f}, {1, 1, 1, 1}};
    d.sourcePositionVariance = {40, 10};
    d.speed = {60, 40};
    d.gravity = {0, -50};
    d.radialAcceleration = {10, 20};
    d.tangentialAcceleration = {0, 30};
    return d;
}

// Four frames make one second. The source stays at the origin unless a test passes another
// position.
void run(ParticleEmitter& emitter, int frames, Vec2 source = {}) {
    for (int i = 0; i < frames; ++i)
        emitter.update(kStep, source);
}

struct RateCase {
    float rate;
    float lifespan;
    int maxParticles;
    int frames;
    int expectedCount;
};

class EmissionRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(EmissionRateTest, EmitsAtTheRate) {
    const RateCase& c = GetParam();
    ParticleEmitter emitter(stream(c.rate, c.lifespan, c.maxParticles));
    run(emitter, c.frames);
    EXPECT_EQ(emitter.particleCount(), c.expectedCount);
}

// At 3 per second a step owes 0.75 of a birth; the sums 0.75, 1.5, 2.25 and 3 give three particles
// after four steps, while rounding down each step would give none. At 8 per second with a life of
// 1 s, just the births of the last four steps are alive: 4 x 2 = 8. At 1000 per second the first
// step owes 250 and the pool takes 100.
INSTANTIATE_TEST_SUITE_P(Emitter, EmissionRateTest,
                         ::testing::Values(RateCase{8, 10, 100, 4, 8},      // 2 per step
                                           RateCase{3, 10, 100, 4, 3},      // fractions carry over
                                           RateCase{8, 1, 100, 20, 8},      // births match deaths
                                           RateCase{1000, 10, 100, 4, 100}, // the pool is full
                                           RateCase{0, 10, 100, 4, 0}));

// The deaths of the fourth step come before its births, so there is room again in that step. Had
// the births of the full steps been saved, four steps of two would have filled the pool with
// eight.
TEST(Emitter, AFullPoolDoesNotSaveUpBirths) {
    ParticleEmitter emitter(stream(8, 1, 8));
    emitter.update(1, {});                 // eight born at once: full
    run(emitter, 4);                       // full for three steps; all eight die in the fourth
    EXPECT_EQ(emitter.particleCount(), 2); // the rate's two, not the births owed meanwhile
}

struct DurationCase {
    float duration;
    int expectedCount; // after 8 steps (2 s) at 8 particles per second, none dying
    bool activeAfter;
};

class EmissionDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(EmissionDurationTest, EmitsForTheDuration) {
    ParticleDefinition definition = stream(8, 10);
    definition.duration = GetParam().duration;
    ParticleEmitter emitter(definition);
    run(emitter, 8);
    EXPECT_EQ(emitter.particleCount(), GetParam().expectedCount);
    EXPECT_EQ(emitter.isActive(), GetParam().activeAfter);
}

// With 0.9 s, the fourth step counts for its first 0.15 s: 0.9 x 8 = 7.2 births, so 7 particles. A
// duration of 0 emits nothing and is over at once. A negative one never ends: 8 steps x 2 = 16.
INSTANTIATE_TEST_SUITE_P(Emitter, EmissionDurationTest,
                         ::testing::Values(DurationCase{1, 8, false},
                                           DurationCase{0.9f, 7, false}, // part of the 4th step
                                           DurationCase{0, 0, false}, DurationCase{-1, 16, true}));

// Three steps make 0.75 s and the fourth makes exactly 1 s, so the emitter must turn inactive in
// that step and not in the one after it.
TEST(Emitter, DurationEndsEmissionOnTheStepThatReachesIt) {
    ParticleDefinition definition = stream(8, 10);
    definition.duration = 1;
    ParticleEmitter emitter(definition);
    run(emitter, 3);
    EXPECT_TRUE(emitter.isActive());
    run(emitter, 1);
    EXPECT_FALSE(emitter.isActive());
}

TEST(Emitter, StoppedEmissionLetsLiveParticlesFinishTheirLives) {
    ParticleEmitter emitter(stream(8, 1));
    run(emitter, 4); // born in pairs at 0.25, 0.5, 0.75 and 1 s
    ASSERT_EQ(emitter.particleCount(), 8);
    emitter.stopEmission();
    EXPECT_FALSE(emitter.isActive());
    std::vector<int> counts;
    for (int i = 0; i < 5; ++i) {
        emitter.update(kStep, {});
        counts.push_back(emitter.particleCount());
    }
    // The pair born at 0.25 s reaches its age of 1 s at 1.25 s, the first step after the stop, and
    // one more pair goes in each step that follows. The fifth step shows that the count stays at
    // zero.
    EXPECT_EQ(counts, (std::vector<int>{6, 4, 2, 0, 0}));
}

// The 0.5 s of emission give 0.5 x 8 = 4 particles. They live for 10 s, so the drop to zero can
// come from the reset alone.
TEST(Emitter, ResetClearsParticlesAndStartsOver) {
    ParticleDefinition definition = stream(8, 10);
    definition.duration = 0.5f;
    ParticleEmitter emitter(definition);
    run(emitter, 4);
    ASSERT_EQ(emitter.particleCount(), 4);
    ASSERT_FALSE(emitter.isActive());

    emitter.resetEmission();
    EXPECT_TRUE(emitter.isActive());
    EXPECT_EQ(emitter.particleCount(), 0);
    EXPECT_TRUE(emitter.particles().empty());
    run(emitter, 4); // the duration counts again from the reset
    EXPECT_EQ(emitter.particleCount(), 4);
    EXPECT_FALSE(emitter.isActive());
}

// The four steps spent stopped must not pile up births: the first step after the reset gives the
// rate's two and not ten.
TEST(Emitter, CreatedStoppedEmitsOnlyAfterReset) {
    ParticleEmitter emitter(stream(8, 10), ParticlePositionType::Free, EmitterStart::Stopped);
    EXPECT_FALSE(emitter.isActive());
    run(emitter, 4);
    EXPECT_EQ(emitter.particleCount(), 0);
    emitter.resetEmission();
    run(emitter, 1);
    EXPECT_EQ(emitter.particleCount(), 2);
}

struct PositionCase {
    ParticlePositionType type;
    Vec2 afterMove; // the particle's reported position once the source has moved
};

class PositionTypeTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionTypeTest, DecidesWhetherParticlesFollowTheSource) {
    // Four per second is one birth in the first step, and with a pool of one, particles()[0]
    // remains that particle.
    ParticleDefinition definition = stream(4, 10, 1);
    definition.speed = {8, 0}; // 2 points up per step
    definition.angle = {90, 0};
    ParticleEmitter emitter(definition, GetParam().type);
    emitter.update(kStep, {100, 100});
    ASSERT_EQ(emitter.particleCount(), 1);
    // Positions are reported relative to the source, so a birth at (100, 100) reads as (0, 0) for
    // both types.
    EXPECT_EQ(emitter.particles()[0].position, Vec2(0, 0)); // born at the source

    emitter.update(kStep, {150, 80});
    EXPECT_EQ(emitter.sourcePosition(), Vec2(150, 80));
    Vec2 position = emitter.particles()[0].position;
    EXPECT_NEAR(position.x, GetParam().afterMove.x, 1e-4);
    EXPECT_NEAR(position.y, GetParam().afterMove.y, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Emitter, PositionTypeTest,
                         ::testing::Values(
                             // Stays at (100, 102) where it flew, seen from (150, 80).
                             PositionCase{ParticlePositionType::Free, {-50, 22}},
                             // Its 2 points of flight, from wherever the source is now.
                             PositionCase{ParticlePositionType::Relative, {0, 2}}),
                         [](const auto& info) {
                             return info.param.type == ParticlePositionType::Free ? "Free"
                                                                                  : "Relative";
                         });

// Where one particle thrown to the right at `speed` is after one second in small steps.
Vec2 thrownParticleAfterOneSecond(float speed, Vec2 gravity, float radialAcceleration,
                                  float tangentialAcceleration) {
    // The high rate makes sure of a birth in the first step, the pool of one keeps others out, and
    // a life of 10 s outlasts the run.
    ParticleDefinition definition = stream(1000, 10, 1);
    definition.angle = {0, 0};
    definition.speed = {speed, 0};
    definition.gravity = gravity;
    definition.radialAcceleration = {radialAcceleration, 0};
    definition.tangentialAcceleration = {tangentialAcceleration, 0};
    ParticleEmitter emitter(definition);
    emitter.update(kStep, {});
    // The birth step does not move the particle, so these 64 steps make exactly one second of
    // flight.
    for (int i = 0; i < 64; ++i)
        emitter.update(1.0f / 64, {});
    return emitter.particles()[0].position;
}

TEST(Emitter, GravityModeFollowsSpeedAndForces) {
    // Falling: x = v t, y = -g t^2 / 2, within the error of the steps.
    Vec2 thrown = thrownParticleAfterOneSecond(40, {0, -80}, 0, 0);
    EXPECT_NEAR(thrown.x, 40, 0.01);
    // Adding up 64 steps instead of integrating is off by about 80 / (2 x 64) = 0.625 points,
    // which the tolerance of 1 allows for.
    EXPECT_NEAR(thrown.y, -40, 1);

    // Radial acceleration pushes along the flight away from the source: x = v t + a t^2 / 2.
    Vec2 pushed = thrownParticleAfterOneSecond(10, {}, 100, 0);
    // 10 x 1 + 100 x 1 / 2 = 60.
    EXPECT_NEAR(pushed.x, 60, 1);
    EXPECT_NEAR(pushed.y, 0, 0.01);

    // Tangential acceleration bends the flight counter-clockwise, or clockwise when negative.
    EXPECT_GT(thrownParticleAfterOneSecond(10, {}, 0, 20).y, 1);
    EXPECT_LT(thrownParticleAfterOneSecond(10, {}, 0, -20).y, -1);
}

TEST(Emitter, RadialModeCirclesTheSourceFromMaxToMinRadius) {
    ParticleDefinition definition = stream(4, 1, 1);
    definition.mode = EmitterMode::Radial;
    definition.angle = {0, 0};
    definition.maxRadius = {100, 0};
    definition.minRadius = {20, 0};
    definition.rotatePerSecond = {90, 0};
    ParticleEmitter emitter(definition, ParticlePositionType::Relative);
    // The source is away from the origin to show that it does not enter the reported position: the
    // birth reads as (100, 0), not (400, 300).
    emitter.update(kStep, {300, 300});
    Vec2 birth = emitter.particles()[0].position;
    EXPECT_NEAR(birth.x, 100, 1e-3);
    EXPECT_NEAR(birth.y, 0, 1e-3);

    // The birth step does not age the particle, so two steps are 0.5 s of its 1 s: 100 + (20 -
    // 100) x 0.5 = 60, and 90 x 0.5 = 45 degrees.
    run(emitter, 2, {300, 300}); // half its life: radius 60, turned 45 degrees
    Vec2 half = emitter.particles()[0].position;
    EXPECT_NEAR(half.length(), 60, 1e-3);
    EXPECT_NEAR(std::atan2(half.y, half.x), degreesToRadians(45), 1e-5);
}

TEST(Emitter, SizeColourAndRotationChangeOverLife) {
    ParticleDefinition definition = stream(4, 1, 1);
    definition.startSize = {10, 0};
    definition.finishSize = {30, 0};
    definition.startRotation = {0, 0};
    definition.finishRotation = {90, 0};
    definition.startColor = {{1, 0, 0, 1}, {0, 0, 0, 0}};
    definition.finishColor = {{0, 0, 1, 0}, {0, 0, 0, 0}};
    ParticleEmitter emitter(definition);
    emitter.update(kStep, {});
    // Read before the next update, which changes the particle this refers to.
    const Particle& birth = emitter.particles()[0];
    EXPECT_EQ(birth.size, 10);
    EXPECT_EQ(birth.rotation, 0);
    EXPECT_EQ(birth.color, (Color4F{1, 0, 0, 1}));

    // Half of the 1 s life: the size is midway between 10 and 30, the rotation midway to 90, and
    // opaque red has faded halfway to transparent blue.
    run(emitter, 2);
    const Particle& half = emitter.particles()[0];
    EXPECT_FLOAT_EQ(half.size, 20);
    EXPECT_FLOAT_EQ(half.rotation, 45);
    EXPECT_FLOAT_EQ(half.color.r, 0.5f);
    EXPECT_FLOAT_EQ(half.color.g, 0);
    EXPECT_FLOAT_EQ(half.color.b, 0.5f);
    EXPECT_FLOAT_EQ(half.color.a, 0.5f);
}

TEST(Emitter, FinishSizeMinusOneKeepsTheStartSize) {
    ParticleDefinition definition = stream(4, 1, 1);
    definition.startSize = {16, 8};
    // The variance of 5 must have no effect next to -1; otherwise the finish size would land
    // somewhere from -6 to 4.
    definition.finishSize = {-1, 5};
    ParticleEmitter emitter(definition);
    emitter.update(kStep, {});
    float born = emitter.particles()[0].size;
    // Three steps bring the particle to 0.75 s of its 1 s. A fourth would end it and let a new one
    // with another size take its place.
    run(emitter, 3);
    EXPECT_EQ(emitter.particles()[0].size, born);
}

TEST(Emitter, VariedValuesStayInTheirRanges) {
    ParticleEmitter emitter(varied());
    for (int frame = 0; frame < 240; ++frame) {
        emitter.update(1.0f / 60, {});
        for (const Particle& p : emitter.particles()) {
            ASSERT_GE(p.size, 0);
            for (float channel : {p.color.r, p.color.g, p.color.b, p.color.a}) {
                ASSERT_GE(channel, 0);
                ASSERT_LE(channel, 1);
            }
        }
    }
    // Without this the loops above could pass by never seeing a particle.
    EXPECT_GT(emitter.particleCount(), 100);
}

std::vector<Vec2> positionsAfterTwoSeconds(ParticleEmitter& emitter) {
    for (int frame = 0; frame < 120; ++frame)
        emitter.update(1.0f / 60, {});
    std::vector<Vec2> positions;
    for (const Particle& p : emitter.particles())
        positions.push_back(p.position);
    return positions;
}

// The emitters made first after a seeding must match exactly, which is why the seed is set again
// before the third is created. The second shares the definition and still has to differ, or
// effects shown side by side would look like copies.
TEST(Emitter, SeededEmittersRepeatAndDifferFromEachOther) {
    seedParticleRandom(7);
    ParticleEmitter first(varied());
    ParticleEmitter second(varied());
    std::vector<Vec2> firstRun = positionsAfterTwoSeconds(first);
    ASSERT_FALSE(firstRun.empty());
    EXPECT_NE(positionsAfterTwoSeconds(second), firstRun);

    seedParticleRandom(7);
    ParticleEmitter again(varied());
    EXPECT_EQ(positionsAfterTwoSeconds(again), firstRun);
}

std::vector<int> sharedDraws(bool withParticles) {
    seedRandom(42);
    std::vector<ParticleEmitter> emitters;
    // The second emitter arrives at frame 30. The reserved room keeps that insertion from moving
    // the first one.
    emitters.reserve(2);
    std::vector<int> draws;
    for (int frame = 0; frame < 60; ++frame) {
        if (withParticles) {
            if (frame == 0 || frame == 30)
                emitters.emplace_back(varied());
            for (ParticleEmitter& emitter : emitters)
                emitter.update(1.0f / 60, {});
        }
        // One draw per frame, between creations and updates of emitters: a single particle value
        // taken from the shared generator would shift all later entries.
        draws.push_back(random(0, 1000000));
    }
    // Makes sure that the run with particles really had some.
    if (withParticles) {
        EXPECT_GT(emitters[0].particleCount(), 0);
    }
    return draws;
}

TEST(Emitter, ParticlesNeverShiftTheGamesRandomDraws) {
    EXPECT_EQ(sharedDraws(true), sharedDraws(false));
}

TEST(Emitter, UpdateNeverAllocates) {
    ParticleEmitter emitter(varied());
    // Construction and the first update may allocate, so the baseline is taken after them.
    emitter.update(1.0f / 60, {});
    size_t before = testing::allocationCount();
    // Births, deaths, a full pool, stop and reset.
    int mostParticles = 0;
    // Ten seconds in all. Between the stop at frame 200 and the reset at 400 lie 3.3 s, longer
    // than the longest life of 3 s, so the pool empties completely and fills again.
    for (int frame = 0; frame < 600; ++frame) {
        emitter.update(1.0f / 60, {frame * 1.0f, 0});
        mostParticles = std::max(mostParticles, emitter.particleCount());
        if (frame == 200)
            emitter.stopEmission();
        if (frame == 400)
            emitter.resetEmission();
    }
    EXPECT_EQ(testing::allocationCount(), before);
    // Proves that the full pool was really reached while allocations were being counted.
    EXPECT_EQ(mostParticles, emitter.capacity());
}

TEST(Emitter, CapsThePoolOfADefinitionMadeInCode) {
    EXPECT_EQ(ParticleEmitter(stream(10, 1, 50'000'000)).capacity(), kMaxParticlesPerSystem);
    // A negative limit gives an empty pool, and updating it must be harmless.
    ParticleEmitter none(stream(10, 1, -5));
    EXPECT_EQ(none.capacity(), 0);
    run(none, 4);
    EXPECT_EQ(none.particleCount(), 0);
}

TEST(Emitter, IgnoresStepsThatAreNotForward) {
    ParticleEmitter emitter(stream(8, 10));
    emitter.update(kStep, {});
    // NaN compares false with everything, so a guard written as "step <= 0" would let it through.
    // An ignored step must leave the source alone as well, hence the (5, 5) that must not show up.
    for (float step : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        emitter.update(step, {5, 5});
    EXPECT_EQ(emitter.particleCount(), 2);
    EXPECT_EQ(emitter.sourcePosition(), Vec2(0, 0));
}

TEST(Emitter, DropsParticlesWhoseNumbersOverflow) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The infinite size spoils each birth while the rate owes 2.5e29 of them in one step. A loop
    // that waits for the pool to fill would practically never end.
    ParticleDefinition unborn = stream(1e30f, 10);
    unborn.startSize = {kInfinity, 0};
    ParticleEmitter never(unborn);
    never.update(kStep, {}); // must return, though every birth is dropped
    EXPECT_EQ(never.particleCount(), 0);

    ParticleDefinition tooFast = stream(4, 10, 1);
    tooFast.angle = {0, 0};
    tooFast.speed = {3e38f, 0}; // 7.5e37 points per step: past the float limit in the 5th
    ParticleEmitter emitter(tooFast);
    emitter.update(kStep, {});
    // Emission stops after the one birth, so no replacement can hide the loss of the particle.
    emitter.stopEmission();
    std::vector<int> counts;
    for (int i = 0; i < 5; ++i) {
        emitter.update(kStep, {});
        counts.push_back(emitter.particleCount());
        for (const Particle& p : emitter.particles())
            EXPECT_TRUE(std::isfinite(p.position.x)) << p.position.x;
    }
    // Four steps reach 3.0e38, below the float limit of about 3.4e38. The fifth would reach
    // 3.75e38, so the particle is dropped before a reader can see an infinite position.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 1, 0}));
}

} // namespace
} // namespace engine
