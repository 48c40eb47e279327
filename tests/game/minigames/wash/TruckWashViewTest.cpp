/*
 * Drives the truck wash screen with simulated finger strokes and checks what its sprites,
 * counters, sounds and scenes show afterwards. The stages run in a fixed order, so a test waits
 * for the foam gun, presses tool 1, strokes and lifts, then does the same with the brush (tool 2)
 * and the water gun (tool 3). Bubble opacity carries the state between stages: 255 is not foamed,
 * 254 is foamed, and the brush lowers it from there. The stage counter starts again at 0 when
 * foaming ends and then counts rubbed bubbles. Table-driven tests cover the vehicles, and single
 * tests pin down exact thresholds.
 */
#include "engine/audio/RecordingAudioEngine.h"
#include "game/core/Navigation.h"
#include "game/guidance/Hand_Indication.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/SubLevel_Screen.h"
#include "tests/game/minigames/wash/WashTest.h"

#include <cstdlib>
#include <ostream>
#include <set>

namespace {

using namespace wash_testing;
using engine::Sprite;

// Common fixture for the view tests. Its helpers read bubble state directly from opacity, so they
// depend on the view keeping 255 for a bubble not yet foamed and 254 for a foamed one.
class TruckWashViewTest : public TruckWashTest {
protected:
    void SetUp() override {
        TruckWashTest::SetUp();
        // Yes in the popup leads to this screen, so its factory has to be known before a test
        // leaves the wash.
        registerScreen(GameScreen::SubLevel, &SubLevel_Screen::createScene);
        // The lengths of the sounds that the wash loops by hand.
        sounds->setSoundDuration("water pour.mp3", 7.0);
        // Shorter than the one-second pause between strokes in the brush loop test, so each stroke
        // there finds the sound finished.
        sounds->setSoundDuration("towel RUB.mp3", 0.8);
        sounds->setSoundDuration("showerWater.mp3", 4.0);
    }

    // Counts starts in the log, not sounds still playing. A loop restarted by hand therefore adds
    // one per restart, which is how the tests tell one long play from several.
    int plays(const std::string& file) const {
        int count = 0;
        for (const engine::AudioLogEntry& entry : sounds->entries())
            count += entry.kind == engine::AudioLogEntry::Kind::EffectPlay && entry.file == file;
        return count;
    }
    // Foaming lowers a bubble from 255 to 254, a step too small to see but enough to tell the two
    // apart here.
    int unfoamed() const {
        int count = 0;
        for (const Sprite* bubble : bubbles())
            count += bubble->opacity() == 255;
        return count;
    }

    // A finger place where the guns reach bubble i and no other unfoamed bubble, or false.
    bool soleReach(int i, Vec2& fingerPoint) const {
        // Tries an 11 by 11 grid of aim points, up to 50 units from the bubble in steps of 10, and
        // takes the first that fits. Aiming off centre lets the box avoid neighbours that a
        // centred stroke would touch.
        const Vec2 at = wash->bubble(i)->position();
        for (float dy = -50; dy <= 50; dy += 10)
            for (float dx = -50; dx <= 50; dx += 10) {
                const Vec2 candidate = aimAt(at + Vec2{dx, dy});
                const Rect reach = probeBoxAt(candidate);
                // Only neighbours still at 255 matter, because foamed ones no longer add to the
                // count. A crowded bubble can thus become reachable alone once those around it are
                // foamed.
                bool alone = true;
                for (int j = 1; j <= wash->bubbleCount() && alone; ++j)
                    alone = j == i || wash->bubble(j)->opacity() != 255 ||
                            !reach.contains(wash->bubble(j)->position());
                if (alone) {
                    fingerPoint = candidate;
                    return true;
                }
            }
        // The caller's point is left as it was, so it may be used only after a true result.
        return false;
    }
    // With the foam gun in hand, foams `count` bubbles one stroke each, never one of `keep`.
    void foamOneByOne(int count, const std::set<int>& keep = {}) {
        int foamed = 0;
        // One pass in index order. A bubble skipped as too crowded is not tried again in this
        // call, but a later call starts from 1 and may get it.
        for (int i = 1; i <= wash->bubbleCount() && foamed < count; ++i) {
            Vec2 fingerPoint;
            // The order matters: soleReach is the costly test and fills fingerPoint, so it runs
            // last and only for a candidate bubble.
            if (keep.count(i) || wash->bubble(i)->opacity() != 255 || !soleReach(i, fingerPoint))
                continue;
            const int before = wash->stageCounter();
            moveTo(fingerPoint);
            // A failed ASSERT leaves only this helper, not the test that called it, so later
            // failures in the same test may follow from this one.
            ASSERT_EQ(wash->bubble(i)->opacity(), 254) << "bubble " << i;
            // The stroke that ends the foaming starts the rubbing's count afresh.
            if (!retired(1)) {
                ASSERT_EQ(wash->stageCounter(), before + 1) << "bubble " << i;
            }
            ++foamed;
        }
        // Catches a layout where the single pass ran out of bubbles, which would otherwise leave
        // the caller's counts wrong without a clear cause.
        ASSERT_EQ(foamed, count) << "the layout leaves too few bubbles apart";
    }
};

// --- the whole wash, for every vehicle -----------------------------------------------------

struct WashCase {
    int vehicle;
    int category;
    // True opens the wash above another scene, which stays on the stack and is compared through
    // `below`.
    bool pushed;
    bool popsBack; // otherwise the Next button shows
    float restX;   // where the vehicle node stops
};

// GoogleTest finds this by argument type and uses it to describe the parameter in failure
// messages, so it must stay in the namespace of the struct.
void PrintTo(const WashCase& c, std::ostream* out) {
    *out << "vehicle " << c.vehicle << " in category " << c.category
         << (c.pushed ? ", pushed" : ", the only scene");
}

class WashesEveryVehicle : public TruckWashViewTest,
                           public ::testing::WithParamInterface<WashCase> {};

// Plays one vehicle through all three stages and then checks both possible endings. The ASSERTs on
// retired() stop the test at the first stage that fails, since each later stage needs the one
// before it.
TEST_P(WashesEveryVehicle, FromDirtyToNextOrBack) {
    const WashCase c = GetParam();
    if (c.pushed)
        pushWash(c.vehicle, c.category);
    else
        openWash(c.vehicle, c.category);
    ASSERT_NE(wash, nullptr);
    EXPECT_EQ(WashTruckNo, c.vehicle);
    EXPECT_EQ(TruckWash_Hint, wash->hint());
    ASSERT_GT(wash->partCount(), 0);
    EXPECT_TRUE(sounds->isEffectPlaying("TruckStartSound.mp3"));

    waitForFoamGun();
    EXPECT_FLOAT_EQ(wash->vehicle()->positionX(), c.restX);
    EXPECT_NEAR(wash->vehicle()->positionY(), 0, 0.01) << "it stops with its wheels on the floor";
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3")) << "the engine stops on arrival";
    EXPECT_EQ(wash->tool(1)->position(), wash->toolHome(1));
    for (const Sprite* bubble : bubbles())
        EXPECT_EQ(bubble->scale(), 0) << "no foam before the foam gun";

    foamLikeAChild();
    ASSERT_TRUE(retired(1)) << "the foam gun could not foam the vehicle";
    // The count is already back at 0 for the rubbing, although the brush has not touched anything
    // yet.
    EXPECT_EQ(wash->stageCounter(), 0);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(wash->dirt(k)->opacity(), 0);
    advance(0.3);
    for (const Sprite* bubble : bubbles())
        EXPECT_FLOAT_EQ(bubble->scale(), 1) << "missed bubbles are foam too";
    EXPECT_EQ(wash->waterOverlay()->opacity(), 255);
    EXPECT_NE(wash->hint()->hand()->position(), Hand_Indication::kParkPosition)
        << "the hand shows how to slide the brush";

    rubLikeAChild();
    ASSERT_TRUE(retired(2)) << "the brush could not rub the foam off";
    for (const Sprite* bubble : bubbles())
        EXPECT_EQ(bubble->opacity(), 0);

    // Each move takes 1 off the film's opacity of 255. After 243 moves it is 12, and the 244th
    // finishes the rinse.
    EXPECT_EQ(rinseLikeAChild(), 244);
    ASSERT_TRUE(retired(3)) << "the water gun could not rinse the vehicle";
    EXPECT_EQ(wash->waterOverlay()->opacity(), 0);

    // 7.1 seconds in all; the last 0.1 keeps the checks clear of the exact frame on which the
    // drive ends.
    advance(1.0 + 1.0 + 5.0 + 0.1); // TruckOut after 1 s, then 1 s wait and 5 s drive
    // Popping back makes the scene below the running one, so this case returns before the checks
    // that need the wash still on screen.
    if (c.popsBack) {
        EXPECT_EQ(director().runningScene(), below);
        EXPECT_EQ(director().sceneStackSize(), 1u);
        return;
    }
    ASSERT_EQ(screen<TruckWashView>(), wash);
    // The drive out is relative to the stopping place: a vehicle resting at -100 ends at 1400, one
    // resting at 0 ends at 1500.
    EXPECT_FLOAT_EQ(wash->vehicle()->positionX(), c.restX + 1500);
    EXPECT_TRUE(wash->panel()->nextButton()->isVisible());
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3"));
}

// Vehicle 16 appears twice because the ending depends on the category too: in 2 it pops back, in 3
// it shows Next.
INSTANTIATE_TEST_SUITE_P(
    TruckWash, WashesEveryVehicle,
    ::testing::Values(WashCase{2, 1, false, false, -100}, WashCase{4, 1, false, false, -100},
                      WashCase{6, 1, false, false, -100}, WashCase{8, 1, false, false, -100},
                      WashCase{10, 1, false, false, 0}, WashCase{12, 2, true, false, 0},
                      WashCase{14, 3, true, false, -100}, WashCase{16, 2, true, true, 0},
                      WashCase{16, 3, true, false, 0}),
    [](const ::testing::TestParamInfo<WashCase>& info) {
        // The category is part of the name because test names must be unique and vehicle 16 has
        // two cases.
        return "Vehicle" + std::to_string(info.param.vehicle) + "Category" +
               std::to_string(info.param.category);
    });

// --- the targets -----------------------------------------------------------------------------

struct Targets {
    int vehicle;
    // Bubbles that must be foamed before the gun retires; fewer than the layout holds, so some
    // stay missed.
    int foam;
    // Bubbles that must be rubbed off before the brush retires. It can exceed the foam target, as
    // with 45 against 42 for vehicle 2, because missed bubbles count in the rubbing as well.
    int rub;
};

void PrintTo(const Targets& t, std::ostream* out) {
    *out << "vehicle " << t.vehicle << ": foam " << t.foam << ", rub " << t.rub;
}

class TruckWashTargets : public TruckWashViewTest, public ::testing::WithParamInterface<Targets> {};

// Approaches the foam target from one below, so both a target set too low and one set too high
// fail. For vehicle 2 the gun must still be usable after 41 bubbles and retire on the 42nd.
TEST_P(TruckWashTargets, FoamingEndsAtItsTargetAndRubbingAtItsOwn) {
    const Targets t = GetParam();
    openWash(t.vehicle);
    waitForFoamGun();
    press(wash->tool(1)->position());
    foamOneByOne(t.foam - 1);
    EXPECT_EQ(wash->tool(1)->opacity(), kUsable) << "one bubble short";
    foamOneByOne(1);
    EXPECT_TRUE(retired(1));
    EXPECT_EQ(wash->stageCounter(), 0);
    EXPECT_EQ(unfoamed(), wash->bubbleCount() - t.foam);
    lift();

    // The stroke that rubs the target's bubble off ends the rubbing there.
    int counterWhileUsable = 0;
    // Keeps the last count seen while the brush was still usable. It must be below the target and
    // the final count equal to it, which shows that the stage ends on reaching the target and
    // counts nothing beyond it.
    rubLikeAChild([&] {
        if (!retired(2))
            counterWhileUsable = wash->stageCounter();
    });
    EXPECT_TRUE(retired(2));
    EXPECT_LT(counterWhileUsable, t.rub);
    EXPECT_EQ(wash->stageCounter(), t.rub);
}

INSTANTIATE_TEST_SUITE_P(TruckWash, TruckWashTargets,
                         ::testing::Values(Targets{2, 42, 45}, Targets{12, 43, 45},
                                           Targets{14, 22, 20}),
                         [](const ::testing::TestParamInfo<Targets>& info) {
                             return "Vehicle" + std::to_string(info.param.vehicle);
                         });

// --- foaming ---------------------------------------------------------------------------------

TEST_F(TruckWashViewTest, OneStrokeThatEndsTheFoamingCountsNothingIntoTheRubbing) {
    openWash(2);
    waitForFoamGun();
    // Two bubbles that one stroke of the gun reaches together.
    const engine::Size reach = wash->contactProbe()->contentSize();
    // Bubble numbers start at 1, so 0 can mean that no pair has been found; it also ends both
    // loops once a pair is set.
    int a = 0, b = 0;
    for (int i = 1; i <= wash->bubbleCount() && !a; ++i)
        for (int j = i + 1; j <= wash->bubbleCount() && !a; ++j) {
            const Vec2 d = wash->bubble(i)->position() - wash->bubble(j)->position();
            // A box centred between two bubbles holds both if they are less than its size apart on
            // each axis. The 10 taken off leaves at least 5 to spare on each side.
            if (std::abs(d.x) < reach.width - 10 && std::abs(d.y) < reach.height - 10) {
                a = i;
                b = j;
            }
        }
    ASSERT_NE(a, 0);
    press(wash->tool(1)->position());
    // One short of vehicle 2's target of 42. The pair is kept at 255, and since soleReach avoids
    // unfoamed neighbours, no earlier stroke touches either of them.
    foamOneByOne(41, {a, b});
    ASSERT_EQ(wash->stageCounter(), 41);

    const Vec2 between = (wash->bubble(a)->position() + wash->bubble(b)->position()) * 0.5f;
    moveTo(aimAt(between));
    EXPECT_TRUE(retired(1));
    EXPECT_EQ(wash->stageCounter(), 0);
    // If the stroke went on to b after a had ended the stage, b would be foamed and could be
    // counted into the rubbing.
    EXPECT_EQ(wash->bubble(b)->opacity(), 255) << "the stroke stops at the bubble that ends it";
}

// Compares bubbles starting at 255 with those starting at 254 under the same brush contacts, 3
// opacity each. That single unit of difference costs a missed bubble one more contact.
TEST_F(TruckWashViewTest, UnfoamedBubblesShowAsFoamAndRubOffOneContactLater) {
    openWash(2);
    waitForFoamGun();
    press(wash->tool(1)->position());
    foamOneByOne(42);
    lift();
    ASSERT_TRUE(retired(1));
    std::vector<Sprite*> missed;
    for (Sprite* bubble : bubbles())
        if (bubble->opacity() == 255)
            missed.push_back(bubble);
    // Vehicle 2 has 50 bubbles, and 42 of them are foamed.
    ASSERT_EQ(missed.size(), 8u);
    for (const Sprite* bubble : missed)
        EXPECT_EQ(bubble->scale(), 1) << "shown at once, not grown";

    // Hold the brush on one missed bubble and scrub in place.
    advance(0.8);
    Sprite* target = missed.front();
    press(wash->tool(2)->position());
    const Vec2 spot{target->positionX(), wash->toolHome(2).y};
    // The box the brush will cover after sliding to the target: x comes from the target, while y
    // stays that of the brush, which moves only sideways.
    const Rect brushThere{spot.x - wash->tool(2)->contentSize().width / 2,
                          wash->tool(2)->boundingBox().minY(), wash->tool(2)->contentSize().width,
                          wash->tool(2)->contentSize().height};
    int foamedUnder = 0, missedUnder = 0;
    for (const Sprite* bubble : bubbles())
        if (brushThere.intersects(bubble->boundingBox()))
            ++(bubble->opacity() == 254 ? foamedUnder : missedUnder);
    // 45 is vehicle 2's rub target. Reaching it would retire the brush partway through and spoil
    // the counts below.
    ASSERT_LT(foamedUnder + missedUnder, 45) << "the brush must not finish the stage here";
    // The finger stays on one spot, yet each move event counts as a contact.
    for (int contact = 1; contact <= 81; ++contact)
        moveTo(spot);
    // 255 - 81 * 3 = 12, which is not yet off. A foamed bubble is at 254 - 243 = 11 by now and has
    // been counted, so the limit lies between the two.
    EXPECT_EQ(target->opacity(), 12);
    EXPECT_EQ(wash->stageCounter(), foamedUnder) << "foamed bubbles are off after 81 contacts";
    moveTo(spot);
    EXPECT_EQ(target->opacity(), 9);
    EXPECT_EQ(wash->stageCounter(), foamedUnder + missedUnder);
}

TEST_F(TruckWashViewTest, LiftingTheFingerPutsTheFoamGunBackAndSilencesIt) {
    openWash(4);
    waitForFoamGun();
    press(wash->tool(1)->position());
    Vec2 fingerPoint;
    ASSERT_TRUE(soleReach(1, fingerPoint));
    moveTo(fingerPoint);
    // The held gun sits up and to the right of the finger, which is why strokes go through aimAt
    // instead of straight to a bubble.
    EXPECT_EQ(wash->tool(1)->position(), (fingerPoint + Vec2{160, 300}));
    EXPECT_TRUE(sounds->isEffectPlaying("water pour.mp3"));

    lift();
    EXPECT_EQ(wash->tool(1)->position(), wash->toolHome(1));
    EXPECT_FALSE(sounds->isEffectPlaying("water pour.mp3"));
    EXPECT_FALSE(wash->isDragging(1));

    press(wash->tool(1)->position());
    // Bubble 1 is already foamed, so the second stroke needs a fresh one. Its sound must start
    // anew because lifting stopped the first.
    ASSERT_TRUE(soleReach(2, fingerPoint));
    moveTo(fingerPoint);
    EXPECT_TRUE(sounds->isEffectPlaying("water pour.mp3"));
    EXPECT_EQ(plays("water pour.mp3"), 2);
}

// Three strokes within the 7 seconds set in SetUp share one play; the stroke after that time
// starts the second.
TEST_F(TruckWashViewTest, TheFoamSoundPlaysOnceForAStrokeOfSevenSeconds) {
    openWash(6);
    waitForFoamGun();
    press(wash->tool(1)->position());
    foamOneByOne(3);
    EXPECT_EQ(plays("water pour.mp3"), 1);
    advance(7.0);
    foamOneByOne(1);
    EXPECT_EQ(plays("water pour.mp3"), 2);
}

// --- rubbing and rinsing ---------------------------------------------------------------------

TEST_F(TruckWashViewTest, TheBrushSlidesOnlySideways) {
    openWash(8);
    waitForFoamGun();
    foamLikeAChild();
    advance(0.8);
    const Vec2 home = wash->toolHome(2);
    press(home);
    // The finger goes well above and then below the brush's line, so any vertical following would
    // show in the position.
    moveTo({home.x + 300, home.y + 200});
    moveTo({home.x + 500, home.y - 250});
    EXPECT_FLOAT_EQ(wash->tool(2)->positionX(), home.x + 500);
    EXPECT_FLOAT_EQ(wash->tool(2)->positionY(), home.y);
    lift();
    EXPECT_FLOAT_EQ(wash->tool(2)->positionX(), home.x + 500)
        << "the brush stays where it was left";
    EXPECT_EQ(wash->hint()->hand()->position(), Hand_Indication::kParkPosition)
        << "the hint goes once the brush touches the foam";
}

// The brush's hint starts on the brush, the tool to take: it shows only once the brush is home
// and then slides from the brush over the vehicle, drawn whole inside the window.
TEST_F(TruckWashViewTest, TheBrushHintStartsOnTheBrushOnceItIsThere) {
    for (int vehicle : {2, 10, 14}) {
        SCOPED_TRACE(vehicle);
        // Each vehicle needs a fresh director, or the scene of the previous round would still be
        // there.
        restartDirector();
        openWash(vehicle);
        waitForFoamGun();
        foamLikeAChild();
        const Sprite* hand = wash->hint()->hand();
        for (int frame = 0; frame < 40; ++frame) {
            if (wash->tool(2)->position() != wash->toolHome(2)) {
                EXPECT_EQ(hand->opacity(), 0) << "no hand while the brush is still coming";
            }
            frames(1);
        }
        ASSERT_EQ(wash->tool(2)->position(), wash->toolHome(2));
        EXPECT_EQ(hand->opacity(), 255);
        const Vec2 fingertip = hand->position();
        EXPECT_TRUE(wash->tool(2)->boundingBox().contains(fingertip)) << "on the brush";
        const Rect box = hand->boundingBox();
        // The layer is squeezed sideways, so the corners are converted to window coordinates
        // before they are compared with the 1024 by 768 window.
        const Vec2 low = wash->convertToWorldSpace(box.origin);
        const Vec2 high = wash->convertToWorldSpace({box.maxX(), box.maxY()});
        EXPECT_TRUE(low.x >= 0 && low.y >= 0 && high.x <= 1024 && high.y <= 768);
        advance(0.9);
        EXPECT_GT(hand->positionX(), fingertip.x + 500) << "sliding across the vehicle";
    }
}

TEST_F(TruckWashViewTest, TheBrushTurnsWithOneLoopHoweverOftenTheRubbingSoundRestarts) {
    openWash(10);
    waitForFoamGun();
    foamLikeAChild();
    advance(0.8);
    press(wash->tool(2)->position());
    const Rect area = bubbleArea();
    for (int stroke = 0; stroke < 5; ++stroke) {
        // Alternates the target by 20 units so that each stroke really moves the brush.
        moveTo({area.midX() + 20.0f * static_cast<float>(stroke % 2), wash->toolHome(2).y});
        advance(1.0);
    }
    lift();
    EXPECT_EQ(plays("towel RUB.mp3"), 5);
    // Five restarts of the sound must not stack five turning actions, which would add up to a
    // faster spin.
    EXPECT_EQ(wash->tool(2)->numberOfRunningActions(), 1u);
}

TEST_F(TruckWashViewTest, TheRinseTakes244MovesOverTheFilm) {
    openWash(12);
    waitForFoamGun();
    foamLikeAChild();
    rubLikeAChild();
    advance(1.8);
    press(wash->tool(3)->position());
    const Vec2 onFilm = aimAt(wash->waterOverlay()->position());
    // Stops one move short of the end: 255 - 243 = 12 is still unfinished, and the next move
    // clears the film from there in one jump.
    for (int move = 1; move <= 243; ++move)
        moveTo(onFilm);
    EXPECT_EQ(wash->waterOverlay()->opacity(), 12);
    EXPECT_EQ(wash->tool(3)->opacity(), kUsable);
    EXPECT_TRUE(sounds->isEffectPlaying("showerWater.mp3"));
    moveTo(onFilm);
    EXPECT_TRUE(retired(3));
    EXPECT_EQ(wash->waterOverlay()->opacity(), 0);
    EXPECT_FALSE(sounds->isEffectPlaying("showerWater.mp3"));
    lift();
    EXPECT_NE(wash->tool(3)->position(), wash->toolHome(3)) << "a finished gun is not put back";
}

TEST_F(TruckWashViewTest, LiftingTheWaterGunPutsItBackAndSilencesIt) {
    openWash(14);
    waitForFoamGun();
    foamLikeAChild();
    rubLikeAChild();
    advance(1.8);
    press(wash->tool(3)->position());
    moveTo(aimAt(wash->waterOverlay()->position()));
    EXPECT_TRUE(sounds->isEffectPlaying("showerWater.mp3"));
    lift();
    EXPECT_EQ(wash->tool(3)->position(), wash->toolHome(3));
    EXPECT_FALSE(sounds->isEffectPlaying("showerWater.mp3"));
    // A single move took 1 off, and putting the gun back does not undo the progress.
    EXPECT_EQ(wash->waterOverlay()->opacity(), 254);
}

// --- the tools come in order -----------------------------------------------------------------

TEST_F(TruckWashViewTest, EachToolCanBePickedUpOnlyInItsTurn) {
    openWash(2);
    advance(3.0);
    // Pressing the place where the gun will stand shows that being home, not just the touch
    // position, decides whether a tool can be taken.
    press(wash->toolHome(1)); // the foam gun is not in yet
    EXPECT_FALSE(wash->isDragging(1));
    lift();
    waitForFoamGun();
    press(wash->toolHome(2));
    EXPECT_FALSE(wash->isDragging(2)) << "the brush is not in yet";
    lift();
    press(wash->tool(1)->position());
    EXPECT_TRUE(wash->isDragging(1));
    lift();
}

// --- popup, back key and layout --------------------------------------------------------------

TEST_F(TruckWashViewTest, YesInThePopupLeavesForTheViewsOverAClearedStack) {
    // Vehicle 16 in category 2 is pushed, so there is a scene below whose release can be checked.
    pushWash(16, 2);
    advance(2.0);
    ASSERT_TRUE(sounds->isEffectPlaying("TruckStartSound.mp3"));
    backKey();
    advance(0.3);
    ASSERT_TRUE(wash->popup()->isOpen());
    tap(onScreen(wash->popup()->yesButton()));
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3")) << "no engine loop in the menus";
    // Read right after the tap, before the time passes in which the screen changes.
    EXPECT_EQ(wash->vehicle()->numberOfRunningActions(), 0u);
    advance(1.5);
    EXPECT_EQ(director().sceneStackSize(), 1u) << "the playground below is released too";
    EXPECT_NE(screen<SubLevel_Screen>(), nullptr);
}

TEST_F(TruckWashViewTest, MenuTabAndBackKeyToggleThePopup) {
    openWash(2);
    advance(1.0);
    tap(onScreen(wash->menu()));
    EXPECT_TRUE(wash->popup()->isOpen());
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3")) << "the tab stops all sounds";
    EXPECT_EQ(plays("tap button.mp3"), 1);
    advance(0.3);
    EXPECT_FLOAT_EQ(wash->popup()->scale(), 1);
    // The open state flips at once while the scale takes time to follow, hence the 0.3 seconds
    // before each scale check.
    backKey();
    EXPECT_FALSE(wash->popup()->isOpen());
    advance(0.3);
    EXPECT_FLOAT_EQ(wash->popup()->scale(), 0);
    backKey();
    EXPECT_TRUE(wash->popup()->isOpen());
}

TEST_F(TruckWashViewTest, LayerIsSqueezedAndKeepsItsHeightEveryFrame) {
    openWash(2);
    EXPECT_FLOAT_EQ(wash->scaleX(), 0.8f);
    EXPECT_EQ(wash->anchorPoint(), (Vec2{0.5f, 0}));
    // Spoils the height on purpose; one frame must be enough for the layer to set it back.
    wash->setScaleY(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(wash->scaleY(), 1.0f) << "no banner offline: full height";
}

// An unknown vehicle number must leave an empty wash instead of failing: no parts, null dirt, and
// a vehicle node that has not left -1000 after 8 seconds.
TEST_F(TruckWashViewTest, AVehicleTheWashLacksBringsNothing) {
    openWash(3);
    EXPECT_EQ(wash->partCount(), 0);
    EXPECT_EQ(wash->bubbleCount(), 0);
    EXPECT_EQ(wash->dirt(1), nullptr);
    advance(8.0);
    EXPECT_FLOAT_EQ(wash->vehicle()->positionX(), -1000);
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3"));
}

} // namespace
