/*
 * Checks how particle definitions are read from plist files and from plist text. A case pairs one
 * input with the whole definition it must give, and both parameterised suites end in the same
 * field-by-field comparison, so a case spells out just the values that differ from a
 * default-constructed definition. File names are resolved through the asset search path, which the
 * fixture sets before a test and clears after it. The log tests install a sink of their own and
 * count the lines that broken and well-formed input produce.
 */
#include "engine/particles/ParticleDefinition.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// Readable failure messages for the value types of a definition.
std::ostream& operator<<(std::ostream& out, const Spread& s) {
    return out << s.value << " ± " << s.variance;
}
// These printers stand outside the unnamed namespace because GoogleTest finds them by
// argument-dependent lookup, which searches the namespace of the printed type.
std::ostream& operator<<(std::ostream& out, const Vec2& v) {
    return out << "(" << v.x << ", " << v.y << ")";
}
std::ostream& operator<<(std::ostream& out, const Color4F& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
std::ostream& operator<<(std::ostream& out, const ColorSpread& c) {
    return out << c.value << " ± " << c.variance;
}
std::ostream& operator<<(std::ostream& out, EmitterMode mode) {
    // Anything but Gravity prints as radial, so a further mode would need its own branch here.
    return out << (mode == EmitterMode::Gravity ? "gravity" : "radial");
}

namespace {

// Compares one member exactly and adds its name to the failure message. It expects locals called
// actual and expected, and because EXPECT carries on after a failure, one run lists all the fields
// that differ.
#define EXPECT_FIELD(field) EXPECT_EQ(actual.field, expected.field) << #field

// A wrong value in a listed field fails twice, once under its name and once in the whole
// comparison at the end. If the last check fails alone, a member is not in the list yet.
void expectDefinition(const ParticleDefinition& actual, const ParticleDefinition& expected) {
    EXPECT_FIELD(maxParticles);
    EXPECT_FIELD(duration);
    EXPECT_FIELD(emissionRate);
    EXPECT_FIELD(mode);
    EXPECT_FIELD(angle);
    EXPECT_FIELD(lifespan);
    EXPECT_FIELD(startSize);
    EXPECT_FIELD(finishSize);
    EXPECT_FIELD(startRotation);
    EXPECT_FIELD(finishRotation);
    EXPECT_FIELD(startColor);
    EXPECT_FIELD(finishColor);
    EXPECT_FIELD(sourcePosition);
    EXPECT_FIELD(sourcePositionVariance);
    EXPECT_FIELD(speed);
    EXPECT_FIELD(gravity);
    EXPECT_FIELD(radialAcceleration);
    EXPECT_FIELD(tangentialAcceleration);
    EXPECT_FIELD(maxRadius);
    EXPECT_FIELD(minRadius);
    EXPECT_FIELD(rotatePerSecond);
    EXPECT_FIELD(blendSource);
    EXPECT_FIELD(blendDestination);
    EXPECT_FIELD(textureFileName);
    // Catches a member added to the definition but not to the list above.
    EXPECT_TRUE(actual == expected);
}

#undef EXPECT_FIELD

// Collects the text of log lines while it is alive. The sink holds a pointer to this object, so
// the object must stay where it is, and the destructor installs an empty sink before the vector
// goes away.
struct LogCapture {
    LogCapture() {
        setLogSink([this](LogPriority, const std::string&, const std::string& text) {
            lines.push_back(text);
        });
    }
    ~LogCapture() { setLogSink({}); }
    std::vector<std::string> lines;
};

struct FileCase {
    const char* file;
    ParticleDefinition expected;
};

const FileCase kFileCases[] = {
    {"gravity.plist",
     [] {
         ParticleDefinition d;
         d.maxParticles = 200;
         d.duration = -1;
         d.emissionRate = 45.5f;
         d.mode = EmitterMode::Gravity;
         d.angle = {270, 15};
         d.lifespan = {4, 0.5f};
         d.startSize = {32, 6};
         d.finishSize = {12, 3};
         d.startRotation = {10, 20};
         // More than a full turn: the reader must keep 370 and not wrap it to 10.
         d.finishRotation = {370, 40};
         d.startColor = {{1, 0.875f, 0.25f, 0.75f}, {0.125f, 0.0625f, 0.03125f, 0.5f}};
         d.finishColor = {{0.5f, 0.375f, 0.625f, 0}, {0.1f, 0.2f, 0.3f, 0.4f}};
         d.sourcePosition = {512, 800};
         d.sourcePositionVariance = {500, 8};
         d.speed = {120, 30};
         d.gravity = {-4, -98};
         d.radialAcceleration = {5, 1.5f};
         d.tangentialAcceleration = {-7, 2.5f};
         d.blendSource = kBlendSourceAlpha;
         d.blendDestination = kBlendOne;
         d.textureFileName = "star.png";
         return d;
     }()},
    // No emissionRate: maxParticles / particleLifespan.
    {"radial.plist",
     [] {
         ParticleDefinition d;
         d.maxParticles = 60;
         d.duration = 0.75f;
         // 60 particles / 1.5 s of life = 40 per second.
         d.emissionRate = 40;
         d.mode = EmitterMode::Radial;
         d.angle = {0, 360};
         d.lifespan = {1.5f, 0.25f};
         d.startSize = {20, 0};
         // The reader passes -1 through unchanged. The emitter is what gives it a meaning: the
         // particle keeps its start size.
         d.finishSize = {-1, 0};
         d.maxRadius = {120, 10};
         d.minRadius = {4, 2};
         d.rotatePerSecond = {180, 45};
         d.blendSource = kBlendOne;
         d.blendDestination = kBlendOneMinusSourceAlpha;
         d.textureFileName = "sparkle.png";
         return d;
     }()},
    // <real> for integer keys, <integer> for real keys, <true/> and <false/>.
    {"integers.plist",
     [] {
         ParticleDefinition d;
         d.maxParticles = 50;
         d.emissionRate = 25;
         d.mode = EmitterMode::Radial;
         d.lifespan = {2, 0};
         d.startColor = {{1, 1, 1, 0}, {0, 0, 0, 0}};
         d.finishColor = {{1, 1, 1, 1}, {1, 0, 0, 0}};
         d.speed = {-40, 0};
         d.gravity = {0, 9};
         return d;
     }()},
    // Empty, missing, unparsable, not finite and wrongly typed values keep their defaults;
    // an invalid emissionRate counts as absent.
    {"empty_values.plist",
     [] {
         ParticleDefinition d;
         d.maxParticles = 30;
         // The rate in the file is invalid, so it is derived as for the radial case: 30 particles
         // / 3 s = 10.
         d.emissionRate = 10;
         d.lifespan = {3, 0};
         d.speed = {0, 5};
         return d;
     }()},
    // Unknown keys, nested values, comments and shuffled keys.
    {"unknown_keys.plist",
     [] {
         ParticleDefinition d;
         d.maxParticles = 40;
         d.emissionRate = 20;
         d.lifespan = {2, 0};
         d.radialAcceleration = {0, 3};
         d.textureFileName = "bubble.png";
         return d;
     }()},
    {"truncated.plist", {}},
    {"no-such-effect.plist", {}},
};

class ParticleFileTest : public ::testing::TestWithParam<FileCase> {
protected:
    // The search path outlives a single test, hence the reset to an empty list in TearDown.
    void SetUp() override { setAssetSearchPath({PARTICLE_FIXTURES_DIR}); }
    void TearDown() override { setAssetSearchPath({}); }
};

// The truncated and the nonexistent file run through the same check: both must return a default
// definition and not fail in some other way.
TEST_P(ParticleFileTest, ReadsTheEmitterValues) {
    expectDefinition(loadParticleDefinition(GetParam().file), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ParticleFileTest, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             // GoogleTest accepts letters, digits and underscores in a test name,
                             // so "no-such-effect.plist" becomes "no_such_effect_plist". The cast
                             // matters because isalnum is undefined for negative char values.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

struct TextCase {
    const char* name;
    std::string text;
    int maxParticles; // everything else stays at its default
};

// The binary case passes its length, 8 + 3 + 2 = 13, because a string built from the bare literal
// would stop at the first zero byte. The last two cases pin the clamping of maxParticles: 2e9
// comes down to the limit and -3 comes up to 0.
const TextCase kTextCases[] = {
    {"Empty", "", 0},
    {"NotXml", "maxParticles = 5", 0},
    {"BinaryPlist", std::string("bplist00\xd1\x01\x02\0\0", 13), 0},
    {"OtherRoot", "<html><dict><key>maxParticles</key><integer>5</integer></dict></html>", 0},
    {"NoDict", "<plist><array><integer>5</integer></array></plist>", 0},
    {"Unclosed", "<plist><dict><key>maxParticles</key><integer>5</integer>", 0},
    {"Mismatched", "<plist><dict><key>maxParticles</key><integer>5</real></dict></plist>", 0},
    {"Wellformed", "<plist><dict><key>maxParticles</key><integer>5</integer></dict></plist>", 5},
    {"TooMany", "<plist><dict><key>maxParticles</key><real>2e9</real></dict></plist>",
     kMaxParticlesPerSystem},
    {"Negative", "<plist><dict><key>maxParticles</key><integer>-3</integer></dict></plist>", 0},
};

class ParticleTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ParticleTextTest, ReadsOnlyWellFormedPlists) {
    ParticleDefinition expected;
    // Even the well-formed text gives no lifespan, so there is nothing to derive a rate from and
    // emissionRate is expected at its default.
    expected.maxParticles = GetParam().maxParticles;
    expectDefinition(parseParticleDefinition(GetParam().text), expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParticleTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three rounds over two broken inputs must leave two lines, so an effect that is requested again
// and again does not flood the log. The names are used by no other test here, since a name that
// was already reported could stay silent.
TEST(ParticleDefinitionLog, NamesABrokenFileOnce) {
    LogCapture log;
    for (int attempt = 0; attempt < 3; ++attempt) {
        loadParticleDefinition("never-made.plist");
        parseParticleDefinition("<plist><dict>", "cut-short.plist");
    }
    // Stops the test on a wrong count, because the next lines index into the vector.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("never-made.plist"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("cut-short.plist"), std::string::npos) << log.lines[1];
}

// The number is unreadable but the XML is sound, so the value falls back to its default without a
// word in the log.
TEST(ParticleDefinitionLog, AWellFormedFileLogsNothing) {
    LogCapture log;
    parseParticleDefinition("<plist><dict><key>speed</key><real>oops</real></dict></plist>",
                            "lenient.plist");
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
} // namespace engine
