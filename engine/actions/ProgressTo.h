#pragma once

// Moves a progress bar's percentage from its value at the start to a target value.

#include "engine/actions/IntervalAction.h"

namespace engine {

class ProgressTo : public IntervalAction {
public:
    static Ref<ProgressTo> create(double duration, float percentage);

    void start(Node* target) override;
    void update(float t) override;

private:
    ProgressTo(double duration, float percentage) : IntervalAction(duration), m_to(percentage) {}
    float m_to, m_from = 0;
};

} // namespace engine
