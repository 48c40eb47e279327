// Any bytes must give a definition (possibly empty) and an emitter that runs without crashing,
// hanging or reading out of bounds, whatever numbers the file holds, and whose particles keep
// their promises to the renderer: finite numbers, sizes not negative, colours within 0..1.
// The pool is capped at kMaxParticlesPerSystem particles, so a file asking for billions stays
// small. The parser reports a broken file once per name, so the log stays quiet.

#include "engine/particles/ParticleDefinition.h"
#include "engine/particles/ParticleEmitter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool withinUnit(float channel) {
    return channel >= 0 && channel <= 1;
}

bool keepsItsPromises(const engine::Particle& p) {
    return std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.size) &&
           std::isfinite(p.rotation) && p.size >= 0 && withinUnit(p.color.r) &&
           withinUnit(p.color.g) && withinUnit(p.color.b) && withinUnit(p.color.a);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ParticleDefinition definition = engine::parseParticleDefinition(text, "fuzz.plist");

    for (engine::ParticlePositionType type :
         {engine::ParticlePositionType::Free, engine::ParticlePositionType::Relative}) {
        engine::ParticleEmitter emitter(definition, type);
        if (emitter.capacity() > engine::kMaxParticlesPerSystem)
            __builtin_trap();
        for (int frame = 0; frame < 6; ++frame) {
            if (frame == 3)
                emitter.stopEmission();
            if (frame == 4)
                emitter.resetEmission();
            emitter.update(1.0f / 60, {frame * 10.0f, 0});
            for (const engine::Particle& particle : emitter.particles())
                if (!keepsItsPromises(particle))
                    __builtin_trap();
        }
    }
    return 0;
}
