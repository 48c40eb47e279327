// House views 5 to 8 lay the foundation in the hole that view 4 dug: the tipper fills it with
// sand (5), the compactor packs the sand flat (6), the trencher digs eight post holes in two
// rows of four (7) and the pile driver sets a pillar into each (8). All four are played by
// tapping the hint hand.

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/activities/common/Feedback.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/activities/house/Homestead.h"
#include "game/core/AssetNames.h"
#include "game/core/SceneFunctions.h"
#include "game/vehicles/PA_Trucks.h"

using namespace engine;

namespace {

// The pit of view 4, where the sand goes: its back wall, the sand in it, its near rim.
constexpr Vec2 kPit = {669, 246};
enum PitLayer : size_t { kPitBack, kPitSand, kPitRim, kPackedSand };
// Views 7 and 8: the sand (target 0), then a hole or pillar per stop (targets 1 to 8).
constexpr int kStops = 8;
constexpr Vec2 kPackedSandAt = {669, 226};

// View 5: the tipper truck, entering mirrored so that it backs its body over the pit.
constexpr int kTipper = 16;
constexpr int kTipperBody = 3;
constexpr size_t kTipperLoad = 0;
// How far the load sinks in the body as it pours out: its top goes from above the rim to
// below it.
constexpr float kLoadSinks = 60;

// View 6: the compactor, the excavator with a vibrating plate on its arm.
constexpr int kCompactor = 6;
constexpr int kCompactorPlate = 6;
constexpr int kCompactorTracks = 7;

// View 7: the trencher, its drill's tip 100 under the drill's pin.
constexpr int kTrencher = 7;
constexpr int kTrencherTracks = 6;
constexpr int kTrencherDrill = 7;
constexpr Vec2 kDrillTipOffset = {0, -100};
constexpr Vec2 kTrencherStops[kStops] = {{90, 120}, {-50, 120}, {-191, 120}, {-340, 120},
                                         {110, 40}, {-50, 40},  {-201, 40},  {-360, 40}};
constexpr Vec2 kPostHoles[kStops] = {{911, 304}, {771, 304}, {620, 304}, {480, 304},
                                     {931, 227}, {771, 227}, {620, 227}, {460, 227}};

// View 8: the pile driver, its pile the hint point.
constexpr int kPileDriver = 8;
constexpr int kPile = 5;
constexpr int kPileDriverTracks = 8;
constexpr Vec2 kPileDriverStops[kStops] = {{180, 50},  {50, 50},  {-100, 50},  {-240, 50},
                                           {210, -40}, {60, -40}, {-105, -40}, {-270, -40}};
constexpr Vec2 kPillars[kStops] = {{898, 318}, {760, 318}, {611, 318}, {470, 318},
                                   {929, 229}, {771, 229}, {607, 230}, {447, 231}};

} // namespace

// --- view 5: filling the hole ----------------------------------------------------------------

void Homestead::setUPView5() {
    Layer* layer = beginView(5, kTipper, "HSV_BG1.png");
    Layer* tipper = buildVehicle(kTipper, layer, 2);
    tipper->setScaleX(-1);
    m_waypoints = {{-250, -130}};
    startOffScreen(tipper, m_waypoints[0]);

    addSiteParticle("Prtcl_HouseBuildV5_Fall.plist", {562, 311}, 3);

    addTarget("HSV_HoleInGroundBack.png", kPit);
    // The sand grows up out of the pit's floor, from a line a third of the way up the heap.
    Sprite* sand = addTarget("HSV_HoleInGroundSand.png", {669, 218});
    sand->setAnchorPoint({0.5f, 0.35f});
    sand->setScaleY(0);
    addTarget("HSV_HoleInGroundUp.png", kPit);

    // The load, heaped in the body; mirrored back so that it reads the right way round.
    Sprite* load = addTruckItem(part(kTipperBody), "HSV_HoleInGroundSand.png", {200, 131});
    load->setScale(-0.85f, 0.85f);
    load->setRotation(-10);

    // Its wheels are slots 6 to 8.
    driveInSpinning(tipper, {6, 7, 8}, [this] {
        blinkAt(worldPositionOf(part(kTipperBody)), {-150, 50});
    });
}

float Homestead::view5Began() {
    if (!startTapStep())
        return -1;
    part(kTipperBody)
        ->runAction(Sequence::create({
            RotateTo::create(1, -20),
            CallFunc::create([this] { m_siteParticle->resetSystem(); }),
            DelayTime::create(7),
            CallFunc::create([this] { m_siteParticle->stopSystem(); }),
            RotateTo::create(2, 0),
        }));
    // The load sinks below the body's rim while it pours out, so the emptied body does not
    // still show its heap when it comes down.
    m_truckItems[kTipperLoad]->runAction(
        Sequence::create({DelayTime::create(1), MoveBy::create(7, {0, -kLoadSinks})}));
    // The first sand lands a second after it starts to pour: the heap rises only then.
    m_targets[kPitSand]->runAction(Sequence::create({DelayTime::create(2), ScaleTo::create(6, 1)}));
    finishAfter(10);
    return 10;
}

// --- view 6: compacting the sand -------------------------------------------------------------

void Homestead::setUPView6() {
    Layer* layer = beginView(6, kCompactor, "HSV_BG1.png");
    Layer* compactor = buildVehicle(kCompactor, layer, 2);
    m_waypoints = {{-160, 50}};
    startOffScreen(compactor, m_waypoints[0]);

    addTarget("HSV_HoleInGroundBack.png", kPit);
    addTarget("HSV_HoleInGroundSand.png", kPit);
    addTarget("HSV_HoleInGroundUp.png", kPit);
    addTarget("HSV_SandFull.png", kPackedSandAt)->setOpacity(0);

    driveInAnimated(compactor, kCompactorTracks, part(kCompactorPlate), {0, -20});
}

float Homestead::view6Began() {
    if (!startTapStep())
        return -1;
    Sprite* plate = part(kCompactorPlate);
    const Vec2 rest = vibrate(plate);
    m_actionSoundId = audio().playEffect("gc_drag_fail.mp3", true);
    // The heap and the pit's rim sink into the packed sand in the second half.
    for (size_t pitLayer : {kPitBack, kPitSand, kPitRim})
        m_targets[pitLayer]->runAction(
            Sequence::create({DelayTime::create(3), FadeTo::create(3, 0)}));
    m_targets[kPackedSand]->runAction(FadeTo::create(6, 255));
    finishAfter(6, [this, plate, rest] {
        audio().stopEffect(m_actionSoundId);
        plate->stopAllActions();
        plate->setPosition(rest);
    });
    return 6;
}

// --- view 7: digging eight holes -------------------------------------------------------------

void Homestead::setUPView7() {
    Layer* layer = beginView(7, kTrencher, "HSV_BG1.png");
    Layer* trencher = buildVehicle(kTrencher, layer, 2);
    m_waypoints.assign(std::begin(kTrencherStops), std::end(kTrencherStops));
    startOffScreen(trencher, m_waypoints[0]);

    addTarget("HSV_SandFull.png", kPackedSandAt);
    for (int hole = 1; hole <= kStops; ++hole) {
        const Vec2 at = kPostHoles[hole - 1];
        addTarget("HSV_SandHall.png", at)->setOpacity(0);
        m_holeParticles[static_cast<size_t>(hole - 1)] =
            addStoppedParticle(layer, "Prtcl_HouseBuildV7_Digging.plist", at, 1);
    }

    driveInAnimated(trencher, kTrencherTracks, part(kTrencherDrill), kDrillTipOffset,
                    driveTime * 1.5);
}

float Homestead::view7Began() {
    if (!startTapStep())
        return -1;
    const int hole = ++m_stepCount;
    m_actionSoundId = audio().playEffect("h2_hydro_hammer_action_1.mp3");
    Sprite* drill = part(kTrencherDrill);
    animateForever(drill, m_vehicles->secondPartAnimation(), kDriveTag);
    holeParticle(hole)->resetSystem();
    drill->runAction(Sequence::create({
        MoveBy::create(0.4, {0, -10}),
        DelayTime::create(3.2),
        MoveBy::create(0.4, {0, 10}),
        CallFunc::create([this] { view7HoleDug(); }),
    }));
    m_targets[static_cast<size_t>(hole)]->runAction(
        Sequence::create({DelayTime::create(0.4), FadeTo::create(3.2, 255)}));
    // Outlasts the next hint by half a second: the hand shows a moment before it can be tapped.
    return 5.5;
}

void Homestead::view7HoleDug() {
    const int hole = m_stepCount;
    audio().stopEffect(m_actionSoundId);
    holeParticle(hole)->stopSystem();
    part(kTrencherDrill)->stopAllActionsByTag(kDriveTag);
    moveOnFromStop(m_vehicles->holder(kTrencher), hole, kTrencherTracks,
                   [this] { blinkAt(worldPositionOf(part(kTrencherDrill)), kDrillTipOffset); });
}

// --- view 8: setting eight pillars -----------------------------------------------------------

void Homestead::setUPView8() {
    Layer* layer = beginView(8, kPileDriver, "HSV_BG1.png");
    Layer* driver = buildVehicle(kPileDriver, layer, 2);
    m_waypoints.assign(std::begin(kPileDriverStops), std::end(kPileDriverStops));
    startOffScreen(driver, m_waypoints[0]);

    addTarget("HSV_SandFullWithHoleRound.png", kPackedSandAt);
    for (int pillar = 1; pillar <= kStops; ++pillar)
        addTarget(assetName("HSV_SandPillarCut%d.png", pillar).c_str(), kPillars[pillar - 1])
            ->setVisible(false);

    driveInAnimated(driver, kPileDriverTracks, part(kPile), {}, driveTime * 1.5);
}

float Homestead::view8Began() {
    if (!startTapStep())
        return -1;
    const int pillar = ++m_stepCount;
    m_actionSoundId = audio().playEffect("gc_drag_fail.mp3");
    // The pile goes into the ground: it is hidden at the bottom of its stroke, where the
    // pillar it has become shows in the hole.
    part(kPile)->runAction(Sequence::create({
        MoveBy::create(0.6, {0, -20}),
        Hide::create(),
        DelayTime::create(0.8),
        MoveBy::create(0.6, {0, 20}),
        CallFunc::create([this] { view8PillarSet(); }),
    }));
    m_targets[static_cast<size_t>(pillar)]->runAction(
        Sequence::create({DelayTime::create(0.6), Show::create()}));
    // Outlasts the next hint by half a second, as in view 7.
    return 3.5;
}

void Homestead::view8PillarSet() {
    const int pillar = m_stepCount;
    audio().stopEffect(m_actionSoundId);
    moveOnFromStop(m_vehicles->holder(kPileDriver), pillar, kPileDriverTracks, [this] {
        // A new pile stands ready under the hammer.
        part(kPile)->setVisible(true);
        blinkAt(worldPositionOf(part(kPile)));
    });
}
