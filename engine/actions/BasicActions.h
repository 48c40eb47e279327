#pragma once

// The simple actions: moves, jumps, scales, rotations, fades, tints, delays, and the instant
// ones (call-back, show, hide, place, remove-self).
//
// Moves and jumps add up: each step applies only its own change since its previous step, so
// a move-by and a repeating jump in place on one node both show. Every interval action sets
// its end value exactly on its last step.

#include "engine/actions/IntervalAction.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <functional>

namespace engine {

// Shared by moves and jumps: the path from a start to an end point, plus whatever other
// actions moved the node meanwhile.
class PathAction : public IntervalAction {
public:
    void start(Node* target) override;
    void update(float t) override;

protected:
    explicit PathAction(double duration) : IntervalAction(duration) {}
    // End point for a node that starts at `from`.
    virtual Vec2 endFor(Vec2 from) const = 0;
    // Offset added along the path at progress t (0 for plain moves).
    virtual Vec2 lift(float) const { return {}; }

private:
    Vec2 m_from, m_to, m_previous, m_drift;
    Vec2 m_own; // where this action alone has taken the node so far
};

class MoveTo : public PathAction {
public:
    static Ref<MoveTo> create(double duration, Vec2 to);

protected:
    Vec2 endFor(Vec2) const override { return m_to; }

private:
    MoveTo(double duration, Vec2 to) : PathAction(duration), m_to(to) {}
    Vec2 m_to;
};

class MoveBy : public PathAction {
public:
    static Ref<MoveBy> create(double duration, Vec2 delta);

protected:
    Vec2 endFor(Vec2 from) const override { return from + m_delta; }

private:
    MoveBy(double duration, Vec2 delta) : PathAction(duration), m_delta(delta) {}
    Vec2 m_delta;
};

// Jumps along the way to a point: `jumps` arcs of `height` points each.
class JumpBy : public PathAction {
public:
    static Ref<JumpBy> create(double duration, Vec2 delta, float height, int jumps);

protected:
    JumpBy(double duration, float height, int jumps)
        : PathAction(duration), m_height(height), m_jumps(jumps) {}
    Vec2 endFor(Vec2 from) const override { return from + m_delta; }
    Vec2 lift(float t) const override;

private:
    Vec2 m_delta;
    float m_height;
    int m_jumps;
};

class JumpTo : public JumpBy {
public:
    static Ref<JumpTo> create(double duration, Vec2 to, float height, int jumps);

protected:
    Vec2 endFor(Vec2) const override { return m_to; }

private:
    JumpTo(double duration, Vec2 to, float height, int jumps)
        : JumpBy(duration, height, jumps), m_to(to) {}
    Vec2 m_to;
};

class ScaleTo : public IntervalAction {
public:
    static Ref<ScaleTo> create(double duration, float scale);
    static Ref<ScaleTo> create(double duration, float scaleX, float scaleY);
    void start(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(double duration, float scaleX, float scaleY)
        : IntervalAction(duration), m_endX(scaleX), m_endY(scaleY) {}
    float m_startX = 1, m_startY = 1, m_endX, m_endY;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static Ref<ScaleBy> create(double duration, float factor);
    static Ref<ScaleBy> create(double duration, float factorX, float factorY);
    void start(Node* target) override;

private:
    ScaleBy(double duration, float factorX, float factorY)
        : ScaleTo(duration, factorX, factorY), m_factorX(factorX), m_factorY(factorY) {}
    float m_factorX, m_factorY;
};

// Turns to an angle the short way round (at most 180 degrees either way).
class RotateTo : public IntervalAction {
public:
    static Ref<RotateTo> create(double duration, float degrees);
    void start(Node* target) override;
    void update(float t) override;

private:
    RotateTo(double duration, float degrees) : IntervalAction(duration), m_to(degrees) {}
    float m_to, m_from = 0, m_turn = 0;
};

class RotateBy : public IntervalAction {
public:
    static Ref<RotateBy> create(double duration, float degrees);
    void start(Node* target) override;
    void update(float t) override;

private:
    RotateBy(double duration, float degrees) : IntervalAction(duration), m_turn(degrees) {}
    float m_turn, m_from = 0;
};

class FadeTo : public IntervalAction {
public:
    static Ref<FadeTo> create(double duration, uint8_t opacity);
    void start(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(double duration, uint8_t opacity) : IntervalAction(duration), m_to(opacity) {}

private:
    uint8_t m_to, m_from = 255;
};

class FadeIn : public FadeTo {
public:
    static Ref<FadeIn> create(double duration);

private:
    explicit FadeIn(double duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
public:
    static Ref<FadeOut> create(double duration);

private:
    explicit FadeOut(double duration) : FadeTo(duration, 0) {}
};

class TintTo : public IntervalAction {
public:
    static Ref<TintTo> create(double duration, Color3B color);
    void start(Node* target) override;
    void update(float t) override;

private:
    TintTo(double duration, Color3B color) : IntervalAction(duration), m_to(color) {}
    Color3B m_to, m_from;
};

class DelayTime : public IntervalAction {
public:
    static Ref<DelayTime> create(double duration);
    void update(float) override {}

private:
    explicit DelayTime(double duration) : IntervalAction(duration) {}
};

class CallFunc : public InstantAction {
public:
    static Ref<CallFunc> create(std::function<void()> callback);

protected:
    void perform() override;

private:
    explicit CallFunc(std::function<void()> callback) : m_callback(std::move(callback)) {}
    std::function<void()> m_callback;
};

class Show : public InstantAction {
public:
    static Ref<Show> create();

protected:
    void perform() override;
};

class Hide : public InstantAction {
public:
    static Ref<Hide> create();

protected:
    void perform() override;
};

class Place : public InstantAction {
public:
    static Ref<Place> create(Vec2 position);

protected:
    void perform() override;

private:
    explicit Place(Vec2 position) : m_position(position) {}
    Vec2 m_position;
};

// Removes the node from its parent (stopping its actions and timers).
class RemoveSelf : public InstantAction {
public:
    static Ref<RemoveSelf> create();

protected:
    void perform() override;
};

} // namespace engine
