#pragma once

// Node: the element of every scene tree. A node has a transform (position, anchor point,
// content size, scale, rotation), a look (visible, opacity, tint), an order among its
// siblings (z-order, ties in insertion order), children it owns, and the actions, timers and
// input listeners that belong to it and die with it.
//
// Drawing order: the tree gives it (at each node, its children of negative z-order, the node,
// then its other children), unless a node has a global z-order. The global z-order orders the
// whole scene first: nodes are drawn by ascending global z-order, and nodes of one global
// z-order (every node, by default: it is 0) in the tree's order. Listeners bound to nodes are
// served in the reverse of that order, the node drawn on top first. See DrawOrder.h.
//
// Space: design points, y up, rotation in degrees clockwise. A node's local rectangle is
// (0, 0, contentSize); its anchor point (fractions of the content size) is the point that
// sits at its position and the pivot of its scale and rotation. Nodes that ignore the anchor
// point for position (layers and scenes) put their lower-left corner at the position while
// still scaling and rotating about the anchor point.
//
// Lifecycle: a node is "running" while it is part of the scene the director runs (onEnter /
// onExit). Only running, unpaused nodes advance their actions and timers and receive input.

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Action.h"
#include "engine/scene/NodeListener.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scheduler;

// A timer that fires kRepeatForever + 1 times never stops.
constexpr unsigned kRepeatForever = UINT_MAX - 1;

class Node : public RefCounted {
public:
    static Ref<Node> create();

    // --- tree ---------------------------------------------------------------------------
    void addChild(const Ref<Node>& child);
    void addChild(const Ref<Node>& child, int zOrder);
    void addChild(const Ref<Node>& child, int zOrder, int tag);
    // Removes a child. With cleanup (the default) its actions, timers and those of its
    // subtree are stopped, as for a node that is thrown away. Safe from any call-back,
    // including one of the child itself.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    Node* parent() const { return m_parent; }
    // Children in tree order: ascending z-order, ties in the order they were added.
    const std::vector<Ref<Node>>& children() const { return m_children; }
    Node* childByTag(int tag) const;

    int localZOrder() const { return m_zOrder; }
    // Re-sorts among the siblings; a node moved to an existing z-order goes after the others.
    void setLocalZOrder(int zOrder);

    // Where this node is drawn among all nodes of the scene, whatever its place in the tree:
    // one of global z-order 2 is drawn over every node of 0 or 1, one of -1 under every node
    // of 0. It moves this node alone: its children keep their own (0 unless set), its
    // transform, visibility and opacity still come from its parents, and a hidden parent
    // still hides it.
    int globalZOrder() const { return m_globalZOrder; }
    void setGlobalZOrder(int globalZOrder) { m_globalZOrder = globalZOrder; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // --- transform -----------------------------------------------------------------------
    Vec2 position() const { return m_position; }
    void setPosition(Vec2 position) { m_position = position; }
    void setPosition(float x, float y) { m_position = {x, y}; }
    float positionX() const { return m_position.x; }
    float positionY() const { return m_position.y; }
    void setPositionX(float x) { m_position.x = x; }
    void setPositionY(float y) { m_position.y = y; }

    Vec2 anchorPoint() const { return m_anchor; }
    void setAnchorPoint(Vec2 anchor) { m_anchor = anchor; }
    Vec2 anchorPointInPoints() const {
        return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
    }
    void setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorForPosition = ignore; }

    Size contentSize() const { return m_contentSize; }
    virtual void setContentSize(Size size) { m_contentSize = size; }

    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    // The uniform scale; meaningful when both scales are equal.
    float scale() const { return m_scaleX; }
    void setScale(float scale) { m_scaleX = m_scaleY = scale; }
    void setScale(float scaleX, float scaleY) {
        m_scaleX = scaleX;
        m_scaleY = scaleY;
    }
    void setScaleX(float scale) { m_scaleX = scale; }
    void setScaleY(float scale) { m_scaleY = scale; }

    // Degrees, clockwise.
    float rotation() const { return m_rotation; }
    void setRotation(float degrees) { m_rotation = degrees; }

    // Maps this node's local space into its parent's space.
    Affine nodeToParentTransform() const;
    // Maps this node's local space into the space of the tree's root (the scene).
    Affine nodeToWorldTransform() const;
    // Scene space to local space. Under a scale of 0 nothing can map back: the result is
    // then a far-away point that lies outside any content.
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 localPoint) const;
    // Axis-aligned box of the transformed content rectangle, in the parent's space. A node
    // scaled to 0 has an empty box (at its position).
    Rect boundingBox() const;

    // --- look ----------------------------------------------------------------------------
    bool isVisible() const { return m_visible; }
    // Visible, and so is every node above it.
    bool isShown() const;
    virtual void setVisible(bool visible) { m_visible = visible; }
    // 0 to 255; reads back exactly what was set (254 stays 254).
    uint8_t opacity() const { return m_opacity; }
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    Color3B color() const { return m_color; }
    virtual void setColor(Color3B color) { m_color = color; }
    // When on, children are drawn with this node's opacity multiplied into theirs.
    bool cascadesOpacity() const { return m_cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }

    // --- lifecycle -----------------------------------------------------------------------
    // Called when the node becomes part of the running scene, and when a scene that covered
    // it is popped. Overrides must call the base, which enters the children.
    virtual void onEnter();
    // Called when the node leaves the running scene, or when a scene is pushed over it.
    virtual void onExit();
    bool isRunning() const { return m_running; }

    // Pauses this node's actions, timers, per-frame update and listeners (not its children's).
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Running and not paused: the node advances and receives input.
    bool isActive() const { return m_running && !m_paused; }

    // --- actions -------------------------------------------------------------------------
    // Starts an action on this node: it captures its start values now and advances from the
    // next frame on. Returns the action.
    Action* runAction(const Ref<Action>& action);
    // Stops the first running action with the tag.
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* actionByTag(int tag) const;
    // Actions started and not yet finished or stopped. An action counts until the end of the
    // frame in which it finishes, including inside its own final call-back.
    size_t numberOfRunningActions() const;

    // --- scheduler -----------------------------------------------------------------------
    using TimerCallback = std::function<void(float dt)>;

    // Per-frame update: calls update(dt) once every frame while the node is active.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // A named timer. It fires first after `delay` seconds, or after one interval when the
    // delay is 0, then every `interval` seconds, `repeat` more times (kRepeatForever: until
    // unscheduled). Scheduling a name that exists restarts it with the new settings.
    // Unscheduling from inside the timer's own call-back is safe.
    void schedule(const std::string& name, TimerCallback callback, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(const std::string& name, TimerCallback callback, float delay);
    void unschedule(const std::string& name);
    // Stops every timer and the per-frame update.
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& name) const;

    // Stops actions, timers and update of this node and its whole subtree.
    void cleanup();

    // --- input ---------------------------------------------------------------------------
    void addListener(const Ref<NodeListener>& listener);
    const std::vector<Ref<NodeListener>>& listeners() const { return m_listeners; }

protected:
    Node();
    ~Node() override;

private:
    friend class Scheduler;

    struct Timer {
        std::string name;
        TimerCallback callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned remaining = 0; // fires left after the next one
        bool waitingForDelay = false;
        bool cancelled = false;
        uint64_t startPass = 0;
    };

    void insertChild(const Ref<Node>& child);
    void detachChild(size_t index, bool cleanup);
    void registerWithScheduler();

    // Called by the scheduler once per frame.
    void stepActions(double dt, uint64_t pass);
    void stepUpdate(double dt, uint64_t pass);
    void stepTimers(double dt, uint64_t pass);
    void compactActions();
    void compactTimers();

    Node* m_parent = nullptr;
    std::vector<Ref<Node>> m_children;

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    bool m_ignoreAnchorForPosition = false;

    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;

    int m_zOrder = 0;
    int m_globalZOrder = 0;
    int m_tag = -1;
    std::string m_name;

    bool m_running = false;
    bool m_paused = false;

    std::vector<Ref<Action>> m_actions;
    bool m_steppingActions = false;
    std::vector<Timer> m_timers;
    bool m_steppingTimers = false;
    bool m_updateScheduled = false;
    uint64_t m_updateStartPass = 0;
    size_t m_schedulerSlot = SIZE_MAX;

    std::vector<Ref<NodeListener>> m_listeners;
};

} // namespace engine
