/*
 * Implements the scene tree: parent and child links, transforms, entering and leaving, and the
 * actions and timers a node runs. Running an action, scheduling a timer or asking for updates
 * registers the node with the scheduler once; stepActions, stepTimers and stepUpdate then advance
 * that work, skipping what was stamped with the current pass. Call-backs may change a node while
 * it is being walked, so child lists are copied first, while stopped actions and cancelled timers
 * are only marked until the walk ends.
 */
#include "engine/scene/Node.h"

#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cfloat>

namespace engine {

Ref<Node> Node::create() {
    return Ref<Node>(new Node());
}

Node::Node() = default;

Node::~Node() {
    // Others may hold references to the actions, listeners and children beyond this point, so each
    // link back to this node is cut, the scheduler's first.
    if (m_schedulerSlot != SIZE_MAX)
        Scheduler::instance().remove(this);
    for (const Ref<Action>& action : m_actions)
        action->stop();
    for (const Ref<NodeListener>& listener : m_listeners)
        listener->m_owner = nullptr;
    for (const Ref<Node>& child : m_children)
        child->m_parent = nullptr;
}

// --- tree ------------------------------------------------------------------------------------

void Node::addChild(const Ref<Node>& child) {
    addChild(child, child->m_zOrder, child->m_tag);
}

void Node::addChild(const Ref<Node>& child, int zOrder) {
    addChild(child, zOrder, child->m_tag);
}

void Node::addChild(const Ref<Node>& child, int zOrder, int tag) {
    // A child that already has a parent is left where it is; it has to be removed there first.
    if (!child || child->m_parent || child.get() == this)
        return;
    child->m_zOrder = zOrder;
    child->m_tag = tag;
    child->m_parent = this;
    insertChild(child);
    // Entered only after it is linked and inserted, so its onEnter can already reach its parent
    // and siblings.
    if (m_running)
        child->onEnter();
}

// Children stay sorted by z-order; inserting after the last equal z keeps insertion order.
void Node::insertChild(const Ref<Node>& child) {
    // With z-orders -1, 0, 0, 2, a new 0 goes in at index 3, just before the 2. The renderer's
    // walk depends on this sorting.
    auto at = std::upper_bound(m_children.begin(), m_children.end(), child->m_zOrder,
                               [](int z, const Ref<Node>& other) { return z < other->m_zOrder; });
    m_children.insert(at, child);
}

void Node::detachChild(size_t index, bool cleanup) {
    // Holds the child through its call-backs and the erase, which may drop the last other
    // reference. Without cleanup its actions and timers stay in place for a later re-adding.
    Ref<Node> child = m_children[index];
    if (child->m_running)
        child->onExit();
    if (cleanup)
        child->cleanup();
    child->m_parent = nullptr;
    // onExit overrides may have changed the children; find the child again.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end())
        m_children.erase(it);
}

void Node::removeChild(Node* child, bool cleanup) {
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) {
        // The parent may hold the last reference, so this one keeps the node alive until
        // removeChild has returned.
        Ref<Node> keepAlive(this);
        m_parent->removeChild(this, cleanup);
    }
}

void Node::removeAllChildren(bool cleanup) {
    // Works from a copy because onExit may change the list. A child already removed by then is not
    // found and is passed over.
    std::vector<Ref<Node>> snapshot = m_children;
    for (const Ref<Node>& child : snapshot)
        removeChild(child.get(), cleanup);
}

Node* Node::childByTag(int tag) const {
    for (const Ref<Node>& child : m_children)
        if (child->m_tag == tag)
            return child.get();
    return nullptr;
}

void Node::setLocalZOrder(int zOrder) {
    if (!m_parent) {
        m_zOrder = zOrder;
        return;
    }
    // Erasing from the parent's list could drop the last reference. The z-order changes only while
    // the node is out of the list, which must stay sorted for insertChild's search. Setting the
    // same value again still moves the node behind its equals.
    Ref<Node> self(this);
    auto& siblings = m_parent->m_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), self));
    m_zOrder = zOrder;
    m_parent->insertChild(self);
}

// --- transform -------------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    // position · rotate · scale · (−anchor): the anchor point lands on the position and is the
    // pivot. Nodes that ignore the anchor for position put their origin at the position, so
    // the pivot is the anchor point shifted by the position.
    const Vec2 anchor = anchorPointInPoints();
    // For position (100, 50), anchor point (20, 10), scale 2 and no rotation, the origin lands at
    // (60, 30). When the anchor is ignored for position the pivot is (120, 60) and the origin
    // lands at (80, 40).
    const Vec2 pivot = m_ignoreAnchorForPosition ? m_position + anchor : m_position;
    const float radians = degreesToRadians(m_rotation);
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // Clockwise rotation in a y-up space.
    Affine t;
    t.a = cosine * m_scaleX;
    t.b = -sine * m_scaleX;
    t.c = sine * m_scaleY;
    t.d = cosine * m_scaleY;
    t.tx = pivot.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pivot.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    const Affine t = nodeToWorldTransform();
    // A node scaled to zero has no inverse; the answer is then a point far outside any ordinary
    // rectangle.
    if (!t.invertible())
        return {FLT_MAX, FLT_MAX};
    return t.inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 localPoint) const {
    return nodeToWorldTransform().apply(localPoint);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, m_contentSize.width, m_contentSize.height});
}

// --- lifecycle -------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are visited, so a child added by a call-back enters through
    // addChild. The checks in the loop then keep it from entering twice and pass over children
    // removed meanwhile.
    m_running = true;
    std::vector<Ref<Node>> snapshot = m_children;
    for (const Ref<Node>& child : snapshot)
        if (child->m_parent == this && !child->m_running)
            child->onEnter();
}

void Node::onExit() {
    m_running = false;
    std::vector<Ref<Node>> snapshot = m_children;
    for (const Ref<Node>& child : snapshot)
        if (child->m_parent == this && child->m_running)
            child->onExit();
}

void Node::pause() {
    m_paused = true;
}
void Node::resume() {
    m_paused = false;
}

void Node::registerWithScheduler() {
    // SIZE_MAX marks a node that is not in the scheduler; one registration serves actions, timers
    // and updates alike.
    if (m_schedulerSlot == SIZE_MAX)
        Scheduler::instance().add(this);
}

// --- actions ---------------------------------------------------------------------------------

Action* Node::runAction(const Ref<Action>& action) {
    if (!action)
        return nullptr;
    // Inside a scheduler pass the stamp is that pass, which makes stepActions leave the action
    // alone until the next one. Clearing m_finished lets a finished action be run again.
    action->m_startPass = Scheduler::instance().stampForNewWork();
    action->m_finished = false;
    action->start(this);
    m_actions.push_back(action);
    registerWithScheduler();
    return action.get();
}

void Node::stopActionByTag(int tag) {
    if (Action* running = actionByTag(tag))
        running->stop();
    compactActions();
}

void Node::stopAllActionsByTag(int tag) {
    for (const Ref<Action>& running : m_actions)
        if (running->tag() == tag)
            running->stop();
    compactActions();
}

void Node::stopAllActions() {
    for (const Ref<Action>& running : m_actions)
        running->stop();
    compactActions();
}

Action* Node::actionByTag(int tag) const {
    // Stopped and finished actions may linger in the list until a walk ends, so they are passed
    // over. Among equal tags the one started first wins.
    for (const Ref<Action>& running : m_actions)
        if (running->tag() == tag && !running->isStopped() && !running->m_finished)
            return running.get();
    return nullptr;
}

size_t Node::numberOfRunningActions() const {
    return static_cast<size_t>(std::count_if(m_actions.begin(), m_actions.end(), [](const auto& a) {
        return !a->isStopped() && !a->m_finished;
    }));
}

// While the node walks its actions, stopped ones are only marked; the walk removes them.
void Node::compactActions() {
    if (m_steppingActions)
        return;
    std::erase_if(m_actions, [](const Ref<Action>& a) { return a->isStopped() || a->m_finished; });
}

void Node::stepActions(double dt, uint64_t pass) {
    if (m_actions.empty())
        return;
    m_steppingActions = true;
    // Actions added by call-backs during the walk are appended and wait for the next pass.
    const size_t count = m_actions.size();
    for (size_t i = 0; i < count && isActive(); ++i) {
        // The reference and the index are both needed: a call-back may run new actions and so
        // reallocate the vector during the step.
        Ref<Action> action = m_actions[i];
        if (action->isStopped() || action->m_finished || action->m_startPass == pass)
            continue;
        action->step(dt);
        if (!action->isStopped() && action->isDone())
            action->m_finished = true;
    }
    // Cleared before compacting, since compactActions does nothing while the flag is set.
    m_steppingActions = false;
    compactActions();
}

// --- scheduler -------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    // Stamped only on the first request, so calling this again from within a pass does not make
    // the node miss an update.
    if (!m_updateScheduled)
        m_updateStartPass = Scheduler::instance().stampForNewWork();
    m_updateScheduled = true;
    registerWithScheduler();
}

void Node::unscheduleUpdate() {
    m_updateScheduled = false;
}

void Node::update(float) {}

void Node::stepUpdate(double dt, uint64_t pass) {
    if (m_updateScheduled && m_updateStartPass != pass)
        update(static_cast<float>(dt));
}

void Node::schedule(const std::string& name, TimerCallback callback, float interval,
                    unsigned repeat, float delay) {
    // A name stands for one live timer, so scheduling it again replaces the old one. repeat counts
    // the firings after the first: delay 1, interval 0.5 and repeat 2 fire at 1, 1.5 and 2
    // seconds.
    unschedule(name);
    Timer timer;
    timer.name = name;
    timer.callback = std::move(callback);
    timer.interval = std::max(0.0f, interval);
    timer.delay = std::max(0.0f, delay);
    timer.waitingForDelay = delay > 0;
    timer.remaining = repeat;
    timer.startPass = Scheduler::instance().stampForNewWork();
    m_timers.push_back(std::move(timer));
    compactTimers();
    registerWithScheduler();
}

void Node::scheduleOnce(const std::string& name, TimerCallback callback, float delay) {
    // With repeat 0 the first firing cancels the timer, so the interval of 0 is not used after a
    // delay.
    schedule(name, std::move(callback), 0, 0, delay);
}

void Node::unschedule(const std::string& name) {
    for (Timer& timer : m_timers)
        if (timer.name == name)
            timer.cancelled = true;
    compactTimers();
}

void Node::unscheduleAllCallbacks() {
    for (Timer& timer : m_timers)
        timer.cancelled = true;
    compactTimers();
    m_updateScheduled = false;
}

bool Node::isScheduled(const std::string& name) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.name == name && !t.cancelled; });
}

void Node::compactTimers() {
    if (m_steppingTimers)
        return;
    std::erase_if(m_timers, [](const Timer& t) { return t.cancelled; });
}

void Node::stepTimers(double dt, uint64_t pass) {
    if (m_timers.empty())
        return;
    m_steppingTimers = true;
    const size_t count = m_timers.size();
    for (size_t i = 0; i < count && isActive(); ++i) {
        if (m_timers[i].cancelled || m_timers[i].startPass == pass)
            continue;
        m_timers[i].elapsed += dt;
        // A long frame may cover several firings; each one consumes its own span of time.
        while (!m_timers[i].cancelled && isActive()) {
            Timer& timer = m_timers[i];
            const double due = timer.waitingForDelay ? timer.delay : timer.interval;
            // With interval 0.1, a frame of 0.35 seconds fires three times and leaves about 0.05
            // for the next frame.
            if (timer.elapsed + kTimeEpsilon < due)
                break;
            // The margin can let a timer fire slightly early, which would leave a negative
            // remainder without the clamp.
            timer.elapsed = std::max(0.0, timer.elapsed - due);
            timer.waitingForDelay = false;
            // Settled before the call-back runs, so the call-back may schedule the same name again
            // without its new timer being cancelled here.
            if (timer.remaining == 0)
                timer.cancelled = true;
            else if (timer.remaining != kRepeatForever)
                --timer.remaining;
            // The call-back may add timers (growing the vector), so copy it out first.
            TimerCallback callback = timer.callback;
            // Passes the span this firing covers, the delay or the interval, and not the frame
            // time. The call may move the vector's contents, so the timer is reached by index from
            // here on.
            callback(static_cast<float>(due));
            // A zero interval fires once per frame, not endlessly.
            if (due <= 0) {
                m_timers[i].elapsed = 0;
                break;
            }
        }
    }
    m_steppingTimers = false;
    compactTimers();
}

bool Node::isShown() const {
    // Looks at the node and its ancestors, since a hidden ancestor hides the whole subtree.
    for (const Node* node = this; node; node = node->parent())
        if (!node->isVisible())
            return false;
    return true;
}

void Node::cleanup() {
    // Stops the work of the whole subtree but leaves the tree itself and the listeners as they
    // are.
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Ref<Node>> snapshot = m_children;
    for (const Ref<Node>& child : snapshot)
        child->cleanup();
}

// --- input -----------------------------------------------------------------------------------

void Node::addListener(const Ref<NodeListener>& listener) {
    // A listener belongs to one node at a time; one that already has an owner is ignored.
    if (!listener || listener->m_owner)
        return;
    listener->m_owner = this;
    m_listeners.push_back(listener);
}

} // namespace engine
