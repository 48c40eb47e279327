#pragma once

// The monkey: a seeded stream of random input across every screen it reaches, checking that
// the game stays alive, never gets stuck and never loses progress.
//
// Events: taps, drags and multi-finger touches anywhere, back keys, trips to the background
// and back, jumps into a random mini-game with a random vehicle (to reach the deeper screens,
// as the autoplay bot does), walks into a building view, and rarely a restart of the game on
// the same store (the director is ended; the caller starts the game again and keeps feeding
// this monkey). Between events it pauses for up to a second of game time.
//
// A walk into a view comes at most kWalkEveryAtMost events after the one before. It goes to a
// view of this build that the monkey has not seen running yet (once it has seen them all, to
// any view), raises the category's progress to that view when it is still locked, as a child
// who had played that far would have, and then walks the real screens there like a child:
// out of wherever it is through the exit popup, the main screen's play button, the level
// screen, the sub-level screen. So every view of the build runs within
// kWalkEveryAtMost x 36 events. One walk in kQuitInViewOneIn ends the game as soon as it is in
// its view, as a child closing it there; after any restart that ended the game inside a view,
// the monkey walks back into that view on the store as it then is (see the damage below).
//
// After every event the stored progress ("BuildGameView1" to "BuildGameView3") must not have
// gone down; every 500 events and after the last one a rescue checks the game is not stuck:
// within 60 s of game time, with taps on the popup and its yes button, the back key and the
// menus' buttons, a child reaches the sub-level screen. A walk must reach its view within the
// same 60 s. The first screen is a loading bar nobody can leave, so the 60 s start when it has
// gone; it must itself end within 90 s (offline and with no advertisement loaded it takes
// 62.6 s). A run of kEveryViewWithin events or more in which a view of this build never ran
// fails too. A failure prints the seed and the event index to replay it and ends the run.
//
// Between two runs (a restart), with the store closed, the caller lets the monkey damage the
// store file now and then, as a bad disk, a crash of another tool or a hand edit would: a
// counter holding nonsense (text, a fraction, NULL, a blob, 0, -5, 2^40) or missing, or the
// file cut short inside the index of its keys (its table whole). What the monkey then expects
// of the progress is lowered only by what the damage itself destroyed: a bad counter to its
// nearest sound value, a cut index not at all.
//
// Views and mini-games count as reached only when the monkey saw their scene running (on top,
// no transition): a view this build does not have yet never counts.
//
// Last lines: "monkey: the store was damaged D times between runs, E of them after a restart
// inside a view", the views never reached when there are any ("monkey: not reached: bridge 10
// (not in this build), ..."), and
// "monkey: N events, K screens visited, V of 36 views, G of 3 mini-games, F failures".

#include "game/autoplay/AutoplayPlan.h"
#include "game/autoplay/Hands.h"

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

class MonkeyBot final : public engine::InputSource {
public:
    static constexpr long kRescueEvery = 500;
    static constexpr double kRescueLimit = 60;      // game seconds
    static constexpr double kFirstScreenLimit = 90; // game seconds
    static constexpr long kWalkEveryAtMost = 500;   // events
    static constexpr long kEveryViewWithin = 20000; // events
    // One walk in this many ends the game as soon as it is in its view.
    static constexpr int kQuitInViewOneIn = 4;

    MonkeyBot(long events, uint32_t seed);

    void poll(engine::InputSink& sink) override;

    // Whether the director was ended for a restart (rather than at the end of the run).
    bool wantsRestart() const { return m_restartPending; }
    // Called by the caller when it has started the game again.
    void restarted();
    // Called by the caller between two runs, while the store file at `storePath` is closed.
    void damageStoreBetweenRuns(const std::string& storePath);
    // Whether the run is over (all events played, or a failure). When the director ends
    // before that, by a restart event or by the game itself (the back key on the main
    // menu), the caller starts the game again.
    bool isFinished() const { return m_finished; }
    int failures() const { return m_failures; }

private:
    // Random: the events. Rescue: on the way to any sub-level screen. Walk: on the way to
    // m_walkTo.
    enum class Mode { Random, Rescue, Walk };

    void nextEvent(engine::InputSink& sink);
    // Ends the director for a restart, noting the view it leaves.
    void restartGame(engine::InputSink& sink);
    void startWalk(const PlanItem& view, engine::InputSink& sink);
    // The view of this build the next walk goes to, or nothing when the build has none.
    std::optional<PlanItem> nextWalkTarget();
    // One look at the screen on the way back to the views (a rescue) or into a view (a walk).
    void towardsGoal();
    bool goalReached() const;
    void leaveTowardsSubLevel();
    void noteWhatRuns();
    int miniGamesReached() const;
    void checkProgress();
    bool wasReached(const PlanItem& view) const;
    // The views not seen running, as "house 3, bridge 10 (not in this build)"; with
    // `builtOnly` only those this build has.
    std::string viewsNotReached(bool builtOnly) const;
    void checkEveryViewReached();
    void fail(const std::string& what);
    void finish();
    engine::Vec2 anywhere();

    long m_events;
    uint32_t m_seed;
    std::mt19937 m_random;
    long m_done = 0;
    long m_nextRescueAt = kRescueEvery;
    long m_nextWalkAt;
    bool m_everyViewChecked = false;
    Mode m_mode = Mode::Random;
    PlanItem m_walkTo{PlanActivity::House, 0};
    // Since this game time the rescue or the walk has been under way (after the first screen).
    double m_goalSince = 0;
    // During a rescue or a walk: the first screen is showing, since this game time.
    bool m_onFirstScreen = false;
    double m_firstScreenSince = 0;
    bool m_inBackground = false;
    int m_backgroundSteps = 0;
    bool m_restartPending = false;
    bool m_quitInView = false;
    // The view the last restart left, walked back into once the game is up again.
    std::optional<PlanItem> m_leftView;
    std::optional<PlanItem> m_returnTo;
    bool m_finished = false;
    int m_failures = 0;
    int m_storeDamages = 0;
    int m_storeDamagesAfterAView = 0;
    int m_progress[4] = {};
    std::set<std::string> m_screens;
    std::set<std::pair<int, int>> m_viewsReached; // (category, view)
    Hands m_hands;
};
