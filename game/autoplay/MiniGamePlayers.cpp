/*
 * Finds out what a running mini-game waits for and queues one gesture to answer it, for the
 * jigsaw, the truck wash and the fuel station. An act() call looks the view up afresh in the
 * running scene, takes the first thing whose opacity marks it as touchable, and gives Hands a drag
 * or tap followed by a wait. No view pointer is kept between calls, so a scene may be popped in
 * the meantime; the one thing a player remembers is m_seen, its text for reports. isWorkDone() and
 * isDone() read the same views.
 */
#include "game/autoplay/MiniGamePlayers.h"

#include "game/autoplay/ScreenReading.h"
#include "game/autoplay/WashStrokes.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/minigames/wash/TruckWashView.h"
#include "game/screens/SettingPanel.h"
#include "game/vehicles/PA_Trucks.h"

#include <algorithm>

using engine::Rect;
using engine::Vec2;

namespace {

constexpr uint8_t kReady = 255;   // the mini-games mark what a child may touch next so
constexpr uint8_t kRetired = 254; // and a tool that has done its work so
constexpr int kGlanceSteps = 6;   // a child's pause between two gestures

// A null `below` gives false. The stack size is checked as well, so `below` running on top of yet
// another scene does not count as popped back.
bool poppedBack(const engine::Scene* below) {
    const engine::Director& director = engine::Director::instance();
    return below && director.runningScene() == below && director.sceneStackSize() == 1 &&
           !director.isInTransition();
}

// --- the jigsaw: every offered piece is dragged onto its place ------------------------------

class JigsawPlayer final : public MiniGamePlayer {
public:
    void act(Hands& hands) override {
        JigsawView* view = findInRunningScene<JigsawView>();
        if (!view) {
            m_seen = "no jigsaw on the screen (" + runningScreenName() + ")";
            return;
        }
        m_seen = std::to_string(view->placedCount()) + " of " + std::to_string(view->partCount()) +
                 " pieces placed";
        // While the view reports a drag nothing new is queued; m_seen already holds the count for
        // a report.
        if (view->isDragging())
            return;
        // Pieces are numbered from 1. The first thumbnail shown at full opacity is taken, and the
        // return after its drag limits a call to one piece, since a drop can change what is
        // offered next.
        for (int k = 1; k <= view->partCount(); ++k) {
            const engine::Sprite* thumbnail = view->thumbnail(k);
            if (!thumbnail->isShown() || thumbnail->opacity() != kReady)
                continue;
            // The wait after the drag turns the lock's seconds into steps at 60 a second and adds
            // 3 to spare: a lock of 0.5 s would give 30 + 3 = 33 steps.
            const Vec2 from = screenPointOf(thumbnail);
            hands.drag(dragPath(from, screenPointOf(view->place(k)), 12));
            // The scene takes no touches for a moment after a drop.
            hands.wait(static_cast<int>(JigsawView::kBusyLockSeconds * 60) + 3);
            m_seen += ", dragged piece " + std::to_string(k);
            return;
        }
        m_seen += ", no piece offered";
    }
    bool isDone(const engine::Scene* below) const override { return poppedBack(below); }
    // Compares counts while the jigsaw is still running, so it is false again once the view has
    // left the running scene.
    bool isWorkDone() const override {
        const JigsawView* view = findInRunningScene<JigsawView>();
        return view && view->placedCount() == view->partCount();
    }
    std::string whatItSees() const override { return m_seen; }

private:
    std::string m_seen = "nothing yet";
};

// --- the truck wash: foam, brush and rinse, each tool in its turn ---------------------------

class WashPlayer final : public MiniGamePlayer {
public:
    void act(Hands& hands) override {
        TruckWashView* view = findInRunningScene<TruckWashView>();
        if (!view) {
            m_seen = "no truck wash on the screen (" + runningScreenName() + ")";
            return;
        }
        for (int k = 1; k <= 3; ++k) {
            const engine::Sprite* tool = view->tool(k);
            const Vec2 home = view->toolHome(k);
            // A tool still away from its place is passed over. The squared distance saves a root:
            // an offset of (0.6, 0.6) gives 0.72 and counts as home, one of (1, 1) gives 2 and
            // does not.
            const Vec2 offset = tool->position() - home;
            if (tool->opacity() != kReady || offset.x * offset.x + offset.y * offset.y > 1)
                continue;
            std::vector<Vec2> strokes = k == 1   ? wash_strokes::foam(*view)
                                        : k == 2 ? wash_strokes::brush(*view)
                                                 : wash_strokes::rinse(*view);
            // The way from the tool's home to the first stroke point is joined to the strokes, so
            // fetching the tool and washing are one unbroken touch. front() needs a stroke list
            // with at least one point.
            std::vector<Vec2> path = dragPath(home, strokes.front(), 10);
            path.insert(path.end(), strokes.begin(), strokes.end());
            // Home and strokes are in the view's own coordinates while the hands work in screen
            // points, so the joined path is converted as a whole, once.
            for (Vec2& point : path)
                point = view->convertToWorldSpace(point);
            hands.drag(path);
            hands.wait(kGlanceSteps);
            m_seen = std::string(k == 1   ? "foaming"
                                 : k == 2 ? "brushing"
                                          : "rinsing") +
                     ", " + std::to_string(view->stageCounter()) + " counted";
            return;
        }
        m_seen = "no tool ready";
    }
    bool isDone(const engine::Scene* below) const override {
        const TruckWashView* view = findInRunningScene<TruckWashView>();
        return poppedBack(below) || (view && nextShown(view->panel()));
    }
    // The rinse is done: the hose is retired and the clean vehicle waits to drive out.
    bool isWorkDone() const override {
        const TruckWashView* view = findInRunningScene<TruckWashView>();
        return view && (view->tool(3)->opacity() == kRetired || nextShown(view->panel()));
    }
    std::string whatItSees() const override { return m_seen; }

private:
    std::string m_seen = "nothing yet";
};

// --- the fuel station: cap, nozzle into the tank, air pump ----------------------------------

class FuelPlayer final : public MiniGamePlayer {
public:
    void act(Hands& hands) override {
        PetrolView* view = findInRunningScene<PetrolView>();
        if (!view) {
            m_seen = "no fuel station on the screen (" + runningScreenName() + ")";
            return;
        }
        // A step just taken is still settling: the station takes no touch then.
        if (view->background()->numberOfRunningActions() > 0) {
            m_seen = "waiting for the station";
            return;
        }
        // The branches follow the order of the work: cap, nozzle, air pump. At most one gesture is
        // queued a call, and the next call reads the station again.
        if (view->tankCap()->opacity() == kReady) {
            hands.tap(screenPointOf(view->tankCap()));
            m_seen = "opened the tank";
        } else if (view->handle()->opacity() == kReady) {
            // The two ends of the drag lie in different coordinate spaces, the handle in the
            // view's and the cap in the vehicle layer's. Converting each through its own node aims
            // the drop at the tank wherever the layer stands.
            const Rect area = PetrolView::handleArea();
            const Vec2 handle = view->convertToWorldSpace({area.midX(), area.midY()});
            const Vec2 tank = view->vehicleLayer()->convertToWorldSpace(
                view->tankCap()->position() + PetrolView::kNozzleOffset);
            // Held on the handle until the nozzle comes out, then carried to the tank.
            hands.drag(dragPath(handle, tank, 20), 24);
            m_seen = "carried the nozzle to the tank";
        } else if (view->hasAirPump() && view->airPump()->isShown() &&
                   view->airPump()->opacity() == kReady) {
            hands.tap(screenPointOf(view->airPump()));
            m_seen = "pressed the air pump (" + std::to_string(view->airPresses()) + " so far)";
        } else {
            // Returns without a wait, so the hands stay free and the next call can look again.
            m_seen = "nothing to touch";
            return;
        }
        hands.wait(kGlanceSteps);
    }
    bool isDone(const engine::Scene* below) const override {
        const PetrolView* view = findInRunningScene<PetrolView>();
        return poppedBack(below) || (view && nextShown(view->settingPanel()));
    }
    // Filled (and pumped up): the station has sent the vehicle on its way out.
    bool isWorkDone() const override {
        // The schedule is looked up by name, so this string has to match the one the view
        // schedules under; otherwise the work would count as done only when Next shows.
        const PetrolView* view = findInRunningScene<PetrolView>();
        return view && (view->isScheduled("TruckMoveOutSide") || nextShown(view->settingPanel()));
    }
    std::string whatItSees() const override { return m_seen; }

private:
    std::string m_seen = "nothing yet";
};

} // namespace

// A value without a case falls out of the switch and gives nullptr, so a new mini-game needs its
// own case here. The caller owns the player.
std::unique_ptr<MiniGamePlayer> makeMiniGamePlayer(MiniGame game) {
    switch (game) {
    case MiniGame::Jigsaw:
        return std::make_unique<JigsawPlayer>();
    case MiniGame::Wash:
        return std::make_unique<WashPlayer>();
    case MiniGame::Fuel:
        return std::make_unique<FuelPlayer>();
    }
    return nullptr;
}
