/*
 * Hands each touch and key to the listeners of one scene tree, front-most node first. The start of
 * a touch is offered to the single-touch listeners in turn, and those that accept are recorded in
 * m_claims under its id; its moves and end go to that record instead of being offered again.
 * Multi-touch listeners come second, and only if no swallowing claimer took the event. Each
 * delivery borrows the shared scratch vectors and hands them back at its end, so a handler may
 * dispatch again from inside one.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/scene/DrawOrder.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <utility>

namespace engine {

Ref<TouchListener> TouchListener::create() {
    return Ref<TouchListener>(new TouchListener());
}
Ref<MultiTouchListener> MultiTouchListener::create() {
    return Ref<MultiTouchListener>(new MultiTouchListener());
}
Ref<KeyboardListener> KeyboardListener::create() {
    return Ref<KeyboardListener>(new KeyboardListener());
}

namespace {

// Asked just before each call, not when the list is built, since an earlier handler in the same
// delivery may have paused this listener's node.
bool canHear(const NodeListener& listener) {
    return listener.owner() && listener.owner()->isActive();
}

} // namespace

std::vector<Ref<NodeListener>> EventDispatcher::listenersFrontToBack(Node* root) {
    std::vector<Ref<NodeListener>> result;
    std::vector<Node*> nodes;
    listenersFrontToBack(root, result, nodes);
    return result;
}

void EventDispatcher::listenersFrontToBack(Node* root, std::vector<Ref<NodeListener>>& out,
                                           std::vector<Node*>& nodes) {
    out.clear();
    nodes.clear();
    if (!root)
        return;
    listInDrawingOrder(root, nodes);
    // Nodes are walked backwards but each node's own listeners forwards: if a panel is drawn and
    // then a button, the button's listeners come first, in the order the node lists them.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (const Ref<NodeListener>& listener : (*it)->listeners())
            out.push_back(listener);
    // The raw node pointers are dropped before any handler runs, as a handler may destroy nodes;
    // the listeners stay alive through their references.
    nodes.clear();
}

// Moving the vectors out and back keeps their capacity; a nested delivery finds the member
// empty and simply allocates its own.
EventDispatcher::Scratch EventDispatcher::takeScratch() {
    return std::exchange(m_scratch, Scratch{});
}

void EventDispatcher::returnScratch(Scratch scratch) {
    // References are dropped now, not at the next event: a listener removed from the tree
    // must not be kept alive by the dispatcher.
    scratch.listeners.clear();
    scratch.claimers.clear();
    scratch.touches.clear();
    m_scratch = std::move(scratch);
}

void EventDispatcher::dispatchTouch(Node* root, TouchPhase phase, const Touch& touch) {
    if (!m_enabled || !root)
        return;
    if (phase == TouchPhase::Began)
        began(root, touch);
    else
        followUp(root, phase, touch);
}

void EventDispatcher::began(Node* root, const Touch& touch) {
    // A finger that goes down again under an id we still track starts afresh.
    m_claims.erase(touch.id);
    Scratch scratch = takeScratch();
    listenersFrontToBack(root, scratch.listeners, scratch.nodes);
    const std::vector<Ref<NodeListener>>& listeners = scratch.listeners;
    bool swallowed = false;
    for (const Ref<NodeListener>& listener : listeners) {
        auto* single = dynamic_cast<TouchListener*>(listener.get());
        if (!single || !canHear(*single) || !single->onBegan)
            continue;
        if (!single->onBegan(touch))
            continue;
        // If A, not swallowing, stands in front of B, swallowing, and both accept touch 3, the
        // record for 3 becomes A, B, and listeners behind B are not asked.
        m_claims[touch.id].push_back(Ref<TouchListener>(single));
        if (single->swallowsTouches()) {
            swallowed = true;
            break;
        }
    }
    if (!swallowed) {
        scratch.touches.assign(1, touch);
        for (const Ref<NodeListener>& listener : listeners) {
            auto* multi = dynamic_cast<MultiTouchListener*>(listener.get());
            if (multi && canHear(*multi) && multi->onBegan)
                multi->onBegan(scratch.touches);
        }
    }
    returnScratch(std::move(scratch));
}

void EventDispatcher::followUp(Node* root, TouchPhase phase, const Touch& touch) {
    Scratch scratch = takeScratch();
    if (auto found = m_claims.find(touch.id); found != m_claims.end()) {
        // Copied, and on an end or cancel erased, before any handler runs: a handler may change
        // m_claims by dispatching again or forgetting touches, which would upset a loop over the
        // stored vector.
        scratch.claimers.assign(found->second.begin(), found->second.end());
        if (phase != TouchPhase::Moved)
            m_claims.erase(found);
    }
    bool swallowed = false;
    for (const Ref<TouchListener>& listener : scratch.claimers) {
        if (!canHear(*listener))
            continue;
        const auto& handler = phase == TouchPhase::Moved   ? listener->onMoved
                              : phase == TouchPhase::Ended ? listener->onEnded
                                                           : listener->onCancelled;
        if (handler)
            handler(touch);
        if (listener->swallowsTouches()) {
            swallowed = true;
            break;
        }
    }
    if (!swallowed) {
        scratch.touches.assign(1, touch);
        // Listed only now, so a swallowed drag costs no tree walk, and the list shows the tree as
        // the claimers' handlers left it.
        listenersFrontToBack(root, scratch.listeners, scratch.nodes);
        for (const Ref<NodeListener>& listener : scratch.listeners) {
            auto* multi = dynamic_cast<MultiTouchListener*>(listener.get());
            if (!multi || !canHear(*multi))
                continue;
            const auto& handler = phase == TouchPhase::Moved   ? multi->onMoved
                                  : phase == TouchPhase::Ended ? multi->onEnded
                                                               : multi->onCancelled;
            if (handler)
                handler(scratch.touches);
        }
    }
    returnScratch(std::move(scratch));
}

// Keys have no claims and cannot be swallowed: a keyboard listener that is active when its turn
// comes hears the key, whatever those in front did with it.
void EventDispatcher::dispatchKey(Node* root, KeyCode key, bool pressed) {
    if (!m_enabled || !root)
        return;
    Scratch scratch = takeScratch();
    listenersFrontToBack(root, scratch.listeners, scratch.nodes);
    for (const Ref<NodeListener>& listener : scratch.listeners) {
        auto* keyboard = dynamic_cast<KeyboardListener*>(listener.get());
        if (!keyboard || !canHear(*keyboard))
            continue;
        const auto& handler = pressed ? keyboard->onPressed : keyboard->onReleased;
        if (handler)
            handler(key);
    }
    returnScratch(std::move(scratch));
}

} // namespace engine
