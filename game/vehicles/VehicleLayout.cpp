#include "game/vehicles/VehicleDesign.h"

#include <array>

// Part positions follow the part images of each vehicle's drawing, so that assembled the parts
// join: wheels on the chassis, booms at their pivots, buckets at the ends of the arms.
const std::vector<engine::Vec2>& vehiclePartPositions(int n) {
    static const std::array<std::vector<engine::Vec2>, 17> positions = {{
        {},
        // 1: crane
        {{409, 348}, {458, 159}, {529, 410}, {5, 233}, {525, 299}, {238, 15}, {463, 202}},
    }};
    static const std::vector<engine::Vec2> none;
    if (n < 1 || n > 16)
        return none;
    return positions[static_cast<size_t>(n)];
}
