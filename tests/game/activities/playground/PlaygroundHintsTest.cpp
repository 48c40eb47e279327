// At every hint of a playground view the hand is drawn on the thing it points at: a tapping hand
// on the vehicle to tap, a sliding hand from the thing to drag to the place it goes. The hand is
// whole inside the window and off the menu tab, and the thing is not under a vehicle. The child
// then does what the hand shows (a tap where the finger is, a drag along the slide), which must
// bring the next hint. A view is a row of the table: its hints in order, each naming the thing
// the hand starts on and, for a slide, the one it ends on.

#include "tests/game/activities/playground/PlaygroundTest.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;
using PG = PlayGroundBuilding;
using playground_testing::windowBox;

bool isInside(const Node* node, const Node* ancestor) {
    for (const Node* up = node; up; up = up->parent())
        if (up == ancestor)
            return true;
    return false;
}

// Every visible sprite under `node`.
void visibleSprites(const Node* node, std::vector<const Sprite*>& found) {
    for (const auto& child : node->children()) {
        if (!child->isVisible())
            continue;
        if (const auto* sprite = dynamic_cast<const Sprite*>(child.get()))
            found.push_back(sprite);
        visibleSprites(child.get(), found);
    }
}

// A hint of a view: the thing the finger is on when the hint shows (the vehicle part a tapping
// hand taps, the thing a sliding hand starts on) and, for a slide, the thing it ends on.
struct Hint {
    std::string what;
    std::function<const Node*(PG&)> on;
    std::function<const Node*(PG&)> to; // null for a tap
};
struct ViewHints {
    int view;
    std::vector<Hint> hints;
};

Hint tapOn(std::string what, int layer, int vehicle, int part) {
    return {std::move(what),
            [=](PG& lot) -> const Node* { return lot.vehicleLayer(layer)->part(vehicle, part); },
            nullptr};
}

class PlaygroundHintsTest : public playground_testing::PlaygroundTest {
protected:
    const Sprite* hand() const { return lot->hint()->hand(); }
    Vec2 fingertip() const { return hand()->parent()->convertToWorldSpace(hand()->position()); }
    bool vehiclesStill() const {
        for (int k = 1; k <= 3; ++k)
            if (lot->vehicleLayer(k)->numberOfRunningActions() > 0)
                return false;
        return true;
    }
    // Waits, up to two minutes, for the next hint with every vehicle standing still; a mini-game
    // pushed on the way pops at once, as if the child had played it.
    void waitForNextHint() {
        for (int i = 0; i < 7200; ++i) {
            if (screen<PlayGroundBuilding>() != lot) {
                director().popScene();
                frames(1);
                continue;
            }
            if (hintShown() && vehiclesStill())
                return;
            frames(1);
        }
        FAIL() << "no hint came";
    }

    // A sliding hand may be on its way already: waits until it jumps back to its start.
    void waitForSlideStart() {
        Vec2 before = fingertip();
        for (int i = 0; i < 120; ++i) {
            frames(1);
            const Vec2 now = fingertip();
            if ((now - before).length() > 30)
                return;
            before = now;
        }
    }

    // The finger is on `target` and the whole hand inside the window, off the menu tab; no
    // vehicle drawn over the target hides it there.
    void expectHandOn(const Node* target) {
        const Vec2 tip = fingertip();
        EXPECT_TRUE(windowBox(target).contains(tip))
            << "the finger at (" << tip.x << ", " << tip.y << ") is off its thing";
        EXPECT_FLOAT_EQ(target->scaleX(), target->scaleY()) << "the thing is drawn stretched";
        const Rect handBox = windowBox(hand());
        const Size window = director().winSize();
        EXPECT_GE(handBox.minX(), 0);
        EXPECT_GE(handBox.minY(), 0);
        EXPECT_LE(handBox.maxX(), window.width);
        EXPECT_LE(handBox.maxY(), window.height);
        EXPECT_FALSE(handBox.intersects(windowBox(lot->menuTab())))
            << "the hand is on the menu tab";

        const Node* onLot = target;
        while (onLot->parent() != lot)
            onLot = onLot->parent();
        for (int k = 1; k <= 3; ++k) {
            const PA_Trucks* layer = lot->vehicleLayer(k);
            if (isInside(target, layer) || layer->localZOrder() < onLot->localZOrder())
                continue;
            // The vehicle's parts, under its holder; what it carries rides beside them.
            std::vector<const Sprite*> parts;
            for (const auto& holder : layer->children())
                if (holder->isVisible() && !dynamic_cast<const Sprite*>(holder.get()))
                    visibleSprites(holder.get(), parts);
            for (const Sprite* part : parts)
                EXPECT_FALSE(windowBox(part).contains(tip))
                    << "vehicle layer " << k << " hides it: " << part->image();
        }
    }

    // Checks the hint showing, then does what it shows: a tap where the finger is, or a drag
    // from the slide's start to its end, which must take the thing it started on.
    void followHint(const Hint& hint) {
        SCOPED_TRACE(hint.what);
        if (hint.to)
            waitForSlideStart();
        const Node* start = hint.on(*lot);
        ASSERT_NE(start, nullptr);
        expectHandOn(start);
        const Vec2 from = fingertip();
        if (!hint.to) {
            tap(from);
            return;
        }
        advance(1); // the hand's slide
        const Node* end = hint.to(*lot);
        ASSERT_NE(end, nullptr);
        expectHandOn(end);
        const Vec2 to = fingertip();
        const Vec2 startWas = windowBox(start).origin;
        drag(from, to, 20);
        EXPECT_TRUE(!start->isVisible() || start->opacity() != PG::kUsable ||
                    windowBox(start).origin != startWas)
            << "the drag along the hint did not take the thing";
    }

    void playAlongTheHints(const ViewHints& row) {
        SCOPED_TRACE("view " + std::to_string(row.view));
        open(row.view);
        skipJigsaw();
        for (const Hint& hint : row.hints) {
            waitForNextHint();
            followHint(hint);
            if (HasFatalFailure())
                return;
        }
    }
};

// The lowest-numbered thing still on the lot in view 2: where the hand starts.
const Node* firstRubble(PG& lot) {
    for (int k = 1; k <= 6; ++k)
        if (lot.siteItem(k)->opacity() == PG::kUsable)
            return lot.siteItem(k);
    return nullptr;
}

std::vector<Hint> rubbleHints() {
    std::vector<Hint> hints;
    for (int k = 1; k <= 6; ++k)
        hints.push_back({"rubble " + std::to_string(k), firstRubble,
                         [](PG& lot) -> const Node* { return lot.vehicleLayer(1)->part(12, 1); }});
    return hints;
}

std::vector<Hint> lawnHints() {
    std::vector<Hint> hints;
    for (int k = 1; k <= 3; ++k)
        hints.push_back({"roll " + std::to_string(k),
                         [k](PG& lot) -> const Node* { return lot.truckRoll(k); },
                         [k](PG& lot) -> const Node* { return lot.siteRoll(k); }});
    hints.push_back({"unroll", [](PG& lot) -> const Node* { return lot.siteRoll(2); }, nullptr});
    for (int k = 1; k <= 10; ++k)
        hints.push_back({"decoration " + std::to_string(k),
                         [k](PG& lot) -> const Node* { return lot.truckDecoration(k); },
                         [k](PG& lot) -> const Node* { return lot.siteDecoration(k); }});
    return hints;
}

// View 7: the crane's two loads, the castle and its eight pieces, the tipper, and the delivery
// truck's toy and two structures onto their places.
std::vector<Hint> playStructureHints() {
    std::vector<Hint> hints = {
        tapOn("the crane, first load", 1, 11, 1),
        tapOn("the crane, second load", 1, 11, 1),
        {"the castle", [](PG& lot) -> const Node* { return lot.groundObject(2); }, nullptr}};
    for (int n = 1; n <= 8; ++n)
        hints.push_back({"castle piece " + std::to_string(n),
                         [n](PG& lot) -> const Node* { return lot.castlePiece(n); },
                         [n](PG& lot) -> const Node* { return lot.castleShadow(n); }});
    hints.push_back(tapOn("the tipper", 2, 16, 4));
    const int places[] = {0, 4, 5};
    for (int k = 1; k <= 3; ++k)
        hints.push_back({"delivered thing " + std::to_string(k),
                         [k](PG& lot) -> const Node* { return lot.groundItem(k); },
                         [place = places[k - 1]](PG& lot) -> const Node* {
                             return place ? lot.groundObject(place) : lot.pitItem();
                         }});
    return hints;
}

// View 8: the lowest-numbered pot still on the truck, onto its place.
std::vector<Hint> flowerPotHints() {
    std::vector<Hint> hints;
    for (int k = 1; k <= 5; ++k)
        hints.push_back({"pot " + std::to_string(k),
                         [k](PG& lot) -> const Node* { return lot.truckPot(k); },
                         [k](PG& lot) -> const Node* { return lot.sitePot(k); }});
    return hints;
}

const std::vector<ViewHints>& playgroundViews() {
    static const std::vector<ViewHints> rows = {
        {1,
         {tapOn("tree 1", 1, 15, 8), tapOn("tree 2", 1, 15, 8), tapOn("the cottage", 1, 15, 8),
          tapOn("wall 1", 1, 15, 8), tapOn("wall 2", 1, 15, 8)}},
        {2, rubbleHints()},
        {3, {tapOn("the bulldozer", 1, 3, 1)}},
        {4, {tapOn("first dig", 1, 4, 1), tapOn("second dig", 1, 4, 1)}},
        {5,
         {tapOn("sand", 1, 16, 1), tapOn("cement", 1, 16, 1), tapOn("reinforcement", 1, 16, 1),
          tapOn("the roller", 2, 13, 1)}},
        {6, lawnHints()},
        {7, playStructureHints()},
        {8, flowerPotHints()},
    };
    return rows;
}

TEST_F(PlaygroundHintsTest, TheHandIsDrawnOnTheThingItPointsAtAndFollowingItLeadsOn) {
    ASSERT_TRUE(isIphone5);
    for (const ViewHints& row : playgroundViews()) {
        playAlongTheHints(row);
        restartDirector();
    }
}

} // namespace
