#pragma once

// The autoplay bot: plays the items of a plan through the real screens, acting only through
// touches and the back key, and reports each item as the game finishes it.
//
// A mini-game item pushes the mini-game with its vehicle over a plain scene (set-up, as a
// building view would push it) and plays it until the game itself ends it: the jigsaw pops
// back, the truck wash and the fuel station show their Next button (or pop, where their
// rule says so). A category item is played through the menus (see CategoryRun); the bot must
// know the category's views, or the item fails at once, saying so.
//
// Prints "completed ITEM in S s game time" per item, "failed ITEM: WHAT IT LAST SAW" for an
// item not done within 10 minutes of game time, and last "autoplay: N completed, M failed";
// then ends the director. With a screenshot folder it keeps pictures named
// ITEM-MOMENT.png ("house-3-first-hint.png", "wash-12-done.png"): see Pictures.

#include "game/autoplay/AutoplayPlan.h"
#include "game/autoplay/CategoryRun.h"
#include "game/autoplay/Hands.h"
#include "game/autoplay/MiniGamePlayers.h"

#include <memory>
#include <string>
#include <vector>

// The file of a picture a bot keeps: DIR/NAME.png.
std::string pictureFile(const std::string& dir, const std::string& name);

class AutoplayBot final : public engine::InputSource {
public:
    static constexpr double kItemTimeLimit = 600; // game seconds
    // A mini-game's done picture is taken this long after its work is seen done (the
    // celebration has begun). A building view's is taken as soon as its category's counter
    // passes it: the playground and the bridge push their closing mini-game in the same step.
    static constexpr double kDonePictureDelay = 0.6;

    // Which moments a run with a screenshot folder keeps; every failure is kept as
    // ITEM-failed.png.
    enum class Pictures {
        // "8s": every mini-game item 8 s into it; "first-hint": every view at its first hint.
        Checkpoints,
        // Every item at "first-hint" (the frame before the first touch of its own work),
        // "mid-work" (the frame before the middle one of those touches) and "done"
        // (when a view's work is done, kDonePictureDelay after a mini-game's, or as the item
        // ends if that is sooner).
        Stages,
    };

    AutoplayBot(std::vector<PlanItem> plan, std::string screenshotDir,
                Pictures pictures = Pictures::Checkpoints);
    // The file of an item's picture at a moment: DIR/house-3-mid-work.png.
    static std::string picturePath(const std::string& dir, const PlanItem& item,
                                   const std::string& moment);

    void poll(engine::InputSink& sink) override;
    std::string takeScreenshotRequest() override;

    int completedCount() const { return m_completed; }
    int failedCount() const { return m_failed; }
    bool isFinished() const { return m_finished; }

private:
    enum class Stage { NextItem, Pushing, Playing, PlayingView };

    void beginItem();
    void endItem(bool done, const std::string& seen);
    void finish();
    void requestScreenshot(const std::string& label);
    // A touch of the item's own work is queued: a picture of this frame where one is kept
    // (true), the touch then going in with the next frame.
    bool workStepMoment();
    void watchForWorkDone(bool viewItem);
    // Keeps the middle work-step picture as the item's mid-work picture, drops the others.
    void keepMidWorkPicture();

    std::vector<PlanItem> m_plan;
    std::string m_screenshotDir;
    Pictures m_pictures;
    std::vector<std::string> m_stepPictures; // this item's pictures before each work touch
    double m_workDoneAt = -1;                // game time the work was seen done, or -1
    bool m_donePictured = false;
    size_t m_next = 0;
    Stage m_stage = Stage::NextItem;
    PlanItem m_item{PlanActivity::Jigsaw, 0};
    double m_itemStart = 0;
    bool m_itemPictured = false;
    engine::Ref<engine::Scene> m_below;
    std::unique_ptr<MiniGamePlayer> m_player;
    std::unique_ptr<CategoryRun> m_categoryRun;
    Hands m_hands;
    std::string m_screenshotWanted;
    int m_completed = 0;
    int m_failed = 0;
    bool m_finished = false;
};
