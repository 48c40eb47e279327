#pragma once

// Delivers touches and keys to the listeners of one scene tree. Listeners are served in the
// reverse of the scene's drawing order, global z-order included (DrawOrder.h): the node drawn
// on top first. Disabled, the dispatcher drops every event until it is enabled again; an event
// whose delivery has begun reaches all its listeners even if one of them disables input.

#include "engine/input/Listeners.h"

#include <map>
#include <vector>

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // `root` is the scene that receives input (the top of the director's stack).
    void dispatchTouch(Node* root, TouchPhase phase, const Touch& touch);
    void dispatchKey(Node* root, KeyCode key, bool pressed);

    // Forgets which listeners hold which touches (when the shown scene changes).
    void forgetTouches() { m_claims.clear(); }

    // Listeners of the tree in front-to-back order, for dispatch and for tests.
    static std::vector<Ref<NodeListener>> listenersFrontToBack(Node* root);
    // The same into `out` (cleared first), walking with `nodes` as scratch space: a caller
    // that keeps both vectors allocates nothing once they have grown to the tree's size.
    static void listenersFrontToBack(Node* root, std::vector<Ref<NodeListener>>& out,
                                     std::vector<Node*>& nodes);

private:
    void began(Node* root, const Touch& touch);
    void followUp(Node* root, TouchPhase phase, const Touch& touch);

    // Working space of one delivery, kept between events so that a drag's stream of moves
    // does not allocate. A handler that dispatches again meanwhile gets fresh vectors.
    struct Scratch {
        std::vector<Node*> nodes;
        std::vector<Ref<NodeListener>> listeners;
        std::vector<Ref<TouchListener>> claimers;
        std::vector<Touch> touches;
    };
    Scratch takeScratch();
    void returnScratch(Scratch scratch);

    bool m_enabled = true;
    // Per touch id, the listeners that claimed it, in the order they claimed it.
    std::map<int, std::vector<Ref<TouchListener>>> m_claims;
    Scratch m_scratch;
};

} // namespace engine
