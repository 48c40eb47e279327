/*
 * Chooses the player for a building category; an activity outside these three gives null, so the
 * caller must test the result.
 */
#include "game/autoplay/ViewPlayers.h"

#include "game/autoplay/ViewPlayerParts.h"

std::unique_ptr<ViewPlayer> makeViewPlayer(PlanActivity category) {
    if (category == PlanActivity::House)
        return view_players::makeHousePlayer();
    if (category == PlanActivity::Playground)
        return view_players::makePlaygroundPlayer();
    if (category == PlanActivity::Bridge)
        return view_players::makeBridgePlayer();
    return nullptr;
}
