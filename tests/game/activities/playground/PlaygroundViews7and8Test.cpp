#include "engine/media/ParticleSystem.h"
#include "game/activities/playground/PlayGroundBuilding.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/core/Progress.h"
#include "game/guidance/Hand_Indication.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/minigames/wash/TruckWashView.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/SubLevel_Screen.h"
#include "game/vehicles/PA_Trucks.h"
#include "tests/game/activities/playground/PlaygroundTest.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace engine;
using PG = PlayGroundBuilding;

// The mini-games a view opened, in order, as (game, vehicle).
struct Push {
    std::string game;
    int vehicle;
    bool operator==(const Push&) const = default;
    friend void PrintTo(const Push& push, std::ostream* out) {
        *out << push.game << " " << push.vehicle;
    }
};

class PlaygroundViews7and8Test : public playground_testing::PlaygroundTest {
protected:
    // Where a thing is drawn, as a point of the lot.
    Vec2 onLot(const Node* thing) const {
        return lot->convertToNodeSpace(thing->parent()->convertToWorldSpace(thing->position()));
    }
    Vec2 handAt() const { return lot->hint()->hand()->position(); }
    // A screen point of `thing` that none of the other things the child could take covers
    // where they are drawn over it (a higher z-order, or the same and later in `things`): where
    // a child touches a thing that lies half under its neighbours.
    static Vec2 uncoveredPointOf(const Sprite* thing, const std::vector<Sprite*>& things) {
        const Rect box = thing->boundingBox();
        for (float fy : {0.5f, 0.3f, 0.7f, 0.1f, 0.9f}) {
            for (float fx : {0.5f, 0.3f, 0.7f, 0.1f, 0.9f}) {
                const Vec2 at{box.minX() + box.size.width * fx, box.minY() + box.size.height * fy};
                bool covered = false;
                bool over = false; // the things after `thing` in the list
                for (const Sprite* other : things) {
                    if (other == thing) {
                        over = true;
                        continue;
                    }
                    const bool drawnOver = other->localZOrder() > thing->localZOrder() ||
                                           (other->localZOrder() == thing->localZOrder() && over);
                    covered = covered ||
                              (drawnOver && other->isVisible() && other->opacity() == PG::kUsable &&
                               other->boundingBox().contains(at));
                }
                if (!covered)
                    return thing->parent()->convertToWorldSpace(at);
            }
        }
        ADD_FAILURE() << "the thing lies wholly under others";
        return thing->parent()->convertToWorldSpace(thing->position());
    }
    std::vector<Sprite*> truckPots() const {
        std::vector<Sprite*> pots;
        for (int k = 1; k <= 5; ++k)
            pots.push_back(lot->truckPot(k));
        return pots;
    }
    Vec2 potPoint(int k) const { return uncoveredPointOf(lot->truckPot(k), truckPots()); }
    static bool near(Vec2 a, Vec2 b, float within = 2) { return (a - b).length() <= within; }
    // Whether `front` is drawn after its sibling `back` (siblings are kept in drawing order).
    static bool drawnOver(const Node* front, const Node* back) {
        const auto& siblings = front->parent()->children();
        auto at = [&siblings](const Node* node) {
            return std::find_if(siblings.begin(), siblings.end(),
                                [node](const auto& child) { return child.get() == node; });
        };
        return back->parent() == front->parent() && at(front) > at(back);
    }
    // Whether a node is drawn the right way round on the screen.
    static bool facesRight(const Node* node) {
        return node->convertToWorldSpace({1, 0}).x > node->convertToWorldSpace({0, 0}).x;
    }
    // The hand slides from `from` to `to` (points of the lot) and back, over and over: within
    // one round it starts on `from` and comes to `to` (the hand keeps inside the window, so
    // near an edge it points from a little way in).
    void expectSlide(Vec2 from, Vec2 to) {
        float nearestFrom = 1e9f;
        float nearestTo = 1e9f;
        for (int i = 0; i < 96; ++i) {
            frames(1);
            nearestFrom = std::min(nearestFrom, (handAt() - from).length());
            nearestTo = std::min(nearestTo, (handAt() - to).length());
        }
        EXPECT_LE(nearestFrom, 40) << "starts at " << from.x << ", " << from.y;
        EXPECT_LE(nearestTo, 40) << "leads to " << to.x << ", " << to.y;
    }
    // Lets time run while a mini-game covers the lot: the lot stacks nothing over it.
    void advanceCovered(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            frames(1);
            ASSERT_LE(director().sceneStackSize(), 2u) << "a mini-game was pushed over a mini-game";
        }
    }
    PA_Trucks* tipper() const { return lot->vehicleLayer(2); }
    PA_Trucks* deliveryTruck() const { return lot->vehicleLayer(3); }

    // The mini-game on top, if one was pushed since the last look, noted in `pushes`.
    void notePush() {
        const size_t covering = director().sceneStackSize();
        ASSERT_LE(covering, 2u) << "a mini-game was pushed over a mini-game";
        if (covering < 2 || seenCovered)
            return;
        seenCovered = true;
        const char* game = screen<JigsawView>()      ? "jigsaw"
                           : screen<PetrolView>()    ? "fuel"
                           : screen<TruckWashView>() ? "wash"
                                                     : "other";
        pushes.push_back({game, WhichTruck});
    }
    // Lets time run until a mini-game covers the lot (up to a minute).
    void runUntilCovered() {
        seenCovered = false;
        for (int i = 0; i < 3600 && director().sceneStackSize() < 2; ++i)
            frames(1);
        notePush();
        ASSERT_EQ(director().sceneStackSize(), 2u) << "nothing was pushed";
    }
    // The mini-game on top plays itself to its end, as when the child has played it: the
    // jigsaw pops, the fuel station and the wash drive their vehicle out.
    void finishMiniGame() {
        if (screen<JigsawView>()) {
            director().popScene();
            frames(1);
        } else if (PetrolView* fuel = screen<PetrolView>()) {
            advanceCovered(8.5);
            fuel->TruckMoveOutSide();
            advanceCovered(10.5);
        } else if (TruckWashView* wash = screen<TruckWashView>()) {
            advanceCovered(7);
            wash->TruckOut(0);
            advanceCovered(6.5);
        }
    }
    // Which mini-game is pushed next, played to its end; it must pop back to the lot.
    void expectPushPoppingBack(const Push& expected) {
        runUntilCovered();
        ASSERT_FALSE(pushes.empty());
        EXPECT_EQ(pushes.back(), expected);
        finishMiniGame();
        EXPECT_EQ(screen<PlayGroundBuilding>(), lot) << expected.game << " did not pop back";
    }

    // View 7 up to the castle on the lot, ready to be opened.
    void playToTheCastle() {
        open(7);
        skipJigsaw();
        pushes.push_back({"jigsaw", WhichTruck});
        waitForHint();
        tapHand(); // the climbing frame
        waitForHint();
        tapHand(); // the castle
        expectPushPoppingBack({"fuel", 11});
        advance(0.4);
    }
    void openTheCastle() {
        tap(onScreen(lot->groundObject(2)));
        advance(0.9);
        ASSERT_TRUE(lot->castleOpen());
    }
    // Drags castle piece `n` onto its outline; the next pair has grown in after it.
    void placePiece(int n) {
        drag(onScreen(lot->castlePiece(n)), onScreen(lot->castleShadow(n)));
        advance(0.25);
    }
    // On from the finished castle to the delivery truck parked with its three things.
    void playToTheDelivery() {
        expectPushPoppingBack({"jigsaw", 16});
        waitForHint();
        tap(onScreen(lot->hint()->hand())); // the tipper
        expectPushPoppingBack({"wash", 16});
        EXPECT_EQ(deliveryTruck()->position(), Vec2(-1200, -170))
            << "the delivery truck waited while the wash covered the lot";
        expectPushPoppingBack({"jigsaw", 9});
        for (int i = 0; i < 600 && deliveryTruck()->numberOfRunningActions() > 0; ++i)
            frames(1);
    }
    // Drags the delivery truck's thing `k` onto the lot at `to`.
    void bring(int k, Vec2 to) {
        const std::vector<Sprite*> things = {lot->groundItem(1), lot->groundItem(2),
                                             lot->groundItem(3)};
        drag(uncoveredPointOf(lot->groundItem(k), things), scenePoint(to));
    }

    std::vector<Push> pushes;
    bool seenCovered = false;
};

// --- view 7: the crane --------------------------------------------------------------------

// The crane luffs its boom and edges along until its load hangs at its place: the structure
// stands exactly where the load came to rest, drawn the same way round, and the castle only
// after the climbing frame.
TEST_F(PlaygroundViews7and8Test, View7TheCraneSetsEachLoadDownWhereItsStructureStands) {
    open(7);
    skipJigsaw();
    waitForHint();
    Sprite* frame = lot->groundObject(1);
    Sprite* castle = lot->groundObject(2);
    struct Drop {
        int load;
        Sprite* structure;
    };
    for (const Drop& drop : {Drop{1, frame}, Drop{2, castle}}) {
        SCOPED_TRACE(drop.load);
        Sprite* load = lot->hookLoad(drop.load);
        ASSERT_TRUE(load->isVisible());
        EXPECT_FALSE(drop.structure->isVisible());
        tapHand();
        advance(0.9);
        EXPECT_TRUE(load->isVisible()) << "still on its way";
        advance(0.15);
        EXPECT_FALSE(load->isVisible());
        EXPECT_TRUE(drop.structure->isVisible());
        EXPECT_TRUE(near(onLot(load), drop.structure->position()))
            << "came down at " << onLot(load).x << ", " << onLot(load).y;
        EXPECT_EQ(facesRight(load), facesRight(drop.structure));
        EXPECT_FLOAT_EQ(load->rotation(), 0);
        advance(0.6);
        EXPECT_FLOAT_EQ(lot->vehicleLayer(1)->part(11, 3)->rotation(), 0) << "the boom is back";
        if (drop.load == 1) {
            // Tapping on while the crane drives round does not bring the castle early.
            for (int i = 0; i < 4; ++i) {
                advance(2);
                tapVehicle();
            }
            EXPECT_FALSE(castle->isVisible());
            waitForHint();
        }
    }
    EXPECT_EQ(frame->opacity(), PG::kRetired);
    EXPECT_EQ(castle->opacity(), PG::kUsable) << "the castle opens once the fuel station is back";
}

// --- view 7: the castle puzzle --------------------------------------------------------------

// The pieces answer only while the castle is opened and its popup is up: before, a drag where
// they wait places nothing, and the pushes that follow keep their order.
TEST_F(PlaygroundViews7and8Test, View7TheCastlePiecesAreRefusedWhileThePuzzleIsClosed) {
    playToTheCastle();
    ASSERT_EQ(lot->groundObject(2)->opacity(), PG::kRetired);
    EXPECT_TRUE(near(handAt(), lot->groundObject(2)->position(), 20)) << "the hand taps the castle";
    const Vec2 homes[] = {{354, 128}, {650, 134}};
    const Vec2 places[] = {{510, 332}, {512, 298}};
    for (int n : {1, 2}) {
        drag(scenePoint(homes[n - 1]), scenePoint(places[n - 1]));
        EXPECT_EQ(lot->castleShadow(n)->opacity(), PG::kUsable) << n;
        EXPECT_FALSE(lot->castlePart(n)->isVisible()) << n;
    }
    EXPECT_EQ(lot->placedCount(), 0);

    // Opening: the castle takes one tap, the pieces wait until the popup is up.
    tap(onScreen(lot->groundObject(2)));
    EXPECT_EQ(lot->groundObject(2)->opacity(), PG::kSecondStage);
    advance(0.6);
    EXPECT_FALSE(lot->castleOpen());
    advance(0.3);
    ASSERT_TRUE(lot->castleOpen());
    EXPECT_FLOAT_EQ(lot->castlePopup()->scaleX(), 1);
    expectSlide(homes[0], places[0]);
    tap(onScreen(lot->groundObject(2)));
    advance(0.5);
    EXPECT_TRUE(lot->castleOpen()) << "a second tap on the castle does nothing";
}

// Each piece fits only its own outline; the pairs come one after the other; after each piece
// the hand leads the next piece to its place; the eighth closes the puzzle and brings the
// tipper with its jigsaw.
TEST_F(PlaygroundViews7and8Test, View7EachCastlePieceGoesOnlyOnItsOwnPlaceAndTheHintLeadsOn) {
    playToTheCastle();
    openTheCastle();

    // A piece of the second pair cannot be taken while the first pair is being built.
    touchDown(scenePoint({352, 122}));
    EXPECT_NE(lot->pickedPiece(), 3);
    touchUp(scenePoint({352, 122}));

    // Let go over another piece's outline: back to where it waited.
    struct Wrong {
        int piece;
        int place;
    };
    auto tryWrong = [&](const Wrong& wrong) {
        SCOPED_TRACE(wrong.piece);
        Sprite* piece = lot->castlePiece(wrong.piece);
        const Vec2 home = piece->position();
        drag(onScreen(piece), onScreen(lot->castleShadow(wrong.place)));
        EXPECT_EQ(lot->castleShadow(wrong.piece)->opacity(), PG::kUsable);
        EXPECT_EQ(lot->castleShadow(wrong.place)->opacity(), PG::kUsable);
        EXPECT_EQ(piece->position(), home);
        EXPECT_EQ(lot->pickedPiece(), 0);
    };
    tryWrong({1, 5});
    tryWrong({2, 6});

    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        if (n % 2 == 1 && n > 1)
            tryWrong({n, n + 1});
        placePiece(n);
        EXPECT_EQ(lot->castleShadow(n)->opacity(), PG::kRetired);
        EXPECT_FALSE(lot->castleShadow(n)->isVisible());
        EXPECT_TRUE(lot->castlePart(n)->isVisible());
        EXPECT_EQ(lot->castlePiece(n)->opacity(), PG::kRetired) << "a placed piece is done";
        if (n < 8) {
            EXPECT_EQ(lot->castlePiece(n + 1)->opacity(), PG::kUsable);
            EXPECT_FLOAT_EQ(lot->castlePiece(n + 1)->scaleX(), 1);
            // The hand leads the next piece from where it waits to its place.
            expectSlide(onLot(lot->castlePiece(n + 1)), onLot(lot->castleShadow(n + 1)));
            EXPECT_FLOAT_EQ(lot->hint()->hand()->scaleX(), 0.7f);
        }
    }
    EXPECT_EQ(tipper()->position(), Vec2(1500, 60)) << "the tipper waits for the puzzle to close";
    advance(0.5);
    EXPECT_TRUE(lot->castleOpen() == false);
    advance(0.4);
    EXPECT_FLOAT_EQ(lot->castlePopup()->scaleX(), 0);
    EXPECT_EQ(lot->jigsawTurn, 1);
    runUntilCovered();
    EXPECT_EQ(pushes.back(), (Push{"jigsaw", 16}));
    EXPECT_EQ(lot->jigsawTurn, 2);
    EXPECT_EQ(tipper()->position(), Vec2(500, 60));
}

// --- view 7: the delivery truck's things ----------------------------------------------------

// Only the thing in the child's hand is tried on its place: placing the toy leaves the next
// structure on the truck, where the hand starts; a placed thing cannot be taken again; the
// things go in the order 1, 2, 3 and a thing let go away goes back onto the truck.
TEST_F(PlaygroundViews7and8Test, View7OnlyTheDraggedThingIsPlacedAndAPlacedOneIsDone) {
    playToTheCastle();
    openTheCastle();
    for (int n = 1; n <= 8; ++n)
        placePiece(n);
    playToTheDelivery();
    ASSERT_EQ(deliveryTruck()->position(), Vec2(-150, -170));
    expectSlide(onLot(lot->groundItem(1)), {612, 322});

    // The next thing waits: it cannot be taken before the toy is in the pit.
    touchDown(onScreen(lot->groundItem(2)));
    EXPECT_NE(lot->pickedItem(), 2);
    touchUp(onScreen(lot->groundItem(2)));

    Sprite* toy = lot->groundItem(1);
    const Vec2 toyHome = toy->position();
    bring(1, {150, 650});
    EXPECT_EQ(toy->position(), toyHome);
    EXPECT_EQ(toy->localZOrder(), -1);
    EXPECT_EQ(lot->pitItem()->opacity(), PG::kUsable);

    bring(1, lot->pitItem()->position());
    EXPECT_EQ(lot->pitItem()->opacity(), PG::kRetired);
    EXPECT_TRUE(lot->pitItem()->isVisible());
    EXPECT_TRUE(drawnOver(lot->pitItem(), lot->groundObject(3))) << "the toy stands in the pit";
    EXPECT_FALSE(toy->isVisible());
    EXPECT_EQ(toy->opacity(), PG::kRetired);
    // The structure whose place lies under the truck's next thing stays on the truck.
    EXPECT_FALSE(lot->groundObject(4)->isVisible());
    EXPECT_EQ(lot->groundObject(4)->opacity(), PG::kUsable);
    EXPECT_TRUE(lot->groundItem(2)->isVisible());
    EXPECT_EQ(lot->groundItem(2)->opacity(), PG::kUsable);
    EXPECT_EQ(lot->placedCount(), 1);
    expectSlide(onLot(lot->groundItem(2)), {236, 324});

    // Where the toy was, nothing answers.
    touchDown(deliveryTruck()->convertToWorldSpace(toyHome));
    EXPECT_NE(lot->pickedItem(), 1);
    touchUp(deliveryTruck()->convertToWorldSpace(toyHome));

    for (int k : {2, 3}) {
        SCOPED_TRACE(k);
        bring(k, lot->groundObject(k + 2)->position());
        EXPECT_EQ(lot->groundObject(k + 2)->opacity(), PG::kRetired);
        EXPECT_TRUE(lot->groundObject(k + 2)->isVisible());
        EXPECT_EQ(lot->groundItem(k)->opacity(), PG::kRetired);
        if (k == 2)
            expectSlide(onLot(lot->groundItem(3)), {886, 94});
    }
    EXPECT_EQ(progress(), 0);
    runUntilCovered();
    EXPECT_EQ(pushes.back(), (Push{"fuel", 9}));
    EXPECT_EQ(progress(), 8);
}

// Six mini-games in one view, in order, each in the middle of the view popping back to it; the
// covered lot stands still and never stacks a second mini-game; the last one shows Next.
TEST_F(PlaygroundViews7and8Test, View7OpensSixMiniGamesInOrderAndEachMidViewOnePopsBack) {
    playToTheCastle();
    openTheCastle();
    for (int n = 1; n <= 8; ++n)
        placePiece(n);
    playToTheDelivery();
    bring(1, lot->pitItem()->position());
    bring(2, lot->groundObject(4)->position());
    bring(3, lot->groundObject(5)->position());
    runUntilCovered();
    PetrolView* closing = screen<PetrolView>();
    ASSERT_NE(closing, nullptr);
    finishMiniGame();
    EXPECT_EQ(director().sceneStackSize(), 2u) << "the last one does not pop";
    const SettingPanel* panel = nullptr;
    for (const Ref<Node>& child : closing->children())
        if (!panel)
            panel = dynamic_cast<const SettingPanel*>(child.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->nextButton()->isShown());
    EXPECT_EQ(pushes, (std::vector<Push>{{"jigsaw", 11},
                                         {"fuel", 11},
                                         {"jigsaw", 16},
                                         {"wash", 16},
                                         {"jigsaw", 9},
                                         {"fuel", 9}}));
}

// A finger that picked a thing owns it: a second finger neither picks another nor drops it, and
// a thing held when a mini-game covers the lot is back in its place when the lot returns.
TEST_F(PlaygroundViews7and8Test, ADragBelongsToItsFingerAndIsPutBackWhenTheLotIsCovered) {
    open(8);
    skipJigsaw();
    waitForHint();
    Sprite* first = lot->truckPot(1);
    Sprite* other = lot->truckPot(4);
    touchDown(potPoint(1), 1);
    ASSERT_EQ(lot->pickedItem(), 1);
    const Vec2 otherAt = potPoint(4);
    touchDown(otherAt, 2);
    EXPECT_EQ(lot->pickedItem(), 1) << "the second finger picks nothing";
    touchMove(otherAt + Vec2{30, 30}, 2);
    touchUp(otherAt + Vec2{30, 30}, 2);
    EXPECT_EQ(lot->pickedItem(), 1) << "nor drops the first pot";
    EXPECT_EQ(other->position(), Vec2(506, 410));
    touchMove(scenePoint({800, 650}), 1);
    EXPECT_NE(first->position(), Vec2(290, 410));

    lot->OpenJigsaw();
    frames(1);
    ASSERT_NE(screen<JigsawView>(), nullptr);
    EXPECT_EQ(lot->pickedItem(), 0);
    EXPECT_EQ(first->position(), Vec2(290, 410));
    EXPECT_EQ(first->localZOrder(), -1);
    director().popScene();
    frames(1);
    touchDown(potPoint(4), 2);
    EXPECT_EQ(lot->pickedItem(), 4) << "the next finger may take a pot again";
}

// --- the delivery truck ------------------------------------------------------------------------

// Where the delivery truck stops in views 7 and 8, its wheels are whole inside the window and
// each thing it brings stands on its deck (y 364 in the truck's layer): its lowest drawn pixel
// within a few points of the deck's top, neither floating over it nor sunk into the truck.
TEST_F(PlaygroundViews7and8Test, TheDeliveryTruckStandsInTheWindowWithEveryLoadOnItsDeck) {
    struct Row {
        int view;
        int layer;
        std::function<void()> playToTheTruck;
        std::function<std::vector<Sprite*>()> loads;
    };
    const Row rows[] = {
        {7, 3,
         [this] {
             playToTheCastle();
             openTheCastle();
             for (int n = 1; n <= 8; ++n)
                 placePiece(n);
             playToTheDelivery();
         },
         [this] {
             return std::vector<Sprite*>{lot->groundItem(1), lot->groundItem(2),
                                         lot->groundItem(3)};
         }},
        {8, 1,
         [this] {
             open(8);
             skipJigsaw();
             waitForHint();
         },
         [this] { return truckPots(); }},
    };
    constexpr float kDeck = 364;
    for (const Row& row : rows) {
        SCOPED_TRACE("view " + std::to_string(row.view));
        row.playToTheTruck();
        PA_Trucks* truck = lot->vehicleLayer(row.layer);
        ASSERT_EQ(truck->numberOfRunningActions(), 0);
        for (int wheel = 3; wheel <= 5; ++wheel)
            EXPECT_GE(drawnHeights(truck->part(9, wheel), 2).first, 0)
                << "wheel " << wheel << " is cut off by the window's lower edge";
        const float deck = truck->convertToWorldSpace({0, kDeck}).y;
        for (const Sprite* load : row.loads()) {
            const float foot = drawnHeights(load).first;
            EXPECT_NEAR(foot, deck, 4) << load->image() << " does not stand on the deck";
        }
        restartDirector();
    }
}

// --- view 8: the flower pots ------------------------------------------------------------------

// The hint always starts on the lowest-numbered pot still on the truck, as the child sees it,
// and leads to that pot's place; the pots go in any order; a placed pot cannot be taken again,
// so a touch where it stood takes a neighbour or nothing; the fifth brings the fuel station.
TEST_F(PlaygroundViews7and8Test, View8TheHintStartsOnTheFirstPotLeftAndPlacedPotsAreDone) {
    open(8);
    EXPECT_EQ(lot->pitItem()->isVisible(), true);
    EXPECT_TRUE(drawnOver(lot->pitItem(), lot->groundObject(3))) << "the toy stands in the pit";
    advance(PG::jigsawDelay + 0.1);
    ASSERT_NE(screen<JigsawView>(), nullptr);
    EXPECT_EQ(WhichTruck, 9);
    director().popScene();
    frames(1);
    advance(1);
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3")) << "view 8 starts quietly";
    waitForHint();
    ASSERT_EQ(lot->vehicleLayer(1)->position(), Vec2(-100, -170));

    auto expectHintFrom = [&](int k) {
        SCOPED_TRACE(k);
        expectSlide(onLot(lot->truckPot(k)), lot->sitePot(k)->position());
    };
    expectHintFrom(1);

    // Let go away from its place: back onto the truck.
    drag(potPoint(1), scenePoint({800, 150}));
    EXPECT_EQ(lot->truckPot(1)->position(), Vec2(290, 410));
    EXPECT_EQ(lot->sitePot(1)->opacity(), PG::kUsable);

    const int order[] = {5, 3, 1, 4, 2};
    for (size_t i = 0; i < 5; ++i) {
        const int k = order[i];
        SCOPED_TRACE(k);
        Sprite* pot = lot->truckPot(k);
        const Vec2 home = potPoint(k);
        drag(home, onScreen(lot->sitePot(k)));
        EXPECT_EQ(lot->sitePot(k)->opacity(), PG::kRetired);
        EXPECT_TRUE(lot->sitePot(k)->isVisible());
        EXPECT_FALSE(pot->isVisible());
        EXPECT_EQ(pot->opacity(), PG::kRetired);
        if (i + 1 < 5) {
            EXPECT_EQ(lot->placedCount(), static_cast<int>(i) + 1);
        }

        // Where the pot stood, a touch takes a pot that can still be seen, or nothing.
        touchDown(home);
        const int picked = lot->pickedItem();
        EXPECT_NE(picked, k);
        if (picked != 0) {
            EXPECT_TRUE(lot->truckPot(picked)->isVisible());
        }
        touchUp(home);

        if (i + 1 < 5) {
            int lowest = 1;
            while (lot->sitePot(lowest)->opacity() != PG::kUsable)
                ++lowest;
            expectHintFrom(lowest);
        }
    }
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(progress(), 0);
    runUntilCovered();
    EXPECT_EQ(pushes.back(), (Push{"fuel", 9}));
    EXPECT_EQ(progress(), 9);
}

// After the last view the way on leads back to the playground's views, every card open, and a
// tap on the first card plays it again.
TEST_F(PlaygroundViews7and8Test, AfterView8TheChildIsBackAtThePlaygroundsViewsWithEveryCardOpen) {
    open(8);
    UnlockLevel(2, 8);
    lot->OpenPetrolView();
    frames(1);
    RedirectToScreen();
    advance(1.2);
    SubLevel_Screen* views = screen<SubLevel_Screen>();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(director().sceneStackSize(), 1u);
    ASSERT_EQ(views->viewCountShown(), 8);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(views->view(n)->opacity(), 255) << n;
    tap(onScreen(views->view(1)));
    advance(2.2);
    ASSERT_NE(screen<PlayGroundBuilding>(), nullptr);
    EXPECT_EQ(screen<PlayGroundBuilding>()->currentView(), 1);
}

} // namespace
