#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/autoplay/ScreenReading.h"
#include "game/autoplay/ViewPlayerParts.h"

using namespace view_players;

namespace {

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
            ((bridge->subView() == 4 &&
              rub(hands, bridge->plasterTool(), bridge->pillar(bridge->bridgeSide()))) ||
             (bridge->subView() == 5 && hammerDivider(hands, *bridge)) ||
             (bridge->subView() == 6 && layBeam(hands, *bridge)) ||
             (bridge->subView() == 7 && rub(hands, bridge->deckTool(), bridge->deckPlaster())) ||
             (bridge->subView() == 9 && paintLine(hands, *bridge)) ||
             (bridge->subView() == 10 && fitPost(hands, *bridge)) ||
             (bridge->subView() == 11 && placeLoad(hands, *bridge)) ||
             (bridge->subView() == 12 && openGate(hands, *bridge)))) {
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
    // The pillars and the deck: the float, once it waits pulsing on the site, is rubbed to and
    // fro over what it plasters on in one long stroke, as a child scrubs.
    bool rub(Hands& hands, const engine::Sprite* tool, const engine::Sprite* surface) {
        if (tool->opacity() != Bridge::kUsable || tool->numberOfRunningActions() == 0)
            return false;
        m_seen += ", rubbing with the float";
        const engine::Vec2 centre = screenPointOf(surface);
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
    // The centre line: the tool, once it waits with the hand on it, is tapped for each stroke.
    bool paintLine(Hands& hands, const Bridge& bridge) {
        const engine::Sprite* tool = bridge.lineTool();
        if (tool->opacity() != Bridge::kUsable || !bridge.siteHand()->isVisible())
            return false;
        m_seen += ", painting stroke " + std::to_string(bridge.stepCount() + 1);
        hands.tap(screenPointOf(tool));
        hands.wait(kGlanceSteps);
        return true;
    }
    // The railing posts: the post the drag hint starts on goes into the socket of its number,
    // or the first free one.
    bool fitPost(Hands& hands, const Bridge& bridge) {
        const engine::Sprite* due = bridge.duePost();
        if (!due || due->opacity() != Bridge::kUsable || bridge.dragHeld())
            return false;
        for (int k = 1; k <= 16; ++k)
            if (bridge.post(k) == due) {
                const engine::Sprite* slot = bridge.postSlot(k);
                for (int free = 1; slot->opacity() == Bridge::kUsable && free <= 16; ++free)
                    slot = bridge.postSlot(free);
                m_seen += ", post " + std::to_string(k) + " into its socket";
                dragTo(hands, due, screenPointOf(slot));
                return true;
            }
        return false;
    }
    // The lights and trees: once the hand shows on the truck, its next item is dragged from
    // the load deck to the first free spot of the trip.
    bool placeLoad(Hands& hands, const Bridge& bridge) {
        const engine::Sprite* deck = bridge.stepPart();
        if (!deck || deck->opacity() != Bridge::kUsable || !bridge.vehicleHand()->isVisible())
            return false;
        for (const engine::Sprite* spot : bridge.tripSpots(bridge.load()))
            if (spot->opacity() != Bridge::kUsable) {
                m_seen += ", item " + std::to_string(bridge.loadIndex()) + " to its spot";
                dragTo(hands, deck, screenPointOf(spot));
                return true;
            }
        return false;
    }
    // The water gate: once the sand is gone, the hand shows on the lever and it is tapped.
    bool openGate(Hands& hands, const Bridge& bridge) {
        const engine::Sprite* lever = bridge.gateLever();
        if (lever->opacity() != Bridge::kUsable || !bridge.vehicleHand()->isVisible())
            return false;
        m_seen += ", opened the water gate";
        hands.tap(screenPointOf(lever));
        hands.wait(kGlanceSteps);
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

std::unique_ptr<ViewPlayer> view_players::makeBridgePlayer() {
    return std::make_unique<BridgePlayer>();
}
