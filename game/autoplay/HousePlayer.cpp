#include "game/activities/house/Homestead.h"
#include "game/autoplay/ScreenReading.h"
#include "game/autoplay/ViewPlayerParts.h"
#include "game/guidance/Hand_Indication.h"

using namespace view_players;

namespace {

// --- the house: a tap on the hint hand, or the due part dragged from the truck to its place ---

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
        const bool handParked = hand->position() == Hand_Indication::kParkPosition;
        if (const int item = house->dueItem(); item != 0) {
            // The part the hand shows, once it can be seen (or, with no hand at all, the one
            // still on the truck), taken from where it lies and let go on its place.
            if (!handParked && hand->opacity() < kVisibleEnough) {
                m_seen += ", watching the hint";
                hands.wait(2);
                return;
            }
            const engine::Sprite* onTruck = house->truckItems()[static_cast<size_t>(item - 1)];
            const engine::Vec2 place = house->convertToWorldSpace(house->snapPoint(item));
            m_seen += ", dragged part " + std::to_string(item);
            m_tookAStep = true;
            hands.drag(dragPath(screenPointOf(onTruck), place, 12), 2);
            hands.wait(kGlanceSteps);
            return;
        }
        if (handParked || hand->opacity() < kVisibleEnough) {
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

} // namespace

std::unique_ptr<ViewPlayer> view_players::makeHousePlayer() {
    return std::make_unique<HousePlayer>();
}
