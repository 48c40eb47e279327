/*
 * Plays the last bridge sub-views through simulated touches and a stepped clock, and checks what
 * the child would see and hear. RoadTest adds coordinate conversion to the shared bridge fixture,
 * and DeckTest starts from a deck that is ready to be rubbed. The tests for sub-views 7 to 9 skip
 * the opening jigsaw, act on the site and then compare opacities, bar percentages, positions and
 * logged sounds. Those that finish a step also check that the right mini-game opens with the
 * expected WhichTruck and progress. Timing matters throughout, because a tap before the hand or
 * tool is ready would not start the step.
 */
#include "engine/actions/Actions.h"
#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/core/GameState.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/minigames/wash/TruckWashView.h"
#include "game/screens/ExitPopup.h"
#include "game/vehicles/PA_Trucks.h"
#include "tests/game/activities/bridge/BridgeSceneTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace engine;

class RoadTest : public game_testing::BridgeSceneTest {
protected:
    // Touches are sent in screen coordinates, so a point given in the world layer's own space has
    // to be converted before it is touched.
    Vec2 site(Vec2 at) const { return bridge->worldLayer()->convertToWorldSpace(at); }
};

// --- every sub-view: the pause popup -------------------------------------------------------

bool isUnder(const Node* node, const Node* ancestor) {
    // The walk starts at the node itself, so the popup counts as being under the popup. A null
    // node gives false.
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

// Takes the real draw order of the running scene and looks at what comes from the popup's first
// node onwards. Checking z-orders alone would miss a site node whose global z-order lifts it out
// of its own layer's place.
TEST_F(RoadTest, WhileThePopupIsOpenNothingOfTheSiteDrawsOverIt) {
    for (int view = 1; view <= Bridge::kSubViews; ++view) {
        SCOPED_TRACE(view);
        open(view);
        // Sub-views 1 and 10 are played without a jigsaw to skip; the others need it out of the
        // way before the site can run.
        if (view != 1 && view != 10)
            skipJigsaw();
        advance(8); // the vehicle on its way in or waiting, its hands made
        backKey();
        advance(0.3);
        ASSERT_TRUE(bridge->popup()->isOpen());
        const std::vector<Node*> drawn = game_testing::drawOrder(director().runningScene());
        const auto firstOfPopup = std::find_if(drawn.begin(), drawn.end(), [this](Node* node) {
            return isUnder(node, bridge->popup());
        });
        ASSERT_NE(firstOfPopup, drawn.end());
        int lifted = 0;
        // The list is in drawing order, so a node found after the popup's first one is painted
        // later than the popup begins. Nodes of the world layer and of the vehicles must all lie
        // before that point.
        for (auto it = firstOfPopup; it != drawn.end(); ++it) {
            const bool ofSite =
                isUnder(*it, bridge->worldLayer()) || isUnder(*it, bridge->vehicles());
            EXPECT_FALSE(ofSite) << "a site node of global z-order " << (*it)->globalZOrder()
                                 << " draws over the popup";
        }
        // Guards against an empty success: if no world-layer node had a positive global z-order,
        // the loop above would pass without having tested the lifted hands.
        for (Node* node : drawn)
            lifted += isUnder(node, bridge->worldLayer()) && node->globalZOrder() > 0;
        EXPECT_GT(lifted, 0) << "the site has hands lifted over its vehicles";
        // Both are iterators into the same list, so the greater one is drawn later. A tab missing
        // from the list would give end() and pass this line as well.
        EXPECT_GT(std::find(drawn.begin(), drawn.end(), bridge->menuTab()), firstOfPopup)
            << "the menu tab stays over the popup";
        // The popup is still open here, so the next sub-view gets a restarted director instead of
        // a paused site.
        restartDirector();
    }
}

// --- sub-view 7: the deck ------------------------------------------------------------------

class DeckTest : public RoadTest {
protected:
    // Leaves the float on the site and ready: the hand must have appeared before the tap on the
    // step part counts, and the float can be picked up only once its opacity has reached kUsable.
    void SetUp() override {
        RoadTest::SetUp();
        open(7);
        skipJigsaw();
        waitForTheHand();
        tap(onScreen(bridge->stepPart()));
        waitUntil([this] { return tool()->opacity() == Bridge::kUsable; });
    }
    Sprite* tool() const { return bridge->deckTool(); }
    Sprite* deck() const { return bridge->deckPlaster(); }
    // Picks the float up with `finger` and rubs it `rubs` times to and fro over the deck,
    // without letting go.
    void rubWithoutLettingGo(int rubs, int finger = 0) {
        // The deck's place is taken once, before the drag. The moves then alternate between 8 left
        // and 8 right of it, so each one is a real movement that stays on the deck.
        const Vec2 deckAt = onScreen(deck());
        touchDown(onScreen(tool()), finger);
        frames(1);
        for (int k = 0; k < rubs; ++k) {
            touchMove(deckAt + Vec2{k % 2 ? 8.0f : -8.0f, 0}, finger);
            frames(1);
        }
    }
};

// SetUp has already made the tap, so this test only looks at its result: the float's x is -237 +
// 1000 = 763, and the deck is still bare.
TEST_F(DeckTest, TheFloatComesOntoTheSiteOnlyWhenTheTipperIsTapped) {
    EXPECT_NEAR(tool()->position().x, -237 + 1000, 0.01) << "slid 1000 onto the site";
    EXPECT_NEAR(tool()->position().y, 270, 0.01);
    EXPECT_EQ(deck()->opacity(), 0);
    EXPECT_FALSE(bridge->vehicleHand()->isVisible());
    EXPECT_EQ(bridge->stepPart()->opacity(), Bridge::kRetired) << "a second tap brings nothing";
}

TEST_F(DeckTest, TheDeckIsPlasteredAtTheHundredAndTwentyFifthRubAndAPauseKeepsWhatIsDone) {
    const Vec2 waiting = tool()->position();
    // Each rub adds 2 to the plaster's opacity, so 40 rubs give 80.
    rubWithoutLettingGo(40);
    EXPECT_EQ(deck()->opacity(), 80);
    touchUp({100, 700});
    frames(1);
    EXPECT_EQ(plays("Panel Exit.mp3"), 1) << "let go half-way, the float goes back";
    advance(0.6);
    EXPECT_EQ(tool()->position(), waiting);
    EXPECT_EQ(deck()->opacity(), 80) << "the plaster stays";
    // A running action on the float shows that it is waiting to be picked up again; touching it
    // earlier could miss it.
    waitUntil([this] { return tool()->numberOfRunningActions() > 0; });
    // 40 + 84 = 124 rubs make 248, one short of the end. The single move that follows is the
    // 125th, and it finishes the deck while the finger is still down.
    rubWithoutLettingGo(84);
    EXPECT_EQ(deck()->opacity(), 248);
    EXPECT_EQ(tool()->tag(), Bridge::kDragging) << "not yet";
    EXPECT_EQ(plays("tool_particle.mp3"), 0);
    touchMove(onScreen(deck()));
    frames(1);
    EXPECT_EQ(deck()->opacity(), Bridge::kUsable);
    EXPECT_EQ(tool()->opacity(), Bridge::kRetired);
    EXPECT_EQ(plays("tool_particle.mp3"), 1);
    EXPECT_FALSE(bridge->dragHeld());
    // The finger goes on rubbing and lifts: the float is gone and nothing happens again.
    touchMove(onScreen(deck()) + Vec2{20, 0});
    frames(1);
    touchUp(onScreen(deck()));
    frames(1);
    // The count is still the 1 from letting go half-way: lifting the finger after the deck is
    // finished must not send the float back again.
    EXPECT_EQ(plays("Panel Exit.mp3"), 1);
    EXPECT_EQ(plays("tool_particle.mp3"), 1);
    waitUntil([this] { return screen<TruckWashView>() != nullptr; });
    EXPECT_EQ(WhichTruck, 16);
    EXPECT_EQ(progress(), 8);
    EXPECT_EQ(bridge->bridgeSide(), 1);
    // The bridge scene stays on the stack beneath the wash, which makes two. A finish that fired
    // twice would push a third.
    EXPECT_EQ(director().sceneStackSize(), 2u);
}

// Uses the same 8-point strokes as the deck rubs but at another place on the site, so only the
// position can explain that the opacity stays 0 and no brush is heard.
TEST_F(DeckTest, RubbingAwayFromTheDeckPlastersNothing) {
    touchDown(onScreen(tool()));
    frames(1);
    for (int k = 0; k < 30; ++k) {
        touchMove(site({1152, 600}) + Vec2{k % 2 ? 8.0f : -8.0f, 0});
        frames(1);
    }
    EXPECT_EQ(deck()->opacity(), 0);
    EXPECT_EQ(plays("Paint Brush.mp3"), 0);
}

// One finger owns the drag: a second finger on the float does not take it over, its moves
// and its lifting do nothing, and the float goes back to where the first finger picked it up.
TEST_F(DeckTest, ASecondFingerOnTheFloatMidDragChangesNothing) {
    const Vec2 waiting = tool()->position();
    rubWithoutLettingGo(10);
    const Vec2 overDeck = tool()->position();
    touchDown(onScreen(tool()), 1);
    frames(1);
    touchMove(site({1152, 650}), 1);
    frames(1);
    EXPECT_EQ(tool()->position(), overDeck) << "the second finger does not carry it";
    touchUp(site({1152, 650}), 1);
    frames(1);
    EXPECT_EQ(tool()->tag(), Bridge::kDragging) << "the first finger still holds it";
    EXPECT_EQ(plays("Panel Exit.mp3"), 0);
    EXPECT_EQ(deck()->opacity(), 20);
    // Finger 0 has been down since the ten rubs, which gave the 20 checked above. Only its lifting
    // ends the drag.
    touchUp({100, 700});
    advance(0.6);
    EXPECT_EQ(tool()->position(), waiting) << "back where the first finger picked it up";
}

// However a drag ends without reaching the deck, the float goes back where it was picked up
// and waits pulsing for the next one, so the deck can always be finished.
TEST_F(DeckTest, HoweverTheFingerIsTakenAwayTheFloatGoesBackAndCanBePickedAgain) {
    enum class End { LiftedAway, Cancelled, LiftedWhileTheSiteHolds, CoveredByAMiniGame };
    struct Case {
        const char* name;
        End end;
        int exitSounds;
    };
    // The return sound belongs to the two endings in which the site itself handles the end of the
    // touch. When the site is holding touches or is covered, the float goes back silently.
    const Case cases[] = {{"lifted away", End::LiftedAway, 1},
                          {"cancelled by the system", End::Cancelled, 1},
                          {"lifted while the site holds touches", End::LiftedWhileTheSiteHolds, 0},
                          {"a mini-game over the site", End::CoveredByAMiniGame, 0}};
    const Vec2 waiting = tool()->position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case, so the sound count below is that case's own and not a
        // running total.
        sounds->clearEntries();
        // The plaster carries over from case to case: the cases start at 0, 10, 20 and 30, and
        // five rubs of 2 add 10 to each.
        const uint8_t rubbed = deck()->opacity();
        rubWithoutLettingGo(5);
        const Vec2 away = site({1152, 650});
        // Moving off the deck before the drag ends keeps this move from counting as a sixth rub.
        touchMove(away);
        frames(1);
        switch (c.end) {
        case End::LiftedAway:
            touchUp(away);
            break;
        case End::Cancelled:
            director().handleTouch(TouchPhase::Cancelled, Touch(0, away));
            break;
        case End::LiftedWhileTheSiteHolds:
            // An action running on the background makes the site hold touches for a second, so the
            // lift arrives while it is not listening.
            bridge->siteBackground(0)->runAction(DelayTime::create(1));
            touchUp(away);
            break;
        case End::CoveredByAMiniGame:
            // No lift is sent in this case. Covering the scene for one frame has to end the drag
            // by itself, or dragHeld() would stay true after the pop.
            director().pushScene(JigsawView::createScene());
            frames(1);
            director().popScene();
            break;
        }
        frames(1);
        EXPECT_FALSE(bridge->dragHeld());
        EXPECT_EQ(plays("Panel Exit.mp3"), c.exitSounds);
        waitUntil([this] { return tool()->numberOfRunningActions() > 0; });
        EXPECT_EQ(tool()->position(), waiting);
        EXPECT_EQ(tool()->tag(), 0);
        EXPECT_EQ(deck()->opacity(), rubbed + 10) << "what was rubbed stays";
    }
    rubWithoutLettingGo(3);
    EXPECT_TRUE(bridge->dragHeld()) << "picked up again";
}

// --- sub-view 8: the concrete road ---------------------------------------------------------

TEST_F(RoadTest, OneTapPoursTheWholeRoadInOneEightSecondDrive) {
    open(8);
    skipJigsaw();
    waitForTheHand();
    Layer* tipper = bridge->vehicles()->holder(16);
    EXPECT_EQ(tipper->position(), (Vec2{340, -10}));
    EXPECT_FLOAT_EQ(bridge->roadBar()->percentage(), 0);
    EXPECT_FLOAT_EQ(bridge->roadBar()->scaleX(), -1) << "it grows from the right";
    const Vec2 body = onScreen(bridge->stepPart());
    tap(body);
    EXPECT_FALSE(bridge->vehicleHand()->isVisible());
    advance(1.9); // the body tips first
    EXPECT_FLOAT_EQ(bridge->roadBar()->percentage(), 0);
    advance(0.1);
    // The child keeps tapping the tipper: the drive goes on as it is.
    for (int k = 0; k < 4; ++k) {
        tap(onScreen(bridge->stepPart()));
        advance(1);
    }
    EXPECT_NEAR(bridge->roadBar()->percentage(), 50, 2);
    EXPECT_NEAR(tipper->position().x, 340 - 1330 / 2.0, 20);
    advance(4);
    EXPECT_FLOAT_EQ(bridge->roadBar()->percentage(), 100);
    EXPECT_NEAR(tipper->position().x, 340 - 1330, 0.5);
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3"));
    EXPECT_EQ(plays("ending particle.mp3"), 1);
    advance(1.1);
    ASSERT_NE(screen<TruckWashView>(), nullptr);
    EXPECT_EQ(WhichTruck, 16);
    EXPECT_EQ(progress(), 9);
    EXPECT_EQ(director().sceneStackSize(), 2u) << "one wash, one pour";
}

// --- sub-view 9: the road surface and the centre line --------------------------------------

TEST_F(RoadTest, TheRollerScrapesBothHalvesThenTheLineIsPaintedInThreeStrokesInOrder) {
    open(9);
    skipJigsaw();
    Layer* roller = bridge->vehicles()->holder(13);
    Sprite* tool = bridge->lineTool();
    // Opacity of the old surface after each half: 150 when the first is scraped, 0 when both are.
    const uint8_t shineAfter[2] = {150, 0};
    for (int half = 1; half <= 2; ++half) {
        SCOPED_TRACE(half);
        waitForTheHand();
        EXPECT_EQ(bridge->bridgeSide(), half);
        EXPECT_EQ(roller->position(), bridge->vehicleTarget(half));
        EXPECT_EQ(tool->opacity(), Bridge::kRetired) << "no line before the surface is bare";
        tap(onScreen(bridge->stepPart()));
        // The second tap comes while the roller is already at work and must not start another
        // pass; the checks after 8.6 seconds would see the wrong side or shine.
        tap(onScreen(bridge->stepPart()));
        advance(8.6);
        EXPECT_EQ(bridge->rccRoad()->opacity(), shineAfter[half - 1]);
        EXPECT_FLOAT_EQ(roller->scaleX(), -1) << "turned round";
    }
    EXPECT_TRUE(bridge->roadPlaster()->isVisible());
    EXPECT_EQ(plays("tool_particle.mp3"), 1) << "one praise, for the whole surface";
    waitUntil([&] { return tool->opacity() == Bridge::kUsable; });
    EXPECT_EQ(tool->position(), (Vec2{692, 264}));
    EXPECT_TRUE(bridge->siteHand()->isVisible());

    struct Stroke {
        float percent;
        float toolX;
    };
    // What each tap must leave behind: the painted share of the line, and the x at which the tool
    // stops. Its y stays 264 throughout.
    const Stroke strokes[] = {{33, 845}, {66, 1276}, {100, 2000}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k + 1);
        tap(onScreen(tool));
        EXPECT_FALSE(bridge->siteHand()->isVisible());
        EXPECT_TRUE(sounds->isEffectPlaying("Paint Brush.mp3"));
        advance(0.5);
        // Half a second in, the stroke is still running. If this tap counted, stepCount() would be
        // one ahead and the bar would pass its mark.
        tap(onScreen(tool)); // still moving: nothing
        EXPECT_EQ(bridge->stepCount(), k + 1);
        advance(0.6);
        EXPECT_FLOAT_EQ(bridge->lineBar()->percentage(), strokes[k].percent);
        EXPECT_EQ(tool->position(), (Vec2{strokes[k].toolX, 264}));
        EXPECT_FALSE(sounds->isEffectPlaying("Paint Brush.mp3"));
        // After strokes one and two the tool and the hand invite the next tap; after the third
        // both are gone, and the fuel game opens only in the second that follows.
        EXPECT_EQ(tool->opacity() == Bridge::kUsable, k < 2);
        EXPECT_EQ(bridge->siteHand()->isVisible(), k < 2);
        EXPECT_EQ(screen<PetrolView>(), nullptr);
    }
    EXPECT_EQ(plays("ending particle.mp3"), 1);
    advance(1);
    ASSERT_NE(screen<PetrolView>(), nullptr);
    EXPECT_EQ(WhichTruck, 13);
    EXPECT_EQ(progress(), 10);
}

} // namespace
