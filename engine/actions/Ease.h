#pragma once

// Eases: reshape the progress of an interval action. Back eases overshoot by 1.70158;
// elastic eases use a period of 0.3 (0.45 for in-out).

#include "engine/actions/IntervalAction.h"

namespace engine {

enum class EaseKind {
    BackIn,
    BackOut,
    BackInOut,
    SineIn,
    SineOut,
    SineInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// The eased progress for t in 0..1; 0 maps to 0 and 1 to 1.
float ease(EaseKind kind, float t);

class Ease : public IntervalAction {
public:
    static Ref<Ease> create(EaseKind kind, const Ref<IntervalAction>& action);

    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Ease(EaseKind kind, const Ref<IntervalAction>& action)
        : IntervalAction(action->duration()), m_kind(kind), m_action(action) {}
    EaseKind m_kind;
    Ref<IntervalAction> m_action;
};

// Shorthands for the eases the screens use most.
inline Ref<Ease> easeBackIn(const Ref<IntervalAction>& a) {
    return Ease::create(EaseKind::BackIn, a);
}
inline Ref<Ease> easeBackOut(const Ref<IntervalAction>& a) {
    return Ease::create(EaseKind::BackOut, a);
}
inline Ref<Ease> easeBackInOut(const Ref<IntervalAction>& a) {
    return Ease::create(EaseKind::BackInOut, a);
}

} // namespace engine
