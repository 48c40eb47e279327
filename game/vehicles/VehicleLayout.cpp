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
        {{295, 304},
         {208, 273},
         {430, 270},
         {203, 234},
         {93, 57},
         {360, 250},
         {87, 20},
         {374, 254}},
        // 3: bulldozer
        {{659, 248}, {622, 323}, {826.4, 245.68}, {586, 155}, {766, 155}},
        // 4: digger
        {{362, 304},
         {576, 151},
         {440, 290},
         {190, 214},
         {280, 230},
         {87, 37},
         {126, 30},
         {378, 149}},
        // 5: truck crane
        {{822, 191}, {970, 246}, {722, 239}, {826, 332}, {655, 138}, {755, 138}, {965, 138}},
        // 6: compactor
        {{295, 304},
         {208, 273},
         {430, 270},
         {203, 234},
         {93, 57},
         {360, 250},
         {87, 20},
         {374, 254}},
        // 7: trencher
        {{494, 265},
         {556, 352},
         {596, 244},
         {672, 293},
         {164, 308},
         {28, 218},
         {534, 146},
         {28, 166}},
        // 8: pile driver
        {{418, 293},
         {234, 246},
         {590, 314},
         {432, 292},
         {689, 475},
         {70, 97},
         {72, 211},
         {70, 317},
         {417, 146}},
        // 9: delivery truck
        {{499, 365}, {513, 273}, {289, 260}, {385, 260}, {709, 260}},
        // 10: concrete mixer
        {{422, 322},
         {506, 283},
         {700, 144},
         {604, 144},
         {400, 144},
         {306, 144},
         {239, 288},
         {476, 198},
         {532, 198}},
        // 11: crane truck
        {{522, 260}, {383, 302}, {360, 320}, {572, 292}, {590, 276}, {590, 252}, {518, 149}},
        // 12: dump truck
        {{508, 464}, {514, 371}, {360, 352}, {660, 352}},
        // 13: road roller
        {{520, 346}, {361, 255}, {430, 475}, {650, 277}},
        // 14: grass carrier
        {{622, 291},
         {445, 187},
         {347, 298},
         {464, 350},
         {224, 162},
         {440, 162},
         {616, 140},
         {330, 154}},
        // 15: demolition excavator
        {{295, 304},
         {208, 273},
         {430, 270},
         {203, 234},
         {93, 57},
         {360, 250},
         {87, 20},
         {374, 144}},
        // 16: tipper truck
        {{600, 290},
         {399, 213},
         {438, 224},
         {96, 240},
         {226, 186},
         {422, 198},
         {170, 150},
         {282, 150},
         {600, 150}},
    }};
    static const std::vector<engine::Vec2> none;
    if (n < 1 || n > 16)
        return none;
    return positions[static_cast<size_t>(n)];
}
