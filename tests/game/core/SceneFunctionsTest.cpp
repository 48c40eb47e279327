/*
 * Checks the scene helpers that stop actions below a node, create sprites and play the tap sound.
 * The stopping tests start actions and timers in a running scene, call the helper and then advance
 * the clock, so whatever still runs shows in positions and counters. The sound test installs a
 * recording engine and reads what was played.
 */
#include "game/core/SceneFunctions.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "tests/engine/support/EngineTest.h"

namespace {

using namespace engine;

class SceneFunctionsTest : public engine::testing::EngineTest {};

// An action that, when stopped, takes another node out of the tree, as a clean-up call-back
// of a building step might.
class RemoveOnStop : public IntervalAction {
public:
    static Ref<Action> create(Node* victim) {
        Ref<RemoveOnStop> action(new RemoveOnStop());
        action->m_victim = victim;
        return action;
    }
    void stop() override {
        if (m_victim) {
            // The pointer is cleared before the removal, so a further stop, even one caused by the
            // removal itself, finds nothing left to remove.
            Node* victim = std::exchange(m_victim, nullptr);
            victim->removeFromParent(false);
        }
        IntervalAction::stop();
    }
    void update(float) override {}

private:
    // The duration of 100 far exceeds the one second the test advances, so the action cannot
    // finish by itself.
    RemoveOnStop() : IntervalAction(100) {}
    // Not owned: the test's own reference keeps the node alive once it has left the tree.
    Node* m_victim = nullptr;
};

TEST_F(SceneFunctionsTest, StopAllActionsOfChildHaltsTheSubtreeOnly) {
    Ref<Scene> scene = runScene();
    Ref<Node> root = Node::create();
    scene->addChild(root);
    Ref<Node> first = Node::create();
    Ref<Node> second = Node::create();
    Ref<Node> grandchild = Node::create();
    root->addChild(first);
    root->addChild(second);
    first->addChild(grandchild);

    int rootTimer = 0, childTimer = 0;
    // Left alone, this reaches x 60 after one second, and the 0.1 second timer below fires ten
    // times.
    root->runAction(MoveBy::create(1, {60, 0}));
    root->schedule(
        "own", [&](float) { ++rootTimer; }, 0.1f);
    second->schedule(
        "child", [&](float) { ++childTimer; }, 0.1f);
    second->scheduleUpdate();
    // Two levels below the root, so stopping only direct children would leave it moving.
    grandchild->runAction(MoveBy::create(1, {60, 0}));
    // Stopping the first child's action removes the second child from the tree mid-walk; the
    // walk still visits it.
    first->runAction(RemoveOnStop::create(second));

    stopAllActionsOfChild(root);
    advance(1);

    EXPECT_EQ(root->positionX(), 60) << "the node keeps its own actions";
    EXPECT_EQ(rootTimer, 10) << "and its own timers";
    EXPECT_EQ(grandchild->positionX(), 0);
    EXPECT_EQ(grandchild->numberOfRunningActions(), 0u);
    EXPECT_EQ(first->numberOfRunningActions(), 0u);
    EXPECT_EQ(childTimer, 0);
    EXPECT_FALSE(second->isScheduled("child"));
    // Proves that the removal really happened, so the checks above cover a child list that changed
    // during the walk.
    EXPECT_EQ(second->parent(), nullptr);
}

TEST_F(SceneFunctionsTest, StopAllActionsOfChildLeavesALeafAlone) {
    Ref<Scene> scene = runScene();
    Ref<Node> leaf = Node::create();
    scene->addChild(leaf);
    leaf->runAction(MoveBy::create(1, {60, 0}));
    stopAllActionsOfChild(leaf);
    advance(1);
    EXPECT_EQ(leaf->positionX(), 60);
}

TEST_F(SceneFunctionsTest, CreateSpritePlacesScalesAndOrders) {
    images->sizes["crate.png"] = {40, 40};
    Ref<Node> parent = Node::create();
    Sprite* above = createSprite(parent, "crate.png", {100, 200}, 1, 1, 5);
    // Created second but with the lower z-order, so creation order alone would put it last. The
    // unequal scales would reveal swapped axes.
    Sprite* below = createSprite(parent, "crate.png", {100, 200}, 2, 0.5f, 4);
    EXPECT_EQ(above->position(), Vec2(100, 200));
    EXPECT_EQ(below->scaleX(), 2);
    EXPECT_EQ(below->scaleY(), 0.5f);
    ASSERT_EQ(parent->children().size(), 2u);
    EXPECT_EQ(parent->children().back().get(), above) << "z-order 5 draws above z-order 4";
}

TEST_F(SceneFunctionsTest, TapSoundPlaysTheFruitTapOnce) {
    auto recording = std::make_unique<RecordingAudioEngine>();
    // Ownership moves to the engine slot on the next line, so this plain pointer is kept for
    // reading the entries while the recorder is installed.
    RecordingAudioEngine* log = recording.get();
    setAudioEngine(std::move(recording));
    tapSound();
    ASSERT_EQ(log->entries().size(), 1u);
    EXPECT_EQ(log->entries()[0].file, "FruteTap.mp3");
    EXPECT_FALSE(log->entries()[0].loop);
    setAudioEngine(nullptr);
}

} // namespace
