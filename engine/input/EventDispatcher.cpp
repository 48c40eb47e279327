#include "engine/input/EventDispatcher.h"

#include "engine/scene/DrawOrder.h"
#include "engine/scene/Node.h"

#include <algorithm>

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

// Tree order: children below zero, the node, then the other children.
void collectInTreeOrder(Node* node, std::vector<Node*>& out) {
    const auto& children = node->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        collectInTreeOrder(children[i].get(), out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        collectInTreeOrder(children[i].get(), out);
}

bool canHear(const NodeListener& listener) {
    return listener.owner() && listener.owner()->isActive();
}

} // namespace

std::vector<Ref<NodeListener>> EventDispatcher::listenersFrontToBack(Node* root) {
    std::vector<Ref<NodeListener>> result;
    if (!root)
        return result;
    std::vector<Node*> nodes;
    collectInTreeOrder(root, nodes);
    sortByGlobalZOrder(nodes, [](Node* node) { return node; });
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (const Ref<NodeListener>& listener : (*it)->listeners())
            result.push_back(listener);
    return result;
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
    const std::vector<Ref<NodeListener>> listeners = listenersFrontToBack(root);
    bool swallowed = false;
    for (const Ref<NodeListener>& listener : listeners) {
        auto* single = dynamic_cast<TouchListener*>(listener.get());
        if (!single || !canHear(*single) || !single->onBegan)
            continue;
        if (!single->onBegan(touch))
            continue;
        m_claims[touch.id].push_back(Ref<TouchListener>(single));
        if (single->swallowsTouches()) {
            swallowed = true;
            break;
        }
    }
    if (swallowed)
        return;
    const std::vector<Touch> touches{touch};
    for (const Ref<NodeListener>& listener : listeners) {
        auto* multi = dynamic_cast<MultiTouchListener*>(listener.get());
        if (multi && canHear(*multi) && multi->onBegan)
            multi->onBegan(touches);
    }
}

void EventDispatcher::followUp(Node* root, TouchPhase phase, const Touch& touch) {
    std::vector<Ref<TouchListener>> claimers;
    if (auto found = m_claims.find(touch.id); found != m_claims.end()) {
        claimers = found->second;
        if (phase != TouchPhase::Moved)
            m_claims.erase(found);
    }
    bool swallowed = false;
    for (const Ref<TouchListener>& listener : claimers) {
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
    if (swallowed)
        return;
    const std::vector<Touch> touches{touch};
    for (const Ref<NodeListener>& listener : listenersFrontToBack(root)) {
        auto* multi = dynamic_cast<MultiTouchListener*>(listener.get());
        if (!multi || !canHear(*multi))
            continue;
        const auto& handler = phase == TouchPhase::Moved   ? multi->onMoved
                              : phase == TouchPhase::Ended ? multi->onEnded
                                                           : multi->onCancelled;
        if (handler)
            handler(touches);
    }
}

void EventDispatcher::dispatchKey(Node* root, KeyCode key, bool pressed) {
    if (!m_enabled || !root)
        return;
    for (const Ref<NodeListener>& listener : listenersFrontToBack(root)) {
        auto* keyboard = dynamic_cast<KeyboardListener*>(listener.get());
        if (!keyboard || !canHear(*keyboard))
            continue;
        const auto& handler = pressed ? keyboard->onPressed : keyboard->onReleased;
        if (handler)
            handler(key);
    }
}

} // namespace engine
