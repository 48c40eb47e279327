#include "game/autoplay/ViewPlayers.h"

#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/activities/house/Homestead.h"
#include "game/activities/playground/PlayGroundBuilding.h"
#include "game/autoplay/ScreenReading.h"
#include "game/guidance/Hand_Indication.h"
#include "game/vehicles/PA_Trucks.h"

#include <optional>
#include <utility>

namespace {

// A child taps the blinking hand once it can see it.
constexpr uint8_t kVisibleEnough = 128;
constexpr int kGlanceSteps = 6;
constexpr float kGrownEnough = 0.5f;

// --- the house: every step is a tap on the hint hand -----------------------------------------

class HousePlayer final : public ViewPlayer {
public:
    void act(Hands& hands) override {
        m_tookAStep = false;
        Homestead* house = findInRunningScene<Homestead>();
        if (!house) {
            m_seen = "no house view on the screen (" + runningScreenName() + ")";
            return;
        }
        const engine::Sprite* hand = house->hint()->hand();
        m_seen = "house view " + std::to_string(house->currentView()) + ", step " +
                 std::to_string(house->stepCount());
        if (house->touchGateRunning()) {
            m_seen += ", busy";
            hands.wait(kGlanceSteps);
            return;
        }
        if (hand->position() == Hand_Indication::kParkPosition ||
            hand->opacity() < kVisibleEnough) {
            m_seen += ", no hint showing";
            hands.wait(2);
            return;
        }
        m_seen += ", tapped the hint";
        m_tookAStep = true;
        hands.tap(screenPointOf(hand));
        hands.wait(kGlanceSteps);
    }
    std::string whatItSees() const override { return m_seen; }
    bool tookAStep() const override { return m_tookAStep; }

private:
    std::string m_seen = "nothing yet";
    bool m_tookAStep = false;
};

// --- the playground: taps on the hand, and rubble dragged onto the truck ----------------------

class PlaygroundPlayer final : public ViewPlayer {
public:
    void act(Hands& hands) override {
        m_tookAStep = false;
        PlayGroundBuilding* lot = findInRunningScene<PlayGroundBuilding>();
        if (!lot) {
            m_seen = "no playground view on the screen (" + runningScreenName() + ")";
            return;
        }
        const engine::Sprite* hand = lot->hint()->hand();
        m_seen = "playground view " + std::to_string(lot->currentView());
        // The tapping hand grows in from nothing: a child waits until it can be seen.
        if (!hand->isVisible() || hand->position() == Hand_Indication::kParkPosition ||
            hand->opacity() < kVisibleEnough || hand->scaleX() < kGrownEnough) {
            m_seen += ", no hint showing";
            hands.wait(2);
            return;
        }
        m_tookAStep = true;
        if (const auto lawnDrag = lawnThingToPlace(*lot)) {
            m_seen += ", dragged a lawn thing off the truck";
            hands.drag(dragPath(lawnDrag->first, lawnDrag->second, 20));
        } else if (lot->currentView() == 6 && lot->rollsDelivered() &&
                   lot->siteRoll(2)->opacity() == PlayGroundBuilding::kRetired) {
            // The hand taps beside the middle roll: the child taps the roll itself.
            m_seen += ", unrolled the lawn";
            hands.tap(screenPointOf(lot->siteRoll(2)));
        } else if (const engine::Sprite* rubble = firstOnTheLot(*lot)) {
            // The hand slides from the rubble to the truck: the child drags it there. The piece
            // rides 60 points above the finger, so the finger ends below the truck's bed.
            m_seen += ", dragged rubble onto the truck";
            hands.drag(dragPath(screenPointOf(rubble), lot->convertToWorldSpace({521, 110}), 20));
        } else {
            m_seen += ", tapped the hint";
            hands.tap(screenPointOf(hand));
        }
        hands.wait(kGlanceSteps);
    }
    std::string whatItSees() const override { return m_seen; }
    bool tookAStep() const override { return m_tookAStep; }

private:
    // View 2: the lowest-numbered piece of rubble still on the lot, which the hint points from.
    static const engine::Sprite* firstOnTheLot(const PlayGroundBuilding& lot) {
        if (lot.currentView() != 2)
            return nullptr;
        for (int k = 1; k <= 6; ++k)
            if (lot.siteItem(k)->opacity() == PlayGroundBuilding::kUsable)
                return lot.siteItem(k);
        return nullptr;
    }

    // View 6: where to drag the next grass roll or decoration from and to (screen points), while
    // the truck stands still. The thing lands by its middle in the truck's layer, and a roll
    // fits where its foot, 50 points below, meets a free place, a decoration where it is about
    // 100 points above its own place.
    static std::optional<std::pair<engine::Vec2, engine::Vec2>>
    lawnThingToPlace(const PlayGroundBuilding& lot) {
        const PA_Trucks* truck = lot.vehicleLayer(1);
        if (lot.currentView() != 6 || truck->numberOfRunningActions() > 0)
            return std::nullopt;
        auto usable = [](const engine::Sprite* onTruck) {
            return onTruck->isVisible() && onTruck->opacity() == PlayGroundBuilding::kUsable;
        };
        for (int k = 1; k <= 3; ++k) {
            if (!usable(lot.truckRoll(k)))
                continue;
            for (int site = 1; site <= 3; ++site)
                if (!lot.siteRoll(site)->isVisible())
                    return std::pair{screenPointOf(lot.truckRoll(k)),
                                     truck->convertToWorldSpace(lot.siteRoll(site)->position() +
                                                                engine::Vec2{0, 50})};
        }
        if (lot.siteRoll(1)->opacity() != PlayGroundBuilding::kSecondStage)
            return std::nullopt; // the lawn is not unrolled yet
        // Flowers overlap on the truck: the child takes the one on top, the highest-numbered.
        for (int k = 10; k >= 1; --k)
            if (usable(lot.truckDecoration(k)))
                return std::pair{screenPointOf(lot.truckDecoration(k)),
                                 truck->convertToWorldSpace(lot.siteDecoration(k)->position() +
                                                            engine::Vec2{10, 100})};
        return std::nullopt;
    }

    std::string m_seen = "nothing yet";
    bool m_tookAStep = false;
};

// --- the bridge: the hand shows on the vehicle while its part waits for a tap -------------

class BridgePlayer final : public ViewPlayer {
public:
    void act(Hands& hands) override {
        m_tookAStep = false;
        BridgeBuild_View3* bridge = findInRunningScene<BridgeBuild_View3>();
        if (!bridge) {
            m_seen = "no bridge sub-view on the screen (" + runningScreenName() + ")";
            return;
        }
        m_seen = "bridge sub-view " + std::to_string(bridge->subView()) + ", bank " +
                 std::to_string(bridge->bridgeSide());
        if (bridge->subView() == 1) {
            m_tookAStep = !bridge->touchGateRunning() && clearSite(hands, *bridge);
            if (!m_tookAStep) {
                m_seen += ", waiting";
                hands.wait(kGlanceSteps);
            }
            return;
        }
        if (!bridge->touchGateRunning() &&
            ((bridge->subView() == 4 && rubPillar(hands, *bridge)) ||
             (bridge->subView() == 5 && hammerDivider(hands, *bridge)) ||
             (bridge->subView() == 6 && layBeam(hands, *bridge)))) {
            m_tookAStep = true;
            return;
        }
        const engine::Sprite* part = bridge->stepPart();
        if (bridge->touchGateRunning() || !part || !bridge->vehicleHand()->isVisible() ||
            part->opacity() != BridgeBuild_View3::kUsable) {
            m_seen += ", waiting for the hand";
            hands.wait(kGlanceSteps);
            return;
        }
        m_seen += ", tapped the vehicle";
        m_tookAStep = true;
        hands.tap(screenPointOf(part));
        hands.wait(kGlanceSteps);
    }
    std::string whatItSees() const override { return m_seen; }
    bool tookAStep() const override { return m_tookAStep; }

private:
    using Bridge = BridgeBuild_View3;

    // Clearing the site: the spots show only while something is dragged, so the bot reads
    // what is usable now, as the child sees what waits.
    bool clearSite(Hands& hands, const Bridge& bridge) {
        for (int n = 1; n <= 11; ++n)
            if (const engine::Sprite* item = bridge.litterItem(n);
                item->opacity() == Bridge::kUsable) {
                m_seen += ", litter " + std::to_string(n) + " into the bin";
                dragTo(hands, item, screenPointOf(bridge.dropArrow()));
                return true;
            }
        const engine::Sprite* waiting = bridge.stepPart();
        const bool handShows = bridge.vehicleHand()->isVisible();
        if (bridge.part(2, 1) == waiting && waiting->opacity() == Bridge::kUsable && handShows) {
            m_seen += ", tapped the hammer";
            hands.tap(screenPointOf(waiting));
            hands.wait(kGlanceSteps);
            return true;
        }
        if (const engine::Sprite* tool = bridge.stoneTool();
            tool->opacity() == Bridge::kUsable && tool->numberOfRunningActions() > 0)
            for (int k = 1; k <= 2; ++k)
                if (bridge.crackedStone(k)->isVisible()) {
                    m_seen += ", rubble " + std::to_string(k) + " into the barrow";
                    dragTo(hands, tool, screenPointOf(bridge.crackedStone(k)));
                    return true;
                }
        if (waiting->opacity() == Bridge::kUsable && handShows)
            for (int k = 1; k <= 3; ++k)
                if (const engine::Sprite* target = bridge.grassTarget(bridge.grassBank(), k);
                    target->opacity() != Bridge::kRollPlaced) {
                    m_seen += ", a grass roll to spot " + std::to_string(k);
                    dragTo(hands, waiting, screenPointOf(target));
                    return true;
                }
        for (int bank = 1; bank <= 2; ++bank)
            if (const engine::Sprite* middle = bridge.grassTarget(bank, 2);
                middle->opacity() == Bridge::kUsable && bridge.siteHand()->isVisible()) {
                m_seen += ", rolled out the grass";
                hands.tap(screenPointOf(middle));
                hands.wait(kGlanceSteps);
                return true;
            }
        return false;
    }
    // The pillars: the float, once it waits on the site, is rubbed to and fro over the
    // bank's foundation in one long stroke, as a child scrubs.
    bool rubPillar(Hands& hands, const Bridge& bridge) {
        const engine::Sprite* tool = bridge.plasterTool();
        if (tool->opacity() != Bridge::kUsable || tool->numberOfRunningActions() == 0)
            return false;
        m_seen += ", rubbing pillar " + std::to_string(bridge.bridgeSide());
        const engine::Vec2 centre = screenPointOf(bridge.pillar(bridge.bridgeSide()));
        std::vector<engine::Vec2> path = straightLine(screenPointOf(tool), centre, 8);
        for (int k = 0; k < 140; ++k)
            path.push_back(centre + engine::Vec2{k % 2 ? 12.0f : -12.0f, 0});
        hands.drag(path);
        hands.wait(kGlanceSteps);
        return true;
    }
    // The dividers: the hammer, once it waits, is dragged onto the first one not yet down.
    bool hammerDivider(Hands& hands, const Bridge& bridge) {
        const engine::Sprite* hammer = bridge.hammer();
        if (hammer->opacity() != Bridge::kUsable || hammer->numberOfRunningActions() == 0)
            return false;
        for (int k = 1; k <= 2; ++k)
            if (bridge.divider(k)->isVisible() && bridge.divider(k)->opacity() == Bridge::kUsable) {
                m_seen += ", hammering divider " + std::to_string(k);
                dragTo(hands, hammer, screenPointOf(bridge.divider(k)));
                return true;
            }
        return false;
    }
    // The cross beam: once the tipper waits with it, it is dragged from the body onto the
    // pier, where the moving hand shows it goes.
    bool layBeam(Hands& hands, const Bridge& bridge) {
        const engine::Sprite* body = bridge.part(9, 1);
        if (bridge.bridgeSide() != 1 || !body || body->opacity() != Bridge::kUsable ||
            bridge.flyingBeam()->tag() == Bridge::kDragging)
            return false;
        m_seen += ", laying the beam";
        dragTo(hands, body, screenPointOf(bridge.plasteredBeam()));
        return true;
    }
    static void dragTo(Hands& hands, const engine::Node* from, engine::Vec2 to) {
        hands.drag(dragPath(screenPointOf(from), to, 12));
        hands.wait(kGlanceSteps);
    }

    std::string m_seen = "nothing yet";
    bool m_tookAStep = false;
};

} // namespace

std::unique_ptr<ViewPlayer> makeViewPlayer(PlanActivity category) {
    if (category == PlanActivity::House)
        return std::make_unique<HousePlayer>();
    if (category == PlanActivity::Playground)
        return std::make_unique<PlaygroundPlayer>();
    if (category == PlanActivity::Bridge)
        return std::make_unique<BridgePlayer>();
    return nullptr;
}
