// The first stages of the bridge: the digger digs a foundation hole on each bank (2) and the
// concrete mixer pours a foundation into each hole (3). Both run one vehicle cycle per bank:
// drive to the bank, the hand shows on the machine, a tap does the work, the vehicle drives
// off and comes back from the other side for the right bank.

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/core/SceneFunctions.h"
#include "game/vehicles/PA_Trucks.h"

using namespace engine;

namespace {

constexpr int kDigger = 4;
constexpr int kMixer = 10;
// Where the hand points at the machine's cab on each bank, in the vehicle layer's space.
constexpr Vec2 kDiggerHand[2] = {{123, 214}, {957, 195}};
constexpr Vec2 kMixerHand[2] = {{259, 531}, {862, 512}};

Ref<Action> swingForever(float degrees) {
    return RepeatForever::create(
        Sequence::create({RotateBy::create(1, -degrees), RotateBy::create(1, degrees)}));
}

} // namespace

Sprite* BridgeBuild_View3::stepPart() const {
    if (m_subView == 2)
        return part(kDigger, 1);
    if (m_subView == 3)
        return part(kMixer, 1);
    return nullptr;
}

void BridgeBuild_View3::stopDriving(int vehicle) {
    for (int k = 1; Sprite* moving = part(vehicle, k); ++k)
        moving->stopAllActionsByTag(kDriveTag);
}

// Bank 1 done: the vehicle drives off to the left, and comes back from the right for bank 2
// while the site pans there (the entrance's own pan alone: two pans at once would add up and
// carry the site past the bank). Bank 2 done: it drives off to the right and the sub-view ends.
void BridgeBuild_View3::leaveBank(int vehicle, float leaveScale) {
    Layer* holder = m_vehicles->holder(vehicle);
    const Vec2 first = vehicleTarget(1);
    const Vec2 second = vehicleTarget(2);
    if (m_bridgeSide == 1) {
        holder->runAction(
            Sequence::create({MoveTo::create(8, {first.x - 1200, first.y}),
                              CallFunc::create([this, vehicle, holder, second, leaveScale] {
                                  audio().stopAllEffects();
                                  stopDriving(vehicle);
                                  holder->setPosition(second.x + 1200, second.y);
                                  holder->setScaleX(leaveScale);
                                  m_bridgeSide = 2;
                                  TruckEnter();
                              })}));
        return;
    }
    holder->runAction(
        Sequence::create({MoveTo::create(8, {1500, first.y}), CallFunc::create([this, vehicle] {
                              m_bridgeSide = 1;
                              audio().stopAllEffects();
                              stopDriving(vehicle);
                              m_worldLayer->runAction(Spawn::create(
                                  {MoveTo::create(0.5, kWorldHome), ScaleTo::create(0.5, 1.0f)}));
                              finishWith(MiniGame::Wash);
                          })}));
}

// --- sub-view 2: the foundation holes ------------------------------------------------------

void BridgeBuild_View3::createSubView2() {
    fillGrass();
    constexpr Vec2 kHoles[2] = {{630, 191}, {1659, 189}};
    for (size_t s = 0; s < 2; ++s) {
        Sprite* hole = createSprite(
            m_worldLayer, s == 0 ? "Bridge_S2_GroundHall_1.png" : "Bridge_S2_GroundHall_2.png",
            kHoles[s], 1, 1, 1);
        hole->setOpacity(0);
        m_groundHoles[s] = hole;
        const Size size = hole->contentSize();
        m_clayParticles[s] = addStoppedParticle(hole, "ClayParticle.plist",
                                                {size.width / 2, size.height / 2 - 120}, 1);
    }
    buildVehicle(kDigger, {-1200, -108});
    part(kDigger, 1)->setOpacity(kRetired);
    m_vehicleTargets = {Vec2{-313, -108}, Vec2{345, -108}};
    onGate(1.3, [this] {
        scheduleOnce(
            "TruckEnter", [this](float) { TruckEnter(); }, 0.5f);
    });
}

void BridgeBuild_View3::arrivedSubView2() {
    Layer* holder = m_vehicles->holder(kDigger);
    holder->runAction(Sequence::create(
        {MoveTo::create(8, vehicleTarget(m_bridgeSide)), CallFunc::create([this, holder] {
             m_vehicleHand->setPosition(kDiggerHand[m_bridgeSide - 1]);
             m_vehicleHand->setVisible(true);
             part(kDigger, 8)->stopAllActionsByTag(kDriveTag);
             audio().stopAllEffects();
             holder->stopAllActions();
             part(kDigger, 1)->setOpacity(kUsable);
         })}));
}

void BridgeBuild_View3::beganSubView2() {
    Sprite* cab = part(kDigger, 1);
    if (!tapped(cab))
        return;
    const int s = m_bridgeSide;
    m_vehicleHand->setVisible(false);
    cab->setOpacity(kRetired);
    tapSound();
    const float d = s == 1 ? 1.0f : -1.0f;
    m_vehicles->holder(kDigger)->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.3, d, 0.98f), ScaleTo::create(0.2, d, 1)})));
    audio().playEffect("h3_bulldozer_action_enter.mp3", true);
    part(kDigger, 3)
        ->runAction(
            Sequence::create({RotateBy::create(0.5, 10), CallFunc::create([this, s] {
                                  m_clayParticles[static_cast<size_t>(s - 1)]->resetSystem();
                                  part(kDigger, 5)->runAction(swingForever(10));
                                  part(kDigger, 7)->runAction(swingForever(40));
                              })}));
    groundHole(s)->runAction(
        Sequence::create({FadeTo::create(5, 255), CallFunc::create([this] { holeDug(); })}));
}

void BridgeBuild_View3::holeDug() {
    const int s = m_bridgeSide;
    m_clayParticles[static_cast<size_t>(s - 1)]->stopSystem();
    audio().stopAllEffects();
    Tool_Complete_Particle(groundHole(s)->position(), false);
    Layer* holder = m_vehicles->holder(kDigger);
    holder->stopAllActions();
    holder->setScaleY(1);
    for (int k : {3, 5, 7}) {
        part(kDigger, k)->stopAllActions();
        part(kDigger, k)->setRotation(0);
    }
    armGate(1);
    audio().playEffect("TruckStartSound.mp3", true);
    animateForever(part(kDigger, 8), m_vehicles->partAnimation(kDigger), kDriveTag);
    leaveBank(kDigger, -0.85f);
}

// --- sub-view 3: the foundations -----------------------------------------------------------

void BridgeBuild_View3::createSubView3() {
    fillGrass();
    constexpr Vec2 kHoles[2] = {{630, 191}, {1659, 189}};
    constexpr Vec2 kFoundations[2] = {{685, 210}, {1622, 210}};
    for (size_t s = 0; s < 2; ++s) {
        m_groundHoles[s] = createSprite(
            m_worldLayer, s == 0 ? "Bridge_S2_GroundHall_1.png" : "Bridge_S2_GroundHall_2.png",
            kHoles[s], 1, 1, 1);
        m_foundations[s] =
            createSprite(m_worldLayer, s == 0 ? "Bridge_S3_Bridge_1.png" : "Bridge_S3_Bridge_2.png",
                         kFoundations[s], 1, 1, 2);
        m_foundations[s]->setOpacity(0);
    }
    buildVehicle(kMixer, {-1200, 145});
    part(kMixer, 1)->setOpacity(kRetired);
    m_vehicleTargets = {Vec2{-307, 145}, Vec2{437, 145}};
    // The concrete runs down the chute and moves with it.
    Ref<ParticleSystem> chute = ParticleSystem::create(
        "TruckCementParticle.plist", ParticlePositionType::Relative, EmitterStart::Stopped);
    chute->setGlobalZOrder(2);
    part(kMixer, 5)->addChild(chute);
    m_chuteParticle = chute;
    onGate(1.8, [this] { TruckEnter(); });
}

void BridgeBuild_View3::enteringSubView3() {
    m_chuteParticle->setPosition(m_bridgeSide == 1 ? Vec2{-117, 154} : Vec2{-127, 148});
}

void BridgeBuild_View3::arrivedSubView3() {
    Layer* holder = m_vehicles->holder(kMixer);
    holder->runAction(Sequence::create(
        {MoveTo::create(5, vehicleTarget(m_bridgeSide)), CallFunc::create([this, holder] {
             for (int k = 3; k <= 6; ++k) {
                 part(kMixer, k)->stopAllActions();
                 part(kMixer, k)->setRotation(0);
             }
             part(kMixer, 1)->stopAllActions();
             m_vehicleHand->setPosition(kMixerHand[m_bridgeSide - 1]);
             m_vehicleHand->setVisible(true);
             audio().stopAllEffects();
             holder->stopAllActions();
             part(kMixer, 1)->setOpacity(kUsable);
         })}));
}

void BridgeBuild_View3::beganSubView3() {
    Sprite* drum = part(kMixer, 1);
    if (!tapped(drum))
        return;
    const int s = m_bridgeSide;
    animateForever(drum, m_vehicles->partAnimation(kMixer));
    m_vehicleHand->setVisible(false);
    drum->setOpacity(kRetired);
    tapSound();
    audio().playEffect("h10_concrete_mixer_action_2.mp3", true);
    m_chuteParticle->resetSystem();
    groundHole(s)->runAction(FadeTo::create(8, 0));
    foundation(s)->runAction(Sequence::create(
        {FadeTo::create(5, 255), CallFunc::create([this] { foundationPoured(); })}));
}

void BridgeBuild_View3::foundationPoured() {
    const int s = m_bridgeSide;
    m_chuteParticle->stopSystem();
    part(kMixer, 1)->stopAllActions();
    audio().stopAllEffects();
    Tool_Complete_Particle(foundation(s)->position(), false);
    m_vehicles->holder(kMixer)->stopAllActions();
    armGate(1);
    audio().playEffect("TruckStartSound.mp3", true);
    for (int k = 3; k <= 6; ++k)
        spinForever(part(kMixer, k), 1, 360, kDriveTag);
    leaveBank(kMixer, 1);
}
