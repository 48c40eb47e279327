#include "engine/actions/Actions.h"
#include "engine/scene/ProgressBar.h"
#include "tests/engine/support/EngineTest.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::WatchedNode;

class NodeTest : public EngineTest {};

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

// The wide layout squeezes a screen's root layer to 0.8 about its bottom centre; edge
// controls placed beyond the design width must land inside the window.
TEST_F(NodeTest, SqueezedLayerMapsEdgeControlsIntoTheWindow) {
    Ref<Scene> scene = runScene();
    Ref<Layer> layer = Layer::create();
    scene->addChild(layer);
    layer->setAnchorPoint({0.5f, 0});
    layer->setScaleX(0.8f);
    expectNear(layer->convertToWorldSpace({1050, 550}), {942.4f, 550});
    expectNear(layer->convertToWorldSpace({-48, 700}), {64, 700});
    expectNear(layer->convertToNodeSpace({942.4f, 550}), {1050, 550});
    // A layer's position is its lower-left corner whatever its anchor.
    layer->setScaleX(1);
    layer->setPosition(100, 50);
    expectNear(layer->convertToWorldSpace({0, 0}), {100, 50});
}

TEST_F(NodeTest, TransformsComposeDownTheTree) {
    images->sizes["part.png"] = {100, 50};
    Ref<Node> holder = Node::create();
    holder->setPosition(200, 100);
    holder->setScale(2, 0.5f);
    Ref<Sprite> part = Sprite::create("part.png");
    part->setPosition(10, 20);
    part->setRotation(90); // clockwise: local +x points down the screen
    holder->addChild(part);

    // The sprite's centre (its anchor) sits at its position in the holder.
    expectNear(part->convertToWorldSpace({50, 25}), {220, 110});
    // One point right of the centre in the sprite is one point down in the holder.
    expectNear(part->convertToWorldSpace({51, 25}), {220, 109.5f});
    expectNear(part->convertToNodeSpace({220, 109.5f}), {51, 25});
    // Rotated by 90 degrees the 100 x 50 box stands upright in the holder.
    Rect box = part->boundingBox();
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
    EXPECT_NEAR(box.midX(), 10, 1e-3);
    EXPECT_NEAR(box.midY(), 20, 1e-3);
}

TEST_F(NodeTest, ScaleZeroGivesAnEmptyBoxAndNoWayBack) {
    images->sizes["part.png"] = {100, 50};
    Ref<Sprite> part = Sprite::create("part.png");
    part->setPosition(300, 300);
    part->setScale(0);
    Rect box = part->boundingBox();
    EXPECT_EQ(box.size.width, 0);
    EXPECT_EQ(box.size.height, 0);
    EXPECT_FALSE(box.contains({200, 200}));
    EXPECT_FALSE(Rect(0, 0, 100, 50).contains(part->convertToNodeSpace({300, 300})));
}

TEST_F(NodeTest, ZOrderTiesKeepInsertionOrder) {
    Ref<Node> parent = Node::create();
    std::vector<Ref<Node>> nodes;
    const int zOrders[] = {1, 0, 1, -1, 0};
    for (int i = 0; i < 5; ++i) {
        nodes.push_back(Node::create());
        nodes.back()->setTag(i);
        parent->addChild(nodes.back(), zOrders[i]);
    }
    auto tags = [&] {
        std::vector<int> out;
        for (const auto& child : parent->children())
            out.push_back(child->tag());
        return out;
    };
    EXPECT_EQ(tags(), (std::vector<int>{3, 1, 4, 0, 2}));
    // Moved to an existing z-order, a node goes after the others there.
    nodes[1]->setLocalZOrder(1);
    EXPECT_EQ(tags(), (std::vector<int>{3, 4, 0, 2, 1}));
}

TEST_F(NodeTest, ParentOwnsChildrenAndRemovalReleases) {
    bool destroyed = false;
    Ref<Node> parent = Node::create();
    parent->addChild(WatchedNode::create(&destroyed));
    EXPECT_FALSE(destroyed);
    parent->removeAllChildren();
    EXPECT_TRUE(destroyed);

    destroyed = false;
    parent->addChild(WatchedNode::create(&destroyed));
    parent = nullptr;
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeTest, ChildRemovedByItsOwnCallbackStopsAndIsReleased) {
    Ref<Scene> scene = runScene();
    bool destroyed = false;
    Ref<WatchedNode> child = WatchedNode::create(&destroyed);
    scene->addChild(child);
    int after = 0;
    WatchedNode* raw = child.get();
    child = nullptr;
    raw->runAction(Sequence::create({DelayTime::create(0.5),
                                     CallFunc::create([raw] { raw->removeFromParent(); }),
                                     CallFunc::create([&] { ++after; })}));
    raw->schedule(
        "tick", [&](float) { ++after; }, 0.1f);
    advance(0.45);
    EXPECT_EQ(after, 4); // the timer fired at 0.1 .. 0.4
    after = 0;
    advance(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(after, 0) << "nothing of a removed node runs after its removal";
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(NodeTest, RemovingSiblingsFromACallbackIsSafe) {
    Ref<Scene> scene = runScene();
    std::vector<Node*> nodes;
    for (int i = 0; i < 5; ++i) {
        Ref<Node> node = Node::create();
        nodes.push_back(node.get());
        scene->addChild(node);
    }
    int calls = 0;
    // The first node's call-back removes every sibling, including those whose actions have
    // not run yet in this frame.
    nodes[0]->runAction(CallFunc::create([&] {
        ++calls;
        for (size_t i = 1; i < nodes.size(); ++i)
            nodes[i]->removeFromParent();
    }));
    for (size_t i = 1; i < nodes.size(); ++i)
        nodes[i]->runAction(CallFunc::create([&] { ++calls; }));
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->children().size(), 1u);
}

TEST_F(NodeTest, SpritesTakeTheirImageSize) {
    images->sizes["a.png"] = {64, 32};
    images->sizes["b.png"] = {10, 20};
    Ref<Sprite> sprite = Sprite::create("a.png");
    EXPECT_EQ(sprite->contentSize(), Size(64, 32));
    EXPECT_EQ(sprite->anchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setImage("b.png");
    EXPECT_EQ(sprite->contentSize(), Size(10, 20));
    sprite->setImage("missing.png");
    EXPECT_FALSE(sprite->hasImage());
    EXPECT_EQ(sprite->contentSize(), Size(0, 0));
    EXPECT_EQ(Sprite::create()->contentSize(), Size(0, 0));
}

TEST_F(NodeTest, LayersAndScenesCoverTheScreen) {
    director().setDesignResolution({1024, 768});
    EXPECT_EQ(Layer::create()->contentSize(), Size(1024, 768));
    EXPECT_EQ(Scene::create()->contentSize(), Size(1024, 768));
}

TEST_F(NodeTest, OpacityReadsBackExactly) {
    Ref<Node> node = Node::create();
    for (int value : {0, 11, 150, 254, 255}) {
        node->setOpacity(static_cast<uint8_t>(value));
        EXPECT_EQ(node->opacity(), value);
    }
}

TEST_F(NodeTest, ProgressBarShowsTheFilledPart) {
    images->sizes["bar.png"] = {200, 20};
    Ref<ProgressBar> bar = ProgressBar::create(Sprite::create("bar.png"));
    struct Case {
        Vec2 midpoint;
        float percentage;
        Rect visible;
    } cases[] = {
        {{0, 0}, 25, {0, 0, 50, 20}},   // fills from the left
        {{1, 0}, 25, {150, 0, 50, 20}}, // the right part remains: it empties towards the right
        {{0, 0}, 150, {0, 0, 200, 20}}, // clamped
        {{0, 0}, -5, {0, 0, 0, 20}},
    };
    bar->setBarChangeRate({1, 0});
    for (const Case& c : cases) {
        bar->setMidpoint(c.midpoint);
        bar->setPercentage(c.percentage);
        EXPECT_EQ(bar->visibleRect(), c.visible) << c.percentage;
    }
}

} // namespace
} // namespace engine
