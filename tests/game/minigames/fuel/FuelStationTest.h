#pragma once

// The fuel station in the headless harness, and the child's moves through it: where a finger
// must go to touch the cap, the handle and the tank, and the steps of a whole refuelling.

#include "engine/scene/Layer.h"
#include "game/core/GameState.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/vehicles/PA_Trucks.h"
#include "tests/game/support/GameTest.h"

namespace fuel_testing {

class FuelStationTest : public game_testing::GameTest {
protected:
    // Runs the station for a vehicle as the only scene.
    PetrolView* open(int vehicle) {
        WhichTruck = vehicle;
        run(PetrolView::createScene());
        return screen<PetrolView>();
    }

    // Pushes the station over a plain scene, as the playground and the bridge do.
    PetrolView* push(int vehicle) {
        below = engine::Scene::create();
        run(below);
        WhichTruck = vehicle;
        director().pushScene(PetrolView::createScene());
        frames(2);
        return screen<PetrolView>();
    }

    // Scene points of the things a child touches.
    static engine::Vec2 handlePoint(const PetrolView* view) {
        const engine::Rect area = PetrolView::handleArea();
        return view->convertToWorldSpace({area.midX(), area.midY()});
    }
    // The finger that puts the nozzle's tip (and the probe) on the tank cap.
    static engine::Vec2 overTank(const PetrolView* view) {
        return view->vehicleLayer()->convertToWorldSpace(view->tankCap()->position() +
                                                         engine::Vec2{50, 50});
    }
    static engine::Vec2 menuPoint(const PetrolView* view) { return onScreen(view->menu()); }

    void driveIn() { advance(8.1); }
    void openCap(const PetrolView* view) {
        tap(onScreen(view->tankCap()));
        advance(0.3);
    }
    // Finger down on the handle, held until the nozzle comes out.
    void grab(const PetrolView* view) {
        touchDown(handlePoint(view));
        advance(0.4);
    }
    // With the nozzle in the finger: moves it to `to` and lifts the finger there.
    void moveNozzleAndLift(engine::Vec2 from, engine::Vec2 to) {
        for (int i = 1; i <= 20; ++i) {
            const float t = static_cast<float>(i) / 20.0f;
            touchMove(from + (to - from) * t);
            frames(1);
        }
        touchUp(to);
    }
    // From the nozzle docked until it is back in the pump (and the air pump has come).
    void waitForTheGauge() { advance(1.0 + 8.0 + 0.5 + 0.5 + 0.5 + 0.5 + 1.1); }
    void pressAirPumpThreeTimes(const PetrolView* view) {
        for (int press = 0; press < 3; ++press) {
            tap(onScreen(view->airPump()));
            advance(2.3);
        }
    }
    void driveOut() { advance(0.5 + 1.0 + 8.0 + 1.0 + 0.2); }

    // From the drive-in until the nozzle is back (and the air pump, if any, has come).
    void refuelUpToTheAirPump(PetrolView* view) {
        driveIn();
        openCap(view);
        grab(view);
        moveNozzleAndLift(handlePoint(view), overTank(view));
        waitForTheGauge();
    }
    // The whole refuelling of the vehicle shown, as a child does it.
    void refuel(PetrolView* view) {
        refuelUpToTheAirPump(view);
        if (view->hasAirPump())
            pressAirPumpThreeTimes(view);
        driveOut();
    }

    int plays(const std::string& file) const {
        int count = 0;
        for (const engine::AudioLogEntry& entry : sounds->entries())
            if (entry.kind == engine::AudioLogEntry::Kind::EffectPlay && entry.file == file)
                ++count;
        return count;
    }

    engine::Ref<engine::Scene> below;
};

} // namespace fuel_testing
