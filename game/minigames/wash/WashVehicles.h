#pragma once

// The vehicles of the truck wash: the even vehicle numbers 2 to 16, each drawn big in the wash
// bay from its own part images. For each one the table gives how many parts it has, how its
// wheels or tracks turn, how far it drives in, and where its parts, soapy film, mud and foam
// bubbles go.
//
// Positions are design points, to be scaled to the window like every position of the wash:
// parts and dirt in the vehicle node's space; the film in the wash layer's space; bubbles in
// the layer's space where the vehicle stands after driving in, their x written shifted by
// bubbleShiftX.

#include "engine/core/Math.h"

#include <array>
#include <vector>

struct WashVehicle {
    // Part k (1-based) of the vehicle is parts[k - 1]; the vehicle has parts.size() parts.
    std::vector<engine::Vec2> parts;
    engine::Vec2 overlay;
    std::array<engine::Vec2, 3> dirt;
    float bubbleShiftX = 0;
    // The vehicle has bubbles.size() bubbles.
    std::vector<engine::Vec2> bubbles;

    // How far the vehicle node drives in from x = -1000: 900 or 1000.
    float driveIn = 0;
    // Bubbles rubbed off that finish the rubbing.
    int rubTarget = 0;
    // Tracked vehicles roll part 2 through its two frames; the others spin these parts.
    bool rolling = false;
    std::vector<int> spinningParts;

    int partCount() const { return static_cast<int>(parts.size()); }
    int bubbleCount() const { return static_cast<int>(bubbles.size()); }
    // Bubbles foamed that finish the foaming: all but eight.
    int foamTarget() const { return bubbleCount() - 8; }
};

// The wash's vehicle n, or null for any number but 2, 4, ..., 16.
const WashVehicle* washVehicle(int n);
