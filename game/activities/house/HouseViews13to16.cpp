// The last four house views finish the house and lay its garden, each with the delivery truck:
// the child drags the block walls, the walls, the door, the window, the upper floor and the
// stairs on in order (13), paints the walls with the roller (14), lays the grass and eight
// garden things in order (15), and sets out five more before putting the flower box on the
// window with a tap (16).

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/activities/common/Feedback.h"
#include "game/activities/house/Homestead.h"
#include "game/core/SceneFunctions.h"

using namespace engine;

namespace {

constexpr Vec2 kTruckStop = {-200, -200};
// Views 13 and 14: the house, its parts drawn over one another at one point; the roof, and
// the gable, windows and door, sit where they join the walls, at the same points in both views.
constexpr Vec2 kHouse = {655, 427};
constexpr Vec2 kRoof = {644, 427};
constexpr Vec2 kHouseFront = {657, 429};
// View 14: the wall colour the roller paints on, and the tray on the truck the roller is
// taken from (1-based).
constexpr size_t kWallColour = 1;
constexpr int kRollerTray = 2;
// View 15: the grass, and the grass roll it is laid from.
constexpr size_t kGrass = 2;
constexpr size_t kGrassRoll = 10;
constexpr float kGrassFade = 2;
// View 16: the flower box on the window.
constexpr size_t kFlowerBox = 15;

} // namespace

// --- view 13: the house's parts in order -----------------------------------------------------

// The block walls first, then the walls, the door, the window, the upper floor and the
// stairs. The block walls' hint points low on them, where they stand on the footing.
// clang-format off
const Homestead::DragView Homestead::kView13Drags{
    .items = {{
        // item target radius shown   then                        snap offset hint offset
        {6,    5,     150,   {5},    &Homestead::showDragHint, {},         {30, -120}},
        {5,    7,     120,   {7, 6}, &Homestead::showDragHint},
        {4,    8,     120,   {8},    &Homestead::showDragHint, {},         {80, -40}},
        {3,    9,     120,   {9},    &Homestead::showDragHint, {},         {-20, -20}},
        {2,    10,    150,   {10},   &Homestead::showDragHint, {},         {0, 110}},
        {1,    11,    100,   {11},   &Homestead::finishDrags,  {},         {0, -30}},
    }},
};
// clang-format on

void Homestead::setUPView13() {
    Layer* truck = beginDelivery(13, 5, kTruckStop);
    addTarget("HSV_RCCPillarSand.png", {659, 236}, 0);
    addTarget("HSV_HomeChimney.png", {434, 325})->setAnchorPoint({0.18f, 0.32f});
    addTarget("HSV_HomeCimentBlock.png", kHouse, 0);
    addTarget("HSV_WallSteelFull.png", {661, 452});
    addTarget("HSV_HomeUpRoof.png", kRoof, 3);
    for (Sprite* part : {
             addTarget("HSV_HomeCimentBlock2.png", kHouse, 0),
             addTarget("HSV_WallBack.png", {659, 396}, 0),
             addTarget("HSV_WallUp.png", {659, 396}),
             addTarget("HSV_HomeDoor.png", kHouseFront, 2),
             addTarget("HSV_HomeWindow.png", kHouseFront),
             addTarget("HSV_HomeUpHouse.png", kHouseFront, 3),
             addTarget("HSV_HomeStairs.png", {809, 149}, 3),
         })
        part->setVisible(false);
    addTruckItem(truck, "HSV_TruckObject16.png", {350, 432}, -2);
    addTruckItem(truck, "HSV_TruckObject21.png", {315, 476}, -2);
    addTruckItem(truck, "HSV_TruckObject23.png", {392, 445});
    addTruckItem(truck, "HSV_TruckObject5.png", {514, 466});
    addTruckItem(truck, "HSV_TruckObject22.png", {424, 443}, -2);
    addTruckItem(truck, "HSV_TruckObject6.png", {414, 443});
    m_stepCount = 5;
}

// --- view 14: painting the walls -------------------------------------------------------------

// What follows the finger is the roller held for painting; the tray stays on the truck without
// it until the roller is put back, and cannot be picked again once the painting starts.
// clang-format off
const Homestead::DragView Homestead::kView14Drags{
    .items = {{
        // item target radius shown then                       snap offset hint offset burst
        {2,    1,     100,   {},   &Homestead::view14Paint, {},         {},         false},
    }},
    .ordered = false,
    .proxyImage = "HSV_TruckObject10.png",
    .emptiedImage = "HSV_PaintTray.png",
};
// clang-format on

void Homestead::setUPView14() {
    Layer* truck = beginDelivery(14, 8, kTruckStop);
    addTarget("HSV_HomeJoint.png", kHouse);
    addTarget("HSV_HomeWallColor.png", kHouse)->setOpacity(0);
    addTarget("HSV_HomeUpRoof.png", kRoof);
    addTarget("HSV_HomeUpHouse.png", kHouseFront);
    addTarget("HSV_HomeWindow.png", kHouseFront);
    addTarget("HSV_HomeDoor.png", kHouseFront);
    addTarget("HSV_HomeStairs.png", {809, 149});
    addTruckItem(truck, "HSV_TruckObject11.png", {326, 441});
    addTruckItem(truck, "HSV_TruckObject12.png", {485, 452});
}

void Homestead::view14Paint() {
    // The roller swings along the wall, from just past its left end to a quarter past its
    // middle, once a second each way, while the colour comes in.
    Sprite* wall = m_targets[kWallColour];
    const Vec2 at = wall->position();
    const float width = wall->contentSize().width;
    const Vec2 left = {at.x - 0.52f * width, at.y - 60};
    const Vec2 right = {at.x + 0.25f * width, at.y - 60};
    Sprite* roller = m_dragProxy;
    roller->setLocalZOrder(6);
    roller->setPosition(left);
    roller->runAction(RepeatForever::create(
        Sequence::create({MoveTo::create(1, right), MoveTo::create(1, left)})));
    wall->setVisible(true);
    wall->setOpacity(0);
    wall->runAction(FadeTo::create(10, 255));
    m_actionSoundId = audio().playEffect("PaintHouse_Tool.mp3", true);
    finishAfter(10, [this, roller, wall] {
        audio().stopEffect(m_actionSoundId);
        roller->stopAllActions();
        roller->setPosition(kParkedOffScreen);
        restoreEmptiedItem(kRollerTray);
        smallBurstAt(worldPositionOf(wall));
    });
    TouchDisable(10);
}

// --- views 15 and 16: the garden -------------------------------------------------------------

void Homestead::addGarden(bool laid) {
    addTarget("HSV_HomeFullWithColor.png", kHouse);
    addTarget("HSV_HomeStairs.png", {809, 149});
    // Until the lawn is laid the house stands on the sand raked round it in the walls view;
    // the lawn comes in over the sand.
    if (!laid)
        createSprite(m_viewLayers[static_cast<size_t>(currentView() - 1)], "HSV_RCCPillarSand.png",
                     {659, 236}, 1, 1, 0);
    // The truck parks in front of the house's left half, so the garden's front things stand
    // right of it: the pots either side of the stairs.
    for (Sprite* thing : {
             addTarget("HSV_BGGrass.png", {512, 289}, 0),
             addTarget("HSV_GroundDecoration1.png", {512, 527}, 0),
             addTarget("HSV_GroundDecoration8.png", {341, 547}, 0),
             addTarget("HSV_GroundDecoration8.png", {111, 552}, 0),
             addTarget("HSV_GroundDecoration9.png", {58, 588}, 0),
             addTarget("HSV_GroundDecoration9.png", {974, 616}, 0),
             addTarget("HSV_GroundDecoration7.png", {945, 194}, 2),
             addTarget("HSV_GroundDecoration7.png", {696, 194}, 2),
         })
        thing->setVisible(laid);
}

// The grass first, then eight garden things. The first of them snaps 400 points left of the
// middle of the picture it shows, at that picture's left end.
// clang-format off
const Homestead::DragView Homestead::kView15Drags{
    .items = {{
        // item target radius shown then                          snap offset hint offset burst
        {8,    10,    80,    {10}, &Homestead::view15LayGrass, {},         {},         false},
        {7,    3,     100,   {3},  &Homestead::showDragHint,   {-400, 0}},
        {6,    6,     150,   {6},  &Homestead::showDragHint},
        {5,    7,     80,    {7},  &Homestead::showDragHint},
        {4,    4,     80,    {4},  &Homestead::showDragHint},
        {3,    5,     80,    {5},  &Homestead::showDragHint},
        {2,    8,     80,    {8},  &Homestead::showDragHint},
        {1,    9,     80,    {9},  &Homestead::finishDrags},
    }},
};
// clang-format on

void Homestead::setUPView15() {
    Layer* truck = beginDelivery(15, 8, kTruckStop, "PA_Truck9_2.png");
    addGarden(false);
    addTarget("HSV_TruckObject9.png", {130, 438}, 0)->setVisible(false);
    // Three pairs of things, each pair one on the other, and two more of a kind.
    addTruckItem(truck, "HSV_TruckObject14.png", {302, 435});
    addTruckItem(truck, "HSV_TruckObject14.png", {302, 435});
    addTruckItem(truck, "HSV_TruckObject18.png", {396, 448});
    addTruckItem(truck, "HSV_TruckObject18.png", {396, 448});
    addTruckItem(truck, "HSV_TruckObject19.png", {490, 467});
    addTruckItem(truck, "HSV_TruckObject19.png", {490, 467});
    addTruckItem(truck, "HSV_TruckObject1.png", {449, 431});
    addTruckItem(truck, "HSV_TruckObject1.png", {453, 421});
    m_stepCount = 7;
}

void Homestead::view15LayGrass() {
    // The roll unrolls into the lawn: the grass comes in as the roll goes. Picks wait until
    // the lawn is down, when the hand shows the next thing.
    Sprite* grass = m_targets[kGrass];
    Sprite* roll = m_targets[kGrassRoll];
    grass->setOpacity(0);
    grass->setVisible(true);
    grass->runAction(FadeTo::create(kGrassFade, 255));
    roll->runAction(FadeTo::create(kGrassFade, 0));
    runAction(Sequence::create({DelayTime::create(kGrassFade), CallFunc::create([this, roll] {
                                    smallBurstAt(worldPositionOf(roll));
                                    showDragHint();
                                })}));
    TouchDisable(kGrassFade);
}

// Five more garden things; then the hand shows the window, where a tap puts the flower box.
// clang-format off
const Homestead::DragView Homestead::kView16Drags{
    .items = {{
        // item target radius shown then
        {5,    10,    80,    {10}, &Homestead::showDragHint},
        {4,    11,    100,   {11}, &Homestead::showDragHint},
        {3,    12,    100,   {12}, &Homestead::showDragHint},
        {2,    13,    100,   {13}, &Homestead::showDragHint},
        {1,    14,    80,    {14}, &Homestead::view16ShowWindow},
    }},
};
// clang-format on

void Homestead::setUPView16() {
    Layer* truck = beginDelivery(16, 8, kTruckStop, "PA_Truck9_2.png");
    // The garden as the child laid it in view 15; the rose bush and the tulips go in front of
    // the pots, clear of the parked truck.
    addGarden(true);
    for (Sprite* thing : {
             addTarget("HSV_GroundDecoration6.png", {163, 534}, 0),
             addTarget("HSV_GroundDecoration2.png", {255, 486}, 0),
             addTarget("HSV_GroundDecoration3.png", {78, 323}, 0),
             addTarget("HSV_GroundDecoration4.png", {1000, 92}, 9),
             addTarget("HSV_GroundDecoration5.png", {700, 110}, 8),
             addTarget("HSV_HomeWindowFlower.png", kHouse, 8),
         })
        thing->setVisible(false);
    addTruckItem(truck, "HSV_TruckObject8.png", {358, 442});
    addTruckItem(truck, "HSV_TruckObject7.png", {422, 434});
    addTruckItem(truck, "HSV_TruckObject13.png", {372, 410});
    addTruckItem(truck, "HSV_TruckObject3.png", {436, 434});
    addTruckItem(truck, "HSV_TruckObject20.png", {512, 468});
    m_stepCount = 4;
}

void Homestead::view16ShowWindow() {
    blinkAt(worldPositionOf(m_targets[kFlowerBox]));
}

float Homestead::view16Began() {
    // The flower box, once everything is off the truck and the hand shows the window.
    if (m_stepCount >= 0 || m_pickedItem != 0 || !startTapStep())
        return -1;
    m_targets[kFlowerBox]->setVisible(true);
    smallBurstAt(worldPositionOf(m_targets[kFlowerBox]));
    finishAfter(1);
    return -1;
}
