#include "engine/particles/ParticleDefinition.h"

#include "engine/core/DecimalText.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <utility>

namespace engine {
namespace {

constexpr const char* kLogTag = "particles";

// A broken effect is reported once per name: the game may start the same effect many times
// (sparkles on every finished tool) and one line says all there is to say.
void reportOnce(const std::string& name, const char* problem) {
    warnOnce(kLogTag, name, "particle file " + name + " " + problem + "; it draws nothing");
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The number a value element holds, or nothing when it holds none we can use. A desktop set to
// a language with a decimal comma reads "1.5" the same way (readDecimal ignores the locale).
std::optional<double> numberIn(const pugi::xml_node& value) {
    std::string_view type = value.name();
    if (type == "true")
        return 1.0;
    if (type == "false")
        return 0.0;
    if (type != "real" && type != "integer")
        return std::nullopt;
    std::string_view text = trimmed(value.text().get());
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const std::optional<double> number = readDecimal(text);
    // Stored as float: a value beyond float range would become infinite.
    if (!number || !std::isfinite(static_cast<float>(*number)))
        return std::nullopt;
    return number;
}

int clampedInt(double number, int low, int high) {
    return static_cast<int>(
        std::clamp(number, static_cast<double>(low), static_cast<double>(high)));
}

// The float member a key sets, or null for a key that is not a float. Designers write the
// acceleration variances both as radialAccelVariance and radialAccelerationVariance.
float* floatField(ParticleDefinition& d, std::string_view key) {
    const std::pair<std::string_view, float*> fields[] = {
        {"duration", &d.duration},
        {"emissionRate", &d.emissionRate},
        {"angle", &d.angle.value},
        {"angleVariance", &d.angle.variance},
        {"particleLifespan", &d.lifespan.value},
        {"particleLifespanVariance", &d.lifespan.variance},
        {"startParticleSize", &d.startSize.value},
        {"startParticleSizeVariance", &d.startSize.variance},
        {"finishParticleSize", &d.finishSize.value},
        {"finishParticleSizeVariance", &d.finishSize.variance},
        {"rotationStart", &d.startRotation.value},
        {"rotationStartVariance", &d.startRotation.variance},
        {"rotationEnd", &d.finishRotation.value},
        {"rotationEndVariance", &d.finishRotation.variance},
        {"startColorRed", &d.startColor.value.r},
        {"startColorGreen", &d.startColor.value.g},
        {"startColorBlue", &d.startColor.value.b},
        {"startColorAlpha", &d.startColor.value.a},
        {"startColorVarianceRed", &d.startColor.variance.r},
        {"startColorVarianceGreen", &d.startColor.variance.g},
        {"startColorVarianceBlue", &d.startColor.variance.b},
        {"startColorVarianceAlpha", &d.startColor.variance.a},
        {"finishColorRed", &d.finishColor.value.r},
        {"finishColorGreen", &d.finishColor.value.g},
        {"finishColorBlue", &d.finishColor.value.b},
        {"finishColorAlpha", &d.finishColor.value.a},
        {"finishColorVarianceRed", &d.finishColor.variance.r},
        {"finishColorVarianceGreen", &d.finishColor.variance.g},
        {"finishColorVarianceBlue", &d.finishColor.variance.b},
        {"finishColorVarianceAlpha", &d.finishColor.variance.a},
        {"sourcePositionx", &d.sourcePosition.x},
        {"sourcePositiony", &d.sourcePosition.y},
        {"sourcePositionVariancex", &d.sourcePositionVariance.x},
        {"sourcePositionVariancey", &d.sourcePositionVariance.y},
        {"speed", &d.speed.value},
        {"speedVariance", &d.speed.variance},
        {"gravityx", &d.gravity.x},
        {"gravityy", &d.gravity.y},
        {"radialAcceleration", &d.radialAcceleration.value},
        {"radialAccelVariance", &d.radialAcceleration.variance},
        {"radialAccelerationVariance", &d.radialAcceleration.variance},
        {"tangentialAcceleration", &d.tangentialAcceleration.value},
        {"tangentialAccelVariance", &d.tangentialAcceleration.variance},
        {"tangentialAccelerationVariance", &d.tangentialAcceleration.variance},
        {"maxRadius", &d.maxRadius.value},
        {"maxRadiusVariance", &d.maxRadius.variance},
        {"minRadius", &d.minRadius.value},
        {"minRadiusVariance", &d.minRadius.variance},
        {"rotatePerSecond", &d.rotatePerSecond.value},
        {"rotatePerSecondVariance", &d.rotatePerSecond.variance},
    };
    for (const auto& [name, field] : fields)
        if (name == key)
            return field;
    return nullptr;
}

void applyNumber(ParticleDefinition& d, std::string_view key, double number) {
    if (key == "maxParticles")
        d.maxParticles = clampedInt(number, 0, kMaxParticlesPerSystem);
    else if (key == "emitterType")
        d.mode = number == 1 ? EmitterMode::Radial : EmitterMode::Gravity;
    else if (key == "blendFuncSource")
        d.blendSource = clampedInt(number, 0, 0xFFFF);
    else if (key == "blendFuncDestination")
        d.blendDestination = clampedInt(number, 0, 0xFFFF);
    else if (float* field = floatField(d, key))
        *field = static_cast<float>(number);
}

} // namespace

ParticleDefinition parseParticleDefinition(std::string_view plist, const std::string& sourceName) {
    pugi::xml_document document;
    if (!document.load_buffer(plist.data(), plist.size())) {
        reportOnce(sourceName, "is not a well-formed plist");
        return {};
    }
    pugi::xml_node dict = document.child("plist").child("dict");
    if (!dict) {
        reportOnce(sourceName, "holds no <plist><dict>");
        return {};
    }

    ParticleDefinition definition;
    bool hasEmissionRate = false;
    // A dict alternates <key> and value elements. A key directly followed by another key has
    // no value and is skipped; a value without a key before it is skipped too.
    std::string_view key;
    for (pugi::xml_node element = dict.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element)
            continue;
        std::string_view name = element.name();
        if (name == "key") {
            key = trimmed(element.text().get());
            continue;
        }
        if (key.empty())
            continue;
        if (key == "textureFileName") {
            if (name == "string")
                definition.textureFileName = trimmed(element.text().get());
        } else if (std::optional<double> number = numberIn(element)) {
            applyNumber(definition, key, *number);
            hasEmissionRate = hasEmissionRate || key == "emissionRate";
        }
        key = {};
    }

    if (!hasEmissionRate && definition.lifespan.value > 0)
        definition.emissionRate =
            static_cast<float>(definition.maxParticles) / definition.lifespan.value;
    return definition;
}

ParticleDefinition loadParticleDefinition(const std::string& fileName) {
    std::string contents;
    if (!readAsset(fileName, contents)) {
        reportOnce(fileName, "was not found");
        return {};
    }
    return parseParticleDefinition(contents, fileName);
}

std::shared_ptr<const ParticleDefinition> sharedParticleDefinition(const std::string& fileName) {
    // By path, with the file's size and time: tests (and a rebuilt asset pack) may put
    // another file under the same name. A few dozen small definitions: kept for the run.
    struct Kept {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        std::shared_ptr<const ParticleDefinition> definition;
    };
    static std::map<std::string, Kept> kept;
    const std::string path = resolveAssetPath(fileName);
    std::error_code error;
    const std::uintmax_t size = path.empty() ? 0 : std::filesystem::file_size(path, error);
    const auto time = error || path.empty() ? std::filesystem::file_time_type{}
                                            : std::filesystem::last_write_time(path, error);
    if (path.empty() || error)
        return std::make_shared<const ParticleDefinition>(loadParticleDefinition(fileName));
    Kept& entry = kept[path];
    if (!entry.definition || entry.size != size || entry.time != time)
        entry = {size, time,
                 std::make_shared<const ParticleDefinition>(loadParticleDefinition(fileName))};
    return entry.definition;
}

} // namespace engine
