#pragma once

// The frame pass: advances the actions, per-frame updates and timers of every active node.
// Nodes register themselves when they first get an action, timer or update and leave when
// they are destroyed. Within one pass actions advance first, then updates, then timers;
// anything started during a pass (by a call-back, an update or a timer) first advances in the
// next pass, so it never receives time from before it existed.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    static Scheduler& instance();

    // One frame of dt seconds.
    void tick(double dt);

    // The stamp for work started now: the running pass (whose walk must skip it), or 0
    // between passes (the next pass advances it). Passes are numbered from 1.
    uint64_t stampForNewWork() const { return m_inPass ? m_pass : 0; }

private:
    friend class Node;
    void add(Node* node);
    void remove(Node* node);
    void compact();

    std::vector<Node*> m_nodes;
    size_t m_holes = 0;
    uint64_t m_pass = 0;
    bool m_inPass = false;
};

} // namespace engine
