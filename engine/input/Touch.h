#pragma once

// One finger on the screen, in design points (origin bottom left).

#include "engine/core/Math.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;

    Touch() = default;
    // A finger that has not moved yet.
    Touch(int id_, Vec2 at) : id(id_), location(at), previousLocation(at), startLocation(at) {}
    Touch(int id_, Vec2 at, Vec2 previous, Vec2 start)
        : id(id_), location(at), previousLocation(previous), startLocation(start) {}
};

// Key codes the game listens for. The back key (Escape on a desktop, the Android back key) is
// reported as code 6.
enum class KeyCode : int {
    Unknown = 0,
    Back = 6,
};

} // namespace engine
