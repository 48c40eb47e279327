/*
 * Steps a director through scene changes, touches, window mapping and timers, and checks the state
 * that each leaves behind. A test typically starts a scene with runScene(), asks the director for
 * a change and then runs frames, since a change of scene waits for the next frame. Touches go in
 * through handleTouch() and show up as counts kept by listeners. A WatchedNode raises a flag when
 * it is destroyed, which shows when the director lets go of a scene; for that the test must first
 * drop its own references.
 */
#include "engine/actions/Actions.h"
#include "engine/input/Listeners.h"
#include "tests/engine/support/EngineTest.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::WatchedNode;

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, PushedSceneFreezesTheOneBelowUntilPopped) {
    Ref<Scene> below = runScene();
    Ref<Node> mover = Node::create();
    below->addChild(mover);
    mover->runAction(MoveBy::create(2, {200, 0}));
    int fired = 0;
    mover->schedule(
        "count", [&](float) { ++fired; }, 0.5f);
    int taps = 0;
    Ref<TouchListener> listener = TouchListener::create();
    // The comma expression counts the tap and then returns true.
    listener->onBegan = [&](const Touch&) { return ++taps, true; };
    below->addListener(listener);

    advance(1);
    // Half of the 2 s move gives 100 of its 200 points, and the 0.5 s timer has fired at 0.5 and
    // 1.0.
    EXPECT_NEAR(mover->positionX(), 100, 1e-3);
    EXPECT_EQ(fired, 2);

    // Five seconds pass under the pushed scene. The move and the timer below must stand exactly
    // where they were, not catch up later.
    director().pushScene(Scene::create());
    advance(5);
    director().handleTouch(TouchPhase::Began, Touch{1, {10, 10}});
    EXPECT_NEAR(mover->positionX(), 100, 1e-3);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(taps, 0) << "a covered scene hears nothing";
    EXPECT_EQ(director().sceneStackSize(), 2u);

    director().popScene();
    advance(1);
    // The covered time does not count: one more second ends the move exactly and adds the firings
    // for 1.5 and 2.0 s of the scene's own time.
    EXPECT_EQ(mover->positionX(), 200);
    EXPECT_EQ(fired, 4);
    director().handleTouch(TouchPhase::Began, Touch{1, {10, 10}});
    EXPECT_EQ(taps, 1);
}

TEST_F(DirectorTest, FadeKeepsTheOutgoingSceneRunningThenReleasesIt) {
    bool outgoingDestroyed = false;
    Scene* outgoing = nullptr;
    {
        // The reference ends with this block, so the director alone keeps the scene alive. The raw
        // pointer is valid only until the fade has released it.
        Ref<Scene> scene = runScene();
        outgoing = scene.get();
        scene->addChild(WatchedNode::create(&outgoingDestroyed));
    }
    bool timerFired = false;
    outgoing->scheduleOnce(
        "late", [&](float) { timerFired = true; }, 0.5f);
    int outgoingTaps = 0, incomingTaps = 0;
    Ref<TouchListener> outListener = TouchListener::create();
    outListener->onBegan = [&](const Touch&) { return ++outgoingTaps, true; };
    outgoing->addListener(outListener);

    Ref<Scene> incoming = Scene::create();
    Ref<Node> arriving = Node::create();
    incoming->addChild(arriving);
    arriving->runAction(MoveBy::create(0.5, {50, 0}));
    Ref<TouchListener> inListener = TouchListener::create();
    inListener->onBegan = [&](const Touch&) { return ++incomingTaps, true; };
    incoming->addListener(inListener);

    director().replaceScene(incoming, Transition::fade(1.0));
    frames(1);
    EXPECT_TRUE(director().isInTransition());
    EXPECT_TRUE(incoming->isRunning()) << "the incoming scene is entered at the start";
    EXPECT_EQ(director().runningScene(), incoming.get());
    // With the frame before it, this makes a little over 0.5 s, enough for the timer in the
    // outgoing scene and the move in the incoming one. Both scenes are stepped during the fade.
    advance(0.5);
    EXPECT_TRUE(timerFired) << "the outgoing scene keeps running during the fade";
    EXPECT_EQ(arriving->positionX(), 50);
    director().handleTouch(TouchPhase::Began, Touch{1, {10, 10}});
    EXPECT_EQ(outgoingTaps + incomingTaps, 0) << "input is off during a transition";
    EXPECT_FALSE(outgoingDestroyed);
    // The 1 s fade is now past its end, and the outgoing scene goes with it, so its raw pointer
    // must not be used from here on.
    advance(0.5);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(outgoingDestroyed);
    // A new touch id, because touch 1 began during the fade and was never ended.
    director().handleTouch(TouchPhase::Began, Touch{2, {10, 10}});
    EXPECT_EQ(incomingTaps, 1);
}

TEST_F(DirectorTest, TransitionProgressForTheRenderer) {
    runScene();
    director().replaceScene(Scene::create(), Transition::crossFade(1.0));
    frames(1);
    advance(0.25);
    TransitionView view = director().transitionView();
    ASSERT_NE(view.outgoing, nullptr);
    EXPECT_EQ(view.transition.kind, TransitionKind::CrossFade);
    // Frames last 1/60 s: one from frames(1) and fifteen from advance(0.25) make 16/60 = 0.2667 of
    // the 1 s transition.
    EXPECT_NEAR(view.progress, 0.2667, 1e-3);
}

// What a frame shows is what needs its pictures: never a covered scene, and a fade's two
// scenes one after the other, changing over at half-way.
TEST_F(DirectorTest, ShownScenesAreWhatAFrameDrawsNow) {
    using Shown = std::vector<const Scene*>;
    Ref<Scene> first = runScene();
    EXPECT_EQ(director().shownScenes(), Shown{first.get()});
    Ref<Scene> pushed = Scene::create();
    director().pushScene(pushed);
    frames(1);
    EXPECT_EQ(director().shownScenes(), Shown{pushed.get()}) << "the covered scene shows nothing";
    director().popScene();
    frames(1);
    EXPECT_EQ(director().shownScenes(), Shown{first.get()});

    Ref<Scene> faded = Scene::create();
    director().replaceScene(faded, Transition::fade(1.0));
    frames(1);
    EXPECT_EQ(director().shownScenes(), Shown{first.get()}) << "before half-way";
    // The fade stands at about 0.417 after this, and at about 0.517 after the next 0.1 s, so the
    // two checks lie on either side of half-way.
    advance(0.4);
    EXPECT_EQ(director().shownScenes(), Shown{first.get()});
    advance(0.1);
    EXPECT_EQ(director().shownScenes(), Shown{faded.get()}) << "from half-way";
    advance(0.5);
    ASSERT_FALSE(director().isInTransition());
    EXPECT_EQ(director().shownScenes(), Shown{faded.get()});

    Ref<Scene> crossFaded = Scene::create();
    director().replaceScene(crossFaded, Transition::crossFade(1.0));
    frames(1);
    // A cross-fade draws both scenes for its whole length, and the outgoing one comes first in the
    // list.
    EXPECT_EQ(director().shownScenes(), (Shown{faded.get(), crossFaded.get()}));
    advance(0.75);
    EXPECT_EQ(director().shownScenes(), (Shown{faded.get(), crossFaded.get()}));
    advance(0.5);
    EXPECT_EQ(director().shownScenes(), Shown{crossFaded.get()});
}

TEST_F(DirectorTest, ReplaceWithoutTransitionIsImmediateNextFrame) {
    bool destroyed = false;
    {
        Ref<Scene> first = runScene();
        first->addChild(WatchedNode::create(&destroyed));
    }
    Ref<Scene> second = Scene::create();
    director().replaceScene(second);
    // Waiting matters because the request may come from a callback of the very scene that is being
    // replaced.
    EXPECT_FALSE(destroyed) << "a change asked for mid-frame waits for the next frame";
    frames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(director().runningScene(), second.get());
    EXPECT_TRUE(second->isRunning());
}

// Replacing from a pushed scene must not keep the covered scenes alive.
TEST_F(DirectorTest, ClearStackAndReplaceReleasesCoveredScenes) {
    bool activityDestroyed = false;
    {
        Ref<Scene> activity = runScene();
        activity->addChild(WatchedNode::create(&activityDestroyed));
    }
    director().pushScene(Scene::create());
    // The push has to take effect first, so that there really is a covered scene to release.
    frames(1);
    ASSERT_EQ(director().sceneStackSize(), 2u);

    Ref<Scene> menu = Scene::create();
    director().clearStackAndReplace(menu, Transition::crossFade(1.0));
    // This runs past the 1 s cross-fade, during which the outgoing scene is still held.
    advance(1.1);
    EXPECT_EQ(director().sceneStackSize(), 1u);
    EXPECT_EQ(director().runningScene(), menu.get());
    EXPECT_TRUE(activityDestroyed);
}

TEST_F(DirectorTest, PlainReplaceOfAPushedSceneKeepsTheStackBelow) {
    runScene();
    director().pushScene(Scene::create());
    frames(1);
    // Only the top scene is swapped, so the stack still holds the covered scene and the
    // replacement.
    director().replaceScene(Scene::create());
    frames(1);
    EXPECT_EQ(director().sceneStackSize(), 2u);
}

TEST_F(DirectorTest, StoppedAnimationStepsNothing) {
    Ref<Scene> scene = runScene();
    scene->runAction(MoveBy::create(1, {60, 0}));
    director().stopAnimation();
    // Time spent stopped is lost to the action: after the restart it still needs its full second
    // to reach 60.
    advance(1);
    EXPECT_EQ(scene->positionX(), 0);
    director().startAnimation();
    advance(1);
    EXPECT_EQ(scene->positionX(), 60);
}

TEST_F(DirectorTest, EndReleasesEverything) {
    bool destroyed = false;
    // The reference runScene() returns is a temporary that is gone after this statement, so the
    // test itself keeps nothing alive.
    runScene()->addChild(WatchedNode::create(&destroyed));
    director().end();
    frames(1);
    EXPECT_TRUE(director().hasEnded());
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(director().runningScene(), nullptr);
}

TEST_F(DirectorTest, ExactFitMapsWindowPixelsToDesignPoints) {
    director().setFrameSize({1920, 1080});
    director().setDesignResolution({1024, 768});
    EXPECT_EQ(director().winSize(), Size(1024, 768));
    // Each axis has its own scale: 960 * 1024 / 1920 = 512, and 768 - 540 * 768 / 1080 = 384.
    // Window y runs down from the top while design y runs up from the bottom, so the window's top
    // edge maps to 768.
    Vec2 centre = director().windowToDesign({960, 540});
    EXPECT_FLOAT_EQ(centre.x, 512);
    EXPECT_FLOAT_EQ(centre.y, 384);
    Vec2 topLeft = director().windowToDesign({0, 0});
    EXPECT_FLOAT_EQ(topLeft.y, 768);
    // The way back: 256 * 1920 / 1024 = 480, and (768 - 192) * 1080 / 768 = 810.
    Vec2 back = director().designToWindow({256, 192});
    EXPECT_FLOAT_EQ(back.x, 480);
    EXPECT_FLOAT_EQ(back.y, 810);
}

// --- timers ----------------------------------------------------------------------------------

TEST_F(DirectorTest, TimersFireOnTheirSchedule) {
    Ref<Scene> scene = runScene();
    // The repeat count is the number of firings after the first. A delay takes the place of the
    // first interval, so 0.5 s with an interval of 1 s fires at 0.5, 1.5 and 2.5.
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        double seconds;
        int expected;
    } cases[] = {
        {"repeating", 0.6f, kRepeatForever, 0, 3.0, 5}, // first after one interval
        {"once", 0, 0, 2.0f, 1.99, 0},
        {"once-due", 0, 0, 2.0f, 2.0, 1},
        {"fast", 0.05f, kRepeatForever, 0, 3.0, 60},
        {"three", 0.1f, 2, 0, 5.0, 3},                   // repeat 2 = three firings
        {"delayed", 1.0f, kRepeatForever, 0.5f, 2.5, 3}, // 0.5, 1.5, 2.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        scene->schedule(
            c.name, [&](float) { ++fired; }, c.interval, c.repeat, c.delay);
        advance(c.seconds);
        EXPECT_EQ(fired, c.expected);
        // The callback holds a reference to this round's counter, so a timer that repeats forever
        // must be gone before the counter is.
        scene->unschedule(c.name);
    }
}

TEST_F(DirectorTest, TimerCanUnscheduleItselfAndOthers) {
    Ref<Scene> scene = runScene();
    int a = 0, b = 0;
    scene->schedule(
        "a",
        [&](float) {
            if (++a == 2) {
                // The callback goes on using its captures after removing its own timer, so the
                // removal must not destroy the function while it runs.
                scene->unschedule("a");
                scene->unschedule("b");
                // Scheduled at 1.0 s, this first fires at 2.0 s and adds 1. The timer "b" fired
                // once at 0.7 s for 100 and is removed before 1.4 s, hence 101 at the end.
                scene->schedule(
                    "c", [&](float) { ++b; }, 1.0f);
            }
        },
        0.5f);
    scene->schedule(
        "b", [&](float) { b += 100; }, 0.7f);
    advance(1.0);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 100);
    advance(1.0);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 101);
    EXPECT_FALSE(scene->isScheduled("a"));
    EXPECT_TRUE(scene->isScheduled("c"));
}

TEST_F(DirectorTest, ReschedulingANameRestartsIt) {
    Ref<Scene> scene = runScene();
    int fired = 0;
    scene->scheduleOnce(
        "go", [&](float) { ++fired; }, 1.0f);
    advance(0.8);
    // The same name replaces the callback and starts the wait again at 0.8 s. The old timer would
    // have fired at 1.0 s; the new one is due at 1.8 s, so the total is 10 and not 11.
    scene->scheduleOnce(
        "go", [&](float) { fired += 10; }, 1.0f);
    advance(0.8);
    EXPECT_EQ(fired, 0);
    advance(0.2);
    EXPECT_EQ(fired, 10);
}

// Adds up the time its update() is given, so a test can read how long the node was really stepped.
class Counter : public Node {
public:
    static Ref<Counter> create() { return Ref<Counter>(new Counter()); }
    void update(float dt) override { seconds += dt; }
    double seconds = 0;
};

TEST_F(DirectorTest, PerFrameUpdateAndPause) {
    Ref<Scene> scene = runScene();
    Ref<Counter> counter = Counter::create();
    scene->addChild(counter);
    counter->scheduleUpdate();
    advance(1);
    EXPECT_NEAR(counter->seconds, 1, 1e-6);
    counter->pause();
    advance(1);
    counter->resume();
    // The update is taken away before another frame runs, so the third second adds nothing either.
    // The sum of 1 therefore covers both the pause and the unscheduling.
    counter->unscheduleUpdate();
    advance(1);
    EXPECT_NEAR(counter->seconds, 1, 1e-6);
}

} // namespace
} // namespace engine
