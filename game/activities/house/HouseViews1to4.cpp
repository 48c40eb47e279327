// The first four house views prepare the site: the crane loads four felled trees onto a
// truck (1), the hydraulic hammer breaks a boulder (2), the bulldozer clears the grass (3) and
// the digger digs the foundation hole (4). All four are played by tapping the hint hand.

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/activities/house/Homestead.h"
#include "game/core/SceneFunctions.h"
#include "game/vehicles/PA_Trucks.h"

#include <algorithm>

using namespace engine;

namespace {

// View 1: where the truck carries the four logs, in loading order (in its holder's space).
constexpr Vec2 kLoadSlots[4] = {{294, 444}, {294, 454}, {284, 444}, {304, 454}};
constexpr int kCrane = 1;
constexpr int kTruck = 16;

} // namespace

// --- view 1: loading trees -------------------------------------------------------------------

void Homestead::setUPView1() {
    Layer* layer = beginView(1, kCrane, "HSV_BG2.png");
    Layer* crane = buildVehicle(kCrane, layer, 2);
    Layer* truck = buildVehicle(kTruck, layer, 3);
    m_waypoints = {{-370, 0}, {-170, 0}, {110, 0}, {50, 0}};
    m_secondWaypoints = {{170, -200}};
    startOffScreen(crane, m_waypoints[0]);
    startOffScreen(truck, m_secondWaypoints[0]);

    addTarget("HSV_Stone.png", {675, 454});
    addTarget("HSV_Tree1.png", {378, 536});
    addTarget("HSV_Tree1.png", {580, 504});
    addTarget("HSV_Tree1.png", {858, 535});
    addTarget("HSV_Tree1.png", {768, 618}, 0);

    for (Vec2 at : kLoadSlots) {
        Sprite* load = addTruckItem(truck, "HSV_Tree2.png", at);
        load->setRotation(-90);
        load->setVisible(false);
    }
    Sprite* boom = part(3);
    Sprite* carried = addTruckItem(boom, "HSV_Tree2.png", {255, -40});
    carried->setRotation(-40);
    carried->setVisible(false);
    // The grab's front jaw, drawn over the carried log so that the log lies inside the grab.
    addTruckItem(boom, "PA_Truck1_6_Up.png", {238, 15}, 3)->setAnchorPoint({0, 1});

    m_stepCount = 1;
    driveInAnimated(crane, 6, part(5));
}

float Homestead::view1Began() {
    if (!startTapStep())
        return -1;
    float hold = 1;
    if (m_stepCount == 1) {
        // The truck comes for the first log. The crane's idle loop may still be playing (a
        // first tap just before 10.2 s); it ends here so it cannot outlive its id.
        stopAllActionsByTag(kIdleSequenceTag);
        audio().stopEffect(m_idleSoundId);
        m_idleSoundId = audio().playEffect("h13_blue_truck_action_idle.mp3", true);
        m_vehicles->holder(kTruck)->runAction(
            Sequence::create({MoveTo::create(driveTime, m_secondWaypoints[0]),
                              CallFunc::create([this] { audio().stopEffect(m_idleSoundId); })}));
        hold = driveTime;
    }
    part(4)->runAction(Sequence::create({ScaleTo::create(1, 1, 1.3f), ScaleTo::create(1, 1)}));
    part(3)->runAction(Sequence::create({
        RotateTo::create(1, -20),
        CallFunc::create(
            [this] { m_actionSoundId = audio().playEffect("h14_aerial_platform_action_2.mp3"); }),
        RotateTo::create(1, 0),
        CallFunc::create([this] {
            audio().stopEffect(m_actionSoundId);
            m_targets[static_cast<size_t>(m_stepCount)]->setVisible(false);
            m_truckItems[4]->setVisible(true);
        }),
        DelayTime::create(hold),
        CallFunc::create([this] { view1Loaded(); }),
    }));
    return hold + 2;
}

void Homestead::view1Loaded() {
    const int k = m_stepCount;
    Sprite* load = m_truckItems[static_cast<size_t>(k - 1)];
    smallBurstAt(worldPositionOf(load));
    m_truckItems[4]->setVisible(false);
    load->setVisible(true);
    ++m_stepCount;
    if (k == 4) {
        m_vehicles->holder(kTruck)->runAction(
            MoveTo::create(driveTime, {1500, m_secondWaypoints[0].y}));
        finishAfter(2);
        return;
    }
    m_vehicles->holder(kCrane)->runAction(Sequence::create(
        {MoveTo::create(2, m_waypoints[static_cast<size_t>(k)]), DelayTime::create(0.1),
         CallFunc::create([this] { blinkAt(worldPositionOf(part(5))); })}));
}

// --- view 2: breaking a boulder --------------------------------------------------------------

void Homestead::setUPView2() {
    Layer* layer = beginView(2, 2, "HSV_BG2.png");
    Layer* hammer = buildVehicle(2, layer, 2);
    m_waypoints = {{-150, 80}};
    startOffScreen(hammer, m_waypoints[0]);

    Sprite* stone = addTarget("HSV_Stone.png", {675, 254});
    addTarget("HSV_StoneBroken.png", {675, 234})->setOpacity(0);

    addSiteParticle("Prtcl_HouseBuildV2_StoneBreak.plist", stone->position() - Vec2{0, 30});

    driveInAnimated(hammer, 7, part(6));
}

float Homestead::view2Began() {
    if (!startTapStep())
        return -1;
    Sprite* hammer = part(6);
    const Vec2 rest = vibrate(hammer);
    m_actionSoundId = audio().playEffect("h2_hydro_hammer_action_1.mp3", true);
    m_targets[0]->runAction(FadeTo::create(4, 0));
    m_targets[1]->runAction(FadeTo::create(4, 255));
    m_siteParticle->resetSystem();
    finishAfter(4, [this, hammer, rest] {
        audio().stopEffect(m_actionSoundId);
        hammer->stopAllActions();
        hammer->setPosition(rest);
        m_siteParticle->stopSystem();
    });
    return 4;
}

// --- view 3: clearing the grass --------------------------------------------------------------

void Homestead::setUPView3() {
    Layer* layer = beginView(3, 3, "HSV_BG1.png");
    Layer* dozer = buildVehicle(3, layer, 2);
    m_waypoints = {{-640, -80}};
    startOffScreen(dozer, m_waypoints[0]);

    Ref<ProgressBar> grass = ProgressBar::create(Sprite::create("HSV_BGGrass.png"));
    grass->setScale(1, 1.15f);
    grass->setAnchorPoint({0, 0.5f});
    // Anchored on the right: the grass goes from its left edge, where the blade is.
    grass->setMidpoint({1, 0});
    grass->setBarChangeRate({1, 0});
    grass->setPercentage(100);
    grass->setPosition(238, 289);
    layer->addChild(grass);
    m_grassBar = grass;

    addTarget("HSV_GrassCliar.png", {219, 289});

    spin(part(3));
    spin(part(4));
    dozer->runAction(Sequence::create({MoveTo::create(driveTime * 0.5, m_waypoints[0]),
                                       DelayTime::create(0.1), CallFunc::create([this] {
                                           // The bulldozer has arrived: its engine sound ends
                                           // now rather than at the frame's 10.2 s.
                                           stopActionByTag(kIdleSequenceTag);
                                           audio().stopEffect(m_idleSoundId);
                                           part(3)->stopAllActionsByTag(kDriveTag);
                                           part(4)->stopAllActionsByTag(kDriveTag);
                                           blinkAt(worldPositionOf(part(2)), {100, -80});
                                       })}));
}

float Homestead::view3Began() {
    if (!startTapStep())
        return -1;
    m_idleSoundId = audio().playEffect("h3_bulldozer_action_idle.mp3", true);
    spin(part(3));
    spin(part(4));
    m_vehicles->holder(3)->runAction(MoveBy::create(25, {1500, 0}));
    m_targets[0]->runAction(MoveBy::create(25, {1500, 0}));
    m_grassBar->runAction(ProgressTo::create(22, 0));
    finishAfter(25, [this] {
        audio().stopEffect(m_idleSoundId);
        part(3)->stopAllActions();
        part(4)->stopAllActions();
    });
    return 25;
}

// --- view 4: digging the hole ----------------------------------------------------------------

void Homestead::setUPView4() {
    Layer* layer = beginView(4, 4, "HSV_BG1.png");
    Layer* digger = buildVehicle(4, layer, 2);
    m_waypoints = {{-200, 30}};
    startOffScreen(digger, m_waypoints[0]);

    // The hole opens as it is dug: no width until the first tap.
    Sprite* back = addTarget("HSV_HoleInGroundBack.png", {669, 246});
    back->setScaleX(0);
    addTarget("HSV_HoleInGroundUp.png", {669, 246})->setScaleX(0);

    addSiteParticle("Prtcl_HouseBuildV4_Digging.plist", back->position() - Vec2{0, 30});

    driveInAnimated(digger, 7, part(6));
}

float Homestead::view4Began() {
    if (!startTapStep())
        return -1;
    Sprite* arm = part(4);
    arm->runAction(RepeatForever::create(Sequence::create({
        RotateTo::create(1, -30),
        CallFunc::create(
            [this] { m_actionSoundId = audio().playEffect("h14_aerial_platform_action_2.mp3"); }),
        RotateTo::create(1, 0),
        CallFunc::create([this] {
            m_siteParticle->resetSystem();
            audio().stopEffect(m_actionSoundId);
        }),
    })));

    // The hole darkens in steps as the earth comes out: opacity 50, 100, ... 250, one step
    // every 2 s; the back's call-back runs before the front's, which raises the step.
    m_opacityStep = 50;
    Sprite* back = m_targets[0];
    Sprite* front = m_targets[1];
    for (Sprite* hole : {back, front}) {
        hole->setScale(1, 1);
        hole->setOpacity(0);
    }
    back->runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(1.5),
        CallFunc::create([this, back] { back->setOpacity(static_cast<uint8_t>(m_opacityStep)); }),
        DelayTime::create(0.5),
    })));
    front->runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(1.5),
        CallFunc::create([this, front] {
            front->setOpacity(static_cast<uint8_t>(m_opacityStep));
            m_opacityStep = std::min(m_opacityStep + 50, 255.0f);
        }),
        DelayTime::create(0.5),
    })));

    finishAfter(10, [this, arm, back, front] {
        audio().stopEffect(m_actionSoundId);
        arm->stopAllActions();
        for (Sprite* hole : {back, front}) {
            hole->stopAllActions();
            hole->setScale(1);
        }
    });
    return 10;
}
