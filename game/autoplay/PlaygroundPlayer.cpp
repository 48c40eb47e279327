#include "game/activities/playground/PlayGroundBuilding.h"
#include "game/autoplay/ScreenReading.h"
#include "game/autoplay/ViewPlayerParts.h"
#include "game/guidance/Hand_Indication.h"
#include "game/vehicles/PA_Trucks.h"

#include <optional>
#include <utility>

using namespace view_players;

namespace {

// --- the playground: taps on the hand, and things dragged to their places ----------------------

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
        } else if (const auto piece = castlePieceToPlace(*lot)) {
            m_seen += ", put a castle piece on its place";
            hands.drag(dragPath(piece->first, piece->second, 20));
        } else if (const auto delivered = deliveredThingToPlace(*lot)) {
            m_seen += ", dragged a thing off the delivery truck onto the lot";
            hands.drag(dragPath(delivered->first, delivered->second, 20));
        } else if (lot->currentView() == 7 &&
                   lot->groundObject(2)->opacity() == PlayGroundBuilding::kRetired &&
                   lot->groundObject(2)->isVisible()) {
            // The hand taps beside the castle: the child taps the castle itself.
            m_seen += ", opened the castle";
            hands.tap(screenPointOf(lot->groundObject(2)));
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

    using Drag = std::optional<std::pair<engine::Vec2, engine::Vec2>>;

    // View 7: the next castle piece onto its outline, once the puzzle is open and the piece has
    // grown in.
    static Drag castlePieceToPlace(const PlayGroundBuilding& lot) {
        if (lot.currentView() != 7 || !lot.castleOpen())
            return std::nullopt;
        for (int n = 1; n <= 8; ++n) {
            if (lot.castleShadow(n)->opacity() != PlayGroundBuilding::kUsable)
                continue;
            if (lot.castlePiece(n)->opacity() != PlayGroundBuilding::kUsable)
                return std::nullopt; // still growing in
            return std::pair{screenPointOf(lot.castlePiece(n)), screenPointOf(lot.castleShadow(n))};
        }
        return std::nullopt;
    }

    // Views 7 and 8: a thing off the parked delivery truck onto its place on the lot, where the
    // hint leads: view 7's toy into the sand pit and its two structures in turn; view 8's pots in
    // any order, the one drawn on top first (the highest-numbered).
    static Drag deliveredThingToPlace(const PlayGroundBuilding& lot) {
        auto usable = [](const engine::Sprite* onTruck) {
            return onTruck->isVisible() && onTruck->opacity() == PlayGroundBuilding::kUsable;
        };
        // View 7's truck waits off the lot until the sand pit is poured.
        if (lot.currentView() == 7 && lot.groundObject(3)->isVisible() &&
            lot.vehicleLayer(3)->numberOfRunningActions() == 0) {
            const engine::Sprite* places[] = {lot.pitItem(), lot.groundObject(4),
                                              lot.groundObject(5)};
            for (int k = 1; k <= 3; ++k)
                if (usable(lot.groundItem(k)))
                    return std::pair{screenPointOf(lot.groundItem(k)),
                                     screenPointOf(places[k - 1])};
        }
        if (lot.currentView() == 8 && lot.vehicleLayer(1)->numberOfRunningActions() == 0) {
            for (int k = 5; k >= 1; --k)
                if (usable(lot.truckPot(k)))
                    return std::pair{screenPointOf(lot.truckPot(k)), screenPointOf(lot.sitePot(k))};
        }
        return std::nullopt;
    }

    std::string m_seen = "nothing yet";
    bool m_tookAStep = false;
};

} // namespace

std::unique_ptr<ViewPlayer> view_players::makePlaygroundPlayer() {
    return std::make_unique<PlaygroundPlayer>();
}
