#pragma once

// Where the lot's finished things stand, for the view that lays them and the views after it
// that find them laid: the path's band and the ten lawn decorations (each with where it rides
// on the delivery truck, in the truck's layer, and its place on the lot, in scene space).

#include "engine/core/Math.h"

namespace playground_lot {

inline constexpr engine::Vec2 kPathAt{660, 192};

struct Decoration {
    const char* image;
    engine::Vec2 home;
    engine::Vec2 site;
};
inline constexpr Decoration kDecorations[] = {
    {"PlayGround_GrassItem1.png", {386, 376}, {482, 526}},
    {"PlayGround_GrassItem2.png", {276, 398}, {162, 594}},
    {"PlayGround_GrassItem2.png", {532, 398}, {936, 600}},
    {"PlayGround_GrassItem3.png", {268, 386}, {40, 532}},
    {"PlayGround_GrassItem3.png", {324, 386}, {238, 536}},
    {"PlayGround_GrassItem3.png", {376, 386}, {424, 534}},
    {"PlayGround_GrassItem3.png", {428, 386}, {586, 538}},
    {"PlayGround_GrassItem3.png", {478, 386}, {760, 538}},
    {"PlayGround_GrassItem3.png", {532, 386}, {892, 536}},
    {"PlayGround_GrassItem3.png", {352, 386}, {1016, 538}},
};

} // namespace playground_lot
