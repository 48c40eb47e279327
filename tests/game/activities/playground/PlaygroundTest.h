// The harness of the playground's scene tests: the activity harness with the playground in the
// build, a view opened as the sub-level screen opens it, and the child's glance at the hint.

#pragma once

#include "game/activities/playground/PlayGroundBuilding.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/guidance/Hand_Indication.h"
#include "game/vehicles/PA_Trucks.h"
#include "tests/game/support/ActivityTest.h"

namespace playground_testing {

class PlaygroundTest : public game_testing::ActivityTest<PlayGroundBuilding> {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        registerScreen(GameScreen::Playground, &PlayGroundBuilding::createScene);
    }
    void TearDown() override {
        registerScreen(GameScreen::Playground, nullptr);
        ActivityTest::TearDown();
    }

    // Opens playground view `view` (built or not), as the sub-level screen does.
    PlayGroundBuilding* open(int view) {
        WhichSubCatagory = 2;
        PlayGroundVar = view;
        run(engine::Scene::createWith(PlayGroundBuilding::create()));
        lot = screen<PlayGroundBuilding>();
        return lot;
    }
    bool hintShown() const {
        const engine::Sprite* hand = lot->hint()->hand();
        return hand->isVisible() && hand->position() != Hand_Indication::kParkPosition;
    }
    // Waits, up to a minute, until a hint shows and the vehicle stands still.
    void waitForHint() {
        for (int i = 0; i < 3600 && (!hintShown() || vehicleBusy()); ++i)
            frames(1);
        ASSERT_TRUE(hintShown());
    }
    bool vehicleBusy() const { return lot->vehicleLayer(1)->numberOfRunningActions() > 0; }
    void tapHand() { tap(onScreen(lot->hint()->hand())); }
    // A point on the first vehicle layer, which is window-sized: near its lower left corner.
    void tapVehicle() {
        tap(lot->convertToWorldSpace(lot->vehicleLayer(1)->position() + engine::Vec2{150, 150}));
    }
    int progress() { return store().getInt("BuildGameView2"); }
    engine::Vec2 scenePoint(engine::Vec2 inLot) const { return lot->convertToWorldSpace(inLot); }
    bool touchesOn() { return director().eventDispatcher().isEnabled(); }

    PlayGroundBuilding* lot = nullptr;
};

} // namespace playground_testing
