/*
 * Plays one view of a category by looking at the running scene afresh on each act() call and
 * queuing gestures for what it finds there. The checks go in a fixed order: transition, jigsaw,
 * the fuel or wash mini-game, the view itself, then the menus. Flags carry what the scene cannot
 * tell: m_viewStarted separates this run's finished mini-game from a leftover one, and
 * m_nextTapped limits Next to one tap and is required by isDone(). Progress is read from the
 * game's own counter, not kept here.
 */
#include "game/autoplay/CategoryRun.h"

#include "engine/director/Director.h"
#include "game/autoplay/ScreenReading.h"
#include "game/core/Navigation.h"
#include "game/core/Progress.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/minigames/wash/TruckWashView.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/First_Screen.h"
#include "game/screens/Level_Screen.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/SubLevel_Screen.h"

using engine::Director;
using engine::Vec2;

namespace {

// Screen buttons navigate a second after the press; the bot looks again after that.
constexpr int kAfterButtonSteps = 80;
constexpr int kGlanceSteps = 6;
// A view's picture on the sub-level screen shows its lock state: this opacity is playable.
constexpr uint8_t kPlayablePicture = 255;

bool onScreen(Vec2 point) {
    // The edges count as off the screen: x = 1 passes, x = 0 and x = 1024 do not.
    return point.x > 0 && point.x < 1024 && point.y > 0 && point.y < 768;
}

} // namespace

std::string stepThroughMenus(Hands& hands, int category, int view) {
    std::string seen = "on the " + runningScreenName();
    if (findInRunningScene<First_Screen>()) {
        hands.wait(30);
        return seen;
    }
    if (MainScreen* main = findInRunningScene<MainScreen>()) {
        hands.tap(screenPointOf(main->playButton()));
    } else if (Level_Screen* level = findInRunningScene<Level_Screen>()) {
        // One arrow tap per call, then the next call measures again. A picture at x = -300 gets
        // the previous arrow, one at x = 1300 the next arrow; a picture out of sight only above or
        // below also gets the next arrow.
        const Vec2 picture = screenPointOf(level->category(category));
        hands.tap(onScreen(picture)
                      ? picture
                      : screenPointOf(picture.x < 0 ? level->previousArrow() : level->nextArrow()));
    } else if (SubLevel_Screen* views = findInRunningScene<SubLevel_Screen>()) {
        // Each category has its own number of views, and the screen shows them all.
        if (views->viewCountShown() != viewCount(category)) {
            hands.backKey();
            hands.wait(kAfterButtonSteps);
            return seen + " of another category";
        }
        const engine::Sprite* picture = views->view(view);
        if (!picture) {
            hands.wait(30);
            return seen + ", which has no view " + std::to_string(view);
        }
        if (picture->opacity() != kPlayablePicture) {
            // The screen reads the locks when it is made: out and in again shows a view
            // unlocked since.
            hands.backKey();
            hands.wait(kAfterButtonSteps);
            return seen + ", where view " + std::to_string(view) + " is still locked";
        }
        const Vec2 at = screenPointOf(picture);
        hands.tap(onScreen(at)
                      ? at
                      : screenPointOf(at.x < 0 ? views->previousArrow() : views->nextArrow()));
    } else {
        return {};
    }
    hands.wait(kAfterButtonSteps);
    return seen;
}

// The player may come back null, which canPlay() reports. act() uses it unchecked once the view is
// up, so ask canPlay() first.
CategoryRun::CategoryRun(PlanItem item)
    : m_item(item), m_viewPlayer(makeViewPlayer(item.activity)) {}

int CategoryRun::category() const {
    return categoryNumber(m_item.activity);
}

bool CategoryRun::isViewInBuild() const {
    // The leading :: picks the free function; without it the member of the same name would hide it
    // and the call would not compile.
    return ::isViewInBuild(category(), m_item.number);
}

bool CategoryRun::viewFinished() const {
    // The counter must be strictly past the view: for view 3, a counter of 3 is unfinished and 4
    // is finished.
    return highestPlayableView(category()) > m_item.number;
}

bool CategoryRun::isDone() const {
    // The counter alone does not end the run. Next must have been tapped and the transition be
    // over, so that a following run starts from a screen that has opened.
    if (!m_nextTapped || !viewFinished() || Director::instance().isInTransition())
        return false;
    return findInRunningScene<SubLevel_Screen>() || runningView(category()) != 0;
}

void CategoryRun::act(Hands& hands) {
    Director& director = Director::instance();
    if (director.isInTransition()) {
        hands.wait(kGlanceSteps);
        return;
    }
    if (findInRunningScene<JigsawView>()) {
        playMiniGame(hands, MiniGame::Jigsaw);
        return;
    }
    const PetrolView* fuel = findInRunningScene<PetrolView>();
    const TruckWashView* wash = fuel ? nullptr : findInRunningScene<TruckWashView>();
    if (fuel || wash) {
        const SettingPanel* panel = fuel ? fuel->settingPanel() : wash->panel();
        // This must stay ahead of the Next branch below, which would otherwise tap Next for a view
        // this run never played.
        if (nextShown(panel) && !m_viewStarted) {
            // The finished mini-game of an earlier item, still up: its Next would open some
            // other view, so this run starts from the first screen.
            startFromFirstScreen(hands);
            return;
        }
        if (nextShown(panel)) {
            // While the panel stays up after the tap, later calls only wait: a second tap could
            // land on whatever opens next.
            if (!m_nextTapped) {
                m_seen = "tapped Next of the " + runningScreenName();
                hands.tap(screenPointOf(panel->nextButton()));
                m_nextTapped = true;
            }
            hands.wait(kAfterButtonSteps);
            return;
        }
        playMiniGame(hands, fuel ? MiniGame::Fuel : MiniGame::Wash);
        return;
    }
    const int view = runningView(category());
    if (view == m_item.number && !m_nextTapped) {
        m_viewPlayer->act(hands);
        // A step counts only if the player says it took one and a gesture is really queued. A
        // player that merely waits leaves both flags alone.
        if (hands.isBusy() && m_viewPlayer->tookAStep()) {
            m_viewStarted = true;
            m_stepMoment = true;
        }
        m_seen = m_viewPlayer->whatItSees();
        return;
    }
    if (view != 0) {
        // Another view than this run's: back to the views through the exit popup.
        ExitPopup* popup = findInRunningScene<ExitPopup>();
        m_seen = "view " + std::to_string(view) + " instead of " + std::to_string(m_item.number);
        // Leaving takes at least two calls: the first presses the back key, and a later one finds
        // the popup open and taps Yes.
        if (popup && popup->isOpen())
            hands.tap(screenPointOf(popup->yesButton()));
        else
            hands.backKey();
        hands.wait(kAfterButtonSteps);
        return;
    }
    actOnMenus(hands);
}

bool CategoryRun::takeStepMoment() {
    const bool moment = m_stepMoment;
    m_stepMoment = false;
    return moment;
}

void CategoryRun::actOnMenus(Hands& hands) {
    m_seen = stepThroughMenus(hands, category(), m_item.number);
    // A plain scene (after a mini-game item) or something unknown.
    if (m_seen.empty())
        startFromFirstScreen(hands);
}

void CategoryRun::startFromFirstScreen(Hands& hands) {
    m_seen = "no menu on the screen (" + runningScreenName() + "): starting from the first screen";
    // When no screen can be created the running scene stays, and the wait below still spaces out
    // the next try.
    if (engine::Ref<engine::Scene> first = createScreen(GameScreen::First))
        Director::instance().clearStackAndReplace(first);
    hands.wait(kAfterButtonSteps);
}

void CategoryRun::playMiniGame(Hands& hands, MiniGame game) {
    // The player is kept between calls for as long as the same game is up, so it can carry its
    // state along. The null test is needed because m_miniGame starts as Jigsaw before any player
    // exists.
    if (!m_miniGamePlayer || m_miniGame != game) {
        m_miniGamePlayer = makeMiniGamePlayer(game);
        m_miniGame = game;
    }
    m_miniGamePlayer->act(hands);
    m_seen = m_miniGamePlayer->whatItSees();
    // A player that queued nothing gets a short pause before it is asked again.
    if (!hands.isBusy())
        hands.wait(kGlanceSteps);
}
