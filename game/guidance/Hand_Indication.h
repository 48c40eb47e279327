#pragma once

// The hint layer a screen lays over its content to guide and reward the child: a pointing
// hand that slides, blinks or taps at a spot, rings and an arrow the scenes drive directly,
// sparkle bursts and celebration showers with their sounds, a random spoken praise and a tap
// sound. Whatever is not showing waits far off-screen at kParkPosition.
//
// Positions are in the owner's design coordinates; angles are degrees clockwise. Repeat
// counts are unsigned: -1 means 4294967295 rounds, for a hint that runs until it is hidden.
//
// The hand is always drawn whole inside the window, kViewMargin points in from its edges: a
// spot asked for near an edge moves the hand just far enough in (the fingertip then points
// from inside the picture), and a tap test on the hand's box follows where it is drawn.

#include "engine/media/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class Hand_Indication : public engine::Layer {
public:
    static constexpr engine::Vec2 kParkPosition{10000, 10000};
    static constexpr float kViewMargin = 12;

    static engine::Ref<Hand_Indication> create();

    // Slides the hand from `from` to `to` (1 s), fades it (0.5 s) and jumps it back, `repeat`
    // times after `delay`, then parks it. Does not stop a hint that is still running.
    void OneWayMove(engine::Vec2 from, engine::Vec2 to, int angle, float delay, float scale,
                    int repeat);
    // Stops the hand, then after `delay` fades it in and out (0.5 s each) `repeat` times at
    // the point, then parks it.
    void Blink(engine::Vec2 at, int angle, float delay, float scale, int repeat);
    // After `delay` shows the hand at the point and pulses it between scale - 0.1 and scale
    // (0.3 s each way) `repeat` times; it then stays where it is.
    void TapEffect(engine::Vec2 at, float delay, float scale, int repeat, int angle);
    void HideHand();
    void HideRound1();
    void HideArrow();
    // A sparkle burst ("toolComplete.plist") or, when celebrating, one of two star showers,
    // started after `delay` with its sound. Each call adds its own system; earlier ones stay
    // until their burst is over, then they remove themselves.
    void Particle(engine::Vec2 at, float delay, bool celebrate);
    // One of twelve praise voices, chosen at random.
    void appriciation();
    void TapSound();

    engine::Sprite* hand() const { return m_hand; }
    engine::Sprite* firstRing() const { return m_firstRing; }
    engine::Sprite* secondRing() const { return m_secondRing; }
    engine::Sprite* arrow() const { return m_arrow; }
    // The most recent systems made by Particle (kept alive once they have removed
    // themselves), or null before the first.
    engine::ParticleSystem* toolParticle() const { return m_toolParticle.get(); }
    engine::ParticleSystem* celebrationParticle() const { return m_celebrationParticle.get(); }

protected:
    Hand_Indication();

private:
    // Where the hand's anchor goes for a hint at `at` drawn at `scale` and `angle`: `at` itself,
    // or the nearest point at which the whole hand is inside the window's margin.
    engine::Vec2 handPointInView(engine::Vec2 at, float scale, int angle) const;

    engine::Sprite* m_hand = nullptr;
    engine::Sprite* m_firstRing = nullptr;
    engine::Sprite* m_secondRing = nullptr;
    engine::Sprite* m_arrow = nullptr;
    engine::Ref<engine::ParticleSystem> m_toolParticle;
    engine::Ref<engine::ParticleSystem> m_celebrationParticle;
};

// One of the two falling-star showers' particle files, drawn uniformly.
const char* randomStarShower();
// One of the twelve praise voices, drawn uniformly.
const char* randomPraiseVoice();
