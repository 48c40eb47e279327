/*
 * Plays a list of plan items one after another, as a state machine that takes one step per poll.
 * An item is set up, played through the player object made for it, and reported, and then the next
 * poll takes up the next item. Gestures queue in one Hands object that outlives the items and go
 * out to the sink a step at a time. Picture requests wait in a single slot until
 * takeScreenshotRequest collects them. All times are the director's game time, so limits and
 * delays do not depend on how fast the run goes.
 */
#include "game/autoplay/AutoplayBot.h"

#include "engine/director/Director.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"

#include <cstdio>
#include <filesystem>

using engine::Director;

namespace {

// Whatever is neither Jigsaw nor Wash becomes Fuel, categories included, so call it only once
// isCategory has said no, as beginItem does.
MiniGame miniGameOf(PlanActivity activity) {
    return activity == PlanActivity::Jigsaw ? MiniGame::Jigsaw
           : activity == PlanActivity::Wash ? MiniGame::Wash
                                            : MiniGame::Fuel;
}

GameScreen screenOf(PlanActivity activity) {
    switch (activity) {
    case PlanActivity::House:
        return GameScreen::House;
    case PlanActivity::Playground:
        return GameScreen::Playground;
    case PlanActivity::Bridge:
        return GameScreen::Bridge;
    case PlanActivity::Jigsaw:
        return GameScreen::Jigsaw;
    case PlanActivity::Wash:
        return GameScreen::TruckWash;
    case PlanActivity::Fuel:
        return GameScreen::FuelStation;
    }
    return GameScreen::First;
}

} // namespace

AutoplayBot::AutoplayBot(std::vector<PlanItem> plan, std::string screenshotDir, Pictures pictures)
    : m_plan(std::move(plan)), m_screenshotDir(std::move(screenshotDir)), m_pictures(pictures) {}

std::string pictureFile(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / (name + ".png")).string();
}

std::string AutoplayBot::picturePath(const std::string& dir, const PlanItem& item,
                                     const std::string& moment) {
    std::string name = itemName(item);
    // Relies on the space itemName puts before the number: "wash 12" becomes "wash-12", and with
    // the moment "done" the file is wash-12-done.png.
    name[name.find(' ')] = '-';
    return pictureFile(dir, name + "-" + moment);
}

void AutoplayBot::poll(engine::InputSink& sink) {
    if (m_finished)
        return;
    Director& director = Director::instance();
    switch (m_stage) {
    case Stage::NextItem:
        beginItem();
        return;
    case Stage::Pushing:
        // The plain scene is up: the mini-game comes over it as a building view pushes it.
        WhichTruck = m_item.number;
        WhichSubCatagory = 1;
        director.pushScene(createScreen(screenOf(m_item.activity)));
        m_stage = Stage::Playing;
        return;
    case Stage::Playing:
    case Stage::PlayingView:
        break;
    }

    const double played = director.gameTime() - m_itemStart;
    const bool viewItem = m_stage == Stage::PlayingView;
    if (m_pictures == Pictures::Stages)
        watchForWorkDone(viewItem);
    // Tested before the time limit, so an item that finishes on the very frame that passes 600 s
    // still counts as completed.
    if (viewItem ? m_categoryRun->isDone() : m_player->isDone(m_below.get())) {
        m_hands.letGo(sink);
        endItem(true, {});
        return;
    }
    if (played > kItemTimeLimit) {
        m_hands.letGo(sink);
        endItem(false, viewItem ? m_categoryRun->whatItSees() : m_player->whatItSees());
        return;
    }
    if (m_pictures == Pictures::Checkpoints && !viewItem && !m_itemPictured && played >= 8) {
        m_itemPictured = true;
        requestScreenshot("8s");
    }
    bool workStep = false;
    // A new gesture is chosen only when the last one has been delivered in full.
    if (!m_hands.isBusy()) {
        if (viewItem) {
            m_categoryRun->act(m_hands);
        } else {
            m_player->act(m_hands);
            // A mini-game player queues something only when it touches the game.
            workStep = m_pictures == Pictures::Stages && m_hands.isBusy();
        }
    }
    if (viewItem && m_categoryRun->takeStepMoment())
        workStep = true;
    // A picture is of this frame; the touch then goes in with the next one.
    if (workStep && workStepMoment())
        return;
    // Not reached on a frame kept as a picture: the gesture stays queued, so the hands are still
    // busy at the next poll and it is delivered then instead of being chosen again.
    m_hands.deliverStep(sink);
}

bool AutoplayBot::workStepMoment() {
    const bool first = m_stepPictures.empty();
    // Only view steps get here in this mode. The empty entry merely marks that the first step has
    // passed, so later ones neither ask for a picture nor hold the touch back.
    if (m_pictures == Pictures::Checkpoints) {
        m_stepPictures.push_back({});
        if (first)
            requestScreenshot("first-hint");
        return first;
    }
    // The count is read before the push, so a step's number is also its index in m_stepPictures:
    // first-hint is 0, step-1 is 1.
    requestScreenshot(first ? "first-hint" : "step-" + std::to_string(m_stepPictures.size()));
    m_stepPictures.push_back(m_screenshotWanted);
    return true;
}

void AutoplayBot::watchForWorkDone(bool viewItem) {
    const double now = Director::instance().gameTime();
    if (m_workDoneAt < 0 && (viewItem ? m_categoryRun->viewFinished() : m_player->isWorkDone()))
        m_workDoneAt = now;
    const double delay = viewItem ? 0 : kDonePictureDelay;
    // The small tolerance keeps rounding in the summed times from costing a frame: work seen done
    // at 12.0 s is pictured from 12.6 s on.
    if (m_workDoneAt >= 0 && !m_donePictured && now >= m_workDoneAt + delay - 1e-9) {
        m_donePictured = true;
        requestScreenshot("done");
    }
}

// With five pictures the middle is index 2: step-2 is renamed to mid-work and steps 1, 3 and 4 are
// deleted. With a single one the middle is first-hint itself, which is copied because it must also
// stay under its own name. File errors are ignored.
void AutoplayBot::keepMidWorkPicture() {
    if (m_stepPictures.empty() || m_screenshotDir.empty())
        return;
    std::error_code error;
    const size_t middle = m_stepPictures.size() / 2;
    const std::string kept = picturePath(m_screenshotDir, m_item, "mid-work");
    if (middle == 0)
        std::filesystem::copy_file(m_stepPictures[0], kept,
                                   std::filesystem::copy_options::overwrite_existing, error);
    else
        std::filesystem::rename(m_stepPictures[middle], kept, error);
    for (size_t i = 1; i < m_stepPictures.size(); ++i)
        if (i != middle)
            std::filesystem::remove(m_stepPictures[i], error);
}

void AutoplayBot::beginItem() {
    if (m_next >= m_plan.size()) {
        finish();
        return;
    }
    // Moves on before any check, so an item that cannot be played is counted as failed and not
    // tried again.
    m_item = m_plan[m_next++];
    m_itemStart = Director::instance().gameTime();
    m_itemPictured = false;
    m_stepPictures.clear();
    m_workDoneAt = -1;
    m_donePictured = false;
    if (isCategory(m_item.activity)) {
        m_categoryRun = std::make_unique<CategoryRun>(m_item);
        const char* category = activityName(m_item.activity);
        if (!m_categoryRun->canPlay() || !isScreenInBuild(screenOf(m_item.activity))) {
            // The building activities teach the bot their views as they come into the game.
            std::printf("failed %s: the %s activity is not part of this build\n",
                        itemName(m_item).c_str(), category);
        } else if (!m_categoryRun->isViewInBuild()) {
            std::printf("failed %s: the %s activity has no view %d in this build\n",
                        itemName(m_item).c_str(), category, m_item.number);
        } else {
            m_stage = Stage::PlayingView;
            return;
        }
        std::fflush(stdout);
        ++m_failed;
        return;
    }
    m_below = engine::Scene::create();
    // The push waits for the next poll, by which time this scene is up. It is kept in m_below
    // because the player's isDone is given it.
    Director::instance().clearStackAndReplace(m_below);
    m_player = makeMiniGamePlayer(miniGameOf(m_item.activity));
    m_stage = Stage::Pushing;
}

void AutoplayBot::endItem(bool done, const std::string& seen) {
    const double played = Director::instance().gameTime() - m_itemStart;
    if (done) {
        ++m_completed;
        std::printf("completed %s in %.1f s game time\n", itemName(m_item).c_str(), played);
        // Covers an item that ends inside the delay, such as work seen done at 12.0 s and the item
        // over at 12.3 s.
        if (m_pictures == Pictures::Stages && !m_donePictured)
            requestScreenshot("done");
    } else {
        ++m_failed;
        std::printf("failed %s: %s\n", itemName(m_item).c_str(), seen.c_str());
        requestScreenshot("failed");
    }
    std::fflush(stdout);
    if (m_pictures == Pictures::Stages)
        keepMidWorkPicture();
    m_player.reset();
    m_categoryRun.reset();
    m_stage = Stage::NextItem;
}

// Reached on the first poll if the plan is empty. runAutoplay bases its exit status on the flag
// and the failure count.
void AutoplayBot::finish() {
    m_finished = true;
    std::printf("autoplay: %d completed, %d failed\n", m_completed, m_failed);
    std::fflush(stdout);
    Director::instance().end();
}

void AutoplayBot::requestScreenshot(const std::string& label) {
    if (!m_screenshotDir.empty())
        m_screenshotWanted = picturePath(m_screenshotDir, m_item, label);
}

std::string AutoplayBot::takeScreenshotRequest() {
    std::string wanted;
    // The swap empties the slot, so each request is handed out once.
    wanted.swap(m_screenshotWanted);
    if (!wanted.empty()) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(wanted).parent_path(), error);
    }
    return wanted;
}
