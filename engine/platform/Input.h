#pragma once

// Where touches and keys come from. Every source (SDL's mouse, fingers and keyboard, a bot,
// a recorded script) hands its events to one InputSink, which keeps each touch's start and
// previous location and delivers it to the director, so the game cannot tell the sources
// apart. The platform polls every source once before each logic step.
//
// Touch ids: the mouse is touch 0; SDL fingers get the smallest free id from 1 up while they
// are down. Locations are design points.

#include "engine/director/Director.h"

#include <SDL.h>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace engine {

class InputSink {
public:
    // A touch in design points. A Began for an id that is down, or a Moved, Ended or
    // Cancelled for one that is not, is dropped: the game only ever sees whole touches.
    void touch(TouchPhase phase, int id, Vec2 location);
    // The back key (and any other key the game knows) pressed or released.
    void key(KeyCode key, bool pressed);

private:
    struct Down {
        Vec2 start;
        Vec2 previous;
    };
    std::map<int, Down> m_touches;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Delivers everything that happened since the last poll.
    virtual void poll(InputSink& sink) = 0;
    // A PNG file the source wants of the frame as it stands after its poll (a bot recording
    // what it saw), or empty. Asked once after every poll.
    virtual std::string takeScreenshotRequest() { return {}; }
};

// Touches and keys from SDL events. The platform hands it every event it does not handle
// itself; window points map to design points through Director::windowToDesign, with the
// director's frame size taken as the window size in points (mouse coordinates are points,
// not drawable pixels, on a high-density screen).
//
// - Left mouse button: press, drag and release of touch 0. Mouse events that SDL makes up
//   from fingers are ignored: the fingers arrive themselves.
// - Fingers: multi-touch, one id per finger while it is down.
// - Escape and the Android back key (SDL_SCANCODE_AC_BACK): the back key, pressed and
//   released; key repeats are not new presses.
// - Losing the window's focus cancels every touch that is down.
class SdlInput final : public InputSource {
public:
    // Queues what the event means to the game, if anything.
    void translate(const SDL_Event& event);
    void poll(InputSink& sink) override;

private:
    struct Event {
        bool isKey = false;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 location;
        bool pressed = false;
    };
    Vec2 toDesign(float windowX, float windowY) const;
    void queueTouch(TouchPhase phase, int id, Vec2 location);
    int fingerId(SDL_FingerID finger, bool allocate);

    std::deque<Event> m_queue;
    bool m_mouseDown = false;
    Vec2 m_mouseAt;
    std::map<SDL_FingerID, std::pair<int, Vec2>> m_fingers; // SDL finger -> our id, location
};

// Taps and back keys at given game times: a recorded script, as tests and screenshot tours
// give them on the command line. A tap is a touch (id 0) that goes down at its time and up
// one logic step later, where it went down.
class ScriptedInput final : public InputSource {
public:
    void tapAt(double seconds, Vec2 location);
    void backKeyAt(double seconds);
    void poll(InputSink& sink) override;

private:
    struct Event {
        double time = 0;
        bool isKey = false;
        TouchPhase phase = TouchPhase::Began;
        Vec2 location;
    };
    void add(Event event);

    std::vector<Event> m_events; // in time order
    size_t m_next = 0;
};

} // namespace engine
