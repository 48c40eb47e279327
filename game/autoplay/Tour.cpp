#include "game/autoplay/Tour.h"

#include "engine/director/Director.h"
#include "game/autoplay/ContactSheet.h"
#include "game/autoplay/ScreenReading.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/First_Screen.h"
#include "game/screens/Level_Screen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/SubLevel_Screen.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

using engine::Director;

namespace {

const char* const kCategoryNames[] = {"house", "playground", "bridge"};

// A prelude step that has not seen its screen by then goes on without it (a screen missing
// from the build must not hold the tour for ever). The first screen fills its bar for a minute.
constexpr double kPreludeStepLimit = 90;
// The exit popup opens this long after the truck wash under it: its vehicle has driven in.
constexpr double kPopupAfter = 7;

struct ScreenOnShow {
    std::string name;  // empty: nothing to picture
    double settle = 0; // seconds it must be up before its picture (entry animations)
};

// The screen a person reviewing the game wants pictured, as the running scene shows it now.
// Overlays first: they sit on top of another screen.
ScreenOnShow screenOnShow() {
    if (Director::instance().isInTransition())
        return {};
    if (const ExitPopup* popup = findInRunningScene<ExitPopup>(); popup && popup->isOpen())
        return {"screen-exit-popup", 0.5};
    if (findInRunningScene<LoadingScreen>())
        return {"screen-loading", 1.0};
    if (nextShown(findInRunningScene<SettingPanel>()))
        return {"screen-completion-panel", 1.0};
    if (findInRunningScene<First_Screen>())
        return {"screen-first", 5.0}; // its bar and percentage have begun
    if (findInRunningScene<MainScreen>())
        return {"screen-main", 1.5};
    if (findInRunningScene<Level_Screen>())
        return {"screen-level", 1.0};
    if (findInRunningScene<SubLevel_Screen>() && WhichSubCatagory >= 1 && WhichSubCatagory <= 3)
        return {std::string("screen-sublevel-") + kCategoryNames[WhichSubCatagory - 1], 1.0};
    return {};
}

} // namespace

Tour::Tour(std::string dir, std::vector<PlanItem> plan)
    : m_dir(std::move(dir)), m_plan(plan.empty() ? everythingInBuild() : std::move(plan)),
      m_bot(std::make_shared<AutoplayBot>(m_plan, m_dir, AutoplayBot::Pictures::Stages)) {
    std::error_code error;
    std::filesystem::create_directories(m_dir, error);
}

std::vector<PlanItem> Tour::everythingInBuild() {
    std::vector<PlanItem> all, playable;
    std::string error;
    parsePlan("all", all, error);
    for (const PlanItem& item : all) {
        // Screens register as the game starts, after this: the bot's own check at the item
        // names a missing activity then.
        if (isCategory(item.activity) && !CategoryRun(item).canPlay())
            continue;
        playable.push_back(item);
    }
    return playable;
}

std::vector<std::string> Tour::picturesInOrder() const {
    std::vector<std::string> names{"screen-first", "screen-main", "screen-level"};
    for (const char* category : kCategoryNames)
        names.push_back(std::string("screen-sublevel-") + category);
    for (const char* overlay : {"screen-exit-popup", "screen-completion-panel", "screen-loading"})
        names.emplace_back(overlay);
    for (const PlanItem& item : m_plan)
        for (const char* moment : {"first-hint", "mid-work", "done", "failed"})
            names.push_back(
                std::filesystem::path(AutoplayBot::picturePath({}, item, moment)).stem().string());
    return names;
}

void Tour::poll(engine::InputSink& sink) {
    if (m_sheetWritten)
        return;
    if (watchScreens())
        return;
    if (m_prelude != Prelude::Done || m_hands.isBusy()) {
        playPrelude(sink);
        return;
    }
    m_bot->poll(sink);
    if (m_bot->isFinished())
        writeSheet();
}

std::string Tour::takeScreenshotRequest() {
    std::string wanted;
    wanted.swap(m_wanted);
    return wanted.empty() ? m_bot->takeScreenshotRequest() : wanted;
}

bool Tour::watchScreens() {
    const ScreenOnShow shown = screenOnShow();
    if (shown.name.empty() ||
        std::find(m_pictured.begin(), m_pictured.end(), shown.name) != m_pictured.end()) {
        m_settling.clear();
        return false;
    }
    const double now = Director::instance().gameTime();
    if (shown.name != m_settling) {
        m_settling = shown.name;
        m_settlingSince = now;
    }
    if (now + 1e-9 >= m_settlingSince + shown.settle) {
        // Pictured after this poll; the bot goes on with the next one.
        request(shown.name);
        m_pictured.push_back(shown.name);
        m_settling.clear();
    }
    return true;
}

void Tour::request(const std::string& name) {
    m_wanted = pictureFile(m_dir, name);
}

// The screens that a play of the plan does not pass through on its own: the level screen is
// opened directly, then each category's sub-level screen, then the exit popup over a truck
// wash. The first and main screens come up by themselves when the game starts.
void Tour::playPrelude(engine::InputSink& sink) {
    Director& director = Director::instance();
    const double now = director.gameTime();
    const auto pictured = [this](const std::string& name) {
        return std::find(m_pictured.begin(), m_pictured.end(), name) != m_pictured.end();
    };
    const auto nextStep = [&](Prelude step) {
        m_prelude = step;
        m_preludeStepAt = now;
    };
    const bool overdue = now - m_preludeStepAt > kPreludeStepLimit;
    if (overdue && m_prelude != Prelude::Done) {
        std::printf("tour: step %d of the screens pictured nothing in %.0f s, going on\n",
                    int(m_prelude), kPreludeStepLimit);
        ++m_problems;
    }
    switch (m_prelude) {
    case Prelude::Opening:
        if (pictured("screen-main") || overdue) {
            director.clearStackAndReplace(createScreen(GameScreen::Level));
            nextStep(Prelude::Level);
        }
        break;
    case Prelude::Level:
    case Prelude::SubLevels:
        if (m_prelude == Prelude::SubLevels && !overdue &&
            !pictured(std::string("screen-sublevel-") + kCategoryNames[m_subLevel - 1]))
            break;
        if (m_prelude == Prelude::Level && !pictured("screen-level") && !overdue)
            break;
        if (m_subLevel < 3) {
            WhichSubCatagory = ++m_subLevel;
            director.clearStackAndReplace(createScreen(GameScreen::SubLevel));
            nextStep(Prelude::SubLevels);
        } else {
            WhichSubCatagory = 1;
            WhichTruck = 2;
            director.clearStackAndReplace(engine::Scene::create());
            director.pushScene(createScreen(GameScreen::TruckWash));
            nextStep(Prelude::ExitPopup);
        }
        break;
    case Prelude::ExitPopup:
        if (pictured("screen-exit-popup") || overdue) {
            // Closed again before the bot starts from a plain scene.
            m_hands.backKey();
            m_hands.wait(30);
            nextStep(Prelude::Done);
        } else if (!m_hands.isBusy() && now - m_preludeStepAt >= kPopupAfter) {
            m_hands.backKey();
            m_hands.wait(60);
        }
        break;
    case Prelude::Done:
        break;
    }
    m_hands.deliverStep(sink);
    if (m_prelude == Prelude::Done && !m_hands.isBusy())
        director.clearStackAndReplace(engine::Scene::create());
}

void Tour::writeSheet() {
    m_sheetWritten = true;
    std::vector<SheetPicture> pictures;
    std::error_code error;
    for (const std::string& name : picturesInOrder()) {
        const std::string path = pictureFile(m_dir, name);
        if (std::filesystem::is_regular_file(path, error))
            pictures.push_back({path, name});
    }
    const std::string sheet = pictureFile(m_dir, "index");
    std::string problem;
    if (!writeContactSheet(pictures, sheet, problem)) {
        std::printf("tour: %s\n", problem.c_str());
        ++m_problems;
    } else {
        std::printf("tour: %zu pictures, contact sheet %s\n", pictures.size(), sheet.c_str());
    }
    std::fflush(stdout);
}
