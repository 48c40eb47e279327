#include "game/vehicles/VehicleDesign.h"

#include <array>

// Written by assets/vehicles/vehicle_layout.py from the vehicles' layout tables; change those
// and run it again. Each part sits where its image was cut from the vehicle's drawing: its
// anchor point, in the space of the node it is added to (the holder, or its parent part, whose
// origin is that part's lower left corner). So the parts join: wheels on the chassis, booms at
// their pivots, buckets at the ends of the arms.
const std::vector<engine::Vec2>& vehiclePartPositions(int n) {
    static const std::array<std::vector<engine::Vec2>, 17> positions = {{
        {},
        // 1: log loader
        {{409, 348}, {458, 159}, {529, 410}, {5, 233}, {525, 299}, {238, 15}, {463, 202}},
        // 2: hydraulic hammer
        {{295, 304}, {208, 273}, {430, 270}, {203, 234}, {93, 57}, {360, 250}, {87, 20},
         {374, 254}},
        {},
        // 4: digger
        {{362, 304}, {576, 151}, {440, 290}, {190, 214}, {280, 230}, {87, 37}, {126, 30},
         {378, 149}},
        {},
        // 6: compactor
        {{295, 304}, {208, 273}, {430, 270}, {203, 234}, {93, 57}, {360, 250}, {87, 20},
         {374, 254}},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        // 15: demolition excavator
        {{295, 304}, {208, 273}, {430, 270}, {203, 234}, {93, 57}, {360, 250}, {87, 20},
         {374, 144}},
        {},
    }};
    static const std::vector<engine::Vec2> none;
    if (n < 1 || n > 16)
        return none;
    return positions[static_cast<size_t>(n)];
}
