#pragma once

// Opening a mini-game: the jigsaw, the truck wash or the fuel station, each showing the vehicle
// in WhichTruck when its scene is made.

#include "engine/scene/Layer.h"
#include "game/activities/common/MiniGameTable.h"

// A new scene of the mini-game.
engine::Ref<engine::Scene> createMiniGameScene(MiniGame game);
// Sets WhichTruck to `vehicle` (kKeepVehicle leaves it) and pushes a new scene of the game over
// the running one, which stands still until the mini-game pops.
void pushMiniGame(MiniGame game, int vehicle);
// The mini-game a finished view's vehicle goes on to: the fuel station for an odd number, the
// truck wash for an even one.
MiniGame closingMiniGame(int vehicle);
