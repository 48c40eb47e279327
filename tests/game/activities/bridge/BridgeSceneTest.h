// The harness of the bridge's scene tests: a sub-view opened as the sub-level screen opens it,
// and the waits and counts the tests of every sub-view read.

#pragma once

#include "engine/scene/DrawOrder.h"
#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/core/GameState.h"
#include "tests/game/support/ActivityTest.h"

#include <algorithm>
#include <vector>

namespace game_testing {

// The box a node is drawn in, in scene points.
inline engine::Rect drawnBox(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    engine::Vec2 low{1e9f, 1e9f};
    engine::Vec2 high{-1e9f, -1e9f};
    for (engine::Vec2 corner :
         {engine::Vec2{0, 0}, engine::Vec2{size.width, 0}, engine::Vec2{0, size.height},
          engine::Vec2{size.width, size.height}}) {
        const engine::Vec2 at = node->convertToWorldSpace(corner);
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

inline bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() &&
           inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

// The nodes under `scene` in the order they are drawn, as the renderer draws them.
inline std::vector<engine::Node*> drawOrder(engine::Node* scene) {
    std::vector<engine::Node*> drawn;
    engine::listInDrawingOrder(scene, drawn);
    return drawn;
}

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
