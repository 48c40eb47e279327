#pragma once

// One picture of the gallery: a vehicle assembled by the game's vehicle layer, put in a pose,
// alone on a plain backdrop, scaled and moved so that it fills the picture.

#include "engine/scene/Layer.h"
#include "tools/gallery/VehiclePoses.h"

#include <string>
#include <vector>

// Where the vehicle goes in the picture: its holder's position and scale.
struct Framing {
    engine::Vec2 position;
    float scale = 1;
};

// The box around every part of vehicle n in all the poses, in its holder's space: one framing
// for all pictures of a vehicle, so that they compare.
engine::Rect vehicleBounds(int n, const std::vector<VehiclePose>& poses);

// The framing that fits `bounds` into a picture of `size` with a margin, never enlarged.
Framing frameFor(const engine::Rect& bounds, engine::Size size);

struct VehicleShot {
    engine::Ref<engine::Scene> scene;
    // Images of the vehicle that the asset pack does not have.
    std::vector<std::string> missingImages;
};

// The scene of vehicle n in the pose on the backdrop image; with `numbers`, each part's number
// is written at its position (its anchor point).
VehicleShot vehicleShot(int n, const VehiclePose& pose, const Framing& framing,
                        const std::string& backdrop, bool numbers);
