// The harness of the bridge's scene tests: a sub-view opened as the sub-level screen opens it,
// and the waits and counts the tests of every sub-view read.

#pragma once

#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/core/GameState.h"
#include "tests/game/support/ActivityTest.h"

#include <algorithm>

namespace game_testing {

class BridgeSceneTest : public ActivityTest<BridgeBuild_View3> {
protected:
    using Bridge = BridgeBuild_View3;

    // Opens sub-view `view`; a sub-view this build cannot play yet is made directly, for what
    // the frame does with it.
    Bridge* open(int view) {
        WhichSubCatagory = 3;
        BridgeSubView = view;
        run(engine::Scene::createWith(Bridge::create()));
        bridge = screen<Bridge>();
        return bridge;
    }
    // Waits, up to a minute, until the touch gate is open and `ready` holds.
    template <typename Ready> void waitUntil(Ready ready) {
        for (int i = 0; i < 3600 && (bridge->touchGateRunning() || !ready()); ++i)
            frames(1);
        ASSERT_TRUE(ready());
    }
    bool handWaits() const {
        return !bridge->touchGateRunning() && bridge->vehicleHand()->isVisible() &&
               bridge->stepPart()->opacity() == Bridge::kUsable;
    }
    // Waits, up to a minute, until the vehicle waits for its tap.
    void waitForTheHand() {
        waitUntil([this] { return handWaits(); });
    }
    // How often `file` has been played as an effect.
    int plays(const char* file) const {
        const auto& log = sounds->entries();
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [file](const engine::AudioLogEntry& entry) {
                return entry.kind == engine::AudioLogEntry::Kind::EffectPlay && entry.file == file;
            }));
    }
    int progress() { return store().getInt("BuildGameView3"); }

    Bridge* bridge = nullptr;
};

} // namespace game_testing
