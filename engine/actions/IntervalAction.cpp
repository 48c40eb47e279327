/*
 * Counts frame time for timed actions and fires instant ones once, returning the unused time to
 * the caller.
 */
#include "engine/actions/IntervalAction.h"

#include <algorithm>

namespace engine {

IntervalAction::IntervalAction(double duration) : m_duration(std::max(0.0, duration)) {}

void IntervalAction::start(Node* target) {
    Action::start(target);
    m_elapsed = 0;
    m_done = false;
}

double IntervalAction::step(double dt) {
    if (m_done || isStopped())
        return dt;
    m_elapsed += dt;
    // The tolerance ends the action on this frame when rounding leaves the sum just short. A zero
    // duration also finishes here, before the division below.
    if (m_elapsed + kTimeEpsilon >= m_duration) {
        m_done = true;
        update(1.0f);
        return std::max(0.0, m_elapsed - m_duration);
    }
    update(static_cast<float>(m_elapsed / m_duration));
    return 0;
}

void InstantAction::start(Node* target) {
    Action::start(target);
    m_done = false;
}

double InstantAction::step(double dt) {
    if (m_done || isStopped())
        return dt;
    m_done = true;
    perform();
    return dt;
}

} // namespace engine
