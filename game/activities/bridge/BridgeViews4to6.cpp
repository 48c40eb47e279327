// The bridge rises: the tipper brings wet cement to each foundation and the child rubs the
// plastering float over it until the pillar stands (4); the crane sets the two middle
// dividers on the river's pier, one per trip, and the child hammers them down (5); the tipper
// brings the cross beam the child drags onto the pier, and the mixer plasters it (6).

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/activities/bridge/BridgeSiteTools.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/core/SceneFunctions.h"
#include "game/vehicles/PA_Trucks.h"

using namespace engine;
using bridge_site::kChuteLip;
using bridge_site::kMixer;
using bridge_site::kPulseTag;
using bridge_site::pulseTool;
using bridge_site::touches;

namespace {

constexpr int kTipper = 16;
constexpr int kBody = 4;
constexpr Vec2 kFoundations[2] = {{685, 210}, {1622, 210}};
constexpr Vec2 kPillars[2] = {{689, 210}, {1619, 210}};
// Where the hand points at the tipper's body on each bank, in the vehicle layer's space.
constexpr Vec2 kTipperHand[2] = {{334, 573}, {695, 576}};
// Where the float waits off the site before it slides 1000 points in.
constexpr Vec2 kToolOffSite[2] = {{-641, 305}, {2905, 305}};

constexpr int kCrane = 11;
// The crane drives in low enough that its wheels stand in front of the left pillar's footing
// (not on it); its boom still reaches over the river's piers.
constexpr float kCraneY = 20;
// Where the hand points at the crane truck's cab, in the vehicle layer's space.
constexpr Vec2 kCraneHand{20, 354};
// Where each divider is set down, 50 points above where the hammer drives it.
constexpr Vec2 kDividers[2] = {{1154, 344}, {1154, 226}};
// Three blows drive a divider down by 50 points.
constexpr int kBlows = 3;
// Three blows of 16.66 make 49.98, so a divider set down at y 344 ends at 294.02. Sub-view 6
// builds it at 344 - 50 = 294, and the two views agree only while kBlows times this stays close to
// 50.
constexpr float kBlowDepth = 16.66f;

constexpr int kBeamTipper = 9;
constexpr Vec2 kBeamSlot{1157, 256};
constexpr Vec2 kPlaster{1152, 259};
// The truck with the beam stops with its front wheels on the dry riverbed, as far into the
// window as it can; the mixer stops on the laid beam with its cab inside the window.
constexpr Vec2 kBeamTruckTarget{-361, 195};
constexpr Vec2 kMixerTarget{-340, 81};
constexpr Vec2 kMixerHand{301, 460};
// The beam lies on the truck's load deck, small enough to ride on it.
constexpr Vec2 kCarriedBeamAt{213, 167};
constexpr float kCarriedBeamScale = 0.28f;
// Where the drag hint starts: on the truck's body, clear of the menu tab.
constexpr Vec2 kBeamHintFrom{800, 560};

} // namespace

// Sub-view 4 passes 0 because rubbing has yet to raise the pillars; sub-views 5 and 6 pass 255
// because they already stand. Z-order 3 puts each pillar over its foundation at 2, so it covers
// the foundation as it gains opacity.
void BridgeBuild_View3::addPillars(uint8_t opacity) {
    for (size_t s = 0; s < 2; ++s) {
        m_pillars[s] =
            createSprite(m_worldLayer, s == 0 ? "Bridge_S4_Bridge_1.png" : "Bridge_S4_Bridge_2.png",
                         kPillars[s], 1, 1, 3);
        m_pillars[s]->setOpacity(opacity);
    }
}

void BridgeBuild_View3::createSubView4() {
    fillGrass();
    for (size_t s = 0; s < 2; ++s)
        m_foundations[s] =
            createSprite(m_worldLayer, s == 0 ? "Bridge_S3_Bridge_1.png" : "Bridge_S3_Bridge_2.png",
                         kFoundations[s], 1, 1, 2);
    addPillars(0);
    Layer* holder = buildVehicle(kTipper, {-1200, 145});
    holder->setScaleX(-1);
    Sprite* body = part(kTipper, kBody);
    body->setOpacity(kRetired);
    loadTipper("PG_TruckCement1.png");
    m_vehicleTargets = {Vec2{-224, 215}, Vec2{218, 215}};
    m_plasterTool = createSprite(m_worldLayer, "Bridge_S4_Plaster_Tool.png", {-595, 344}, 1, 1, 6);
    m_plasterTool->setOpacity(kRetired);
    // One rub per finger movement over the foundation: the pillar grows out of it as the
    // foundation's own image fades, until the pillar stands whole.
    m_drags = {DragRow{
        .pick = [this] { return onSite(m_plasterTool); },
        .probeOffset = Vec2{},
        .picked = &BridgeBuild_View3::liftTool,
        .target = [this](Sprite*) -> Sprite* {
            Sprite* raised = pillar(m_bridgeSide);
            return raised->opacity() != kUsable && touches(m_touchProbe, raised) ? raised : nullptr;
        },
        .reached =
            [this](Sprite* raised) {
                Sprite* base = foundation(m_bridgeSide);
                base->setOpacity(static_cast<uint8_t>(std::max(0, base->opacity() - 1)));
                if (rubOnce(raised))
                    pillarRaised();
            },
        .back = [](Sprite* tool) { pulseTool(tool, 0.9f); },
    }};
    onGate(1.8, [this] { TruckEnter(); });
}

void BridgeBuild_View3::arrivedSubView4() {
    Layer* holder = m_vehicles->holder(kTipper);
    holder->runAction(Sequence::create(
        {MoveTo::create(5, vehicleTarget(m_bridgeSide)),
         CallFunc::create([this] { waitForTap(kTipper, kBody, kTipperHand[m_bridgeSide - 1]); })}));
}

void BridgeBuild_View3::beganSubView4() {
    Sprite* body = part(kTipper, kBody);
    if (!takeTapOn(body))
        return;
    const int s = m_bridgeSide;
    m_plasterTool->setPosition(kToolOffSite[s - 1]);
    pulseTool(m_plasterTool, 0.9f);
    m_plasterTool->runAction(
        Sequence::create({easeBackOut(MoveBy::create(0.5, {s == 1 ? 1000.0f : -1000.0f, 0})),
                          CallFunc::create([this] { m_plasterTool->setOpacity(kUsable); })}));
}

void BridgeBuild_View3::pillarRaised() {
    const int s = m_bridgeSide;
    audio().stopAllEffects();
    pillar(s)->setOpacity(kUsable);
    foundation(s)->setOpacity(0);
    Tool_Complete_Particle(pillar(s)->position(), false);
    // This runs in the middle of a drag. Clearing the tag ends it, so later finger moves are
    // ignored and endedSubView4 does not pull the float back while it leaves.
    m_plasterTool->setTag(0);
    m_plasterTool->setOpacity(kRetired);
    // The tipper starts 1.5 s after the pillar stands: 0.5 s for the float to drop out of view,
    // then a delay of 1 s, for which the gate is armed.
    m_plasterTool->runAction(Sequence::create({
        easeBackIn(MoveBy::create(0.5, {0, -1500})),
        CallFunc::create([this] { armGate(1); }),
        DelayTime::create(1),
        CallFunc::create([this] {
            audio().playEffect("TruckStartSound.mp3", true);
            // The loop ends at the first index for which part gives null, so the parts that spin
            // must be numbered from 7 without a gap.
            for (int k = 7; part(kTipper, k); ++k)
                spinForever(part(kTipper, k), 0.5, 360, kDriveTag);
            leaveBank(kTipper, 1, 6);
        }),
    }));
}

// --- sub-view 5: the middle dividers -------------------------------------------------------

void BridgeBuild_View3::addDividers(float drop, bool shown) {
    // Sub-view 5 passes 0 and false, since the crane has yet to bring the dividers. Sub-view 6
    // passes -50 and true and gets them as the hammer left them: y 344 becomes 294 and 226 becomes
    // 176.
    for (size_t k = 0; k < 2; ++k) {
        m_dividers[k] = createSprite(m_worldLayer,
                                     k == 0 ? "Bridge_S5_Devider_1.png" : "Bridge_S5_Devider_2.png",
                                     kDividers[k] + Vec2{0, drop}, 1, 1, k == 0 ? 4 : 3);
        m_dividers[k]->setVisible(shown);
    }
}

void BridgeBuild_View3::createSubView5() {
    fillGrass();
    addPillars(255);
    addDividers(0, false);
    buildVehicle(kCrane, {-1300, kCraneY});
    part(kCrane, 1)->setOpacity(kRetired);
    m_carriedDivider = createSprite(part(kCrane, 6), "V5_MiddleDivider.png", {146, -80}, 1, 1, 0);
    m_carriedDivider->setVisible(false);
    m_vehicleTargets = {Vec2{-441, kCraneY}, Vec2{-441, kCraneY}};
    m_hammer = createSprite(m_worldLayer, "Bridge_S5_Hummer.png", {-216, 266}, 1, 1, 6);
    m_hammer->setOpacity(kRetired);
    // Where the two dividers overlap, the upper one takes the blow.
    m_drags = {DragRow{
        .pick = [this] { return onSite(m_hammer); },
        .probeOffset = Vec2{},
        .picked =
            [this](Sprite* hammer) {
                m_siteHand->setVisible(false);
                liftTool(hammer);
                showDividerArrows(true);
            },
        .target = [this](Sprite*) -> Sprite* {
            for (int k = 1; k <= 2; ++k)
                if (divider(k)->opacity() == kUsable && touches(m_touchProbe, divider(k)))
                    return divider(k);
            return nullptr;
        },
        .reached = [this](Sprite* struck) { dividerHammered(struck == divider(1) ? 1 : 2); },
        .dropped = [this](Sprite*) { showDividerArrows(false); },
        .back =
            [this](Sprite* hammer) {
                pulseTool(hammer, 0.9f);
                showHandOnHammer();
            },
    }};
    onGate(1.8, [this] { TruckEnter(); });
}

void BridgeBuild_View3::enteringSubView5() {
    // dividerSet hides the carried divider on each trip, so it has to be shown again before the
    // crane brings the second one.
    m_carriedDivider->setVisible(true);
}

void BridgeBuild_View3::arrivedSubView5() {
    waitForTap(kCrane, 1, kCraneHand);
}

void BridgeBuild_View3::beganSubView5() {
    Sprite* truck = part(kCrane, 1);
    if (!takeTapOn(truck))
        return;
    audio().playEffect("gc_drag_fail.mp3", true);
    part(kCrane, 3)->runAction(
        Sequence::create({RotateBy::create(3, 15), CallFunc::create([this] { dividerSet(); })}));
}

// The boom has lowered the divider onto the pier: it drops the last bit into place, the boom
// rises and the crane drives off, back for the second divider or gone for good.
void BridgeBuild_View3::dividerSet() {
    audio().stopAllEffects();
    audio().playEffect("PARTICLE1.mp3");
    m_carriedDivider->setVisible(false);
    Sprite* set = divider(m_bridgeSide);
    set->setPosition(kDividers[m_bridgeSide - 1] + Vec2{0, 50});
    set->setVisible(true);
    set->runAction(MoveBy::create(0.5, {0, -50}));
    Layer* holder = m_vehicles->holder(kCrane);
    holder->runAction(Sequence::create({
        DelayTime::create(0.5),
        CallFunc::create([this] {
            part(kCrane, 3)->runAction(Sequence::create({
                RotateTo::create(1, 0),
                CallFunc::create([this] {
                    Tool_Complete_Particle(divider(m_bridgeSide)->position(), false);
                    animateForever(part(kCrane, 7), m_vehicles->partAnimation(kCrane), kDriveTag);
                    audio().playEffect("TruckStartSound.mp3", true);
                    if (++m_bridgeSide == 3)
                        m_hammer->runAction(Sequence::create({
                            DelayTime::create(6),
                            CallFunc::create([] {
                                audio().stopAllEffects();
                                audio().playEffect("Panel Entry.mp3");
                            }),
                            easeBackOut(MoveBy::create(0.5, {1000, 0})),
                            CallFunc::create([this] {
                                pulseTool(m_hammer, 0.9f);
                                m_hammer->setOpacity(kUsable);
                                showHandOnHammer();
                            }),
                        }));
                    const Vec2 first = vehicleTarget(1);
                    m_vehicles->holder(kCrane)->runAction(Sequence::create(
                        {MoveTo::create(8, {first.x - 1200, first.y}), CallFunc::create([this] {
                             audio().stopAllEffects();
                             stopDriving(kCrane);
                             Layer* away = m_vehicles->holder(kCrane);
                             away->setPosition(-1200, vehicleTarget(1).y);
                             away->setScaleX(1);
                             m_worldLayer->runAction(
                                 Sequence::create({DelayTime::create(0.5), CallFunc::create([this] {
                                                       if (m_bridgeSide == 3)
                                                           m_bridgeSide = 1;
                                                       else
                                                           TruckEnter();
                                                   })}));
                         })}));
                }),
            }));
        }),
    }));
}

// A divider's opacity records its state: kUsable still waits for the hammer, kRetired has been
// struck. An arrow therefore shows only over a divider still to be done, and passing false hides
// both arrows.
void BridgeBuild_View3::showDividerArrows(bool shown) {
    for (int k = 1; k <= 2; ++k) {
        Sprite* arrow = dividerArrow(k);
        const bool waits = shown && divider(k)->opacity() == kUsable;
        if (waits)
            arrow->setPosition(divider(k)->position() + Vec2{0, 50});
        arrow->setVisible(waits);
    }
}

void BridgeBuild_View3::dividerHammered(int k) {
    Sprite* struck = divider(k);
    showDividerArrows(false);
    struck->setOpacity(kRetired);
    m_hammer->setPosition(struck->position());
    m_hammer->setTag(0);
    m_hammer->setOpacity(kRetired);
    m_hammer->runAction(Repeat::create(
        Sequence::create({easeBackIn(RotateTo::create(0.3, 45)), CallFunc::create([struck] {
                              audio().playEffect("am_button_tap.mp3");
                              struck->setPosition(struck->position() + Vec2{0, -kBlowDepth});
                          }),
                          RotateTo::create(0.3, 0)}),
        kBlows));
    onGate(2, [this, struck] {
        if (++m_stepCount == 2) {
            audio().playEffect("Panel Exit.mp3");
            m_hammer->runAction(Sequence::create(
                {MoveTo::create(0.5, m_dragStart), easeBackIn(MoveBy::create(0.5, {-1000, 0}))}));
            finishWith(MiniGame::Fuel);
            return;
        }
        Tool_Complete_Particle(struck->position(), false);
        m_hammer->runAction(
            Sequence::create({MoveTo::create(0.5, m_dragStart), CallFunc::create([this] {
                                  pulseTool(m_hammer, 0.9f);
                                  m_hammer->setOpacity(kUsable);
                                  showHandOnHammer();
                              })}));
    });
}

// The hammer waits for the child: the hand shows on it.
void BridgeBuild_View3::showHandOnHammer() {
    m_siteHand->setPosition(m_hammer->position());
    m_siteHand->setVisible(true);
}

// --- sub-view 6: the cross beam ------------------------------------------------------------

void BridgeBuild_View3::createSubView6() {
    fillGrass();
    addPillars(255);
    addDividers(-50, true);
    m_beamSlot = createSprite(m_worldLayer, "Bridge_S6_Khilahari.png", kBeamSlot, 1, 1, 5);
    m_beamSlot->setVisible(false);
    m_plasteredBeam =
        createSprite(m_worldLayer, "Bridge_S6_Khilahari_plaster.png", kPlaster, 1, 1, 6);
    m_plasteredBeam->setOpacity(0);

    buildVehicle(kBeamTipper, {-1200, kBeamTruckTarget.y});
    part(kBeamTipper, 1)->setOpacity(kRetired);
    m_carriedBeam = createSprite(part(kBeamTipper, 1), "Bridge_S6_Khilahari.png", kCarriedBeamAt,
                                 kCarriedBeamScale, kCarriedBeamScale, -1);
    m_carriedBeam->setRotation(-10);
    m_carriedBeam->setOpacity(kRetired);
    m_flyingBeam = createSprite(m_worldLayer, "Bridge_S6_Khilahari.png", kParkedOffScreen, 1, 1, 7);
    m_flyingBeam->setGlobalZOrder(3);

    Layer* mixer = buildVehicle(kMixer, {-1200, kMixerTarget.y});
    mixer->setScaleX(-1);
    part(kMixer, 1)->setOpacity(kRetired);
    Ref<ParticleSystem> chute = ParticleSystem::create(
        "TruckCementParticle1.plist", ParticlePositionType::Relative, EmitterStart::Stopped);
    // The plaster leaves from the chute's lip, as the foundations' concrete does.
    chute->setPosition(kChuteLip);
    chute->setScaleX(-1);
    chute->setGlobalZOrder(2);
    part(kMixer, 5)->addChild(chute);
    m_chuteParticle = chute;
    m_vehicleTargets = {kBeamTruckTarget, kMixerTarget};
    m_drags = {DragRow{
        .pick = [this]() -> Sprite* {
            Sprite* body = part(kBeamTipper, 1);
            return m_bridgeSide == 1 && tapped(body) ? body : nullptr;
        },
        .proxy = m_flyingBeam,
        .probeOffset = Vec2{},
        .picked =
            [this](Sprite*) {
                m_vehicleHand->setVisible(false);
                HideIndication();
                m_carriedBeam->setVisible(false);
            },
        .target =
            [this](Sprite*) {
                return touches(m_touchProbe, m_plasteredBeam) ? m_plasteredBeam : nullptr;
            },
        .reached = [this](Sprite*) { beamLaid(); },
        .back =
            [this](Sprite* beam) {
                m_carriedBeam->setVisible(true);
                CallIndication(kBeamHintFrom, m_beamSlot->position());
                beam->setPosition(kParkedOffScreen);
            },
    }};
    onGate(1.8, [this] { TruckEnter(); });
}

void BridgeBuild_View3::arrivedSubView6() {
    audio().stopAllEffects();
    if (m_bridgeSide == 1) {
        stopDriving(kBeamTipper);
        CallIndication(kBeamHintFrom, m_beamSlot->position());
        m_vehicles->holder(kBeamTipper)->stopAllActions();
        part(kBeamTipper, 1)->setOpacity(kUsable);
        return;
    }
    // Only the wheels stop: the drum keeps turning, its concrete kept moving.
    for (int k = 3; k <= 6; ++k) {
        part(kMixer, k)->stopAllActionsByTag(kDriveTag);
        part(kMixer, k)->setRotation(0);
    }
    m_vehicleHand->setPosition(kMixerHand);
    m_vehicleHand->setVisible(true);
    m_vehicles->holder(kMixer)->stopAllActions();
    part(kMixer, 1)->setOpacity(kUsable);
}

void BridgeBuild_View3::beganSubView6() {
    Sprite* drum = part(kMixer, 1);
    if (m_bridgeSide != 2 || !takeTapOn(drum))
        return;
    drum->stopAllActions();
    animateForever(drum, m_vehicles->partAnimation(kMixer));
    audio().playEffect("TruckStartSound.mp3", true);
    m_chuteParticle->resetSystem();
    m_plasteredBeam->runAction(
        Sequence::create({FadeTo::create(5, 255), CallFunc::create([this] { beamPlastered(); })}));
}

// The beam is in place: the tipper is used up at once, so no tap while it drives away can lay
// the beam a second time (and send the fuel station, the jigsaw and the mixer twice).
void BridgeBuild_View3::beamLaid() {
    m_flyingBeam->setTag(0);
    m_flyingBeam->setPosition(kParkedOffScreen);
    m_flyingBeam->setOpacity(0);
    part(kBeamTipper, 1)->setOpacity(kRetired);
    // The beam on the pier takes the plaster's position and not the (1157, 256) it was made at: it
    // appears at (1152, 309) and falls to (1152, 259), where the plastered image later fades in at
    // the same point.
    m_beamSlot->setPosition(m_plasteredBeam->position() + Vec2{0, 50});
    m_beamSlot->setVisible(true);
    m_beamSlot->runAction(Sequence::create({
        MoveBy::create(0.3, {0, -50}),
        CallFunc::create([this] {
            Tool_Complete_Particle(m_beamSlot->position(), false);
            audio().playEffect("TruckStartSound.mp3", true);
            for (int k = 3; k <= 5; ++k)
                spinForever(part(kBeamTipper, k), 0.5, -360, kDriveTag);
            Layer* holder = m_vehicles->holder(kBeamTipper);
            holder->runAction(Sequence::create({
                MoveTo::create(6, {-1200, vehicleTarget(1).y}),
                CallFunc::create([this] {
                    stopDriving(kBeamTipper);
                    audio().stopAllEffects();
                    PetrolViewOpen();
                    ViewComplete();
                }),
                // The rest waits for the fuel station to come back to the site.
                DelayTime::create(0.5),
                CallFunc::create([this] {
                    // The side goes from 1 to 2 before TruckEnter, because arrivedSubView6 and
                    // beganSubView6 read it to tell the mixer's turn from the tipper's.
                    ++m_bridgeSide;
                    JigsawOpen();
                }),
                DelayTime::create(0.5),
                CallFunc::create([this] {
                    m_vehicles->holder(kBeamTipper)->stopAllActions();
                    TruckEnter();
                }),
            }));
        }),
    }));
}

void BridgeBuild_View3::beamPlastered() {
    // The chute has to stop before the loop below spins part 5, which carries it.
    m_chuteParticle->stopSystem();
    // The drum's animation was started without a tag, so it is ended by stopping everything the
    // drum runs.
    part(kMixer, 1)->stopAllActions();
    audio().stopAllEffects();
    Tool_Complete_Particle(m_plasteredBeam->position(), false);
    Layer* holder = m_vehicles->holder(kMixer);
    holder->stopAllActions();
    armGate(1);
    audio().playEffect("TruckStartSound.mp3", true);
    // The mixer's holder is mirrored, so 360 looks on screen like the -360 that beamLaid gives the
    // unmirrored tipper; both drive off to the left.
    for (int k = 3; k <= 6; ++k)
        spinForever(part(kMixer, k), 0.5, 360, kDriveTag);
    holder->runAction(Sequence::create(
        {MoveTo::create(8, {-1500, vehicleTarget(2).y}), CallFunc::create([this, holder] {
             m_bridgeSide = 1;
             audio().stopAllEffects();
             stopDriving(kMixer);
             holder->stopAllActions();
             finishWith(MiniGame::Wash);
         })}));
}
