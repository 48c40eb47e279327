#pragma once

// How long the main thread worked on each frame, so that a person (and a bar) can see
// hitches: a frame of more than 16.7 ms misses a 60 Hz refresh, one of more than 33 ms is a
// hitch anybody notices. The platform records every frame (in a window: the logic steps,
// the drawing and the presentation of one frame; headless: one logic step) and logs a summary
// at the end of the run.
//
// Frames are counted three ways: all of them; those from when the first screen is left (it
// loads the game, which may take longer; its own appearance is the first change); and the frames of
// scene changes — the frame in which the shown scene, the transition or the scene stack changed and
// the frame after it, the first to draw the new state — since that is where loading work lands.

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class FrameTimes {
public:
    // The counts and times of one group of frames.
    struct Summary {
        uint64_t frames = 0;
        uint64_t over16ms = 0; // more than 16.7 ms
        uint64_t over33ms = 0; // more than 33.3 ms
        double worstMs = 0;
        double percentile99Ms = 0; // to the 0.1 ms
    };

    // One frame's main-thread work; `sceneChanged` when the shown scene, the transition or
    // the scene stack changed during it (the first scene appearing counts).
    void record(double milliseconds, bool sceneChanged);

    Summary all() const { return summarise(m_all); }
    Summary afterFirstScene() const { return summarise(m_afterFirst); }
    Summary sceneChanges() const { return summarise(m_sceneChanges); }

    // "frames: 5234, 2 over 16.7 ms, 0 over 33 ms, worst 20.1 ms, 99% 4.2 ms; after the first
    // screen: ...; scene changes: ..."
    std::string report() const;

private:
    // Frame times in 0.1 ms bins up to 100 ms and one bin for anything longer: memory stays
    // the same however long the run, and percentiles are exact to the bin.
    static constexpr int kBins = 1001;
    struct Group {
        std::array<uint64_t, kBins> bins{};
        uint64_t frames = 0;
        uint64_t over16ms = 0;
        uint64_t over33ms = 0;
        double worstMs = 0;
        void add(double milliseconds);
    };
    static Summary summarise(const Group& group);

    Group m_all;
    Group m_afterFirst;
    Group m_sceneChanges;
    int m_sceneChangesSeen = 0; // counted up to 2: the first screen shown, then left
    bool m_previousChanged = false;
};

} // namespace engine
