/*
 * Looks up a vehicle by view and mini-game; the first row with a matching view decides, even when
 * its entry is kKeepVehicle.
 */
#include "game/activities/common/MiniGameTable.h"

int vehicleFor(std::span<const MiniGameVehicles> table, int view, MiniGame game) {
    for (const MiniGameVehicles& row : table) {
        if (row.view != view)
            continue;
        switch (game) {
        case MiniGame::Jigsaw:
            return row.jigsaw;
        case MiniGame::Wash:
            return row.wash;
        case MiniGame::Fuel:
            return row.fuel;
        }
    }
    return kKeepVehicle;
}
