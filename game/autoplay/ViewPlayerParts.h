#pragma once

// What the three building-view players share: how a child judges that a hint can be seen, and
// how long it glances between steps. Each category's player is made by its own file.

#include "game/autoplay/ViewPlayers.h"

#include <cstdint>

namespace view_players {

// A child taps the blinking hand once it can see it.
inline constexpr uint8_t kVisibleEnough = 128;
inline constexpr int kGlanceSteps = 6;
inline constexpr float kGrownEnough = 0.5f;

std::unique_ptr<ViewPlayer> makeHousePlayer();
std::unique_ptr<ViewPlayer> makePlaygroundPlayer();
std::unique_ptr<ViewPlayer> makeBridgePlayer();

} // namespace view_players
