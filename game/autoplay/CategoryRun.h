#pragma once

// The bot's play of one view of a building category, from wherever the game is: through the
// menus (main menu, level screen, sub-level screen) to the view, then the view itself with the
// jigsaw and the mini-games it pushes, its closing mini-game, and that mini-game's Next button.
// The run is over when the game has done what ends the view: the category's counter is past
// the view and, after Next and the loading overlay, the next screen (the following view, or
// the sub-level screen after the last) has opened.
//
// Consecutive views of a plan follow each other without the menus: Next opens the next view.
// A run that finds anything else (a plain scene, an earlier item's finished mini-game,
// another view) starts again from the first screen or leaves through the exit popup.

#include "game/autoplay/AutoplayPlan.h"
#include "game/autoplay/Hands.h"
#include "game/autoplay/MiniGamePlayers.h"
#include "game/autoplay/ViewPlayers.h"

#include <memory>
#include <string>

// One gesture of a child on the menus on the way to view `view` of `category`, from whatever
// menu shows: a wait while the first screen loads; the play button of the main screen; the
// category's picture on the level screen, or the arrow towards it; the view's picture on the
// category's sub-level screen, or the arrow towards it. On a sub-level screen of another
// category, or one that still shows the view locked (it reads the locks when it is made), the
// back key: out to the level screen and in again. Returns what it saw ("on the level
// screen"), or an empty string when no menu shows (and then queues nothing).
std::string stepThroughMenus(Hands& hands, int category, int view);

class CategoryRun {
public:
    explicit CategoryRun(PlanItem item);

    // Whether the bot knows this category's views (and the build has its activity).
    bool canPlay() const { return m_viewPlayer != nullptr; }
    // Whether the activity has this run's view yet (views come into the game a few at a time).
    bool isViewInBuild() const;
    // Called whenever the hands are free: queues the next gesture.
    void act(Hands& hands);
    bool isDone() const;
    // Whether the category's counter is past the view: its last step is done.
    bool viewFinished() const;
    std::string whatItSees() const { return m_seen; }
    // True once for each step the bot takes in the view itself, in the frame before the touch
    // goes in (a moment worth a picture: the first one shows the view's first hint).
    bool takeStepMoment();

private:
    int category() const;
    void actOnMenus(Hands& hands);
    // Replaces whatever is up by the first screen, as a fresh start of the game would.
    void startFromFirstScreen(Hands& hands);
    void playMiniGame(Hands& hands, MiniGame game);

    PlanItem m_item;
    std::unique_ptr<ViewPlayer> m_viewPlayer;
    std::unique_ptr<MiniGamePlayer> m_miniGamePlayer;
    MiniGame m_miniGame = MiniGame::Jigsaw;
    bool m_nextTapped = false;
    bool m_viewStarted = false;
    bool m_stepMoment = false;
    std::string m_seen = "nothing yet";
};
