// House views 9 to 12 raise the structure on the foundation of views 5 to 8: the delivery
// truck brings the formwork and the steel the child drags onto the pillars' footing, in either
// order (9); the concrete mixer pours the pillar at a tap (10); the truck brings the first
// walls and the chimney, dragged on in a fixed order (11); and the crane truck sets the roof at
// a tap (12).

#include "game/activities/house/Homestead.h"

using namespace engine;

namespace {

// View 9: the footing, which shows its pillar ready boxed in once the formwork stands.
constexpr size_t kFooting = 2;

} // namespace

// --- view 9: formwork and steel --------------------------------------------------------------

// The wood goes round the footing and the steel in it; the steel alone is enough for the
// concrete, so it ends the view whether or not the wood is up.
// clang-format off
const Homestead::DragView Homestead::kView9Drags{
    .items = {{
        {.item = 1, .target = 0, .radius = 80, .shown = {0, 4},
         .then = &Homestead::view9FormworkSet},
        {.item = 2, .target = 0, .radius = 80, .shown = {1, 3},
         .then = &Homestead::finishDrags},
    }},
    .ordered = false,
};
// clang-format on

void Homestead::setUPView9() {
    Layer* truck = beginDelivery(9, 2, {-70, 130}, "PA_Truck9_2.png");
    addTarget("HSV_WoodRCC_Wood1.png", {669, 236})->setVisible(false);
    addTarget("HSV_WoodRCC_IrodnPipe2.png", {670, 239})->setVisible(false);
    addTarget("HSV_SandFull1_WithPillar.png", {644, 200});
    addTarget("HSV_WoodRCC_IrodnPipe1.png", {670, 239})->setVisible(false);
    addTarget("HSV_WoodRCC_Wood2.png", {669, 236})->setVisible(false);
    addTruckItem(truck, "HSV_TruckObject24.png", {347, 399});
    addTruckItem(truck, "HSV_TruckObject15.png", {347, 409});
}

void Homestead::view9FormworkSet() {
    // No hint follows: the steel still waits on the truck, and the child finds it alone.
    m_targets[kFooting]->setImage("HSV_SandFull2_WithPillar.png");
}

// --- view 11: walls and chimney --------------------------------------------------------------

// The sand round the pillars goes first, then the chimney, then the wall.
// The wall is big, so it snaps from further away.
// clang-format off
const Homestead::DragView Homestead::kView11Drags{
    .items = {{
        {.item = 3, .target = 1, .radius = 80,  .shown = {1}, .then = &Homestead::showDragHint},
        {.item = 2, .target = 2, .radius = 80,  .shown = {2}, .then = &Homestead::showDragHint},
        {.item = 1, .target = 3, .radius = 150, .shown = {3}, .then = &Homestead::finishDrags},
    }},
};
// clang-format on

void Homestead::setUPView11() {
    Layer* truck = beginDelivery(11, 0, {-200, 100});
    addTarget("HSV_RCCPillar3.png", {659, 236});
    addTarget("HSV_RCCPillarSand.png", {659, 236})->setVisible(false);
    Sprite* chimney = addTarget("HSV_HomeChimney.png", {434, 325});
    chimney->setAnchorPoint({0.18f, 0.32f});
    chimney->setVisible(false);
    addTarget("HSV_WallSteelFull.png", {661, 452})->setVisible(false);
    addTruckItem(truck, "HSV_TruckObject17.png", {348, 453});
    addTruckItem(truck, "HSV_TruckObject4.png", {517, 455});
    addTruckItem(truck, "HSV_TruckObject2.png", {430, 455});
    m_stepCount = 2;
}
