#pragma once

// How each of the sixteen vehicles is put together: its parts in order, which part each one
// hangs from, its part animations, and the z-orders and anchor points that make its joints
// work. Part numbers count from 1; parent 0 is the vehicle's holder. Where the parts sit
// follows the art and lives apart, in VehicleLayout.cpp.

#include "engine/core/Math.h"

#include <string>
#include <vector>

struct VehiclePart {
    std::string image;
    int parent = 0;      // 0: the holder; otherwise the part it is attached to
    bool behind = false; // drawn under its parent part (z-order -1)
};

struct PartAdjustment {
    int part;
    int zOrder;
};

struct AnchorAdjustment {
    int part;
    engine::Vec2 anchor;
};

struct PartAnimationDesign {
    std::vector<std::string> frames;
    float secondsPerFrame = 0.5f;
};

struct VehicleDesign {
    std::vector<VehiclePart> parts;
    // z-order of the parts attached to the holder and of non-behind joint children.
    int baseZOrder = 0;
    std::vector<PartAdjustment> zOrders;
    std::vector<AnchorAdjustment> anchors;
    std::vector<PartAnimationDesign> animations; // none, one, or two (vehicle 7)
};

// The design of vehicle n, or null for a number outside 1-16.
const VehicleDesign* vehicleDesign(int n);

// Where the parts of vehicle n sit, in part order, each in the space of the node it is added
// to (the holder, or its parent part); empty for a number outside 1-16.
const std::vector<engine::Vec2>& vehiclePartPositions(int n);
