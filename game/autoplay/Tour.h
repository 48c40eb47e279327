#pragma once

// The picture tour: one run that pictures the whole game for a person to review at a glance.
//
// First the screens: the first screen and the main screen as the game opens them, the level
// screen, the sub-level screen of each category and the exit popup (opened with the back key
// over a truck wash, then closed). Then the autoplay bot plays the plan (every view the build
// has and every mini-game with every vehicle, unless a plan is given) and keeps each item's
// first-hint, mid-work and done pictures (AutoplayBot::Pictures::Stages); on the way the tour
// pictures the completion panel and the loading overlay the first time each shows. Every
// screen is pictured once it has settled, and the bot waits until it is.
//
// Pictures go to DIR as NAME.png ("screen-main.png", "house-1-mid-work.png"); when the bot has
// finished, DIR/index.png shows them all with their names (see ContactSheet.h), in the order
// of picturesInOrder().

#include "game/autoplay/AutoplayBot.h"

#include <memory>
#include <string>
#include <vector>

class Tour final : public engine::InputSource {
public:
    // An empty plan: everything the build can play.
    Tour(std::string dir, std::vector<PlanItem> plan);

    // The items of a full tour: the building views the bot can play, then every mini-game with
    // every vehicle.
    static std::vector<PlanItem> everythingInBuild();

    void poll(engine::InputSink& sink) override;
    std::string takeScreenshotRequest() override;

    const std::vector<PlanItem>& plan() const { return m_plan; }
    bool isFinished() const { return m_bot->isFinished(); }
    // Items the bot could not finish, and pictures or the sheet that could not be made.
    int failedCount() const { return m_bot->failedCount() + m_problems; }
    // The names (without ".png") the tour may picture, screens first, then each item's
    // moments.
    std::vector<std::string> picturesInOrder() const;

private:
    enum class Prelude { Opening, Level, SubLevels, ExitPopup, Done };

    // Pictures the screen on show once it has settled; true while the bot must wait.
    bool watchScreens();
    void playPrelude(engine::InputSink& sink);
    void request(const std::string& name);
    void writeSheet();

    std::string m_dir;
    std::vector<PlanItem> m_plan;
    std::shared_ptr<AutoplayBot> m_bot;
    Hands m_hands; // the prelude's own key presses
    Prelude m_prelude = Prelude::Opening;
    int m_subLevel = 0;
    double m_preludeStepAt = 0;
    std::vector<std::string> m_pictured; // screen names already pictured
    std::string m_settling;              // the screen on show, not yet pictured
    double m_settlingSince = 0;
    std::string m_wanted;
    bool m_sheetWritten = false;
    int m_problems = 0;
};
