#pragma once

// What a scene gives the child back: particle systems that wait stopped and parked off screen
// until a step restarts them, the praise burst (a sparkle, the sparkle sound and one of twelve
// praise voices; or, for the finished task, the falling-star shower with its chime), and the
// looping drag hint (a hand that slides from where a thing is picked up to where it goes).
//
// Random choices come from the engine's shared generator, in the order written here, so a
// seeded run replays the same sparkles and voices.

#include "engine/media/ParticleSystem.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

// Where stopped particles and unused sprites wait, far outside every window.
inline constexpr engine::Vec2 kParkedOffScreen{100000, 100000};

// A particle system from `file` (free particles: they stay where they were emitted), stopped,
// at `at` on `parent` at `zOrder`.
engine::ParticleSystem* addStoppedParticle(engine::Node* parent, const std::string& file,
                                           engine::Vec2 at = kParkedOffScreen, int zOrder = 30);

class PraiseBurst {
public:
    PraiseBurst() = default;
    // Adds the sparkles made from `sparkleFiles` (at least one), stopped and parked, to
    // `sparkleParent`, then the falling-star shower (one of the two files, drawn uniformly now)
    // stopped at (512, 500) to `starParent`; all at `zOrder`.
    PraiseBurst(engine::Node* sparkleParent, const std::vector<std::string>& sparkleFiles,
                engine::Node* starParent, int zOrder = 30);

    // Not final: "tool_particle.mp3", a sparkle (drawn uniformly when there are several)
    // restarts at `at`, and a praise voice drawn uniformly from the twelve. Final:
    // "ending particle.mp3" and the falling stars restart where they are.
    void play(engine::Vec2 at, bool isFinal);

    // Sparkle n (0-based, in the order of the files).
    engine::ParticleSystem* sparkle(size_t n) const { return m_sparkles[n]; }
    engine::ParticleSystem* fallingStars() const { return m_fallingStars; }

private:
    std::vector<engine::ParticleSystem*> m_sparkles;
    engine::ParticleSystem* m_fallingStars = nullptr;
};

// The pulse of a pointing hand (or a tool) that waits on the child: scale to `scale` in 0.5 s and
// back to 1 in 0.5 s, forever.
engine::Ref<engine::Action> pulseForever(float scale = 0.7f);

class DragHint {
public:
    DragHint() = default;
    // Drives `hand`, which its scene has made and added.
    explicit DragHint(engine::Sprite* hand) : m_hand(hand) {}

    // Stops whatever the hand did and shows it at `from`; it then slides to `to` in 1.5 s while
    // turning by -45 degrees, jumps back upright to `from`, and so on forever.
    void show(engine::Vec2 from, engine::Vec2 to);
    // Stops the hand, sets it upright and parks it off screen.
    void hide();

    engine::Sprite* hand() const { return m_hand; }

private:
    engine::Sprite* m_hand = nullptr;
};
