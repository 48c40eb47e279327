#pragma once

// The two small state machines of the main loop, kept apart from SDL so they can be tested
// on their own: the fixed-step clock and the background/foreground state of the window.

#include <cstdint>

namespace engine {

// Fixed logic steps fed by the real clock through an accumulator.
class StepClock {
public:
    // After a stall (the window was dragged, the machine was busy) at most
    // `maxStepsPerFrame` steps are due at once and the rest of the time is dropped, so a
    // long pause does not fast-forward the game.
    explicit StepClock(int maxStepsPerFrame = 4) : m_maxSteps(maxStepsPerFrame) {}

    // Adds `realSeconds` of real time and returns the number of whole steps of `step`
    // seconds now due. A step that is not due yet stays in the accumulator.
    int advance(double realSeconds, double step);
    // Forgets the accumulated time (after the game comes back from the background).
    void reset() { m_accumulated = 0; }

private:
    int m_maxSteps;
    double m_accumulated = 0;
};

// The game is in the background while its window is minimised or has lost the focus. Each change of
// that state is reported once: minimising a focused window and then losing the focus is one trip to
// the background.
class BackgroundTracker {
public:
    enum class Change { None, EnteredBackground, WillEnterForeground };

    // Takes an SDL_WINDOWEVENT_* code.
    Change windowEvent(uint8_t event);
    bool inBackground() const { return m_minimised || !m_focused; }

private:
    bool m_minimised = false;
    bool m_focused = true;
};

} // namespace engine
