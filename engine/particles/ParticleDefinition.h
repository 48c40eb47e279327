#pragma once

// The values of one particle effect, as particle designers save them: an XML property list
// (<plist><dict><key>angle</key><real>90</real>...</dict></plist>).
//
// Conventions of the files, kept as they are:
// - Emission angles are degrees counter-clockwise from +x, with y up (90 = straight up).
// - Particle rotations are degrees clockwise, like a node's rotation.
// - Colour channels are 0..1.
// - A value with a variance is drawn uniformly from value - variance .. value + variance.

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A value drawn once per particle from value ± variance.
struct Spread {
    float value = 0;
    float variance = 0;
    constexpr bool operator==(const Spread&) const = default;
};

// A colour drawn once per particle, each channel from value ± variance, kept within 0..1.
struct ColorSpread {
    Color4F value{1, 1, 1, 1};
    Color4F variance{0, 0, 0, 0};
    constexpr bool operator==(const ColorSpread&) const = default;
};

enum class EmitterMode {
    Gravity, // particles fly off at a speed, pulled by gravity, radial and tangential forces
    Radial,  // particles circle the source, their radius going from maxRadius to minRadius
};

// Blend factors are the OpenGL enum values the files hold.
constexpr int kBlendZero = 0;
constexpr int kBlendOne = 1;
constexpr int kBlendSourceAlpha = 770;
constexpr int kBlendOneMinusSourceAlpha = 771;

// The most particles one system may hold. A file asking for more gets this many: a typo such
// as 2000000 must not take the game's memory.
constexpr int kMaxParticlesPerSystem = 10000;

// One effect. Each member notes its .plist key; a key absent from the file leaves the default
// shown here. The default-constructed definition has no particles, so it draws nothing.
struct ParticleDefinition {
    int maxParticles = 0; // maxParticles, brought within 0..kMaxParticlesPerSystem
    float duration = -1;  // duration in seconds of emission; negative (files use -1) = forever
    // emissionRate, particles per second; absent: maxParticles / particleLifespan (0 when the
    // lifespan is not positive).
    float emissionRate = 0;
    EmitterMode mode = EmitterMode::Gravity; // emitterType: 1 radial, else gravity

    Spread angle;             // angle(+Variance), degrees counter-clockwise
    Spread lifespan;          // particleLifespan(+Variance), seconds
    Spread startSize;         // startParticleSize(+Variance), points
    Spread finishSize{-1, 0}; // finishParticleSize(+Variance); value -1 = keep the start size
    Spread startRotation;     // rotationStart(+Variance), degrees clockwise
    Spread finishRotation;    // rotationEnd(+Variance), degrees clockwise
    ColorSpread startColor;   // startColorRed/Green/Blue/Alpha, startColorVarianceRed/...
    ColorSpread finishColor;  // finishColorRed/..., finishColorVarianceRed/...

    // Where the designer placed the emitter (sourcePositionx/y). The emitter does not use it:
    // its source position is given on every update. A node may take it as its start position.
    Vec2 sourcePosition;
    Vec2 sourcePositionVariance; // sourcePositionVariancex/y: birth point = source ± this

    // Gravity mode.
    Spread speed; // speed(+Variance), points per second
    Vec2 gravity; // gravityx/y, points per second squared
    // radialAcceleration, radialAccelVariance (or radialAccelerationVariance): away from the
    // source. tangentialAcceleration and its variance, named alike: counter-clockwise.
    Spread radialAcceleration;
    Spread tangentialAcceleration;

    // Radial mode.
    Spread maxRadius;       // maxRadius(+Variance): radius at birth
    Spread minRadius;       // minRadius(+Variance): radius at the end of life
    Spread rotatePerSecond; // rotatePerSecond(+Variance), degrees counter-clockwise per second

    int blendSource = kBlendSourceAlpha;              // blendFuncSource
    int blendDestination = kBlendOneMinusSourceAlpha; // blendFuncDestination

    // textureFileName. The embedded textureImageData is ignored: the texture is always
    // loaded by this name.
    std::string textureFileName;

    // Additive effects (sparkles, glows) add their light to what is behind them.
    bool isAdditive() const { return blendDestination == kBlendOne; }

    bool operator==(const ParticleDefinition&) const = default;
};

// Reads the definition from the asset `fileName` (found through readAsset). A missing file or
// a malformed or truncated plist gives an empty definition (maxParticles 0) and one log line
// naming the file; the same name is reported only once per run. Never throws.
//
// Inside a well-formed file, values are read leniently: <real> and <integer> are accepted for
// every numeric key, <true/> counts as 1 and <false/> as 0; an empty, unparsable or not finite
// (nan, inf) value, or one in another element (<string>, <array>...), keeps the default;
// unknown keys are skipped; keys come in any order. Integer keys take the whole part of a
// real, blend factors are brought within 0..65535.
ParticleDefinition loadParticleDefinition(const std::string& fileName);

// The definition of the asset `fileName`, read and parsed once and shared by every caller
// for as long as any holds it: a burst made on every tap does not parse its file again. A
// file that changed on disk (its size or time) is read again. A missing or malformed file
// gives the empty definition, as loadParticleDefinition.
std::shared_ptr<const ParticleDefinition> sharedParticleDefinition(const std::string& fileName);

// The same from plist text in memory; `sourceName` names it in the log line.
ParticleDefinition parseParticleDefinition(std::string_view plist,
                                           const std::string& sourceName = "<memory>");

} // namespace engine
