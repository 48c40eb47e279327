#pragma once

// Base of everything that receives input on behalf of a node (touch and key listeners,
// defined in engine/input). A node owns its listeners, so they die with it; the event
// dispatcher finds them by walking the running scene in drawing order.

#include "engine/core/Ref.h"

namespace engine {

class Node;

class NodeListener : public RefCounted {
public:
    // The node this listener is bound to; null once the node is gone.
    Node* owner() const { return m_owner; }

private:
    friend class Node;
    Node* m_owner = nullptr;
};

} // namespace engine
