#pragma once

// How a child's finger covers the truck wash's vehicle, as finger points in the wash layer's
// space: rows over the bubbles with the foam gun, the brush slid back and forth across the
// vehicle, and three lines over the soapy film with the water gun. The guns reach the spot
// kSprayFromFinger from the finger, so their strokes are aimed for that. The bot washes with
// these strokes, and so do the truck wash's tests.

#include "engine/core/Math.h"
#include "game/minigames/wash/TruckWashView.h"

#include <vector>

namespace wash_strokes {

constexpr engine::Vec2 kSprayFromFinger = TruckWashView::kProbeFromFinger;

// The box round every bubble's middle (a middle part of the screen when there are none).
engine::Rect bubbleArea(const TruckWashView& wash);
std::vector<engine::Vec2> foam(const TruckWashView& wash);
std::vector<engine::Vec2> brush(const TruckWashView& wash);
std::vector<engine::Vec2> rinse(const TruckWashView& wash);

} // namespace wash_strokes
