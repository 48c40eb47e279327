#pragma once

// Bases for the two kinds of simple action: those that take time (interval actions, driven
// by a progress t from 0 to 1) and those that happen at once (instant actions).

#include "engine/scene/Action.h"

namespace engine {

class IntervalAction : public Action {
public:
    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return m_done; }
    double duration() const override { return m_duration; }

    // Applies the state at progress t. t is 0 at the start and exactly 1 at the end; eases
    // may pass values outside 0..1 on the way.
    virtual void update(float t) = 0;

protected:
    explicit IntervalAction(double duration);

private:
    double m_duration;
    double m_elapsed = 0;
    bool m_done = false;
};

class InstantAction : public Action {
public:
    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return m_done; }
    double duration() const override { return 0; }

protected:
    virtual void perform() = 0;

private:
    bool m_done = false;
};

} // namespace engine
