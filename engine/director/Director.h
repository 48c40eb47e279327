#pragma once

// The director runs the show: the scene stack, scene changes and transitions, the frame
// step, the design resolution, and input delivery to the scene on top.
//
// Scene changes asked for during a frame (from a call-back, a timer, a touch) take effect at
// the start of the next frame, so the scene that asked finishes its frame intact.
//
// A scene covered by a pushed scene stops: its actions, timers, updates and listeners pause,
// and resume where they were when it is uncovered. During a transition both scenes draw, the
// outgoing one keeps running (its actions and timers fire), the incoming one has been entered
// at the start, input is off, and the outgoing scene is released when the transition ends.

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {

enum class TransitionKind { None, Fade, CrossFade };

struct Transition {
    TransitionKind kind = TransitionKind::None;
    double duration = 0;
    // The colour a fade passes through.
    Color3B color = Color3B::black();

    static Transition none() { return {}; }
    static Transition fade(double seconds, Color3B through = Color3B::black()) {
        return {TransitionKind::Fade, seconds, through};
    }
    static Transition crossFade(double seconds) { return {TransitionKind::CrossFade, seconds}; }
};

// What a renderer needs to draw a transition in progress.
struct TransitionView {
    Scene* outgoing = nullptr;
    Scene* incoming = nullptr;
    Transition transition;
    double progress = 0; // 0 at the start, 1 at the end

    // Whether a frame drawn now shows each scene: a cross-fade shows both all the way; a fade
    // (and any other kind) the outgoing scene until half-way, when its colour covers the
    // screen, and the incoming one from then on.
    bool showsOutgoing() const {
        return outgoing && (transition.kind == TransitionKind::CrossFade || progress < 0.5);
    }
    bool showsIncoming() const {
        return incoming && (transition.kind == TransitionKind::CrossFade || progress >= 0.5);
    }
};

// How the design resolution maps onto the window. Exact fit stretches it to fill the window
// on both axes (no letterbox), so a design point maps to a window pixel through two scales.
enum class ResolutionPolicy { ExactFit };

class Director {
public:
    static Director& instance();

    // Ends every scene and returns to the state of a fresh start (for tests and restarts).
    void reset();

    // --- scenes --------------------------------------------------------------------------
    // Runs the first scene, at once.
    void runWithScene(const Ref<Scene>& scene);
    void replaceScene(const Ref<Scene>& scene, Transition transition = Transition::none());
    void pushScene(const Ref<Scene>& scene);
    // Removes the top scene; the one below resumes. Popping the last scene ends the director.
    void popScene();
    // Replaces the whole stack by one scene: the covered scenes are released too.
    void clearStackAndReplace(const Ref<Scene>& scene, Transition transition = Transition::none());
    // Ends the game: the main loop stops after this frame.
    void end();
    bool hasEnded() const { return m_ended; }

    // The scene on top (the incoming one during a transition).
    Scene* runningScene() const;
    size_t sceneStackSize() const { return m_stack.size(); }
    bool isInTransition() const { return m_transition.incoming != nullptr; }
    TransitionView transitionView() const;
    // The scenes a frame drawn now shows, the ones whose pictures must be at hand: the
    // running scene or, during a transition, what it shows at this point of it (see
    // TransitionView), the outgoing scene first. Covered scenes show nothing.
    std::vector<const Scene*> shownScenes() const;

    // --- frames --------------------------------------------------------------------------
    // One logic step of dt seconds: pending scene changes, then actions, updates and timers,
    // then the transition's clock.
    void tick(double dt);
    uint64_t frameCount() const { return m_frames; }
    // Seconds of game time stepped so far.
    double gameTime() const { return m_gameTime; }

    double animationInterval() const { return m_animationInterval; }
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    // Stopped, the director steps and draws nothing (the application is in the background).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // This engine draws no frame statistics; the request is accepted and has no effect.
    void setDisplayStats(bool) {}

    // --- geometry ------------------------------------------------------------------------
    // The window's size in pixels.
    Size frameSize() const { return m_frameSize; }
    void setFrameSize(Size pixels);
    void setDesignResolution(Size design, ResolutionPolicy policy = ResolutionPolicy::ExactFit);
    // The window size in design points: the design resolution once one is set.
    Size winSize() const;
    // A window pixel (origin top left, as windows report it) in design points (origin
    // bottom left), and back.
    Vec2 windowToDesign(Vec2 pixel) const;
    Vec2 designToWindow(Vec2 point) const;

    // --- input ---------------------------------------------------------------------------
    EventDispatcher& eventDispatcher() { return m_dispatcher; }
    // Touches and keys in design points, delivered to the scene on top; dropped while a
    // transition runs or the dispatcher is disabled.
    void handleTouch(TouchPhase phase, const Touch& touch);
    void handleKey(KeyCode key, bool pressed);

private:
    Director() = default;

    enum class ChangeKind { Replace, Push, Pop, ClearAndReplace };
    struct Change {
        ChangeKind kind;
        Ref<Scene> scene;
        Transition transition;
    };

    void applyChanges();
    void apply(const Change& change);
    void beginTransition(const Ref<Scene>& outgoing, const Ref<Scene>& incoming,
                         Transition transition);
    void finishTransition();
    void endAllScenes();

    std::vector<Ref<Scene>> m_stack;
    std::deque<Change> m_changes;
    struct {
        Ref<Scene> outgoing;
        Ref<Scene> incoming;
        Transition transition;
        double elapsed = 0;
    } m_transition;

    EventDispatcher m_dispatcher;
    bool m_ended = false;
    bool m_animating = true;
    double m_animationInterval = 1.0 / 60.0;
    uint64_t m_frames = 0;
    double m_gameTime = 0;

    Size m_frameSize{1024, 768};
    Size m_designSize{1024, 768};
    bool m_hasDesign = false;
};

} // namespace engine
