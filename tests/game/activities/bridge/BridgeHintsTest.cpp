// Every hint of the bridge's sub-views, played through as a child does: at each one the hand
// must be drawn on the thing it points at, and both must lie whole inside the window and clear
// of the menu tab. A sub-view is a row of the table: its hints in order, each with what the
// child then does.

#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/core/GameState.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/vehicles/PA_Trucks.h"
#include "tests/game/activities/bridge/BridgeSceneTest.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace engine;
using Bridge = BridgeBuild_View3;
using game_testing::drawnBox;
using game_testing::inside;

// The window in scene points: the 5:3 screen the squeezed scene is drawn on.
constexpr Rect kWindow{0, 0, 1024, 768};

class BridgeHintsTest : public game_testing::ActivityTest<Bridge> {
public:
    // Which of the site's three hands a hint shows.
    enum class Hand { Vehicle, Site, Moving };
    struct Hint {
        const char* what;
        Hand hand;
        // The thing the hand points at.
        std::function<const Node*(const Bridge&)> target;
        // What the child does then.
        std::function<void(BridgeHintsTest&)> take;
    };
    struct Case {
        int view;
        // What the child does before the first hint (litter into the bin...).
        std::function<void(BridgeHintsTest&)> before;
        std::vector<Hint> hints;
    };

    void open(int view) {
        WhichSubCatagory = 3;
        BridgeSubView = view;
        run(Bridge::createScene());
        bridge = screen<Bridge>();
    }
    const Sprite* handOf(Hand hand) const {
        return hand == Hand::Vehicle ? bridge->vehicleHand()
               : hand == Hand::Site  ? bridge->siteHand()
                                     : bridge->movingHand();
    }
    // A mini-game pushed on the way is played as if at once, and the site comes back.
    void popMiniGames() {
        if (screen<JigsawView>() || screen<PetrolView>()) {
            director().popScene();
            frames(1);
            bridge = screen<Bridge>();
        }
    }
    // Waits, up to two minutes, until the touch gate is open and `ready` holds.
    bool waitUntil(const std::function<bool()>& ready) {
        for (int i = 0; i < 7200; ++i) {
            popMiniGames();
            if (bridge && !bridge->touchGateRunning() && ready())
                return true;
            frames(1);
        }
        ADD_FAILURE() << "waited two minutes";
        return false;
    }
    void checkHint(const Hint& hint) {
        SCOPED_TRACE(hint.what);
        const Sprite* hand = handOf(hint.hand);
        const Node* target = hint.target(*bridge);
        ASSERT_NE(target, nullptr);
        const Vec2 fingertip = hand->parent()->convertToWorldSpace(hand->position());
        const Rect targetBox = drawnBox(target);
        EXPECT_TRUE(targetBox.contains(fingertip))
            << "fingertip (" << fingertip.x << ", " << fingertip.y << ") off the target ("
            << targetBox.origin.x << ", " << targetBox.origin.y << ") to (" << targetBox.maxX()
            << ", " << targetBox.maxY() << ")";
        const Rect handBox = drawnBox(hand);
        const Rect tab = drawnBox(bridge->menuTab());
        EXPECT_TRUE(inside(handBox, kWindow))
            << "hand (" << handBox.origin.x << ", " << handBox.origin.y << ") to ("
            << handBox.maxX() << ", " << handBox.maxY() << ")";
        EXPECT_FALSE(handBox.intersects(tab)) << "the hand is under the menu tab";
        // Where the hand points, and where a finger goes to touch the thing, the child can
        // touch: inside the window, off the tab.
        for (Vec2 touch : {fingertip, onScreen(target)}) {
            EXPECT_TRUE(kWindow.contains(touch)) << touch.x << ", " << touch.y;
            EXPECT_FALSE(tab.contains(touch)) << touch.x << ", " << touch.y;
        }
    }
    // A spot the child drags to or a tool it drags: whole inside the window, off the tab.
    void expectWhollyTouchable(const Node* thing) {
        const Rect box = drawnBox(thing);
        EXPECT_TRUE(inside(box, kWindow)) << "(" << box.origin.x << ", " << box.origin.y << ") to ("
                                          << box.maxX() << ", " << box.maxY() << ")";
        EXPECT_FALSE(box.intersects(drawnBox(bridge->menuTab())))
            << "(" << box.origin.x << ", " << box.origin.y << ") under the menu tab";
    }

    void tapTarget(const Node* target) { tap(onScreen(target)); }
    void dragOnto(const Node* from, const Node* to) {
        drag(onScreen(from), onScreen(to));
        frames(2);
    }
    // A tool rubbed to and fro over `spot`, as a child scrubs.
    void rub(const Node* tool, const Node* spot) {
        const Vec2 centre = onScreen(spot);
        touchDown(onScreen(tool));
        for (int k = 0; k < 160 && tool->tag() == Bridge::kDragging; ++k) {
            touchMove(centre + Vec2{k % 2 ? 10.0f : -10.0f, 0});
            frames(1);
        }
        touchUp(centre);
    }

    Bridge* bridge = nullptr;
};

// The hint of a vehicle part the child taps.
BridgeHintsTest::Hint tapPart(const char* what, int vehicle, int k) {
    return {what, BridgeHintsTest::Hand::Vehicle,
            [vehicle, k](const Bridge& b) -> const Node* { return b.part(vehicle, k); },
            [vehicle, k](BridgeHintsTest& t) { t.tapTarget(t.bridge->part(vehicle, k)); }};
}

// A grass roll from the carrier's bed to the first free spot of the bank.
BridgeHintsTest::Hint rollToSpot(const char* what) {
    return {what, BridgeHintsTest::Hand::Vehicle,
            [](const Bridge& b) -> const Node* { return b.part(14, 3); },
            [](BridgeHintsTest& t) {
                for (int k = 1; k <= 3; ++k)
                    if (const Sprite* spot = t.bridge->grassTarget(t.bridge->grassBank(), k);
                        spot->opacity() != Bridge::kRollPlaced) {
                        for (int j = 1; j <= 3; ++j)
                            t.expectWhollyTouchable(
                                t.bridge->grassTarget(t.bridge->grassBank(), j));
                        t.dragOnto(t.bridge->part(14, 3), spot);
                        return;
                    }
            }};
}

BridgeHintsTest::Hint rollOut(const char* what, int bank) {
    return {what, BridgeHintsTest::Hand::Site,
            [bank](const Bridge& b) -> const Node* { return b.grassTarget(bank, 2); },
            [bank](BridgeHintsTest& t) { t.tapTarget(t.bridge->grassTarget(bank, 2)); }};
}

BridgeHintsTest::Hint hammerOn(const char* what, int k) {
    return {what, BridgeHintsTest::Hand::Site,
            [](const Bridge& b) -> const Node* { return b.hammer(); },
            [k](BridgeHintsTest& t) {
                t.expectWhollyTouchable(t.bridge->hammer());
                t.expectWhollyTouchable(t.bridge->divider(k));
                t.dragOnto(t.bridge->hammer(), t.bridge->divider(k));
            }};
}

// The float comes when the tipper is tapped, and is rubbed over the bank's pillar.
BridgeHintsTest::Hint plasterPillar(const char* what) {
    return {what, BridgeHintsTest::Hand::Vehicle,
            [](const Bridge& b) -> const Node* { return b.part(16, 4); },
            [](BridgeHintsTest& t) {
                t.tapTarget(t.bridge->part(16, 4));
                t.waitUntil([&t] { return t.bridge->plasterTool()->opacity() == Bridge::kUsable; });
                t.expectWhollyTouchable(t.bridge->plasterTool());
                t.expectWhollyTouchable(t.bridge->pillar(t.bridge->bridgeSide()));
                t.rub(t.bridge->plasterTool(), t.bridge->pillar(t.bridge->bridgeSide()));
            }};
}

// The float comes when the tipper is tapped, and is rubbed over the deck.
BridgeHintsTest::Hint plasterDeck(const char* what) {
    return {what, BridgeHintsTest::Hand::Vehicle,
            [](const Bridge& b) -> const Node* { return b.part(16, 4); },
            [](BridgeHintsTest& t) {
                t.tapTarget(t.bridge->part(16, 4));
                t.waitUntil([&t] { return t.bridge->deckTool()->opacity() == Bridge::kUsable; });
                t.expectWhollyTouchable(t.bridge->deckTool());
                t.rub(t.bridge->deckTool(), t.bridge->deckPlaster());
            }};
}

BridgeHintsTest::Hint paintStroke(const char* what) {
    return {what, BridgeHintsTest::Hand::Site,
            [](const Bridge& b) -> const Node* { return b.lineTool(); },
            [](BridgeHintsTest& t) {
                t.expectWhollyTouchable(t.bridge->lineTool());
                t.tapTarget(t.bridge->lineTool());
            }};
}

// The railing post the drag hint starts on, into the socket of its number.
BridgeHintsTest::Hint fitPost(const char* what) {
    return {what, BridgeHintsTest::Hand::Moving,
            [](const Bridge& b) -> const Node* { return b.duePost(); },
            [](BridgeHintsTest& t) {
                Sprite* due = t.bridge->duePost();
                for (int k = 1; k <= 16; ++k)
                    if (t.bridge->post(k) == due) {
                        t.waitUntil([due] { return due->opacity() == Bridge::kUsable; });
                        t.dragOnto(due, t.bridge->postSlot(k));
                    }
            }};
}

// The delivery truck's next item, onto the first free spot of the trip; the spots of the
// banks lie whole inside the window (the roadside trees stand at its edges).
BridgeHintsTest::Hint placeItem(const char* what) {
    return {what, BridgeHintsTest::Hand::Vehicle,
            [](const Bridge& b) -> const Node* { return b.part(9, 1); },
            [](BridgeHintsTest& t) {
                const Bridge::Load load = t.bridge->load();
                const Sprite* to = nullptr;
                for (const Sprite* spot : t.bridge->tripSpots(load)) {
                    if (load != Bridge::Load::RoadsideTrees)
                        t.expectWhollyTouchable(spot);
                    if (!to && spot->opacity() != Bridge::kUsable)
                        to = spot;
                }
                ASSERT_NE(to, nullptr);
                t.dragOnto(t.bridge->part(9, 1), to);
            }};
}

void clearLitterAndRubble(BridgeHintsTest& t);

// Each sub-view's hints in the order the child meets them.
std::vector<BridgeHintsTest::Case> hintTable() {
    using T = BridgeHintsTest;
    return {
        {1,
         [](T& t) { clearLitterAndRubble(t); },
         {tapPart("the hammer at the first rock", 2, 1),
          tapPart("the hammer at the second rock", 2, 1), rollToSpot("the first roll, left bank"),
          rollToSpot("the second roll, left bank"), rollToSpot("the third roll, left bank"),
          rollOut("rolling out the left bank", 1), rollToSpot("the first roll, right bank"),
          rollToSpot("the second roll, right bank"), rollToSpot("the third roll, right bank"),
          rollOut("rolling out the right bank", 2)}},
        {2,
         nullptr,
         {tapPart("the digger, left hole", 4, 1), tapPart("the digger, right hole", 4, 1)}},
        {3,
         nullptr,
         {tapPart("the mixer, left hole", 10, 1), tapPart("the mixer, right hole", 10, 1)}},
        {4,
         nullptr,
         {plasterPillar("the tipper, left pillar"), plasterPillar("the tipper, right pillar")}},
        {5,
         nullptr,
         {tapPart("the crane, first pier", 11, 1), tapPart("the crane, second pier", 11, 1),
          hammerOn("the hammer, first pier", 1), hammerOn("the hammer, second pier", 2)}},
        {6,
         nullptr,
         {{"the truck with the beam", T::Hand::Moving,
           [](const Bridge& b) -> const Node* { return b.part(9, 1); },
           [](T& t) { t.dragOnto(t.bridge->part(9, 1), t.bridge->plasteredBeam()); }},
          tapPart("the mixer at the beam", 10, 1)}},
        {7, nullptr, {plasterDeck("the tipper at the deck")}},
        {8, nullptr, {tapPart("the tipper with the concrete", 16, 4)}},
        {9,
         nullptr,
         {tapPart("the roller, left half", 13, 1), tapPart("the roller, right half", 13, 1),
          paintStroke("the line painter, first stroke"),
          paintStroke("the line painter, second stroke"),
          paintStroke("the line painter, last stroke")}},
        {10,
         nullptr,
         {fitPost("post 5"), fitPost("post 1"), fitPost("post 2"), fitPost("post 3"),
          fitPost("post 4"), fitPost("post 6"), fitPost("post 7"), fitPost("post 8"),
          fitPost("post 9"), fitPost("post 10"), fitPost("post 11"), fitPost("post 12"),
          fitPost("post 13"), fitPost("post 14"), fitPost("post 15"), fitPost("post 16"),
          tapPart("the crane, far divider", 11, 1), tapPart("the crane, centre divider", 11, 1)}},
        {11,
         nullptr,
         {placeItem("left bank, first light"), placeItem("left bank, second light"),
          placeItem("left bank, first tree"), placeItem("left bank, second tree"),
          placeItem("left bank, third tree"), placeItem("right bank, first light"),
          placeItem("right bank, second light"), placeItem("right bank, first tree"),
          placeItem("right bank, second tree"), placeItem("right bank, third tree"),
          placeItem("the first roadside tree"), placeItem("the second roadside tree")}},
        {12,
         nullptr,
         {tapPart("the digger, first scoop", 4, 1),
          tapPart("the digger, second scoop", 4, 1),
          {"the water gate's lever", T::Hand::Vehicle,
           [](const Bridge& b) -> const Node* { return b.gateLever(); },
           [](T& t) { t.tapTarget(t.bridge->gateLever()); }}}},
    };
}

// Clearing the site before the hammer: the eleven pieces of litter into the bin; after the
// hammer's two rocks the rubble into the barrow.
void clearLitterAndRubble(BridgeHintsTest& t) {
    for (int n = 1; n <= 11; ++n) {
        t.waitUntil([&t, n] { return t.bridge->litterItem(n)->opacity() == Bridge::kUsable; });
        t.dragOnto(t.bridge->litterItem(n), t.bridge->dropArrow());
    }
}

TEST_F(BridgeHintsTest, TheHandIsDrawnOnTheThingItPointsAtInsideTheWindow) {
    ASSERT_TRUE(isIphone5);
    for (const Case& c : hintTable()) {
        SCOPED_TRACE(c.view);
        open(c.view);
        ASSERT_NE(bridge, nullptr);
        if (c.before)
            c.before(*this);
        int rubble = 0;
        for (const Hint& hint : c.hints) {
            const bool shown = waitUntil([this, &hint, &rubble] {
                // The barrow waits between the hammer and the grass: the rubble goes in.
                if (bridge->subView() == 1 && rubble < 2 &&
                    bridge->stoneTool()->opacity() == Bridge::kUsable) {
                    for (int k = 1; k <= 2; ++k)
                        if (bridge->crackedStone(k)->isVisible()) {
                            dragOnto(bridge->stoneTool(), bridge->crackedStone(k));
                            ++rubble;
                            break;
                        }
                    return false;
                }
                const Node* target = hint.target(*bridge);
                return handOf(hint.hand)->isVisible() && target &&
                       (hint.hand == Hand::Moving || target->opacity() == Bridge::kUsable);
            });
            if (!shown)
                break;
            checkHint(hint);
            hint.take(*this);
        }
        restartDirector();
    }
}

} // namespace
