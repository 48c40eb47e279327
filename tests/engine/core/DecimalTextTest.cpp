// Numbers from particle files and the command line read the same on the desktop and on a
// tablet, whatever the language the device is set to.

#include "engine/core/DecimalText.h"

#include <gtest/gtest.h>
#include <locale>
#include <optional>

namespace engine {
namespace {

struct Reading {
    const char* text;
    std::optional<double> number;
};

const Reading kReadings[] = {
    {"1.5", 1.5},
    {"-0.25", -0.25},
    {"12", 12},
    {"3e2", 300},
    {"3E-2", 0.03},
    {".5", 0.5},
    {"1.", 1},
    {"-0", 0},
    {"00012", 12},
    {"", std::nullopt},
    {"+1", std::nullopt},
    {" 1", std::nullopt},
    {"1 ", std::nullopt},
    {"1,5", std::nullopt},
    {"1.5x", std::nullopt},
    {"1e", std::nullopt},
    {"1..2", std::nullopt},
    {"-", std::nullopt},
    {"0x10", std::nullopt},
    {"inf", std::nullopt},
    {"-inf", std::nullopt},
    {"nan", std::nullopt},
    {"1e400", std::nullopt},
    {"1e-400", std::nullopt},
    {"4.9e-324", std::nullopt},
};

TEST(DecimalText, ReadsTheWholeTextInCNotationOrNothing) {
    for (const Reading& reading : kReadings) {
        SCOPED_TRACE(reading.text);
        EXPECT_EQ(readDecimal(reading.text), reading.number);
    }
}

// A program whose locale writes numbers with a decimal comma (as German does) still reads
// "1.5" as one and a half, and "1,5" as nothing.
TEST(DecimalText, IgnoresTheProgramsLocale) {
    struct DecimalComma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::locale before =
        std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    const std::optional<double> point = readDecimal("1.5");
    const std::optional<double> comma = readDecimal("1,5");
    std::locale::global(before);
    EXPECT_EQ(point, 1.5);
    EXPECT_EQ(comma, std::nullopt);
}

} // namespace
} // namespace engine
