/*
 * Keeps a stack of scenes whose top is the running one and advances the game one frame per tick.
 * Replacing, pushing and popping only queue a change; the next animating tick applies the queue,
 * then runs the scheduler, then moves the transition clock. During a transition the stack already
 * holds the incoming scene, while m_transition keeps the outgoing one alive and running until the
 * time is up. Input goes to the top scene and is dropped during a transition or after the end.
 * Window pixels and design points are converted from the frame size and the design size.
 */
#include "engine/director/Director.h"

#include "engine/scene/Action.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Screen.h"

namespace engine {

// Made once and never destroyed: the process's exit runs static destructors, and a host may
// end the process while the game loop still steps on another thread.
Director& Director::instance() {
    static Director& director = *new Director;
    return director;
}

void Director::reset() {
    endAllScenes();
    m_changes.clear();
    // Replaced only after the scenes have exited, so their onExit still meets the dispatcher they
    // used.
    m_dispatcher = EventDispatcher();
    m_ended = false;
    m_animating = true;
    m_animationInterval = 1.0 / 60.0;
    m_frames = 0;
    m_gameTime = 0;
    m_frameSize = {1024, 768};
    m_designSize = {1024, 768};
    m_hasDesign = false;
    setScreenSize(m_frameSize);
}

// --- scenes ----------------------------------------------------------------------------------

void Director::runWithScene(const Ref<Scene>& scene) {
    // Ignored while the stack holds a scene. After end() that lasts until a tick has emptied the
    // stack.
    if (!scene || !m_stack.empty())
        return;
    m_ended = false;
    m_stack.push_back(scene);
    scene->onEnter();
}

void Director::replaceScene(const Ref<Scene>& scene, Transition transition) {
    if (scene)
        m_changes.push_back({ChangeKind::Replace, scene, transition});
}

void Director::pushScene(const Ref<Scene>& scene) {
    if (scene)
        m_changes.push_back({ChangeKind::Push, scene, {}});
}

void Director::popScene() {
    m_changes.push_back({ChangeKind::Pop, nullptr, {}});
}

void Director::clearStackAndReplace(const Ref<Scene>& scene, Transition transition) {
    if (scene)
        m_changes.push_back({ChangeKind::ClearAndReplace, scene, transition});
}

void Director::end() {
    m_ended = true;
}

Scene* Director::runningScene() const {
    return m_stack.empty() ? nullptr : m_stack.back().get();
}

// Progress is the elapsed share of the duration, held to at most 1: 0.25 s into 0.5 s gives 0.5.
// Outside a transition the view is default-made, which shownScenes recognises by its null incoming
// scene.
TransitionView Director::transitionView() const {
    if (!isInTransition())
        return {};
    const double duration = m_transition.transition.duration;
    const double progress = duration > 0 ? m_transition.elapsed / duration : 1.0;
    return {m_transition.outgoing.get(), m_transition.incoming.get(), m_transition.transition,
            progress < 1.0 ? progress : 1.0};
}

std::vector<const Scene*> Director::shownScenes() const {
    std::vector<const Scene*> scenes;
    const TransitionView transition = transitionView();
    if (!transition.incoming) {
        if (const Scene* running = runningScene())
            scenes.push_back(running);
        return scenes;
    }
    if (transition.showsOutgoing())
        scenes.push_back(transition.outgoing);
    if (transition.showsIncoming())
        scenes.push_back(transition.incoming);
    return scenes;
}

void Director::applyChanges() {
    // Most frames change nothing: no queue is made for them.
    if (m_changes.empty())
        return;
    // Changes requested while applying (from onEnter overrides) wait for the next frame.
    std::deque<Change> changes;
    changes.swap(m_changes);
    for (const Change& change : changes)
        apply(change);
}

void Director::apply(const Change& change) {
    // A change cuts a running transition short. With A fading to B and a replacement by C applied,
    // A exits here first, and B then becomes the outgoing scene for C.
    if (isInTransition())
        finishTransition();
    m_dispatcher.forgetTouches();
    switch (change.kind) {
    case ChangeKind::ClearAndReplace:
        // Covered scenes were exited when they were covered; dropping them releases them.
        if (m_stack.size() > 1)
            m_stack.erase(m_stack.begin(), m_stack.end() - 1);
        [[fallthrough]];
    case ChangeKind::Replace: {
        if (m_stack.empty()) {
            m_stack.push_back(change.scene);
            change.scene->onEnter();
            return;
        }
        // This handle keeps the old scene alive once its stack slot is overwritten. Without a
        // transition it exits before the new scene enters; with one, the new scene enters first
        // and the old exits in finishTransition.
        Ref<Scene> outgoing = m_stack.back();
        m_stack.back() = change.scene;
        if (change.transition.kind != TransitionKind::None && change.transition.duration > 0) {
            beginTransition(outgoing, change.scene, change.transition);
            return;
        }
        outgoing->onExit();
        change.scene->onEnter();
        return;
    }
    case ChangeKind::Push:
        if (!m_stack.empty())
            m_stack.back()->onExit();
        m_stack.push_back(change.scene);
        change.scene->onEnter();
        return;
    case ChangeKind::Pop:
        // Popping the last scene ends the game instead: the scene stays on the stack until the
        // next tick exits it.
        if (m_stack.size() <= 1) {
            end();
            return;
        }
        m_stack.back()->onExit();
        m_stack.pop_back();
        m_stack.back()->onEnter();
        return;
    }
}

void Director::beginTransition(const Ref<Scene>& outgoing, const Ref<Scene>& incoming,
                               Transition transition) {
    m_transition.outgoing = outgoing;
    m_transition.incoming = incoming;
    m_transition.transition = transition;
    m_transition.elapsed = 0;
    incoming->onEnter();
}

void Director::finishTransition() {
    // The transition is cleared before onExit runs, and the local handle keeps the scene alive
    // through that call.
    Ref<Scene> outgoing = std::move(m_transition.outgoing);
    m_transition.outgoing = nullptr;
    m_transition.incoming = nullptr;
    m_transition.elapsed = 0;
    if (outgoing && outgoing->isRunning())
        outgoing->onExit();
}

// Only the top scene needs an exit, since covered ones exited when covered. The outgoing scene of
// a transition is no longer on the stack, so it is finished first. Clearing the queue afterwards
// also drops changes requested from onExit.
void Director::endAllScenes() {
    if (isInTransition())
        finishTransition();
    if (!m_stack.empty() && m_stack.back()->isRunning())
        m_stack.back()->onExit();
    m_stack.clear();
    m_changes.clear();
    m_dispatcher.forgetTouches();
}

// --- frames ----------------------------------------------------------------------------------

void Director::tick(double dt) {
    if (m_ended) {
        endAllScenes();
        return;
    }
    // While not animating, queued changes wait and game time stands still.
    if (!m_animating)
        return;
    applyChanges();
    Scheduler::instance().tick(dt);
    ++m_frames;
    m_gameTime += dt;
    if (isInTransition()) {
        m_transition.elapsed += dt;
        // The tick that begins a transition already counts towards it. The epsilon stops a
        // rounding shortfall in the summed steps from costing an extra frame.
        if (m_transition.elapsed + kTimeEpsilon >= m_transition.transition.duration)
            finishTransition();
    }
}

// --- geometry --------------------------------------------------------------------------------

void Director::setFrameSize(Size pixels) {
    m_frameSize = pixels;
    // Once a design resolution is set, the screen size stays at it whatever the window does.
    if (!m_hasDesign)
        setScreenSize(pixels);
}

void Director::setDesignResolution(Size design, ResolutionPolicy) {
    m_designSize = design;
    m_hasDesign = true;
    setScreenSize(design);
}

Size Director::winSize() const {
    return m_hasDesign ? m_designSize : m_frameSize;
}

// Each axis scales on its own, and y flips because window pixels count down from the top. With a
// 2048x1536 frame and a 1024x768 design, pixel (512, 384) becomes (256, 576); designToWindow turns
// it back. The frame size must not be zero.
Vec2 Director::windowToDesign(Vec2 pixel) const {
    const Size design = winSize();
    return {pixel.x * design.width / m_frameSize.width,
            (m_frameSize.height - pixel.y) * design.height / m_frameSize.height};
}

Vec2 Director::designToWindow(Vec2 point) const {
    const Size design = winSize();
    return {point.x * m_frameSize.width / design.width,
            m_frameSize.height - point.y * m_frameSize.height / design.height};
}

// --- input -----------------------------------------------------------------------------------

void Director::handleTouch(TouchPhase phase, const Touch& touch) {
    if (isInTransition() || m_ended)
        return;
    m_dispatcher.dispatchTouch(runningScene(), phase, touch);
}

void Director::handleKey(KeyCode key, bool pressed) {
    if (isInTransition() || m_ended)
        return;
    m_dispatcher.dispatchKey(runningScene(), key, pressed);
}

} // namespace engine
