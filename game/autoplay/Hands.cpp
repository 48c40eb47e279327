/*
 * Turns gestures into a queue of logic steps, each a list of touch and key events that may be
 * empty. Gestures are appended behind what is already queued, so they play one after another, and
 * deliverStep() takes one step off the front per call. Beside the queue, m_down follows which
 * fingers the sink has been told are down, so that letGo() can cancel them in mid-gesture.
 */
#include "game/autoplay/Hands.h"

#include <algorithm>

using engine::TouchPhase;
using engine::Vec2;

// The index counts from the front of the queue, the next step to be delivered. Missing steps are
// filled in empty, which is how pauses inside a gesture arise.
std::vector<Hands::Event>& Hands::stepAt(size_t index) {
    while (m_steps.size() <= index)
        m_steps.emplace_back();
    return m_steps[index];
}

void Hands::tap(Vec2 at, int finger) {
    const size_t start = m_steps.size();
    stepAt(start).push_back({false, TouchPhase::Began, finger, at, false});
    stepAt(start + 1).push_back({false, TouchPhase::Ended, finger, at, false});
}

void Hands::drag(const std::vector<Vec2>& path, int holdSteps, int finger) {
    if (path.empty())
        return;
    size_t step = m_steps.size();
    stepAt(step).push_back({false, TouchPhase::Began, finger, path.front(), false});
    // The hold leaves empty steps: three points with a hold of 2 give down at step 0, moves at 3
    // and 4, and up at 5.
    step += static_cast<size_t>(std::max(holdSteps, 0));
    for (size_t i = 1; i < path.size(); ++i)
        stepAt(++step).push_back({false, TouchPhase::Moved, finger, path[i], false});
    stepAt(++step).push_back({false, TouchPhase::Ended, finger, path.back(), false});
}

void Hands::multiDrag(const std::vector<std::vector<Vec2>>& paths) {
    const size_t start = m_steps.size();
    size_t longest = 0;
    for (const std::vector<Vec2>& path : paths)
        longest = std::max(longest, path.size());
    for (size_t f = 0; f < paths.size(); ++f) {
        const std::vector<Vec2>& path = paths[f];
        if (path.empty())
            continue;
        // Numbered from 1 by place in the list, so an empty path still uses up its number.
        const int finger = static_cast<int>(f) + 1;
        stepAt(start).push_back({false, TouchPhase::Began, finger, path.front(), false});
        for (size_t i = 1; i < path.size(); ++i)
            stepAt(start + i).push_back({false, TouchPhase::Moved, finger, path[i], false});
        // Every finger lifts together: paths of 3 and 2 points both end at start + 3, the shorter
        // one resting for a step.
        stepAt(start + longest).push_back({false, TouchPhase::Ended, finger, path.back(), false});
    }
}

void Hands::backKey() {
    const size_t start = m_steps.size();
    stepAt(start).push_back({true, TouchPhase::Began, 0, {}, true});
    stepAt(start + 1).push_back({true, TouchPhase::Began, 0, {}, false});
}

void Hands::wait(int steps) {
    for (int i = 0; i < steps; ++i)
        m_steps.emplace_back();
}

void Hands::deliverStep(engine::InputSink& sink) {
    if (m_steps.empty())
        return;
    // Taken off the queue before delivery, so a change to m_steps during a sink call cannot
    // disturb this loop.
    const std::vector<Event> events = std::move(m_steps.front());
    m_steps.pop_front();
    for (const Event& event : events) {
        if (event.isKey) {
            sink.key(engine::KeyCode::Back, event.pressed);
            continue;
        }
        sink.touch(event.phase, event.finger, event.at);
        auto down = std::find_if(m_down.begin(), m_down.end(),
                                 [&](const auto& entry) { return entry.first == event.finger; });
        if (event.phase == TouchPhase::Began && down == m_down.end())
            m_down.emplace_back(event.finger, event.at);
        else if (event.phase == TouchPhase::Moved && down != m_down.end())
            down->second = event.at;
        else if (down != m_down.end())
            m_down.erase(down);
    }
}

void Hands::letGo(engine::InputSink& sink) {
    // This drops the queued lifts too, so the fingers in m_down must be ended here, at their last
    // known points.
    m_steps.clear();
    for (const auto& [finger, at] : m_down)
        sink.touch(TouchPhase::Cancelled, finger, at);
    m_down.clear();
}

std::vector<Vec2> straightLine(Vec2 from, Vec2 to, int steps) {
    std::vector<Vec2> points;
    // The casts keep the fraction from being cut to 0 by integer division. From 0 to 100 in 4
    // steps gives 25, 50, 75, 100; zero steps give no points.
    for (int i = 1; i <= steps; ++i)
        points.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    return points;
}

std::vector<Vec2> dragPath(Vec2 from, Vec2 to, int steps) {
    // drag() puts the finger down at the first point, so the start has to be added; 12 steps make
    // 13 points.
    std::vector<Vec2> path{from};
    for (Vec2 point : straightLine(from, to, steps))
        path.push_back(point);
    return path;
}
