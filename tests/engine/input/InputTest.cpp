/*
 * Sends touches and keys straight to the director and checks which buttons and listeners in a
 * running scene hear them, and in what order. Handlers append a line to a shared log or raise a
 * local counter, and the test compares the result with the expected sequence. Nodes must hang in
 * the running scene and have their listeners before the touch begins, because the answer at the
 * beginning decides who hears the rest of it.
 */
#include "engine/input/Button.h"
#include "engine/input/Listeners.h"
#include "tests/engine/support/EngineTest.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using testing::EngineTest;

// Gives the tests a running scene, a button image of known size and a log that the listeners write
// to.
class InputTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up goes first because the lines below use what the base class provides.
        EngineTest::SetUp();
        images->sizes["button.png"] = {100, 100};
        scene = runScene();
    }
    // Begins and ends a touch at one point with no move between, so "moved" never shows up in a
    // log made by taps alone.
    void tap(Vec2 at, int id = 1) {
        director().handleTouch(TouchPhase::Began, Touch{id, at, at, at});
        director().handleTouch(TouchPhase::Ended, Touch{id, at, at, at});
    }
    // Puts a listener on the node that claims every touch offered to it and logs what it hears.
    // Claiming is separate from swallowing: with swallow left false, listeners further back are
    // still asked.
    Ref<TouchListener> claimingListener(Node* node, const std::string& name, bool swallow = false) {
        Ref<TouchListener> listener = TouchListener::create();
        listener->setSwallowTouches(swallow);
        // The name is captured by copy, since the argument is often a temporary string that is
        // gone before the first touch arrives.
        listener->onBegan = [this, name](const Touch&) {
            log.push_back(name + " began");
            return true;
        };
        listener->onMoved = [this, name](const Touch&) { log.push_back(name + " moved"); };
        listener->onEnded = [this, name](const Touch&) { log.push_back(name + " ended"); };
        node->addListener(listener);
        return listener;
    }
    Ref<Scene> scene;
    // Entries stand in order of delivery, so comparing the whole vector checks both who heard a
    // touch and who was asked first.
    std::vector<std::string> log;
};

// A screen's layer claims every touch; a popup button drawn over it swallows the touches
// that hit it, and the layer hears only the rest.
TEST_F(InputTest, SwallowingButtonOverAClaimingLayer) {
    Ref<Layer> layer = Layer::create();
    scene->addChild(layer);
    claimingListener(layer, "layer");
    Ref<Button> button = Button::create("button.png");
    button->setPosition(500, 400);
    layer->addChild(button, 10);
    button->setHandler([this](Button*, ButtonEvent event) {
        const char* names[] = {"began", "moved", "ended", "cancelled"};
        // The event's numeric value picks the word, so this array has to keep the order of
        // ButtonEvent.
        log.push_back(std::string("button ") + names[static_cast<int>(event)]);
    });

    tap({500, 400});
    // No "layer began" here shows that the button swallowed the touch before the layer was asked.
    EXPECT_EQ(log, (std::vector<std::string>{"button began", "button ended"}));
    log.clear();
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer ended"}));
    log.clear();
    // Released off the button: cancelled, not ended.
    director().handleTouch(TouchPhase::Began, Touch{1, {500, 400}});
    director().handleTouch(TouchPhase::Ended, Touch{1, {900, 50}});
    EXPECT_EQ(log, (std::vector<std::string>{"button began", "button cancelled"}));
}

TEST_F(InputTest, FrontToBackInDrawingOrder) {
    Ref<Node> back = Node::create();
    Ref<Node> front = Node::create();
    Ref<Node> under = Node::create();
    scene->addChild(front, 5);
    scene->addChild(back, 1);
    front->addChild(under, -1); // drawn before its parent
    // Registered as back, front, under, which is neither the expected order nor its reverse, so
    // only the drawing order can explain the result.
    claimingListener(back, "back");
    claimingListener(front, "front");
    claimingListener(under, "under");
    tap({1, 1});
    // The -1 ranks "under" only within "front", so it still comes ahead of "back", whose 1 is
    // compared with front's 5.
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "under began", "back began",
                                             "front ended", "under ended", "back ended"}));
}

// Listeners follow the drawing order across the tree: a node lifted by its global z-order is
// asked before nodes drawn under it wherever they sit, equal global z-orders keep the tree's
// order, and a negative one is asked after the whole scene.
TEST_F(InputTest, GlobalZOrderComesBeforeTheTree) {
    Ref<Node> low = Node::create();
    Ref<Node> high = Node::create();
    scene->addChild(low, 1);
    scene->addChild(high, 5);
    Ref<Node> lifted = Node::create();
    lifted->setGlobalZOrder(2);
    low->addChild(lifted, -1);
    Ref<Node> liftedLater = Node::create();
    liftedLater->setGlobalZOrder(2);
    high->addChild(liftedLater);
    Ref<Node> sunk = Node::create();
    // Its local order of 3 would put it ahead of "high"; the global -1 outweighs that and sends it
    // behind even the scene.
    sunk->setGlobalZOrder(-1);
    high->addChild(sunk, 3);
    const std::pair<Node*, const char*> named[] = {{scene.get(), "scene"},
                                                   {low.get(), "low"},
                                                   {high.get(), "high"},
                                                   {lifted.get(), "lifted"},
                                                   {liftedLater.get(), "lifted later"},
                                                   {sunk.get(), "sunk"}};
    for (auto [node, name] : named)
        claimingListener(node, name);
    director().handleTouch(TouchPhase::Began, Touch{1, {1, 1}});
    // The two lifted nodes tie at global 2, so the tree decides: "high" (5) is drawn after "low"
    // (1), and its child is asked first.
    EXPECT_EQ(log, (std::vector<std::string>{"lifted later began", "lifted began", "high began",
                                             "low began", "scene began", "sunk began"}));
}

TEST_F(InputTest, ClaimedTouchFollowsItsListener) {
    Ref<Node> a = Node::create();
    scene->addChild(a);
    claimingListener(a, "a");
    Ref<TouchListener> refusing = TouchListener::create();
    // The claim by "a" does not swallow, so this listener is asked too; having refused, it must
    // not hear the moves of touch 7.
    refusing->onBegan = [](const Touch&) { return false; };
    refusing->onMoved = [this](const Touch&) { log.push_back("refusing moved"); };
    scene->addListener(refusing);

    director().handleTouch(TouchPhase::Began, Touch{7, {5, 5}});
    director().handleTouch(TouchPhase::Moved, Touch{7, {6, 6}});
    director().handleTouch(TouchPhase::Moved, Touch{8, {6, 6}}); // never began: nobody
    director().handleTouch(TouchPhase::Ended, Touch{7, {6, 6}});
    director().handleTouch(TouchPhase::Moved, Touch{7, {7, 7}}); // after the end: nobody
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "a moved", "a ended"}));
}

TEST_F(InputTest, MultiTouchListenersHearWhatIsNotSwallowed) {
    Ref<Button> button = Button::create("button.png");
    button->setPosition(500, 400);
    scene->addChild(button);
    int began = 0, ended = 0;
    Ref<MultiTouchListener> multi = MultiTouchListener::create();
    multi->onBegan = [&](const std::vector<Touch>& touches) {
        // Adds up touches rather than calls, so the totals do not depend on how touches are
        // grouped into one call.
        began += static_cast<int>(touches.size());
    };
    multi->onEnded = [&](const std::vector<Touch>& touches) {
        ended += static_cast<int>(touches.size());
    };
    scene->addListener(multi);
    tap({500, 400}, 1);
    tap({10, 10}, 2);
    director().handleTouch(TouchPhase::Began, Touch{3, {20, 20}});
    director().handleTouch(TouchPhase::Began, Touch{4, {30, 30}});
    // Touch 1 is swallowed by the button, while 2, 3 and 4 get through: three begin, and only
    // touch 2 also ends.
    EXPECT_EQ(began, 3);
    EXPECT_EQ(ended, 1);
}

TEST_F(InputTest, DisabledDispatcherDropsEverything) {
    int backs = 0;
    Ref<KeyboardListener> keys = KeyboardListener::create();
    keys->onReleased = [&](KeyCode code) { backs += code == KeyCode::Back; };
    scene->addListener(keys);
    claimingListener(scene, "scene");

    director().eventDispatcher().setEnabled(false);
    director().handleKey(KeyCode::Back, false);
    // Both listeners would react if the dispatcher were enabled, so the zero count and empty log
    // come from the switch alone.
    tap({1, 1});
    EXPECT_EQ(backs, 0);
    EXPECT_TRUE(log.empty());

    director().eventDispatcher().setEnabled(true);
    director().handleKey(KeyCode::Back, false);
    EXPECT_EQ(backs, 1);
    // Pins the numeric value, so renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
}

TEST_F(InputTest, ButtonsThatCannotBeHit) {
    struct Case {
        const char* name;
        // Receives the parent as well as the button, because a button can also be put out of reach
        // through its parent.
        std::function<void(Node* parent, Button* button)> setUp;
        bool hit;
    } cases[] = {
        {"plain", [](Node*, Button*) {}, true},
        {"invisible", [](Node*, Button* b) { b->setVisible(false); }, false},
        {"invisible parent", [](Node* p, Button*) { p->setVisible(false); }, false},
        {"parent scaled to 0", [](Node* p, Button*) { p->setScale(0); }, false},
        {"no image", [](Node*, Button* b) { b->setImage(""); }, false},
        {"disabled", [](Node*, Button* b) { b->setEnabled(false); }, false},
        {"transparent still hits", [](Node*, Button* b) { b->setOpacity(0); }, true},
        {"passes the touch on there",
         [](Node*, Button* b) { b->setPassThrough([](Vec2 p) { return p.x < 310; }); }, false},
        {"passes touches on elsewhere",
         [](Node*, Button* b) { b->setPassThrough([](Vec2 p) { return p.x > 310; }); }, true},
    };
    // The tap lands at x = 300. A pass-through test of x < 310 is true there and lets the touch
    // by; x > 310 is false, so the button keeps it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Layer> popup = Layer::create();
        scene->addChild(popup);
        Ref<Button> button = Button::create("button.png");
        button->setPosition(300, 300);
        popup->addChild(button);
        int began = 0;
        // Counts the beginning only, as the tap's end also reaches this handler on a hit.
        button->setHandler([&](Button*, ButtonEvent e) { began += e == ButtonEvent::Began; });
        c.setUp(popup, button);
        tap({300, 300});
        EXPECT_EQ(began, c.hit ? 1 : 0);
        // Takes this case's button away, or a button that can be hit would still lie under the
        // next case's tap.
        popup->removeFromParent();
    }
}

TEST_F(InputTest, ButtonPressZoom) {
    Ref<Button> button = Button::create("button.png");
    button->setPosition(300, 300);
    button->setScale(2);
    scene->addChild(button);
    director().handleTouch(TouchPhase::Began, Touch{1, {300, 300}});
    // The zoom multiplies the button's own scale: 2 x 1.1 = 2.2, not 2 + 0.1.
    EXPECT_FLOAT_EQ(button->scaleX(), 2.2f);
    director().handleTouch(TouchPhase::Ended, Touch{1, {300, 300}});
    EXPECT_FLOAT_EQ(button->scaleX(), 2.0f);
    // With no zoom the pressed scale equals the resting one, so the press below leaves it at 2.
    button->setPressZoom(0);
    director().handleTouch(TouchPhase::Began, Touch{1, {300, 300}});
    EXPECT_FLOAT_EQ(button->scaleX(), 2.0f);
}

} // namespace
} // namespace engine
