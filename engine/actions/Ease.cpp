/*
 * Maps linear progress onto a curve and drives an inner interval action with the result. Ease
 * keeps the time itself through IntervalAction::step() and calls only update() on the inner
 * action, whose own elapsed time and done flag therefore do not advance. start() and stop() are
 * forwarded so that the inner action can take its snapshot and clean up.
 */
#include "engine/actions/Ease.h"

#include "engine/core/Math.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kOvershoot = 1.70158f;

// Four pieces of one parabola. As 7.5625 is 2.75 squared, the first reaches 1 at t = 1 / 2.75, and
// the others dip to 0.75, 0.9375 and 0.984375 and return to 1 where the next begins.
float bounceOut(float t) {
    if (t < 1 / 2.75f)
        return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elastic(float t, float period, bool in) {
    // The formulas leave a small remainder at one end, up to about 0.001, so both ends are
    // returned exactly.
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0 : 1;
    const float shift = period / 4;
    if (in) {
        t -= 1;
        return -std::pow(2.0f, 10 * t) * std::sin((t - shift) * 2 * kPi / period);
    }
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * kPi / period) + 1;
}

} // namespace

float ease(EaseKind kind, float t) {
    switch (kind) {
    case EaseKind::BackIn:
        // Negative at first: t = 0.5 gives about -0.088, so the action backs away before it
        // advances. BackOut mirrors this and reaches about 1.088 at the same point.
        return t * t * ((kOvershoot + 1) * t - kOvershoot);
    case EaseKind::BackOut:
        t -= 1;
        return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
    case EaseKind::BackInOut: {
        const float s = kOvershoot * 1.525f;
        t *= 2;
        if (t < 1)
            return t * t * ((s + 1) * t - s) / 2;
        t -= 2;
        return (t * t * ((s + 1) * t + s) + 2) / 2;
    }
    case EaseKind::SineIn:
        return 1 - std::cos(t * kPi / 2);
    case EaseKind::SineOut:
        return std::sin(t * kPi / 2);
    case EaseKind::SineInOut:
        return -(std::cos(kPi * t) - 1) / 2;
    case EaseKind::ExponentialIn:
        // The power alone would give 2^-10 at t = 0, not 0.
        return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case EaseKind::ExponentialOut:
        return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case EaseKind::ExponentialInOut:
        if (t <= 0 || t >= 1)
            return t <= 0 ? 0 : 1;
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case EaseKind::ElasticIn:
        return elastic(t, 0.3f, true);
    case EaseKind::ElasticOut:
        return elastic(t, 0.3f, false);
    case EaseKind::ElasticInOut:
        // Each half stretches its share of t to 0..1 and fills half of the output, so the two meet
        // at 0.5.
        return t < 0.5f ? elastic(2 * t, 0.45f, true) / 2
                        : 0.5f + elastic(2 * t - 1, 0.45f, false) / 2;
    case EaseKind::BounceIn:
        return 1 - bounceOut(1 - t);
    case EaseKind::BounceOut:
        return bounceOut(t);
    case EaseKind::BounceInOut:
        return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
    }
    // A kind outside the enumerators leaves the progress linear.
    return t;
}

Ref<Ease> Ease::create(EaseKind kind, const Ref<IntervalAction>& action) {
    return Ref<Ease>(new Ease(kind, action));
}

void Ease::start(Node* target) {
    IntervalAction::start(target);
    m_action->start(target);
}

// The end is exact: progress 1 reaches the inner action as 1 whatever the curve computes.
void Ease::update(float t) {
    m_action->update(t >= 1.0f ? 1.0f : ease(m_kind, t));
}

void Ease::stop() {
    m_action->stop();
    IntervalAction::stop();
}

} // namespace engine
