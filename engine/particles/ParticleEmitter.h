#pragma once

// The simulation of one particle system: emission, ageing, motion and the change of size,
// colour and rotation over each particle's life. It knows nothing of nodes or drawing; the
// scene's ParticleSystem node drives it once per frame and draws what particles() reports.
//
// Source position and position types. On every update the caller passes the source position:
// the point particles come from, in a space S of the caller's choosing (the node wrapper passes
// its own origin in world space). All lengths are in the units and axes of S.
//
//   Free      A particle is born at the source (± the source variance) and from then on moves
//             on its own in S. When the source moves, live particles stay where they are in S:
//             dust left behind by a driving truck.
//   Relative  A particle's motion is measured from the current source. When the source moves,
//             live particles move with it: sparkles that stay on a tool as it is dragged.
//
// particles() reports each position relative to the current source position, so for
// Relative it is the particle's own offset, and for Free it is
// (birth source + offset) - current source. Adding sourcePosition() gives the point in S.
// A node that draws the particles in its own space at its origin is exact for either type as
// long as the node is only translated; a scaled or rotated node scales or rotates the offsets
// with itself.
//
// Timing of one update(seconds, source): live particles age by `seconds` and move; those whose
// life is over are removed; then, while emitting, new particles are born at `source` with
// their birth values (a particle born in an update is reported unmoved). A particle born with
// a lifespan of L seconds is removed by the update that brings its age to L.
//
// Memory: all particles are allocated when the emitter is made; update() never allocates.
//
// Randomness: every emitter owns its generator, seeded at creation from a particle seed source
// separate from the game's shared generator (engine/core/Random.h), so particles never shift
// the game's random draws.

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/particles/ParticleDefinition.h"

#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <vector>

namespace engine {

enum class ParticlePositionType { Free, Relative };

// Whether a new emitter emits at once or waits for resetEmission().
enum class EmitterStart { Emitting, Stopped };

// One live particle as it is to be drawn: a square of side `size` centred on `position`.
// Every number is finite: a particle whose motion overflows (absurd values in a file) is
// removed rather than reported.
struct Particle {
    Vec2 position;      // relative to the emitter's current source position (see above)
    float size = 0;     // side in points, never negative
    float rotation = 0; // degrees clockwise
    Color4F color;      // channels 0..1
};

class ParticleEmitter {
public:
    // Holds up to definition.maxParticles particles, at most kMaxParticlesPerSystem.
    explicit ParticleEmitter(ParticleDefinition definition,
                             ParticlePositionType positionType = ParticlePositionType::Free,
                             EmitterStart start = EmitterStart::Emitting);
    // The same on a definition shared with other emitters (one per file, see
    // sharedParticleDefinition); null stands for the empty definition.
    explicit ParticleEmitter(std::shared_ptr<const ParticleDefinition> definition,
                             ParticlePositionType positionType = ParticlePositionType::Free,
                             EmitterStart start = EmitterStart::Emitting);

    // Advances the system by `seconds` (a zero, negative or not-a-number step does nothing),
    // with the source now at `sourcePosition`. Emits definition().emissionRate particles per
    // second while emitting and while the pool has room; emission stops by itself once
    // definition().duration seconds of emission have passed (a negative duration never ends),
    // counting only the part of the last step within the duration.
    void update(float seconds, Vec2 sourcePosition);

    // Stops emitting; live particles live out their lives.
    void stopEmission();
    // Starts over: removes every live particle, restarts the duration and emits again.
    void resetEmission();

    // True while the emitter emits: false when created stopped, after stopEmission() and
    // once the duration has run out. Live particles may remain when it is false.
    bool isActive() const { return m_active; }
    int particleCount() const { return m_count; }
    int capacity() const { return static_cast<int>(m_particles.size()); }

    // The live particles, valid until the next update() or resetEmission(). Their order is
    // not meaningful: a particle that dies takes the place of the last one.
    std::span<const Particle> particles() const { return {m_particles.data(), size_t(m_count)}; }

    const ParticleDefinition& definition() const { return *m_definition; }
    ParticlePositionType positionType() const { return m_positionType; }
    // The source position of the last update ((0, 0) before the first).
    Vec2 sourcePosition() const { return m_source; }

private:
    // What a particle needs to move and change, beside what is drawn.
    struct Motion {
        float timeLeft = 0;
        Vec2 birthSource; // the source at birth, in S (Free only; zero for Relative)
        Vec2 offset;      // from the birth source (Free) or the current source (Relative)
        // Gravity mode.
        Vec2 velocity;
        float radialAcceleration = 0;
        float tangentialAcceleration = 0;
        // Radial mode: the circle's centre is the source variance drawn at birth.
        Vec2 center;
        float angle = 0; // degrees counter-clockwise
        float degreesPerSecond = 0;
        float radius = 0;
        float radiusPerSecond = 0;
        // Change over life.
        float sizePerSecond = 0;
        float rotationPerSecond = 0;
        Color4F colorPerSecond;
    };

    void advanceParticles(float seconds);
    void emit(float seconds);
    void spawnParticle();
    void removeParticle(int index);
    Vec2 drawnPosition(const Motion& motion) const;
    float vary(const Spread& spread);
    float signedUnit();

    std::shared_ptr<const ParticleDefinition> m_definition; // never null
    ParticlePositionType m_positionType;
    std::vector<Particle> m_particles; // capacity-sized; the first m_count are live
    std::vector<Motion> m_motions;     // parallel to m_particles
    int m_count = 0;
    bool m_active;
    float m_elapsed = 0;      // seconds of emission since creation or reset
    float m_emissionDebt = 0; // particles owed to the emission rate, not born yet
    Vec2 m_source;
    std::mt19937 m_random;
};

// Seeds the source of emitter seeds. Emitters created after the same seed, with the same
// definitions, in the same order, and updated alike, behave the same. It starts from a fixed
// seed, so a run is repeatable unless the platform seeds it.
void seedParticleRandom(uint32_t seed);

} // namespace engine
