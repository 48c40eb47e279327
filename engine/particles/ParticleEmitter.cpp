#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Seeds for new emitters come from their own generator, never from the game's shared one:
// making an emitter must not shift the game's draws either.
std::mt19937& seedSource() {
    static std::mt19937 source{std::mt19937::default_seed};
    return source;
}

// Within 0..1, and 0 for not-a-number, which std::clamp would let through.
// Absurd values in a file (speeds near the float limit) can overflow a particle's numbers;
// such a particle is dropped, so whoever draws never meets an infinite or undefined number.
bool isFinite(const Particle& particle) {
    return std::isfinite(particle.position.x) && std::isfinite(particle.position.y) &&
           std::isfinite(particle.size) && std::isfinite(particle.rotation);
}

// Change per second that takes `from` to `to` over `life`. A particle without a life never
// changes.
float perSecond(float from, float to, float life) {
    return life > 0 ? (to - from) / life : 0;
}

Vec2 direction(float degrees) {
    float radians = degreesToRadians(degrees);
    return {std::cos(radians), std::sin(radians)};
}

Vec2 normalized(Vec2 v) {
    float length = v.length();
    return length > 0 ? v * (1 / length) : Vec2{};
}

} // namespace

void seedParticleRandom(uint32_t seed) {
    seedSource().seed(seed);
}

ParticleEmitter::ParticleEmitter(ParticleDefinition definition, ParticlePositionType positionType,
                                 EmitterStart start)
    : ParticleEmitter(std::make_shared<const ParticleDefinition>(std::move(definition)),
                      positionType, start) {}

ParticleEmitter::ParticleEmitter(std::shared_ptr<const ParticleDefinition> definition,
                                 ParticlePositionType positionType, EmitterStart start)
    : m_definition(definition ? std::move(definition)
                              : std::make_shared<const ParticleDefinition>()),
      m_positionType(positionType), m_active(start == EmitterStart::Emitting),
      m_random(seedSource()()) {
    // The parser already caps maxParticles; a definition made in code is capped here.
    size_t capacity = size_t(std::clamp(m_definition->maxParticles, 0, kMaxParticlesPerSystem));
    m_particles.resize(capacity);
    m_motions.resize(capacity);
}

void ParticleEmitter::update(float seconds, Vec2 sourcePosition) {
    if (!(seconds > 0))
        return;
    m_source = sourcePosition;
    advanceParticles(seconds);
    emit(seconds);
}

void ParticleEmitter::stopEmission() {
    m_active = false;
}

void ParticleEmitter::resetEmission() {
    m_count = 0;
    m_elapsed = 0;
    m_emissionDebt = 0;
    m_active = true;
}

void ParticleEmitter::advanceParticles(float seconds) {
    const bool gravityMode = m_definition->mode == EmitterMode::Gravity;
    int index = 0;
    while (index < m_count) {
        Motion& motion = m_motions[index];
        Particle& particle = m_particles[index];
        motion.timeLeft -= seconds;
        // Written as "not alive" so that a not-a-number life from a broken file ends too.
        if (!(motion.timeLeft > 0)) {
            removeParticle(index);
            continue;
        }
        if (gravityMode) {
            // Radial acceleration pushes away from the source the particle was born at,
            // tangential acceleration turns it counter-clockwise around that point.
            Vec2 radial = normalized(motion.offset);
            Vec2 tangential{-radial.y, radial.x};
            Vec2 acceleration = radial * motion.radialAcceleration +
                                tangential * motion.tangentialAcceleration + m_definition->gravity;
            motion.velocity += acceleration * seconds;
            motion.offset += motion.velocity * seconds;
        } else {
            motion.angle += motion.degreesPerSecond * seconds;
            motion.radius += motion.radiusPerSecond * seconds;
            motion.offset = motion.center + direction(motion.angle) * motion.radius;
        }
        particle.position = drawnPosition(motion);
        // The sums of many small steps can round just past their end values; the clamps keep
        // a shrinking size from going negative and a fading channel within 0..1.
        particle.size = std::max(0.0f, particle.size + motion.sizePerSecond * seconds);
        particle.rotation += motion.rotationPerSecond * seconds;
        particle.color.r = clampUnit(particle.color.r + motion.colorPerSecond.r * seconds);
        particle.color.g = clampUnit(particle.color.g + motion.colorPerSecond.g * seconds);
        particle.color.b = clampUnit(particle.color.b + motion.colorPerSecond.b * seconds);
        particle.color.a = clampUnit(particle.color.a + motion.colorPerSecond.a * seconds);
        if (!isFinite(particle)) {
            removeParticle(index);
            continue;
        }
        ++index;
    }
}

void ParticleEmitter::emit(float seconds) {
    if (!m_active)
        return;
    float emitting = seconds;
    if (m_definition->duration >= 0) {
        emitting = std::min(seconds, m_definition->duration - m_elapsed);
        m_elapsed += seconds;
        if (m_elapsed >= m_definition->duration)
            m_active = false;
    }
    if (m_definition->emissionRate > 0 && emitting > 0)
        m_emissionDebt += m_definition->emissionRate * emitting;
    // At most one pool of births per step: a particle dropped at birth (see isFinite) frees
    // its place again, and an absurd rate must not keep this loop going.
    for (int births = 0; m_emissionDebt >= 1 && m_count < capacity() && births < capacity();
         ++births) {
        spawnParticle();
        m_emissionDebt -= 1;
    }
    // Births that found no room are not saved up for later: when room is freed the stream goes
    // on at its rate instead of bursting.
    if (m_emissionDebt >= 1)
        m_emissionDebt = 0;
}

void ParticleEmitter::spawnParticle() {
    const ParticleDefinition& d = *m_definition;
    Particle& particle = m_particles[m_count];
    Motion& motion = m_motions[m_count];
    ++m_count;

    // Every particle draws the same values in the same order, whatever its definition, so
    // the sequence of a seeded emitter depends only on how many particles it made.
    float life = std::max(0.0f, vary(d.lifespan));
    Vec2 sourceVariance{d.sourcePositionVariance.x * signedUnit(),
                        d.sourcePositionVariance.y * signedUnit()};
    float angle = vary(d.angle);
    float speed = vary(d.speed);
    float radialAcceleration = vary(d.radialAcceleration);
    float tangentialAcceleration = vary(d.tangentialAcceleration);
    float startRadius = vary(d.maxRadius);
    float finishRadius = vary(d.minRadius);
    float degreesPerSecond = vary(d.rotatePerSecond);
    float startSize = std::max(0.0f, vary(d.startSize));
    float finishSize = std::max(0.0f, vary(d.finishSize));
    if (d.finishSize.value == -1)
        finishSize = startSize;
    float startRotation = vary(d.startRotation);
    float finishRotation = vary(d.finishRotation);
    Color4F startColor{clampUnit(vary({d.startColor.value.r, d.startColor.variance.r})),
                       clampUnit(vary({d.startColor.value.g, d.startColor.variance.g})),
                       clampUnit(vary({d.startColor.value.b, d.startColor.variance.b})),
                       clampUnit(vary({d.startColor.value.a, d.startColor.variance.a}))};
    Color4F finishColor{clampUnit(vary({d.finishColor.value.r, d.finishColor.variance.r})),
                        clampUnit(vary({d.finishColor.value.g, d.finishColor.variance.g})),
                        clampUnit(vary({d.finishColor.value.b, d.finishColor.variance.b})),
                        clampUnit(vary({d.finishColor.value.a, d.finishColor.variance.a}))};

    motion.timeLeft = life;
    motion.birthSource = m_positionType == ParticlePositionType::Free ? m_source : Vec2{};
    motion.velocity = direction(angle) * speed;
    motion.radialAcceleration = radialAcceleration;
    motion.tangentialAcceleration = tangentialAcceleration;
    motion.center = sourceVariance;
    motion.angle = angle;
    motion.degreesPerSecond = degreesPerSecond;
    motion.radius = startRadius;
    motion.radiusPerSecond = perSecond(startRadius, finishRadius, life);
    motion.offset = d.mode == EmitterMode::Gravity
                        ? sourceVariance
                        : sourceVariance + direction(angle) * startRadius;
    motion.sizePerSecond = perSecond(startSize, finishSize, life);
    motion.rotationPerSecond = perSecond(startRotation, finishRotation, life);
    motion.colorPerSecond = {
        perSecond(startColor.r, finishColor.r, life), perSecond(startColor.g, finishColor.g, life),
        perSecond(startColor.b, finishColor.b, life), perSecond(startColor.a, finishColor.a, life)};

    particle.position = drawnPosition(motion);
    particle.size = startSize;
    particle.rotation = startRotation;
    particle.color = startColor;
    if (!isFinite(particle))
        --m_count;
}

void ParticleEmitter::removeParticle(int index) {
    --m_count;
    m_particles[index] = m_particles[m_count];
    m_motions[index] = m_motions[m_count];
}

Vec2 ParticleEmitter::drawnPosition(const Motion& motion) const {
    if (m_positionType == ParticlePositionType::Free)
        return motion.birthSource + motion.offset - m_source;
    return motion.offset;
}

float ParticleEmitter::vary(const Spread& spread) {
    return spread.value + spread.variance * signedUnit();
}

// Uniform in [-1, 1), from the top 24 bits: exactly what a float can hold, and the same on
// every standard library (std::uniform_real_distribution is not).
float ParticleEmitter::signedUnit() {
    return float(m_random() >> 8) * 0x1p-23f - 1.0f;
}

} // namespace engine
