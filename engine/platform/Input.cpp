/*
 * Turns SDL events and scripted events into touches and Back key presses for the Director.
 * SdlInput translates each event into a queue, which its poll() later empties in order;
 * ScriptedInput keeps a list sorted by time and hands over what the game clock has reached. Both
 * deliver through InputSink, which remembers every touch that is down and drops events that don't
 * fit that record.
 */
#include "engine/platform/Input.h"

#include <algorithm>

namespace engine {

// --- InputSink -------------------------------------------------------------------------------

void InputSink::touch(TouchPhase phase, int id, Vec2 location) {
    auto it = m_touches.find(id);
    if (phase == TouchPhase::Began) {
        // A second Began for an id that is still down is ignored, so the first start position
        // stands.
        if (it != m_touches.end())
            return;
        m_touches.emplace(id, Down{location, location});
        Director::instance().handleTouch(phase, Touch(id, location));
        return;
    }
    if (it == m_touches.end())
        return;
    // Built before the record changes, since it needs the old position: after a start at x 10 and
    // a move to 15, a move to 30 reports previous 15 and start 10.
    const Touch touch(id, location, it->second.previous, it->second.start);
    if (phase == TouchPhase::Moved)
        it->second.previous = location;
    else
        m_touches.erase(it);
    Director::instance().handleTouch(phase, touch);
}

void InputSink::key(KeyCode key, bool pressed) {
    Director::instance().handleKey(key, pressed);
}

// --- SdlInput --------------------------------------------------------------------------------

Vec2 SdlInput::toDesign(float windowX, float windowY) const {
    return Director::instance().windowToDesign({windowX, windowY});
}

void SdlInput::queueTouch(TouchPhase phase, int id, Vec2 location) {
    m_queue.push_back({false, phase, id, location, false});
}

// Gives a new finger the lowest free id from 1 up, as 0 is the mouse. With fingers 1 and 2 down,
// lifting the first lets the next one take 1 again. A finger not seen going down yields -1, and
// the caller drops its event.
int SdlInput::fingerId(SDL_FingerID finger, bool allocate) {
    if (auto it = m_fingers.find(finger); it != m_fingers.end())
        return it->second.first;
    if (!allocate)
        return -1;
    int id = 1;
    while (std::any_of(m_fingers.begin(), m_fingers.end(),
                       [id](const auto& entry) { return entry.second.first == id; }))
        ++id;
    m_fingers[finger] = {id, {}};
    return id;
}

void SdlInput::translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL can also report a touch as a mouse event; taking both would count one finger twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Lets through only a change of state, so a release that arrives after a cancelled press
        // does nothing.
        if (down == m_mouseDown)
            return;
        m_mouseDown = down;
        m_mouseAt = toDesign(float(event.button.x), float(event.button.y));
        queueTouch(down ? TouchPhase::Began : TouchPhase::Ended, 0, m_mouseAt);
        return;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown)
            return;
        m_mouseAt = toDesign(float(event.motion.x), float(event.motion.y));
        queueTouch(TouchPhase::Moved, 0, m_mouseAt);
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window.
        const Size window = Director::instance().frameSize();
        const Vec2 at = toDesign(event.tfinger.x * window.width, event.tfinger.y * window.height);
        const int id = fingerId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (id < 0)
            return;
        if (event.type == SDL_FINGERUP) {
            // The id is free again at once, yet can't be confused: the queue delivers this Ended
            // before any later Began.
            m_fingers.erase(event.tfinger.fingerId);
            queueTouch(TouchPhase::Ended, id, at);
        } else {
            // Kept so that a cancel, which brings no position of its own, can report the last one.
            m_fingers[event.tfinger.fingerId].second = at;
            queueTouch(event.type == SDL_FINGERDOWN ? TouchPhase::Began : TouchPhase::Moved, id,
                       at);
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Scancode code = event.key.keysym.scancode;
        // A held key repeats; that is no new press.
        if ((code != SDL_SCANCODE_ESCAPE && code != SDL_SCANCODE_AC_BACK) || event.key.repeat)
            return;
        m_queue.push_back({true, TouchPhase::Began, 0, {}, event.type == SDL_KEYDOWN});
        return;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST)
            return;
        // The releases may go to another window, so everything held is cancelled here. Clearing
        // the records afterwards makes late moves and releases of these touches fall through the
        // checks above.
        if (m_mouseDown)
            queueTouch(TouchPhase::Cancelled, 0, m_mouseAt);
        m_mouseDown = false;
        for (const auto& [finger, ours] : m_fingers)
            queueTouch(TouchPhase::Cancelled, ours.first, ours.second);
        m_fingers.clear();
        return;
    default:
        return;
    }
}

void SdlInput::poll(InputSink& sink) {
    while (!m_queue.empty()) {
        // Copied, because the pop destroys the queued element before the sink is called.
        const Event event = m_queue.front();
        m_queue.pop_front();
        if (event.isKey)
            sink.key(KeyCode::Back, event.pressed);
        else
            sink.touch(event.phase, event.id, event.location);
    }
}

void ScriptedInput::add(Event event) {
    // The search starts at the first undelivered event, so one added with a time already past
    // still gets its turn at the next poll. Events of equal time keep the order in which they were
    // added.
    auto at =
        std::upper_bound(m_events.begin() + static_cast<std::ptrdiff_t>(m_next), m_events.end(),
                         event.time, [](double time, const Event& e) { return time < e.time; });
    m_events.insert(at, event);
}

void ScriptedInput::tapAt(double seconds, Vec2 location) {
    add({seconds, false, TouchPhase::Began, location});
    // One step after the press, so the game sees the touch held between two polls: at 60 steps a
    // second, a tap at 2 s ends near 2.017 s.
    add({seconds + Director::instance().animationInterval(), false, TouchPhase::Ended, location});
}

void ScriptedInput::backKeyAt(double seconds) {
    // Press and release share one time and arrive in the same poll; their order rests on add()
    // placing equals last.
    add({seconds, true, TouchPhase::Began, {}});
    add({seconds, true, TouchPhase::Ended, {}});
}

// An event is due once the game clock has reached its time (within a rounding error).
void ScriptedInput::poll(InputSink& sink) {
    const double now = Director::instance().gameTime() + 1e-9;
    for (; m_next < m_events.size() && m_events[m_next].time <= now; ++m_next) {
        const Event& event = m_events[m_next];
        // For a key the phase only tells press from release.
        if (event.isKey)
            sink.key(KeyCode::Back, event.phase == TouchPhase::Began);
        else
            sink.touch(event.phase, 0, event.location);
    }
}

} // namespace engine
