/*
 * Blends a progress bar's percentage from its starting value to the target; on any other node the
 * action only lets its time pass.
 */
#include "engine/actions/ProgressTo.h"

#include "engine/scene/ProgressBar.h"

namespace engine {

Ref<ProgressTo> ProgressTo::create(double duration, float percentage) {
    return Ref<ProgressTo>(new ProgressTo(duration, percentage));
}

void ProgressTo::start(Node* target) {
    IntervalAction::start(target);
    if (auto* bar = dynamic_cast<ProgressBar*>(target))
        m_from = bar->percentage();
}

void ProgressTo::update(float t) {
    // From 20 to 80, t = 0.5 sets 50.
    if (auto* bar = dynamic_cast<ProgressBar*>(target()))
        bar->setPercentage(t >= 1.0f ? m_to : m_from + (m_to - m_from) * t);
}

} // namespace engine
