// One frame of the particle effects of a busy screen: ten systems of 200 live particles
// each, at steady state. Budget: under 0.5 ms per frame in a release build.

#include "engine/particles/ParticleEmitter.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

// A pool of 200 that a rate of 120 per second and lives of 2 ± 0.5 s keep full.
engine::ParticleDefinition busyEffect(engine::EmitterMode mode) {
    engine::ParticleDefinition d;
    d.maxParticles = 200;
    d.emissionRate = 120;
    d.mode = mode;
    d.lifespan = {2, 0.5f};
    d.angle = {90, 60};
    d.speed = {80, 20};
    d.gravity = {0, -40};
    d.radialAcceleration = {10, 5};
    d.tangentialAcceleration = {5, 5};
    d.maxRadius = {150, 20};
    d.minRadius = {10, 5};
    d.rotatePerSecond = {90, 30};
    d.sourcePositionVariance = {40, 10};
    d.startSize = {24, 8};
    d.finishSize = {8, 4};
    d.startRotation = {0, 180};
    d.finishRotation = {360, 180};
    d.startColor = {{1, 0.9f, 0.3f, 1}, {0, 0.1f, 0.1f, 0}};
    d.finishColor = {{1, 0.5f, 0.1f, 0}, {0, 0.1f, 0.1f, 0}};
    return d;
}

void updateTenSystems(benchmark::State& state, engine::EmitterMode mode) {
    std::vector<engine::ParticleEmitter> emitters;
    for (int i = 0; i < 10; ++i)
        emitters.emplace_back(busyEffect(mode), engine::ParticlePositionType::Free);
    // Five seconds bring every pool to its steady state.
    for (int frame = 0; frame < 300; ++frame)
        for (engine::ParticleEmitter& emitter : emitters)
            emitter.update(kFrame, {512, 384});

    for (auto _ : state) {
        for (engine::ParticleEmitter& emitter : emitters) {
            emitter.update(kFrame, {512, 384});
            benchmark::DoNotOptimize(emitter.particles().data());
        }
        benchmark::ClobberMemory();
    }
    int live = 0;
    for (const engine::ParticleEmitter& emitter : emitters)
        live += emitter.particleCount();
    state.counters["particles"] = live;
}

void BM_TenGravitySystemsOneFrame(benchmark::State& state) {
    updateTenSystems(state, engine::EmitterMode::Gravity);
}
void BM_TenRadialSystemsOneFrame(benchmark::State& state) {
    updateTenSystems(state, engine::EmitterMode::Radial);
}

BENCHMARK(BM_TenGravitySystemsOneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenRadialSystemsOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
