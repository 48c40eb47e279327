/*
 * Counts each recorded frame time in up to three running groups and turns them into one line of
 * text on request. A group keeps counts in fixed bins rather than the times themselves, so
 * recording costs the same however long the run, and the search for a percentile is left to the
 * summary. Two values carried from frame to frame decide which groups a frame joins.
 */
#include "engine/platform/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// A 60 Hz refresh and two of them.
constexpr double kOneRefreshMs = 1000.0 / 60.0;
constexpr double kTwoRefreshesMs = 2000.0 / 60.0;

std::string describe(const FrameTimes::Summary& summary) {
    char text[160];
    std::snprintf(
        text, sizeof text, "%llu, %llu over 16.7 ms, %llu over 33 ms, worst %.1f ms, 99%% %.1f ms",
        static_cast<unsigned long long>(summary.frames),
        static_cast<unsigned long long>(summary.over16ms),
        static_cast<unsigned long long>(summary.over33ms), summary.worstMs, summary.percentile99Ms);
    return text;
}

} // namespace

void FrameTimes::Group::add(double milliseconds) {
    const double clamped = std::max(0.0, milliseconds);
    // The index is the time in tenths of a millisecond, rounded down: 4.27 ms goes to bin 42.
    // Limiting it before the cast keeps a huge time in the last bin.
    ++bins[size_t(std::min<double>(kBins - 1, std::floor(clamped * 10)))];
    ++frames;
    over16ms += clamped > kOneRefreshMs;
    over33ms += clamped > kTwoRefreshesMs;
    worstMs = std::max(worstMs, clamped);
}

void FrameTimes::record(double milliseconds, bool sceneChanged) {
    m_all.add(milliseconds);
    if (sceneChanged && m_sceneChangesSeen < 2)
        ++m_sceneChangesSeen;
    // Tested after the count goes up, so the frame of the second change is itself included.
    if (m_sceneChangesSeen == 2)
        m_afterFirst.add(milliseconds);
    // The frame of the change and the next one, which draws the new scene first.
    if (sceneChanged || m_previousChanged)
        m_sceneChanges.add(milliseconds);
    m_previousChanged = sceneChanged;
}

FrameTimes::Summary FrameTimes::summarise(const Group& group) {
    Summary summary{group.frames, group.over16ms, group.over33ms, group.worstMs, 0};
    if (group.frames == 0)
        return summary;
    // The smallest time that at least 99 % of the frames stay within.
    const uint64_t wanted = group.frames - group.frames / 100;
    // With 250 frames, 248 are wanted and the two slowest may lie above the result; below 100
    // frames none is left out.
    uint64_t seen = 0;
    for (int bin = 0; bin < kBins; ++bin) {
        seen += group.bins[size_t(bin)];
        if (seen >= wanted) {
            // A bin stands for its upper edge, so a lone frame of 4.27 ms would give 4.3 without
            // the cap.
            summary.percentile99Ms = std::min(group.worstMs, (bin + 1) / 10.0);
            break;
        }
    }
    return summary;
}

std::string FrameTimes::report() const {
    return "frames: " + describe(all()) +
           "; after the first screen: " + describe(afterFirstScene()) +
           "; scene changes: " + describe(sceneChanges());
}

} // namespace engine
