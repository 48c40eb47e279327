#pragma once

// Input listeners, bound to a node with Node::addListener. Touches go to the nodes drawn on
// top first; a listener only hears while its node is active (running, not paused, in the
// scene the director shows).

#include "engine/input/Touch.h"
#include "engine/scene/NodeListener.h"

#include <functional>
#include <vector>

namespace engine {

// Follows one finger at a time. onBegan decides: returning true claims the touch, and the
// listener then gets that touch's moves and its end or cancel. A swallowing listener that
// claims a touch hides it from every listener behind it.
class TouchListener : public NodeListener {
public:
    static Ref<TouchListener> create();

    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;

    bool swallowsTouches() const { return m_swallow; }
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }

private:
    TouchListener() = default;
    bool m_swallow = false;
};

// Hears every finger that no swallowing listener took, all touches of an event at once.
class MultiTouchListener : public NodeListener {
public:
    static Ref<MultiTouchListener> create();

    std::function<void(const std::vector<Touch>&)> onBegan;
    std::function<void(const std::vector<Touch>&)> onMoved;
    std::function<void(const std::vector<Touch>&)> onEnded;
    std::function<void(const std::vector<Touch>&)> onCancelled;

private:
    MultiTouchListener() = default;
};

class KeyboardListener : public NodeListener {
public:
    static Ref<KeyboardListener> create();

    std::function<void(KeyCode)> onPressed;
    std::function<void(KeyCode)> onReleased;

private:
    KeyboardListener() = default;
};

} // namespace engine
