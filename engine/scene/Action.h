#pragma once

// The contract between a node and the things that animate it. A node owns the actions it
// runs (Node::runAction); each frame the scheduler advances every running action of every
// active node by the frame time. Concrete actions (moves, fades, sequences...) live in
// engine/actions.

#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {

class Node;

// Durations given in float seconds (0.3f) are not exact in double: an action, a timer or a
// transition whose end is within this margin of the clock ends in that frame.
constexpr double kTimeEpsilon = 1e-6;

class Action : public RefCounted {
public:
    static constexpr int kNoTag = -1;

    // Binds the action to its target and captures the values it starts from. Called when the
    // node starts running it, and by composite actions each time a step (re)starts.
    virtual void start(Node* target) {
        m_target = target;
        m_stopped = false;
    }

    // Advances by dt seconds. Returns the part of dt that was left over when the action
    // finished inside this step (0 while it is still running), so a sequence can hand the
    // rest of the frame to its next step.
    virtual double step(double dt) = 0;

    virtual bool isDone() const = 0;

    // Seconds from start to end; 0 for instant actions. Forever-repeating actions report a
    // very large value.
    virtual double duration() const = 0;

    // Detaches from the target; a stopped action does nothing more. Composite actions stop
    // the step they are running too, so a call-back that stops its own sequence ends it at once.
    virtual void stop() {
        m_target = nullptr;
        m_stopped = true;
    }
    bool isStopped() const { return m_stopped; }

    Node* target() const { return m_target; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

private:
    friend class Node;

    Node* m_target = nullptr;
    bool m_stopped = false;
    int m_tag = kNoTag;
    // Set by the node: the scheduler pass during which the action was started. An action
    // started inside a pass (from a call-back or timer) first advances in the next pass.
    uint64_t m_startPass = 0;
    bool m_finished = false;
};

} // namespace engine
