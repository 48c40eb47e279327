/*
 * Builds the scene for a mini game, pushes it over the running one, and picks the closing game
 * from the vehicle number.
 */
#include "game/minigames/MiniGames.h"

#include "engine/director/Director.h"
#include "game/core/GameState.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/minigames/wash/TruckWashView.h"

using namespace engine;

Ref<Scene> createMiniGameScene(MiniGame game) {
    switch (game) {
    case MiniGame::Jigsaw:
        return JigsawView::createScene();
    case MiniGame::Wash:
        return TruckWashView::createScene();
    case MiniGame::Fuel:
        return PetrolView::createScene();
    }
    return nullptr;
}

void pushMiniGame(MiniGame game, int vehicle) {
    // Set before the scene is created, so its construction already sees the new vehicle.
    if (vehicle != kKeepVehicle)
        WhichTruck = vehicle;
    Director::instance().pushScene(createMiniGameScene(game));
}

MiniGame closingMiniGame(int vehicle) {
    // Odd numbers get Fuel, the rest Wash: 3 gives Fuel, 4 and 0 give Wash.
    return vehicle % 2 == 1 ? MiniGame::Fuel : MiniGame::Wash;
}
