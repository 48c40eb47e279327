#pragma once

// The monkey: a seeded stream of random input across every screen it reaches, checking that
// the game stays alive, never gets stuck and never loses progress.
//
// Events: taps, drags and multi-finger touches anywhere, back keys, trips to the background
// and back, jumps into a random mini-game with a random vehicle (to reach the deeper screens,
// as the autoplay bot does), and rarely a restart of the game on the same store (the director
// is ended; the caller starts the game again and keeps feeding this monkey). Between events
// it pauses for up to a second of game time.
//
// After every event the stored progress ("BuildGameView1" to "BuildGameView3") must not have
// gone down; every 500 events and after the last one a rescue checks the game is not stuck:
// within 60 s of game time, with taps on the popup and its yes button, the back key and the
// menus' buttons, a child reaches the sub-level screen. The first screen is a loading bar
// nobody can leave, so the 60 s start when it has gone; it must itself end within 90 s
// (offline and with no advertisement loaded it takes 62.6 s). A failure prints the seed and
// the event index to replay it and ends the run.
//
// Between two runs (a restart), with the store closed, the caller lets the monkey damage the
// store file now and then, as a bad disk, a crash of another tool or a hand edit would: a
// counter holding nonsense (text, a fraction, NULL, a blob, 0, -5, 2^40) or missing, or the
// file cut short inside the index of its keys (its table whole). What the monkey then expects
// of the progress is lowered only by what the damage itself destroyed: a bad counter to its
// nearest sound value, a cut index not at all.
//
// Last lines: "monkey: the store was damaged D times between runs" and
// "monkey: N events, K screens visited, F failures".

#include "game/autoplay/Hands.h"

#include <cstdint>
#include <random>
#include <set>
#include <string>

class MonkeyBot final : public engine::InputSource {
public:
    static constexpr long kRescueEvery = 500;
    static constexpr double kRescueLimit = 60;      // game seconds
    static constexpr double kFirstScreenLimit = 90; // game seconds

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
    enum class Mode { Random, Rescue };

    void nextEvent(engine::InputSink& sink);
    void rescueStep();
    void checkProgress();
    void fail(const std::string& what);
    void finish();
    engine::Vec2 anywhere();

    long m_events;
    uint32_t m_seed;
    std::mt19937 m_random;
    long m_done = 0;
    long m_nextRescueAt = kRescueEvery;
    Mode m_mode = Mode::Random;
    double m_rescueStart = 0;
    // During a rescue: the first screen is showing, since this game time.
    bool m_onFirstScreen = false;
    double m_firstScreenSince = 0;
    bool m_inBackground = false;
    int m_backgroundSteps = 0;
    bool m_restartPending = false;
    bool m_finished = false;
    int m_failures = 0;
    int m_storeDamages = 0;
    int m_progress[4] = {};
    std::set<std::string> m_screens;
    Hands m_hands;
};
