#include "engine/actions/BasicActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

namespace {
float lerp(float from, float to, float t) {
    // from + (to - from) can round to something other than `to`, so t = 1 returns the end value
    // itself. Other values of t, those above 1 included, extrapolate.
    return t == 1.0f ? to : from + (to - from) * t;
}
} // namespace

// --- moves and jumps -------------------------------------------------------------------------

void PathAction::start(Node* target) {
    IntervalAction::start(target);
    m_from = target->position();
    m_to = endFor(m_from);
    m_previous = m_from;
    m_drift = {};
    m_own = m_from;
}

// Whatever moved the node since our last step (another move, a jump, game code) is kept as
// drift and carried along, so actions on one node add up.
//
// An axis along which this action did not move in this step is left as the node has it, to
// the last bit. Carried through the drift it would come back rounded: a truck that bounces on
// its wheels as it drives would stop a hair off the end of its drive, and the bounce would
// shift a part that the child drags. How far off depends on how the processor rounds (a tablet
// fuses the multiply and the add of the path), so it must not be left to rounding at all.
void PathAction::update(float t) {
    Node* node = target();
    const Vec2 now = node->position();
    m_drift += now - m_previous;
    const Vec2 own = Vec2{lerp(m_from.x, m_to.x, t), lerp(m_from.y, m_to.y, t)} + lift(t);
    Vec2 next = own + m_drift;
    if (own.x == m_own.x)
        next.x = now.x;
    if (own.y == m_own.y)
        next.y = now.y;
    node->setPosition(next);
    m_previous = next;
    m_own = own;
}

Ref<MoveTo> MoveTo::create(double duration, Vec2 to) {
    return Ref<MoveTo>(new MoveTo(duration, to));
}

Ref<MoveBy> MoveBy::create(double duration, Vec2 delta) {
    return Ref<MoveBy>(new MoveBy(duration, delta));
}

Ref<JumpBy> JumpBy::create(double duration, Vec2 delta, float height, int jumps) {
    Ref<JumpBy> jump(new JumpBy(duration, height, jumps));
    // Set after construction because JumpTo shares the constructor and has an end point instead of
    // a delta.
    jump->m_delta = delta;
    return jump;
}

// Each jump is a parabola over its share of the time; at the end of every jump the lift is 0.
Vec2 JumpBy::lift(float t) const {
    if (t >= 1.0f || m_jumps <= 0)
        return {};
    // The phase runs from 0 to 1 within each jump, and 4 * phase * (1 - phase) peaks at 1 halfway.
    // With 2 jumps of height 80, t = 0.125 gives phase 0.25 and a lift of 60, and t = 0.25 gives
    // the full 80.
    float phase = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    return {0, m_height * 4 * phase * (1 - phase)};
}

Ref<JumpTo> JumpTo::create(double duration, Vec2 to, float height, int jumps) {
    return Ref<JumpTo>(new JumpTo(duration, to, height, jumps));
}

// --- scale -----------------------------------------------------------------------------------

Ref<ScaleTo> ScaleTo::create(double duration, float scale) {
    return create(duration, scale, scale);
}

Ref<ScaleTo> ScaleTo::create(double duration, float scaleX, float scaleY) {
    return Ref<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    m_startX = target->scaleX();
    m_startY = target->scaleY();
}

void ScaleTo::update(float t) {
    target()->setScale(lerp(m_startX, m_endX, t), lerp(m_startY, m_endY, t));
}

Ref<ScaleBy> ScaleBy::create(double duration, float factor) {
    return create(duration, factor, factor);
}

Ref<ScaleBy> ScaleBy::create(double duration, float factorX, float factorY) {
    return Ref<ScaleBy>(new ScaleBy(duration, factorX, factorY));
}

void ScaleBy::start(Node* target) {
    ScaleTo::start(target);
    // Overwrites the end values passed to ScaleTo, which is why the factors are kept in their own
    // fields. Running a factor of 2 twice from scale 1 ends at 2, then at 4.
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

// --- rotation --------------------------------------------------------------------------------

Ref<RotateTo> RotateTo::create(double duration, float degrees) {
    return Ref<RotateTo>(new RotateTo(duration, degrees));
}

void RotateTo::start(Node* target) {
    IntervalAction::start(target);
    // Whole turns are dropped from the start angle, so a node at 730 degrees starts from 10. From
    // 350 to 10 the difference is -340, which becomes a turn of +20 and ends at 370, the same
    // direction as 10.
    m_from = std::fmod(target->rotation(), 360.0f);
    m_turn = m_to - m_from;
    if (m_turn > 180)
        m_turn -= 360;
    if (m_turn < -180)
        m_turn += 360;
}

void RotateTo::update(float t) {
    target()->setRotation(t == 1.0f ? m_from + m_turn : m_from + m_turn * t);
}

Ref<RotateBy> RotateBy::create(double duration, float degrees) {
    return Ref<RotateBy>(new RotateBy(duration, degrees));
}

void RotateBy::start(Node* target) {
    IntervalAction::start(target);
    // The full angle is kept, unlike in RotateTo, so repeated turns accumulate and a turn of more
    // than 360 degrees is carried out whole.
    m_from = target->rotation();
}

void RotateBy::update(float t) {
    target()->setRotation(m_from + m_turn * t);
}

// --- fade and tint ---------------------------------------------------------------------------

Ref<FadeTo> FadeTo::create(double duration, uint8_t opacity) {
    return Ref<FadeTo>(new FadeTo(duration, opacity));
}

void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    m_from = target->opacity();
}

void FadeTo::update(float t) {
    if (t >= 1.0f) {
        target()->setOpacity(m_to);
        return;
    }
    float value = static_cast<float>(m_from) + (static_cast<float>(m_to) - m_from) * t;
    // An ease can push the value below 0 or above 255, and converting such a float to uint8_t is
    // undefined, so it is clamped first.
    target()->setOpacity(static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)));
}

Ref<FadeIn> FadeIn::create(double duration) {
    return Ref<FadeIn>(new FadeIn(duration));
}
Ref<FadeOut> FadeOut::create(double duration) {
    return Ref<FadeOut>(new FadeOut(duration));
}

Ref<TintTo> TintTo::create(double duration, Color3B color) {
    return Ref<TintTo>(new TintTo(duration, color));
}

void TintTo::start(Node* target) {
    IntervalAction::start(target);
    m_from = target->color();
}

void TintTo::update(float t) {
    // Each channel is blended on its own: 200 to 100 at t = 0.25 gives 175.
    auto channel = [t](uint8_t from, uint8_t to) {
        if (t >= 1.0f)
            return to;
        float value = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
        return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
    };
    target()->setColor(
        {channel(m_from.r, m_to.r), channel(m_from.g, m_to.g), channel(m_from.b, m_to.b)});
}

Ref<DelayTime> DelayTime::create(double duration) {
    return Ref<DelayTime>(new DelayTime(duration));
}

// --- instant ---------------------------------------------------------------------------------

Ref<CallFunc> CallFunc::create(std::function<void()> callback) {
    return Ref<CallFunc>(new CallFunc(std::move(callback)));
}

void CallFunc::perform() {
    // Calling an empty std::function throws, so an action without a call-back just finishes.
    if (m_callback)
        m_callback();
}

Ref<Show> Show::create() {
    return Ref<Show>(new Show());
}
void Show::perform() {
    target()->setVisible(true);
}

Ref<Hide> Hide::create() {
    return Ref<Hide>(new Hide());
}
void Hide::perform() {
    target()->setVisible(false);
}

Ref<Place> Place::create(Vec2 position) {
    return Ref<Place>(new Place(position));
}
void Place::perform() {
    // A move or jump running on the same node sees this change as drift and carries it along.
    target()->setPosition(m_position);
}

Ref<RemoveSelf> RemoveSelf::create() {
    return Ref<RemoveSelf>(new RemoveSelf());
}
void RemoveSelf::perform() {
    target()->removeFromParent();
}

} // namespace engine
