#include "engine/actions/Actions.h"
#include "engine/scene/ProgressBar.h"
#include "tests/engine/support/EngineTest.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {

using testing::EngineTest;

// The base set-up must come first, since runScene relies on the engine state it prepares. The node
// hangs in the running scene so that its actions are stepped.
class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    Ref<Scene> scene;
    Ref<Node> node;
};

// A sequence of 1 s then 0.5 s ends in the frame that reaches 1.5 s, whatever the frame
// lengths, with each step's end value set exactly.
TEST_F(ActionTest, SequenceEndsOnTimeWhateverTheFrameSplit) {
    // With 0.3 s frames the first move ends in the frame reaching 1.2 s, and the 0.2 s left over
    // lets the second end at 1.5 s, not 1.8 s.
    for (double frame : {1.0 / 60.0, 1.0 / 7.0, 0.3}) {
        SCOPED_TRACE(frame);
        node->setPosition(0, 0);
        double clock = 0;
        double firstEnd = -1, secondEnd = -1;
        node->runAction(Sequence::create(
            {MoveTo::create(1.0, {100, 0}), CallFunc::create([&] { firstEnd = clock; }),
             MoveTo::create(0.5, {100, 50}), CallFunc::create([&] { secondEnd = clock; })}));
        // The limit of 3 s stops the loop if the sequence never finishes; the -1 start values then
        // fail the checks.
        while (secondEnd < 0 && clock < 3) {
            // The clock moves before the tick, so the callbacks record the time at which their
            // frame ends.
            clock += frame;
            tick(frame);
        }
        // The end falls in the first frame whose end is at or after the due time.
        EXPECT_GE(firstEnd, 1.0 - 1e-9);
        // A step that slipped by a whole frame could read 1.0 + frame, so the limit lies just
        // below it. The 1e-9 absorbs the rounding of summed frame times.
        EXPECT_LT(firstEnd, 1.0 + frame - 1e-9);
        EXPECT_GE(secondEnd, 1.5 - 1e-9);
        EXPECT_LT(secondEnd, 1.5 + frame - 1e-9);
        EXPECT_EQ(node->position(), Vec2(100, 50));
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

// The rest of a frame passes on: after 0.7 s at 0.3-s frames, the second move has had 0.2 s.
TEST_F(ActionTest, LeftoverTimeGoesToTheNextStep) {
    node->runAction(
        Sequence::create({MoveBy::create(0.5, {50, 0}), MoveBy::create(1.0, {100, 0})}));
    tick(0.3);
    // 0.3 s of 0.5 s is 60 % of 50 points.
    EXPECT_NEAR(node->positionX(), 30, 1e-3);
    tick(0.3);
    EXPECT_NEAR(node->positionX(), 60, 1e-3); // 50 + 0.1 s of the 100-point second step
    tick(0.1);
    EXPECT_NEAR(node->positionX(), 70, 1e-3);
}

// A round lasts 0.2 + 0.3 = 0.5 s, so 10 s hold 20 rounds of 10 points each.
TEST_F(ActionTest, RepeatForeverKeepsItsPhase) {
    int rounds = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.2), MoveBy::create(0.3, {10, 0}),
                          CallFunc::create([&] { ++rounds; })})));
    advance(10);
    EXPECT_EQ(rounds, 20);
    EXPECT_NEAR(node->positionX(), 200, 1e-2);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // Uneven frames give the same count.
    node->stopAllActions();
    rounds = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.5), CallFunc::create([&] { ++rounds; })})));
    // Frames of 0.07 s do not divide the 0.5 s round. If each round began afresh at a frame
    // boundary it would take 8 frames, or 0.56 s, and only 12 rounds would fit.
    for (int i = 0; i < 100; ++i)
        tick(0.07); // 7 s
    EXPECT_EQ(rounds, 14);
}

TEST_F(ActionTest, RepeatCountIsUnsigned) {
    int rounds = 0;
    node->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++rounds; })}), 3));
    advance(1);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // A count of -1 is 4294967295 rounds: for the game's purposes, forever.
    rounds = 0;
    Ref<Repeat> endless = Repeat::create(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++rounds; })}),
        static_cast<unsigned>(-1));
    // The duration is about 13.6 years and must come out as a large positive number, not as -0.1.
    EXPECT_DOUBLE_EQ(endless->duration(), 0.1 * 4294967295.0);
    node->runAction(endless);
    advance(60);
    EXPECT_EQ(rounds, 600);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

// A move-by and a repeating jump in place on one node both show.
TEST_F(ActionTest, MovesAndJumpsAddUp) {
    // Both actions write the position in the same frames, so neither may simply restore its own
    // start point. At 0.25 s the move has added 400 / 8 = 50 to x while the jump has added its
    // full height of 20 to y.
    node->setPosition(100, 100);
    node->runAction(MoveBy::create(2.0, {400, 0}));
    node->runAction(RepeatForever::create(JumpBy::create(0.5, {0, 0}, 20, 1)));
    advance(0.25); // top of the first jump
    EXPECT_NEAR(node->positionX(), 150, 1e-2);
    EXPECT_NEAR(node->positionY(), 120, 1e-2);
    advance(0.25); // landed
    EXPECT_NEAR(node->positionX(), 200, 1e-2);
    EXPECT_NEAR(node->positionY(), 100, 1e-2);
    // At 2 s the move is complete and the fourth jump has just landed.
    advance(1.5);
    EXPECT_NEAR(node->positionX(), 500, 1e-2);
    EXPECT_NEAR(node->positionY(), 100, 1e-2);
}

// A vehicle that bounces on its wheels while it drives stops exactly where its drive ends: the
// bounce moves it up and down only, so it leaves the drive's axis as the drive sets it, to the
// last bit, and the drive keeps the bounce's height untouched in turn.
TEST_F(ActionTest, ADriveWhileBouncingEndsExactlyOnItsEndPoint) {
    struct Case {
        float startX, distance;
    };
    for (const Case c : {Case{-1000, 1000}, Case{-1000, 1120}, Case{-1000, 1500},
                         Case{37.3f, 611.9f}, Case{512, -777.7f}}) {
        SCOPED_TRACE(::testing::Message() << c.startX << " by " << c.distance);
        node->stopAllActions();
        node->setPosition(c.startX, 0);
        node->runAction(MoveBy::create(5.0, {c.distance, 0}));
        node->runAction(RepeatForever::create(JumpBy::create(0.8, {0, 0}, 3, 2)));
        advance(4.0);
        EXPECT_NE(node->positionY(), 0) << "mid-bounce";
        advance(1.0);
        EXPECT_EQ(node->positionX(), c.startX + c.distance);
    }
}

// A part the child drags while it bounces is where the finger puts it, to the last bit: the
// bounce moves it up and down only and leaves its x alone.
TEST_F(ActionTest, ABounceLeavesTheXTheGameGivesExactly) {
    node->setPosition(100, 0);
    node->runAction(RepeatForever::create(JumpBy::create(0.8, {0, 0}, 3, 2)));
    for (int frame = 1; frame <= 110; ++frame) {
        const float fingerX = 700 * std::sin(0.37f * float(frame)) + 0.013f * float(frame);
        node->setPositionX(fingerX);
        advance(1.0 / 60);
        ASSERT_EQ(node->positionX(), fingerX) << "frame " << frame;
    }
    EXPECT_NE(node->positionY(), 0) << "mid-bounce";
}

// Every interval action lands exactly on its end value.
TEST_F(ActionTest, EndValuesAreExact) {
    images->sizes["a.png"] = {10, 10};
    Ref<Sprite> sprite = Sprite::create("a.png");
    scene->addChild(sprite);
    sprite->setPosition(3.3f, 7.7f);
    sprite->setRotation(350);
    sprite->setOpacity(255);
    sprite->runAction(Spawn::create({
        easeBackInOut(MoveTo::create(0.7, {512.3f, 300.1f})),
        Ease::create(EaseKind::ElasticOut, ScaleTo::create(0.7, 0.9f, 1.1f)),
        RotateTo::create(0.7, 10), // the short way: +20 degrees through 360
        FadeTo::create(0.7, 254),
        TintTo::create(0.7, {10, 200, 30}),
    }));
    // Halfway, a value above 350 shows that the turn goes up through 360 and not down the long way
    // by 340 degrees.
    advance(0.35);
    EXPECT_GT(sprite->rotation(), 350);
    advance(0.35);
    EXPECT_EQ(sprite->position(), Vec2(512.3f, 300.1f));
    EXPECT_EQ(sprite->scaleX(), 0.9f);
    EXPECT_EQ(sprite->scaleY(), 1.1f);
    // The angle is left at 350 + 20 and not wrapped back to 10.
    EXPECT_FLOAT_EQ(sprite->rotation(), 370);
    EXPECT_EQ(sprite->opacity(), 254);
    EXPECT_EQ(sprite->color(), (Color3B{10, 200, 30}));
}

TEST_F(ActionTest, EasesStartAtZeroAndEndAtOne) {
    const EaseKind kinds[] = {
        EaseKind::BackIn,        EaseKind::BackOut,        EaseKind::BackInOut,
        EaseKind::SineIn,        EaseKind::SineOut,        EaseKind::SineInOut,
        EaseKind::ExponentialIn, EaseKind::ExponentialOut, EaseKind::ExponentialInOut,
        EaseKind::ElasticIn,     EaseKind::ElasticOut,     EaseKind::ElasticInOut,
        EaseKind::BounceIn,      EaseKind::BounceOut,      EaseKind::BounceInOut};
    for (EaseKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_NEAR(ease(kind, 0), 0, 1e-3);
        EXPECT_NEAR(ease(kind, 1), 1, 1e-3);
    }
    // Back eases overshoot by the classic 1.70158 (about 10 % beyond the end).
    EXPECT_LT(ease(EaseKind::BackIn, 0.3f), 0);
    EXPECT_NEAR(ease(EaseKind::BackOut, 0.6f), 1.09935f, 1e-4);
    EXPECT_NEAR(ease(EaseKind::SineInOut, 0.5f), 0.5f, 1e-5);
    // At 0.5 the curve is in its second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
    EXPECT_NEAR(ease(EaseKind::BounceOut, 0.5f), 0.765625f, 1e-5);
}

TEST_F(ActionTest, FrameAnimationShowsEachFrameAndKeepsTheLast) {
    images->sizes["f1.png"] = {10, 10};
    images->sizes["f2.png"] = {20, 15};
    images->sizes["f3.png"] = {30, 5};
    Ref<Sprite> sprite = Sprite::create("f3.png");
    scene->addChild(sprite);
    // The sprite starts on f3.png, so the switch to f1.png is visible before any tick. The frames
    // then cover 0 to 0.2, 0.2 to 0.4 and 0.4 to 0.6 s, and the checks at 0.25 and 0.45 s fall
    // well inside the second and third.
    sprite->runAction(Animate::create(Animation::create({"f1.png", "f2.png", "f3.png"}, 0.2f)));
    EXPECT_EQ(sprite->image(), "f1.png"); // frame 1 at t = 0
    EXPECT_EQ(sprite->contentSize(), Size(10, 10));
    advance(0.25);
    EXPECT_EQ(sprite->image(), "f2.png");
    EXPECT_EQ(sprite->contentSize(), Size(20, 15));
    advance(0.2);
    EXPECT_EQ(sprite->image(), "f3.png");
    advance(1);
    EXPECT_EQ(sprite->image(), "f3.png");
    EXPECT_EQ(sprite->contentSize(), Size(30, 5));
}

TEST_F(ActionTest, ProgressToMovesThePercentage) {
    images->sizes["bar.png"] = {100, 10};
    Ref<ProgressBar> bar = ProgressBar::create(Sprite::create("bar.png"));
    scene->addChild(bar);
    bar->setPercentage(100);
    bar->runAction(ProgressTo::create(2, 0));
    advance(1);
    EXPECT_NEAR(bar->percentage(), 50, 1e-3);
    advance(1);
    EXPECT_EQ(bar->percentage(), 0);
}

TEST_F(ActionTest, InstantActions) {
    images->sizes["a.png"] = {10, 10};
    Ref<Sprite> sprite = Sprite::create("a.png");
    scene->addChild(sprite);
    sprite->runAction(
        Sequence::create({Hide::create(), DelayTime::create(0.5), Show::create(),
                          Place::create({5, 6}), DelayTime::create(0.5), RemoveSelf::create()}));
    // This extra frame puts the later checks slightly past 0.5 s and 1 s, clear of the exact
    // boundaries.
    frames(1);
    EXPECT_FALSE(sprite->isVisible());
    advance(0.5);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(sprite->position(), Vec2(5, 6));
    EXPECT_EQ(sprite->parent(), scene.get());
    advance(0.5);
    // The local Ref keeps the sprite alive after it has left the scene, so it can still be asked
    // for its parent.
    EXPECT_EQ(sprite->parent(), nullptr);
}

TEST_F(ActionTest, AnActionCountsAsRunningInsideItsFinalCallback) {
    // 99 tells a callback that never ran from one that saw no running actions.
    size_t seen = 99;
    node->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] {
                                          seen = node->numberOfRunningActions();
                                      })}));
    advance(0.1);
    EXPECT_EQ(seen, 1u);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StoppingFromInsideACallbackEndsAtOnce) {
    int after = 0;
    Ref<Action> other = node->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})));
    other->setTag(7);
    // stopAllActions also ends the sequence that is calling it: the next callback is due in the
    // same frame but must not run, so after stays 0.
    node->runAction(
        Sequence::create({DelayTime::create(0.5), CallFunc::create([&] { node->stopAllActions(); }),
                          CallFunc::create([&] { ++after; })}));
    advance(0.5);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    float x = node->positionX();
    advance(1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->positionX(), x);

    // Stopping by tag from a call-back leaves the others.
    Action* tagged = node->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})));
    tagged->setTag(3);
    // The sequence has no tag 3, so it survives its own callback at 0.2 s and reaches the last one
    // at 0.4 s.
    node->runAction(Sequence::create({DelayTime::create(0.2),
                                      CallFunc::create([&] { node->stopAllActionsByTag(3); }),
                                      DelayTime::create(0.2), CallFunc::create([&] { ++after; })}));
    advance(0.5);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(node->actionByTag(3), nullptr);
}

// Actions started by a call-back begin in the next frame; they never get time from before
// they existed.
TEST_F(ActionTest, ActionsStartedDuringAFrameBeginInTheNext) {
    Ref<Node> other = Node::create();
    scene->addChild(other);
    node->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] {
                                          other->runAction(MoveBy::create(1.0, {60, 0}));
                                      })}));
    advance(0.1);
    EXPECT_EQ(other->positionX(), 0);
    frames(1);
    // One frame of 1/60 s at 60 points per second; a start in the callback's own frame would show
    // up in the zero check above.
    EXPECT_NEAR(other->positionX(), 1, 1e-3);
}

TEST_F(ActionTest, PausedNodesFreeze) {
    node->runAction(MoveBy::create(1, {60, 0}));
    advance(0.5);
    node->pause();
    // The 5 s exceed what is left of the move, so any time counted during the pause would carry it
    // to 60.
    advance(5);
    EXPECT_NEAR(node->positionX(), 30, 1e-3);
    node->resume();
    advance(0.5);
    EXPECT_EQ(node->positionX(), 60);
}

} // namespace
} // namespace engine
