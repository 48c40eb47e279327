#pragma once

// Actions made of actions. Timing is exact: when a step ends inside a frame, the rest of
// that frame goes to the next step (of a sequence, or the next round of a repeat), so a
// sequence of 1 s and 0.5 s ends at 1.5 s however the frames fall.

#include "engine/scene/Action.h"

#include <initializer_list>
#include <vector>

namespace engine {

class Sequence : public Action {
public:
    static Ref<Sequence> create(std::initializer_list<Ref<Action>> steps);
    static Ref<Sequence> create(std::vector<Ref<Action>> steps);

    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return m_done; }
    double duration() const override { return m_duration; }
    void stop() override;

private:
    explicit Sequence(std::vector<Ref<Action>> steps);
    std::vector<Ref<Action>> m_steps;
    size_t m_current = 0;
    double m_duration = 0;
    bool m_done = false;
};

// Runs its actions together; ends when the longest one ends.
class Spawn : public Action {
public:
    static Ref<Spawn> create(std::initializer_list<Ref<Action>> actions);

    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return m_done; }
    double duration() const override { return m_duration; }
    void stop() override;

private:
    explicit Spawn(std::vector<Ref<Action>> actions);
    std::vector<Ref<Action>> m_actions;
    double m_duration = 0;
    double m_elapsed = 0;
    bool m_done = false;
};

// Runs an action `times` times in a row. The count is unsigned: a count of -1 given by game
// code means 4294967295 rounds.
class Repeat : public Action {
public:
    static Ref<Repeat> create(const Ref<Action>& action, unsigned times);

    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return m_done; }
    double duration() const override;
    void stop() override;

private:
    Repeat(const Ref<Action>& action, unsigned times) : m_action(action), m_times(times) {}
    Ref<Action> m_action;
    unsigned m_times;
    unsigned m_round = 0;
    bool m_done = false;
};

class RepeatForever : public Action {
public:
    static Ref<RepeatForever> create(const Ref<Action>& action);

    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return false; }
    double duration() const override;
    void stop() override;

private:
    explicit RepeatForever(const Ref<Action>& action) : m_action(action) {}
    Ref<Action> m_action;
};

} // namespace engine
