// The memory report as a person runs it (tools/memory-report): the bare window beside the game
// in a window and headless, on a short plan, with figures that add up and a failed run that
// is reported as one.

#include "tests/support/CommandOutput.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {

using Report = testing_support::CommandOutput;

Report runReport(const std::string& plan) {
    return testing_support::runCommand(std::string("'") + MEMORY_REPORT + "' --build '" +
                                       BUILD_DIR + "' " + plan + " 2>&1");
}

// The number of megabytes on the report's line that matches `pattern` (its one group); -1
// when there is no such line.
double megabytes(const std::string& output, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(pattern)))
        return -1;
    return std::stod(match[1]);
}

TEST(MemoryReportTest, ShowsTheGamesShareOverTheBareWindowAndItsHeadlessPeak) {
    const Report report = runReport("jigsaw:1");
    ASSERT_EQ(report.status, 0) << report.output;

    const double yardstick = megabytes(report.output, "bare window and idle host: ([0-9.]+) MB");
    const double window =
        megabytes(report.output, "in a window, --autoplay jigsaw:1: ([0-9.]+) MB");
    const double share = megabytes(report.output, "own share: ([0-9.]+) MB");
    const double headless = megabytes(report.output, "headless, --autoplay jigsaw:1: ([0-9.]+) MB");
    // A JVM on its own takes more than 20 MB, and a window with its renderer more again.
    EXPECT_GT(yardstick, 40) << report.output;
    EXPECT_GT(window, yardstick) << report.output;
    EXPECT_NEAR(share, window - yardstick, 0.11) << report.output;
    EXPECT_LE(share, 50) << report.output;
    EXPECT_GT(headless, 20) << report.output;
    EXPECT_LE(headless, 80) << report.output;
    EXPECT_NE(report.output.find("(autoplay: 1 completed, 0 failed)"), std::string::npos)
        << report.output;
    EXPECT_NE(report.output.find("in the window, frames: "), std::string::npos) << report.output;
}

TEST(MemoryReportTest, APlanTheGameCannotPlayFailsTheReport) {
    const Report report = runReport("house:99");
    EXPECT_EQ(report.status, 1) << report.output;
    EXPECT_NE(report.output.find("the window run failed"), std::string::npos) << report.output;
    EXPECT_NE(report.output.find("the headless run failed"), std::string::npos) << report.output;
}

} // namespace
