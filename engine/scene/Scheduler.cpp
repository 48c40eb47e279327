#include "engine/scene/Scheduler.h"

#include "engine/scene/Node.h"

namespace engine {

// Made once and never destroyed: the process's exit runs static destructors, and a host may
// end the process while the game loop still steps on another thread.
Scheduler& Scheduler::instance() {
    static Scheduler& scheduler = *new Scheduler;
    return scheduler;
}

void Scheduler::add(Node* node) {
    node->m_schedulerSlot = m_nodes.size();
    m_nodes.push_back(node);
}

// A node leaving in the middle of a pass must not shift the others under the walk, so its
// slot is emptied and the list is compacted between passes.
void Scheduler::remove(Node* node) {
    m_nodes[node->m_schedulerSlot] = nullptr;
    node->m_schedulerSlot = SIZE_MAX;
    ++m_holes;
    if (!m_inPass && m_holes > 64 && m_holes * 2 > m_nodes.size())
        compact();
}

void Scheduler::compact() {
    size_t kept = 0;
    for (Node* node : m_nodes) {
        if (!node)
            continue;
        node->m_schedulerSlot = kept;
        m_nodes[kept++] = node;
    }
    m_nodes.resize(kept);
    m_holes = 0;
}

void Scheduler::tick(double dt) {
    if (m_holes)
        compact();
    ++m_pass;
    m_inPass = true;
    // Nodes registered during the pass sit past `count` and wait for the next pass.
    // Every node's actions, then every node's update, then every node's timers.
    const size_t count = m_nodes.size();
    for (auto step : {&Node::stepActions, &Node::stepUpdate, &Node::stepTimers}) {
        for (size_t i = 0; i < count; ++i) {
            if (Node* node = m_nodes[i]; node && node->isActive()) {
                Ref<Node> keepAlive(node);
                (node->*step)(dt, m_pass);
            }
        }
    }
    m_inPass = false;
}

} // namespace engine
