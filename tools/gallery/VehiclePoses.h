#pragma once

// The poses the game's views put each vehicle in, for the gallery's pictures: which parts they
// turn, stretch, move or show in another frame, and the images they hang on a vehicle. Part
// numbers count from 1, as the vehicle assembly numbers them.

#include "engine/core/Math.h"

#include <string>
#include <vector>

struct PartPose {
    int part = 0;
    float rotation = 0; // degrees clockwise
    engine::Vec2 scale{1, 1};
    engine::Vec2 offset{}; // added to the part's position
    std::string image{};   // another frame or image for the part; empty keeps its own
};

// An image a view adds to a part of the vehicle.
struct AddedImage {
    int part = 0;
    std::string image{};
    engine::Vec2 position{};
    engine::Vec2 anchor{0.5f, 0.5f};
    int zOrder = 0;
};

struct VehiclePose {
    std::string name{}; // "rest", "posed", "posed-2"
    std::vector<PartPose> parts{};
    std::vector<AddedImage> added{};
};

// The poses of vehicle n (1 to 16): "rest" first, as the vehicle is assembled, then the views'
// working poses.
std::vector<VehiclePose> vehiclePoses(int n);
