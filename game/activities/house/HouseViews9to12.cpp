// House views 9 to 12 raise the structure on the foundation of views 5 to 8: the delivery
// truck brings the formwork and the steel the child drags onto the pillars' footing, in either
// order (9); the concrete mixer pours the pillar at a tap (10); the truck brings the first
// walls and the chimney, dragged on in a fixed order (11); and the crane truck sets the roof at
// a tap (12).

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/activities/house/Homestead.h"

using namespace engine;

namespace {

// View 9: the footing, which shows its pillar ready boxed in once the formwork stands.
constexpr size_t kFooting = 2;
// View 10: the concrete mixer, and the pillar it pours in over the formwork.
constexpr int kMixer = 10;
constexpr size_t kPouredPillar = 3;
// View 12: the crane truck, the roof, and the roof piece on the crane's hook.
constexpr int kCraneTruck = 11;
constexpr size_t kRoof = 3;
constexpr size_t kHookedRoof = 0;

} // namespace

// --- view 9: formwork and steel --------------------------------------------------------------

// The wood goes round the footing and the steel in it; the steel alone is enough for the
// concrete, so it ends the view whether or not the wood is up.
// clang-format off
const Homestead::DragView Homestead::kView9Drags{
    .items = {{
        // item target radius shown   then
        {1,    0,     80,    {0, 4}, &Homestead::view9FormworkSet},
        {2,    0,     80,    {1, 3}, &Homestead::finishDrags},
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

// --- view 10: pouring the pillar -------------------------------------------------------------

void Homestead::setUPView10() {
    Layer* layer = beginView(10, kMixer, "HSV_BG1.png");
    Layer* mixer = buildVehicle(kMixer, layer, 0);
    part(7)->setVisible(false);
    part(8)->setVisible(false);
    // The mixer stops behind the formwork with its hopper over the frame's back board, where
    // the concrete pours from and the child can see it.
    m_waypoints = {{190, 160}};
    startOffScreen(mixer, m_waypoints[0]);

    addTarget("HSV_WoodRCC_Wood1.png", {659, 236});
    addTarget("HSV_WoodRCC_IrodnPipe2.png", {660, 239});
    addTarget("HSV_WoodRCC_Sand.png", {658, 241});
    addTarget("HSV_RCCPillar2.png", {658, 245})->setOpacity(0);
    addTarget("HSV_WoodRCC_Pillar.png", {658, 241});
    addTarget("HSV_WoodRCC_IrodnPipe1.png", {660, 239});
    addTarget("HSV_WoodRCC_Wood2.png", {659, 236});

    addSiteParticle("Prtcl_HouseBuildV10_Fall.plist", {438, 441});

    driveInSpinning(mixer, {2, 3, 4, 5}, [this] { blinkAt(worldPositionOf(part(6))); });
}

float Homestead::view10Began() {
    if (!startTapStep())
        return -1;
    m_siteParticle->resetSystem();
    m_targets[kPouredPillar]->runAction(FadeTo::create(8, 255));
    m_actionSoundId = audio().playEffect("h10_concrete_mixer_action_2.mp3", true);
    finishAfter(8, [this] {
        audio().stopEffect(m_actionSoundId);
        m_siteParticle->stopSystem();
    });
    return 8;
}

// --- view 11: walls and chimney --------------------------------------------------------------

// The sand round the pillars goes first, then the chimney, then the wall.
// The wall is big, so it snaps from further away.
// clang-format off
const Homestead::DragView Homestead::kView11Drags{
    .items = {{
        // item target radius shown then
        {3,    1,     80,    {1},  &Homestead::showDragHint},
        {2,    2,     80,    {2},  &Homestead::showDragHint},
        {1,    3,     150,   {3},  &Homestead::finishDrags},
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

// --- view 12: setting the roof ---------------------------------------------------------------

void Homestead::setUPView12() {
    Layer* layer = beginView(12, kCraneTruck, "HSV_BG1.png");
    Layer* crane = buildVehicle(kCraneTruck, layer, 3);
    m_waypoints = {{-250, -40}};
    startOffScreen(crane, m_waypoints[0]);

    addTarget("HSV_RCCPillarSand.png", {659, 236});
    addTarget("HSV_HomeChimney.png", {434, 325})->setAnchorPoint({0.18f, 0.32f});
    addTarget("HSV_WallSteelFull.png", {661, 452});
    addTarget("HSV_HomeUpRoof.png", {644, 427})->setVisible(false);
    addTruckItem(crane, "HSV_TruckObject25.png", {954, 417}, 0);

    driveInAnimated(crane, 6, m_truckItems[kHookedRoof], {}, driveTime * 1.5);
}

float Homestead::view12Began() {
    if (!startTapStep())
        return -1;
    m_targets[kRoof]->setVisible(true);
    m_truckItems[kHookedRoof]->setVisible(false);
    smallBurstAt(worldPositionOf(m_targets[kRoof]));
    finishAfter(1);
    return 1;
}
