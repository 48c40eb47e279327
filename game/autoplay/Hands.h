#pragma once

// The bots' hands: gestures turned into touches and key presses, one logic step at a time,
// delivered through the platform's input sink like a person's. A gesture is queued whole and
// then played out step by step; while it plays the bot waits.

#include "engine/platform/Input.h"

#include <deque>
#include <vector>

class Hands {
public:
    // Finger `finger` goes down at `at` and comes up there one step later.
    void tap(engine::Vec2 at, int finger = 0);
    // Finger down at the first point, held there for `holdSteps` steps, then one point per
    // step along the path, and up at the last point.
    void drag(const std::vector<engine::Vec2>& path, int holdSteps = 0, int finger = 0);
    // The same fingers' touches side by side: each path starts, moves and ends in the same
    // steps (shorter paths wait at their last point).
    void multiDrag(const std::vector<std::vector<engine::Vec2>>& paths);
    // The back key pressed, and released one step later.
    void backKey();
    // Nothing for `steps` steps.
    void wait(int steps);

    bool isBusy() const { return !m_steps.empty(); }
    // Delivers the events of the next step.
    void deliverStep(engine::InputSink& sink);
    // Drops the queued gestures and lifts every finger that is down (as cancelled).
    void letGo(engine::InputSink& sink);

private:
    struct Event {
        bool isKey = false;
        engine::TouchPhase phase = engine::TouchPhase::Began;
        int finger = 0;
        engine::Vec2 at;
        bool pressed = false;
    };
    // The events of the step `offset` steps after the last queued one's start.
    std::vector<Event>& stepAt(size_t index);

    std::deque<std::vector<Event>> m_steps;
    std::vector<std::pair<int, engine::Vec2>> m_down; // fingers down, where they are
};

// Points from `from` to `to` in `steps` equal steps (the end included, the start not).
std::vector<engine::Vec2> straightLine(engine::Vec2 from, engine::Vec2 to, int steps);
// A finger's path for a drag: `from`, then the straight line to `to`.
std::vector<engine::Vec2> dragPath(engine::Vec2 from, engine::Vec2 to, int steps);
