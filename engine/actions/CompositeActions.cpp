/*
 * Combines actions by forwarding start, step and stop to them. step() takes the frame's time and
 * returns the part left over, which is how time passes from one child to the next and out to an
 * enclosing composite. A child may run game code that stops the composite, so isStopped() is
 * checked after each child step, before anything else is started or stepped. Children are reused
 * between rounds and rely on their start() to reset them.
 */
#include "engine/actions/CompositeActions.h"

#include "engine/actions/IntervalAction.h"

#include <algorithm>
#include <limits>

namespace engine {

// --- sequence --------------------------------------------------------------------------------

Ref<Sequence> Sequence::create(std::initializer_list<Ref<Action>> steps) {
    return create(std::vector<Ref<Action>>(steps));
}

Ref<Sequence> Sequence::create(std::vector<Ref<Action>> steps) {
    // Null entries are dropped, so the rest of the class can dereference every step.
    std::erase(steps, nullptr);
    return Ref<Sequence>(new Sequence(std::move(steps)));
}

Sequence::Sequence(std::vector<Ref<Action>> steps) : m_steps(std::move(steps)) {
    for (const Ref<Action>& s : m_steps)
        m_duration += s->duration();
}

void Sequence::start(Node* target) {
    Action::start(target);
    m_current = 0;
    // An empty sequence is done at once, and step() then returns all of its time.
    m_done = m_steps.empty();
    if (!m_done)
        m_steps[0]->start(target);
}

double Sequence::step(double dt) {
    double remaining = dt;
    while (!m_done) {
        Action& current = *m_steps[m_current];
        // For steps of 1 s and 0.5 s, a frame of 1.2 s ends the first and gives 0.2 s to the
        // second. A further 0.5 s ends the second and returns 0.2 s.
        remaining = current.step(remaining);
        // A call-back of this step may have stopped us (or removed the node).
        if (isStopped())
            return 0;
        if (!current.isDone())
            return 0;
        if (++m_current == m_steps.size()) {
            m_done = true;
            break;
        }
        m_steps[m_current]->start(target());
    }
    return remaining;
}

void Sequence::stop() {
    // Only the current step is running: earlier ones have finished and later ones have not been
    // started.
    if (!m_done && m_current < m_steps.size())
        m_steps[m_current]->stop();
    Action::stop();
}

// --- spawn -----------------------------------------------------------------------------------

Ref<Spawn> Spawn::create(std::initializer_list<Ref<Action>> actions) {
    std::vector<Ref<Action>> list(actions);
    std::erase(list, nullptr);
    return Ref<Spawn>(new Spawn(std::move(list)));
}

Spawn::Spawn(std::vector<Ref<Action>> actions) : m_actions(std::move(actions)) {
    for (const Ref<Action>& a : m_actions)
        m_duration = std::max(m_duration, a->duration());
}

void Spawn::start(Node* target) {
    Action::start(target);
    m_elapsed = 0;
    m_done = m_actions.empty();
    for (const Ref<Action>& a : m_actions)
        a->start(target);
}

double Spawn::step(double dt) {
    if (m_done)
        return dt;
    m_elapsed += dt;
    bool allDone = true;
    for (const Ref<Action>& a : m_actions) {
        // Shorter actions finish first and must not be stepped again while the longer ones run.
        if (!a->isDone())
            a->step(dt);
        if (isStopped())
            return 0;
        allDone = allDone && a->isDone();
    }
    if (!allDone)
        return 0;
    m_done = true;
    // The time left over is measured against the longest action: with 1 s and 2 s, a single frame
    // of 2.5 s returns 0.5 s. The clamp covers actions that count as done slightly before their
    // full duration.
    return std::max(0.0, m_elapsed - m_duration);
}

void Spawn::stop() {
    for (const Ref<Action>& a : m_actions)
        if (!a->isDone())
            a->stop();
    Action::stop();
}

// --- repeat ----------------------------------------------------------------------------------

Ref<Repeat> Repeat::create(const Ref<Action>& action, unsigned times) {
    return Ref<Repeat>(new Repeat(action, times));
}

double Repeat::duration() const {
    return m_action->duration() * m_times;
}

void Repeat::start(Node* target) {
    Action::start(target);
    m_round = 0;
    // With zero rounds the inner action is never started, so stop() leaves it alone too.
    m_done = m_times == 0;
    if (!m_done)
        m_action->start(target);
}

double Repeat::step(double dt) {
    double remaining = dt;
    while (!m_done) {
        // Three rounds of 0.5 s given 1.2 s finish two rounds and enter the third by 0.2 s.
        remaining = m_action->step(remaining);
        if (isStopped())
            return 0;
        if (!m_action->isDone())
            return 0;
        if (++m_round == m_times) {
            m_done = true;
            break;
        }
        m_action->start(target());
        // A round that takes no time runs once per frame rather than all at once.
        if (m_action->duration() <= kTimeEpsilon)
            return 0;
    }
    return remaining;
}

void Repeat::stop() {
    if (!m_done)
        m_action->stop();
    Action::stop();
}

double RepeatForever::duration() const {
    // The largest double makes this the longest action in a Spawn.
    return std::numeric_limits<double>::max();
}

Ref<RepeatForever> RepeatForever::create(const Ref<Action>& action) {
    return Ref<RepeatForever>(new RepeatForever(action));
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    m_action->start(target);
}

double RepeatForever::step(double dt) {
    double remaining = dt;
    for (;;) {
        remaining = m_action->step(remaining);
        if (isStopped() || !m_action->isDone())
            return 0;
        m_action->start(target());
        // Without this return, an action that takes no time would finish and restart here forever,
        // and the frame would never end.
        if (m_action->duration() <= kTimeEpsilon)
            return 0;
    }
}

void RepeatForever::stop() {
    m_action->stop();
    Action::stop();
}

} // namespace engine
