#pragma once

// Which vehicle each mini-game shows when an activity opens it from one of its views. An
// activity keeps one table, a row per view; opening goes through pushMiniGame
// (game/minigames/MiniGames.h) with the vehicle looked up here.

#include <span>

enum class MiniGame { Jigsaw, Wash, Fuel };

// Set WhichTruck to nothing new: the mini-game shows the vehicle already there.
inline constexpr int kKeepVehicle = 0;

struct MiniGameVehicles {
    int view;
    int jigsaw = kKeepVehicle;
    int wash = kKeepVehicle;
    int fuel = kKeepVehicle;
};

// The vehicle `game` shows from `view`: the row's entry, or kKeepVehicle for a view without a
// row.
int vehicleFor(std::span<const MiniGameVehicles> table, int view, MiniGame game);
