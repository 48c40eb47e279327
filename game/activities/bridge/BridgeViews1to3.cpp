// The first stages of the bridge: the child clears the site (1): litter into the bin, the
// hammer breaks two rocks, the rubble is carried off and grass is rolled out on both banks;
// the digger digs a foundation hole on each bank (2) and the
// concrete mixer pours a foundation into each hole (3). Both run one vehicle cycle per bank:
// drive to the bank, the hand shows on the machine, a tap does the work, the vehicle drives
// off and comes back from the other side for the right bank.

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/activities/bridge/BridgeSiteTools.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/core/SceneFunctions.h"
#include "game/vehicles/PA_Trucks.h"

#include <cstdio>
#include <string>

using namespace engine;
using bridge_site::kChuteLip;
using bridge_site::kMixer;
using bridge_site::kPulseTag;
using bridge_site::pulseTool;
using bridge_site::touches;

namespace {

// These numbers are the keys that buildVehicle, part and holder take for a machine. stepPart
// writes the same numbers bare for the later stages, so its 4 is this digger again and its 11 is
// the crane of stage ten.
constexpr int kHammer = 2;
constexpr int kCarrier = 14;
constexpr int kDigger = 4;
// The digger drives in just high enough that its tracks stay inside the window.
constexpr float kDiggerY = -92;
// Where the hand points at the machine's cab on each bank, in the vehicle layer's space.
constexpr Vec2 kDiggerHand[2] = {{123, 214}, {957, 195}};
constexpr Vec2 kMixerHand[2] = {{259, 531}, {862, 512}};

// Litter, its image and its place in the bin share one index: piece n uses entry n - 1 here and in
// kInBin, and the image numbered n. Add or drop a piece in both tables, in the loops up to 11 and
// in the count that litterBinned waits for.
constexpr Vec2 kLitter[11] = {{732, 581},  {1563, 626}, {1367, 659}, {1156, 542},
                              {1502, 231}, {1219, 379}, {1064, 260}, {833, 335},
                              {900, 423},  {804, 660},  {755, 450}};
// Where each piece of litter lies inside the bin, in the bin's space.
constexpr Vec2 kInBin[11] = {{135, 111}, {131, 126}, {132, 118}, {130, 115}, {128, 106}, {132, 98},
                             {135, 111}, {131, 126}, {132, 118}, {130, 115}, {128, 106}};
// One rock per bank. The whole rock, its cracked picture and its particles all stand on the same
// point, so the cross-fade in beganSubView1 looks like one rock breaking.
constexpr Vec2 kStones[2] = {{832, 410}, {1464, 410}};
// The hammer stops at the first rock with its engine house inside the window, its chisel
// still on the rock.
constexpr Vec2 kHammerAtFirstRock{-284, 180};
// The left bank's far spot stands a little inwards, clear of the menu tab.
constexpr Vec2 kGrassTargets[2][3] = {{{310, 652}, {280, 405}, {280, 144}},
                                      {{1990, 620}, {1990, 381}, {1990, 178}}};
// Places on the carrier's part 3, in that part's space. The rolls leave from the last entry to the
// first, because the drag hides index m_rollsLeft - 1: 2, then 1, then 0.
constexpr Vec2 kTruckRolls[3] = {{93, 69}, {199, 72}, {143, 85}};
// The two turns cancel out, so the part does not drift however long it swings. Stopped halfway, it
// keeps the angle it had, which is why holeDug sets the rotations back to 0 itself.
Ref<Action> swingForever(float degrees) {
    return RepeatForever::create(
        Sequence::create({RotateBy::create(1, -degrees), RotateBy::create(1, degrees)}));
}

// The eleven pieces of litter, one image each.
std::string litterImage(int n) {
    // The longest name, with n = 11, has 28 characters and its terminator, so 48 bytes leave room.
    // A longer pattern would be cut off by snprintf, not overflow, and would then name a picture
    // that does not exist.
    char name[48];
    std::snprintf(name, sizeof name, "Bridge_S1_Dustbin_Itm_%d.png", n);
    return name;
}

} // namespace

// Gives the vehicle part that the child's next tap or drag is meant for in the current sub-view. A
// sub-view outside 1 to 12 gives null, so a caller has to allow for that.
Sprite* BridgeBuild_View3::stepPart() const {
    // Sub-view 1 has two machines. The hammer counts while its cab has the opacity kUsable, which
    // arrivedSubView1 sets at each rock; at other times the answer is the carrier's load.
    if (m_subView == 1)
        return part(kHammer, 1)->opacity() == kUsable ? part(kHammer, 1) : part(kCarrier, 3);
    if (m_subView == 2)
        return part(kDigger, 1);
    if (m_subView == 3)
        return part(kMixer, 1);
    if (m_subView == 4 || m_subView == 7 || m_subView == 8)
        return part(16, 4);
    if (m_subView == 5)
        return part(11, 1);
    // Here the bank picks the vehicle itself: number 9 on the first bank, number 10 on the second.
    if (m_subView == 6)
        return part(m_bridgeSide == 1 ? 9 : 10, 1);
    if (m_subView == 9)
        return part(13, 1);
    if (m_subView == 10)
        return part(11, 1);
    if (m_subView == 11)
        return part(9, 1);
    if (m_subView == 12)
        return part(4, 1);
    return nullptr;
}

// Walks the parts from 1 until part returns null, so a vehicle's part numbers must run without a
// gap; parts behind a gap would go on turning. Actions without kDriveTag keep running, so working
// movements have to be stopped separately.
void BridgeBuild_View3::stopDriving(int vehicle) {
    for (int k = 1; Sprite* moving = part(vehicle, k); ++k)
        moving->stopAllActionsByTag(kDriveTag);
}

// Bank 1 done: the vehicle drives off to the left, and comes back from the right for bank 2
// while the site pans there (the entrance's own pan alone: two pans at once would add up and
// carry the site past the bank). Bank 2 done: it drives off to the right and the sub-view ends.
void BridgeBuild_View3::leaveBank(int vehicle, float leaveScale, double seconds) {
    Layer* holder = m_vehicles->holder(vehicle);
    // Both stops are read now and the second is copied into the callback, which runs long after
    // this method has returned.
    const Vec2 first = vehicleTarget(1);
    const Vec2 second = vehicleTarget(2);
    if (m_bridgeSide == 1) {
        holder->runAction(
            Sequence::create({MoveTo::create(seconds, {first.x - 1200, first.y}),
                              CallFunc::create([this, vehicle, holder, second, leaveScale] {
                                  audio().stopAllEffects();
                                  stopDriving(vehicle);
                                  // The jump to the other side happens out of sight. The digger,
                                  // for example, leaves for x = -313 - 1200 = -1513 and is put
                                  // down at 345 + 1200 = 1545, from where it drives in to its
                                  // second stop.
                                  holder->setPosition(second.x + 1200, second.y);
                                  holder->setScaleX(leaveScale);
                                  // The side must change before TruckEnter, because the arrival
                                  // methods pick the stop and the place of the hand from
                                  // m_bridgeSide. The other way round, the vehicle could head for
                                  // the first bank again.
                                  m_bridgeSide = 2;
                                  TruckEnter();
                              })}));
        return;
    }
    // The first stop's height serves for this exit too: the digger and the mixer each have the
    // same y at both stops, so they leave in a straight line.
    holder->runAction(Sequence::create(
        {MoveTo::create(seconds, {1500, first.y}), CallFunc::create([this, vehicle] {
             m_bridgeSide = 1;
             audio().stopAllEffects();
             stopDriving(vehicle);
             // The site goes back to its home place and scale over half a second, and finishWith
             // is called at once, without waiting for that move to end.
             m_worldLayer->runAction(
                 Spawn::create({MoveTo::create(0.5, kWorldHome), ScaleTo::create(0.5, 1.0f)}));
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
        // The hole is there from the start but invisible. The tap fades it in, and the end of that
        // fade is what ends the digging.
        hole->setOpacity(0);
        m_groundHoles[s] = hole;
        const Size size = hole->contentSize();
        // The particles are a child of the hole and placed in its space, 120 points below its
        // middle, so moving a hole in kHoles takes its flying clay along.
        m_clayParticles[s] = addStoppedParticle(hole, "ClayParticle.plist",
                                                {size.width / 2, size.height / 2 - 120}, 1);
    }
    buildVehicle(kDigger, {-1200, kDiggerY});
    part(kDigger, 1)->setOpacity(kRetired);
    m_vehicleTargets = {Vec2{-313, kDiggerY}, Vec2{345, kDiggerY}};
    // The two waits add up: 1.3 seconds on the gate and 0.5 on the scheduler make 1.8 seconds
    // before the digger comes, the same as the single wait of sub-view 3.
    onGate(1.3, [this] {
        scheduleOnce(
            "TruckEnter", [this](float) { TruckEnter(); }, 0.5f);
    });
}

// Unlike the hammer's arrival, this still has driving to do: the digger takes eight seconds to
// reach its stop. The hand and the usable cab come together at the end of that move, so the child
// is not invited to tap a moving machine.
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
    if (!takeTapOn(cab))
        return;
    const int s = m_bridgeSide;
    // ScaleTo sets an absolute scale, so the rocking has to name the mirrored x scale on the
    // second bank. With a plain 1 there, the digger would turn round at the first rock.
    const float d = s == 1 ? 1.0f : -1.0f;
    m_vehicles->holder(kDigger)->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.3, d, 0.98f), ScaleTo::create(0.2, d, 1)})));
    audio().playEffect("h3_bulldozer_action_enter.mp3", true);
    // The arm tilts first, and after half a second the clay flies and the other two parts swing.
    // The five seconds of the hole's fade count from the tap, so about 4.5 seconds of digging are
    // seen.
    part(kDigger, 3)
        ->runAction(
            Sequence::create({RotateBy::create(0.5, 10), CallFunc::create([this, s] {
                                  m_clayParticles[static_cast<size_t>(s - 1)]->resetSystem();
                                  part(kDigger, 5)->runAction(swingForever(10));
                                  part(kDigger, 7)->runAction(swingForever(40));
                              })}));
    // The fade doubles as the clock of the work: when the hole is fully visible, holeDug ends the
    // endless swings, rocking and sound started above.
    groundHole(s)->runAction(
        Sequence::create({FadeTo::create(5, 255), CallFunc::create([this] { holeDug(); })}));
}

void BridgeBuild_View3::holeDug() {
    const int s = m_bridgeSide;
    m_clayParticles[static_cast<size_t>(s - 1)]->stopSystem();
    audio().stopAllEffects();
    Tool_Complete_Particle(groundHole(s)->position(), false);
    Layer* holder = m_vehicles->holder(kDigger);
    // The rocking repeats forever and must go before leaveBank starts its move on the same holder;
    // stopping afterwards would cancel the drive as well. It may stop anywhere between 0.98 and 1,
    // so the height is set back. The x scale is left alone, as it holds the direction the digger
    // faces.
    holder->stopAllActions();
    holder->setScaleY(1);
    for (int k : {3, 5, 7}) {
        part(kDigger, k)->stopAllActions();
        part(kDigger, k)->setRotation(0);
    }
    armGate(1);
    audio().playEffect("TruckStartSound.mp3", true);
    // The tag lets stopDriving find the tracks' animation when the digger is out of the window.
    animateForever(part(kDigger, 8), m_vehicles->partAnimation(kDigger), kDriveTag);
    // The negative scale mirrors the digger for its return from the right.
    leaveBank(kDigger, -0.85f, 8);
}

// --- sub-view 3: the foundations -----------------------------------------------------------

void BridgeBuild_View3::createSubView3() {
    fillGrass();
    // These are the points and pictures of createSubView2. Change both tables together, or the
    // holes jump between the two stages.
    constexpr Vec2 kHoles[2] = {{630, 191}, {1659, 189}};
    constexpr Vec2 kFoundations[2] = {{685, 210}, {1622, 210}};
    for (size_t s = 0; s < 2; ++s) {
        m_groundHoles[s] = createSprite(
            m_worldLayer, s == 0 ? "Bridge_S2_GroundHall_1.png" : "Bridge_S2_GroundHall_2.png",
            kHoles[s], 1, 1, 1);
        m_foundations[s] =
            createSprite(m_worldLayer, s == 0 ? "Bridge_S3_Bridge_1.png" : "Bridge_S3_Bridge_2.png",
                         kFoundations[s], 1, 1, 2);
        // The foundation lies one layer above the hole, invisible until the concrete is poured.
        m_foundations[s]->setOpacity(0);
    }
    buildVehicle(kMixer, {-1200, 145});
    part(kMixer, 1)->setOpacity(kRetired);
    m_vehicleTargets = {Vec2{-307, 145}, Vec2{437, 145}};
    // The concrete runs down the chute and moves with it.
    Ref<ParticleSystem> chute = ParticleSystem::create(
        "TruckCementParticle.plist", ParticlePositionType::Relative, EmitterStart::Stopped);
    chute->setGlobalZOrder(2);
    // As a child of part 5 the emitter takes its position in that part's space. It starts stopped:
    // the tap starts it with resetSystem and foundationPoured stops it, once for each bank.
    part(kMixer, 5)->addChild(chute);
    m_chuteParticle = chute;
    onGate(1.8, [this] { TruckEnter(); });
}

void BridgeBuild_View3::enteringSubView3() {
    // The concrete leaves from the chute's lip, on either bank (the holder's flip mirrors it).
    m_chuteParticle->setPosition(kChuteLip);
}

void BridgeBuild_View3::arrivedSubView3() {
    Layer* holder = m_vehicles->holder(kMixer);
    holder->runAction(Sequence::create(
        {MoveTo::create(5, vehicleTarget(m_bridgeSide)), CallFunc::create([this, holder] {
             // Parts 3 to 6 turn while the mixer drives and can stop at any angle, so they are set
             // upright for the wait. foundationPoured sets the same four spinning again.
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
    if (!takeTapOn(drum))
        return;
    const int s = m_bridgeSide;
    // This animation gets no drive tag, so stopDriving is not what ends it; foundationPoured stops
    // the drum directly.
    animateForever(drum, m_vehicles->partAnimation(kMixer));
    audio().playEffect("h10_concrete_mixer_action_2.mp3", true);
    m_chuteParticle->resetSystem();
    // The hole takes eight seconds to vanish and the foundation five to appear. When
    // foundationPoured runs, the hole is still at three eighths of its opacity, under the finished
    // foundation, and it goes on fading while the mixer drives off.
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
    // The holder is cleared here, before leaveBank gives it the move that takes it away.
    m_vehicles->holder(kMixer)->stopAllActions();
    armGate(1);
    audio().playEffect("TruckStartSound.mp3", true);
    for (int k = 3; k <= 6; ++k)
        spinForever(part(kMixer, k), 1, 360, kDriveTag);
    leaveBank(kMixer, 1, 8);
}

// --- sub-view 1: clearing the site ---------------------------------------------------------

void BridgeBuild_View3::createSubView1() {
    m_grassOnLeft = true;
    m_pickedItem = 1;
    m_stoneIndex = 1;
    // Three rolls for each bank: rollPlaced counts down from here and sets the number back to 3
    // for the second bank.
    m_rollsLeft = 3;

    for (size_t bank = 0; bank < 2; ++bank)
        for (size_t k = 0; k < 3; ++k) {
            Sprite* target = createSprite(m_worldLayer, "Bridge_S1_GrassRoll.png",
                                          kGrassTargets[bank][k], 0.4f, 0.4f, 3);
            // A spot's opacity is also its state. kRetired means it waits for a roll, kRollPlaced
            // that a roll lies there, and kUsable, given to the middle spot alone, that a tap on
            // it will roll out the bank's grass.
            target->setOpacity(kRetired);
            target->setVisible(false);
            bridge_site::greyPulseForever(target, 100, 200);
            m_grassTargets[bank][k] = target;
        }
    m_dragRoll =
        createSprite(m_worldLayer, "Bridge_S1_GrassRoll.png", kParkedOffScreen, 0.7f, 0.7f, 10);
    m_dragRoll->setGlobalZOrder(2);

    for (size_t k = 0; k < 2; ++k) {
        m_stones[k] = createSprite(m_worldLayer, "Bridge_S1_Stone_1.png", kStones[k], 1, 1, 2);
        m_crackedStones[k] =
            createSprite(m_worldLayer, "Bridge_S1_Stone_2.png", kStones[k], 1, 1, 2);
        m_crackedStones[k]->setOpacity(0);
        m_crackParticles[k] =
            addStoppedParticle(m_worldLayer, "StoneCrackParticle.plist", kStones[k], 4);
    }
    for (int n = 1; n <= 11; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        // The litter can be seen at once but stays retired until the bin has slid in, so that
        // there is somewhere to take it.
        m_litterItems[i] = createSprite(m_worldLayer, litterImage(n), kLitter[i], 1, 1, 0);
        m_litterItems[i]->setOpacity(kRetired);
    }
    m_dustbin = createSprite(m_worldLayer, "Bridge_S1_Dustbin_1.png", {2514, 398}, 1, 1, 4);
    const Size bin = m_dustbin->contentSize();
    // The bin's second picture lies above the small litter copies made below, which are at order 0
    // against its 1. The litter thus looks as if it were inside the bin.
    createSprite(m_dustbin, "Bridge_S1_Dustbin_2.png", {bin.width / 2, bin.height / 2}, 1, 1, 1);
    for (int n = 1; n <= 11; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        m_binItems[i] = createSprite(m_dustbin, litterImage(n), kInBin[i], 0.5f, 0.5f, 0);
        m_binItems[i]->setVisible(false);
    }
    // The barrow waits left of the site. hammerLeft moves it 1000 points to the right, from x =
    // -224 to 776, when both rocks are broken.
    m_stoneTool = createSprite(m_worldLayer, "Bridge_S1_Stone_tool.png", {-224, 320}, 1, 1, 6);
    m_stoneTool->setOpacity(kRetired);
    constexpr Vec2 kLoad[2] = {{132, 97}, {156, 124}};
    for (size_t k = 0; k < 2; ++k) {
        m_toolStones[k] =
            createSprite(m_stoneTool, "Bridge_S1_Stone_2.png", kLoad[k], 0.5f, 0.5f, 1);
        m_toolStones[k]->setOpacity(0);
    }

    buildVehicle(kCarrier, {-1200, -447});
    // Not usable while it drives in: the child takes a roll only from the truck that waits.
    part(kCarrier, 3)->setOpacity(kRetired);
    for (size_t k = 0; k < 3; ++k)
        m_truckRolls[k] = createSprite(part(kCarrier, 3), "Bridge_S1_GrassRoll.png", kTruckRolls[k],
                                       0.6f, 0.6f, -1);
    buildVehicle(kHammer, {-1500, 321});
    part(kHammer, 1)->setOpacity(kRetired);
    m_entryTarget = kHammerAtFirstRock;
    // This has to come after the roll the child drags is created: the third drag row copies the
    // pointer m_dragRoll as it is at this moment.
    addClearingDrags();

    m_gate.node()->runAction(Sequence::create({
        DelayTime::create(0.8),
        CallFunc::create([this] {
            // The bin slides 1000 points in from the right. The wait that follows is as long as
            // the slide, so the litter becomes usable when the bin stands still, 1.3 seconds after
            // the start.
            m_dustbin->runAction(easeBackOut(MoveTo::create(0.5, {1514, 398})));
        }),
        DelayTime::create(0.5),
        CallFunc::create([this] {
            for (Sprite* item : m_litterItems)
                item->setOpacity(kUsable);
            showLitterMarks();
        }),
    }));
}

// Marks the pieces still to be cleared. A binned piece has opacity 0 and is passed over, so this
// can be called again after each drop, whether it hit or missed.
void BridgeBuild_View3::showLitterMarks() {
    for (int n = 1; n <= 11; ++n)
        if (litterItem(n)->opacity() == kUsable)
            ShowRoundIndication(n, litterItem(n)->position());
}

// Two different taps belong to this sub-view: the hammer's cab, and later the middle grass spot of
// a bank. The second does nothing until the carrier has left, since rollPlaced makes the spot
// usable at the end of that drive.
void BridgeBuild_View3::beganSubView1() {
    if (Sprite* hammer = part(kHammer, 1); takeTapOn(hammer)) {
        const size_t k = static_cast<size_t>(m_stoneIndex - 1);
        m_crackParticles[k]->resetSystem();
        const float s = m_stoneIndex == 1 ? 1.0f : -1.0f;
        m_vehicles->holder(kHammer)->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.3, s, 0.98f), ScaleTo::create(0.2, s, 1)})));
        // The jump has no distance, just a height of 10 points, so the part hammers up and down
        // ten times a second without moving away from the arm.
        part(kHammer, 7)->runAction(RepeatForever::create(JumpBy::create(0.1, {0, 0}, 10, 1)));
        audio().playEffect("h2_hydro_hammer_action_1.mp3", true);
        // The whole rock fades out exactly as the cracked one fades in. Keep the two times equal;
        // the second fade also decides when rockCracked runs.
        m_stones[k]->runAction(FadeTo::create(5, 0));
        m_crackedStones[k]->runAction(Sequence::create(
            {FadeTo::create(5, 255), CallFunc::create([this] { rockCracked(); })}));
        return;
    }
    for (int bank = 1; bank <= 2; ++bank)
        if (onSite(grassTarget(bank, 2))) {
            rollOut(bank);
            return;
        }
}

// The three drags of clearing the site, each opened by the phase before: the litter into the
// bin, the barrow to the broken rocks, the grass rolls from the carrier to their spots. A drop
// that misses puts the thing back where it was picked up and shows again what to do.
void BridgeBuild_View3::addClearingDrags() {
    m_drags = {
        DragRow{
            .pick = [this]() -> Sprite* {
                for (int n = 1; n <= 11; ++n)
                    if (Sprite* item = onSite(litterItem(n))) {
                        // The number is kept for litterBinned, which needs it to find the matching
                        // copy in the bin.
                        m_pickedItem = n;
                        return item;
                    }
                return nullptr;
            },
            .carryOffset = {0, 50},
            .picked =
                [this](Sprite* item) {
                    HideRoundIndication();
                    // Held litter is drawn at 5, above the bin's 4. A miss puts it back to 0.
                    item->setLocalZOrder(5);
                    m_dropArrow->setVisible(true);
                },
            .target =
                [this](Sprite* item) { return touches(item, m_dropArrow) ? m_dropArrow : nullptr; },
            .reached = [this](Sprite*) { litterBinned(); },
            .dropped = [this](Sprite*) { m_dropArrow->setVisible(false); },
            .back =
                [this](Sprite* item) {
                    item->setLocalZOrder(0);
                    showLitterMarks();
                },
        },
        DragRow{
            .pick = [this] { return onSite(m_stoneTool); },
            .probeOffset = Vec2{30, 50},
            .picked =
                [this](Sprite* barrow) {
                    liftTool(barrow);
                    // A cracked rock that is still visible has not been carried off: rubbleLoaded
                    // hides it. The same test in the target below keeps the barrow from loading a
                    // rock twice.
                    for (int k = 1; k <= 2; ++k)
                        if (crackedStone(k)->isVisible())
                            ShowRoundIndication(k, crackedStone(k)->position());
                },
            .target = [this](Sprite*) -> Sprite* {
                for (int k = 1; k <= 2; ++k)
                    if (crackedStone(k)->isVisible() && touches(m_touchProbe, crackedStone(k)))
                        return crackedStone(k);
                return nullptr;
            },
            .reached = [this](Sprite* rock) { rubbleLoaded(rock == crackedStone(1) ? 1 : 2); },
            .dropped =
                [this](Sprite*) {
                    HideRoundIndication();
                    m_dropArrow->setVisible(false);
                },
            .back = [](Sprite* barrow) { pulseTool(barrow); },
        },
        DragRow{
            .pick = [this]() -> Sprite* {
                Sprite* rolls = part(kCarrier, 3);
                // The touch lands on the truck's load, but what follows the finger is the separate
                // roll named as proxy. With no rolls left, the pick gives null and no drag starts.
                return tapped(rolls) && m_rollsLeft > 0 ? rolls : nullptr;
            },
            .proxy = m_dragRoll,
            .picked =
                [this](Sprite*) {
                    m_truckRolls[static_cast<size_t>(m_rollsLeft - 1)]->setVisible(false);
                    m_vehicleHand->setVisible(false);
                    showFreeTargets(true);
                },
            .target = [this](Sprite* roll) -> Sprite* {
                for (int k = 1; k <= 3; ++k) {
                    Sprite* target = grassTarget(grassBank(), k);
                    if (target->opacity() != kRollPlaced && touches(target, roll))
                        return target;
                }
                return nullptr;
            },
            .reached = [this](Sprite* target) { rollPlaced(target); },
            .dropped = [this](Sprite*) { showFreeTargets(false); },
            .back =
                [this](Sprite* roll) {
                    // A miss has not changed m_rollsLeft, so this is the same roll that was hidden
                    // on picking up.
                    m_truckRolls[static_cast<size_t>(m_rollsLeft - 1)]->setVisible(true);
                    roll->setPosition(kParkedOffScreen);
                    m_vehicleHand->setVisible(true);
                },
        },
    };
}

void BridgeBuild_View3::litterBinned() {
    Sprite* item = litterItem(m_pickedItem);
    item->setTag(0);
    // Opacity 0 must be set before showLitterMarks below, or the piece just binned would be marked
    // again.
    item->setOpacity(0);
    Sprite* inBin = m_binItems[static_cast<size_t>(m_pickedItem - 1)];
    inBin->setVisible(true);
    inBin->runAction(
        Spawn::create({RotateBy::create(0.3, 360), JumpBy::create(0.3, {0, 0}, 100, 1)}));
    showLitterMarks();
    Tool_Complete_Particle(m_dustbin->position(), false);
    m_dropArrow->setVisible(false);
    if (++m_stepCount < 11)
        return;
    m_gate.node()->runAction(Sequence::create({
        DelayTime::create(0.5),
        CallFunc::create([this] {
            audio().playEffect("Panel Exit.mp3");
            // The litter copies are children of the bin and leave with it.
            m_dustbin->runAction(easeBackIn(MoveBy::create(0.5, {0, 1000})));
        }),
        DelayTime::create(0.5),
        CallFunc::create([this] { JigsawOpen(); }),
        DelayTime::create(0.5),
        CallFunc::create([this] {
            // The count is used again for the rocks: rubbleLoaded expects it to start from 0.
            m_stepCount = 0;
            // The site's place before the zoom is kept in the drag's own field until hammerLeft
            // moves the site back to it. Anything that writes m_dragStart in between would send
            // the site to the wrong place.
            m_dragStart = m_worldLayer->position();
            m_worldLayer->runAction(
                Spawn::create({ScaleTo::create(0.5, 1.3f), MoveBy::create(0.5, {200, -100})}));
        }),
        DelayTime::create(0.3),
        CallFunc::create([this] { TruckEnter(); }),
    }));
}

void BridgeBuild_View3::arrivedSubView1() {
    Layer* holder = m_vehicles->holder(kHammer);
    part(kHammer, 8)->stopAllActionsByTag(kDriveTag);
    holder->stopAllActions();
    audio().stopAllEffects();
    const bool first = m_stoneIndex == 1;
    // The second rock is worked from the right, so the hammer is mirrored there. beganSubView1
    // uses the same sign for its rocking.
    holder->setScale(first ? 1 : -1, 1);
    m_vehicleHand->setPosition(first ? Vec2{59, 531} : Vec2{915, 535});
    m_vehicleHand->setVisible(true);
    part(kHammer, 1)->setOpacity(kUsable);
}

void BridgeBuild_View3::rockCracked() {
    const size_t k = static_cast<size_t>(m_stoneIndex - 1);
    audio().stopAllEffects();
    m_crackParticles[k]->stopSystem();
    Tool_Complete_Particle(m_crackedStones[k]->position(), false);
    Layer* holder = m_vehicles->holder(kHammer);
    // The rocking has to end before the drive off is started on the same holder. The y scale is
    // then reset, as the rocking may have been caught halfway.
    holder->stopAllActions();
    holder->setScaleY(1);
    part(kHammer, 7)->stopAllActions();
    armGate(1);
    audio().playEffect("TruckStartSound.mp3", true);
    animateForever(part(kHammer, 8), m_vehicles->partAnimation(kHammer), kDriveTag);
    holder->runAction(
        Sequence::create({MoveTo::create(8, {m_stoneIndex == 1 ? -1500.0f : 1500.0f, 370}),
                          CallFunc::create([this] { hammerLeft(); })}));
}

void BridgeBuild_View3::hammerLeft() {
    Layer* holder = m_vehicles->holder(kHammer);
    stopDriving(kHammer);
    audio().stopAllEffects();
    holder->stopAllActions();
    // After the first rock the hammer is set down on the right, mirrored and with a new stop,
    // while the site pans to the other bank. The index changes before TruckEnter because
    // arrivedSubView1 reads it to choose the side.
    if (m_stoneIndex == 1) {
        holder->setPosition(1500, 370);
        holder->setScaleX(-1);
        m_entryTarget = {244, 180};
        m_worldLayer->runAction(MoveBy::create(0.5, {-850, 0}));
        m_stoneIndex = 2;
        TruckEnter();
        return;
    }
    // After the second rock the zoom and both pans are undone in one move, and then the barrow
    // comes in.
    m_worldLayer->runAction(Sequence::create({
        Spawn::create({MoveTo::create(0.5, m_dragStart), ScaleTo::create(0.5, 1.0f)}),
        CallFunc::create([this] {
            audio().playEffect("Panel Entry.mp3");
            m_stoneTool->runAction(easeBackOut(MoveBy::create(0.5, {1000, 0})));
            pulseTool(m_stoneTool);
            m_stoneTool->setOpacity(kUsable);
        }),
    }));
}

void BridgeBuild_View3::rubbleLoaded(int k) {
    Sprite* rock = crackedStone(k);
    armGate(1);
    m_stoneTool->setTag(0);
    m_stoneTool->setOpacity(kRetired);
    HideRoundIndication();
    // The barrow starts below and to the left of the rock and ends exactly on it. For the first
    // rock at (832, 410) it goes from (782, 330) up to (832, 410).
    m_stoneTool->setPosition(rock->position() + Vec2{-50, -80});
    m_stoneTool->runAction(Sequence::create({
        easeBackIn(MoveBy::create(0.5, {50, 80})),
        CallFunc::create([this, rock, k] {
            rock->setVisible(false);
            Sprite* load = m_toolStones[static_cast<size_t>(k - 1)];
            load->setOpacity(255);
            load->runAction(JumpBy::create(0.3, {0, 0}, 10, 1));
            Tool_Complete_Particle(rock->position(), false);
        }),
        DelayTime::create(0.2),
        CallFunc::create([this] {
            if (++m_stepCount < 2) {
                m_stoneTool->setOpacity(kUsable);
                // Here m_dragStart is read as the barrow's own place, while hammerLeft reads it as
                // the site's. The site must therefore be back home before the barrow can be picked
                // up.
                m_stoneTool->runAction(
                    Sequence::create({easeBackOut(MoveTo::create(0.5, m_dragStart)),
                                      CallFunc::create([this] { pulseTool(m_stoneTool); })}));
                return;
            }
            // With both rocks loaded the barrow drives off to the right. The carrier starts 2.5
            // seconds after that begins: 0.5 for the exit, 1.5 of waiting and 0.5 after the jigsaw
            // opens.
            m_stoneTool->runAction(Sequence::create({
                easeBackIn(MoveTo::create(0.5, {2000, m_stoneTool->position().y})),
                Hide::create(),
                DelayTime::create(1.5),
                CallFunc::create([this] {
                    ++m_bridgeSide;
                    JigsawOpen();
                }),
                DelayTime::create(0.5),
                CallFunc::create([this] { startGrassCarrier(); }),
            }));
        }),
    }));
}

// The carrier does not come through TruckEnter. Its move is started here for the left bank and in
// rollOut for the right one, and both end in carrierArrived with their own place for the hand.
void BridgeBuild_View3::startGrassCarrier() {
    audio().stopAllEffects();
    audio().playEffect("h17_purple_truck_action_idle.mp3", true);
    for (int k : {7, 8})
        spinForever(part(kCarrier, k), 2, 360, kDriveTag);
    m_worldLayer->runAction(MoveTo::create(1, {-250, 0}));
    Layer* holder = m_vehicles->holder(kCarrier);
    holder->setPosition(-1200, -88);
    holder->runAction(Sequence::create({MoveTo::create(6, {-160, -88}), CallFunc::create([this] {
                                            carrierArrived({195, 281});
                                        })}));
}

void BridgeBuild_View3::carrierArrived(Vec2 hand) {
    audio().stopAllEffects();
    stopDriving(kCarrier);
    // From here on the child can take rolls; rollPlaced closes the load again after the third.
    part(kCarrier, 3)->setOpacity(kUsable);
    m_vehicleHand->setPosition(hand);
    m_vehicleHand->setVisible(true);
}

void BridgeBuild_View3::showFreeTargets(bool shown) {
    for (int k = 1; k <= 3; ++k) {
        Sprite* target = grassTarget(grassBank(), k);
        // Hiding leaves out the spots that already have a roll, so the rolls laid so far stay in
        // sight. Showing leaves out a spot that is waiting to be tapped.
        if (shown ? target->opacity() != kUsable : target->opacity() != kRollPlaced)
            target->setVisible(shown);
    }
}

void BridgeBuild_View3::rollPlaced(Sprite* target) {
    m_dragRoll->setTag(0);
    m_dragRoll->setPosition(kParkedOffScreen);
    // The target does not count as covered yet and is hidden along with the other free spots. That
    // is why it is made visible again further down.
    showFreeTargets(false);
    --m_rollsLeft;
    // The pulse has to stop before the colour is set, or it would go on changing it.
    target->stopAllActionsByTag(kPulseTag);
    target->setColor({253, 253, 253});
    target->setOpacity(kRollPlaced);
    // The roll is squashed one way, then the other, and ends at 0.4, the scale the spots were
    // created with.
    target->runAction(
        Sequence::create({ScaleTo::create(0.15, 0.38f, 0.45f), ScaleTo::create(0.15, 0.45f, 0.38f),
                          ScaleTo::create(0.15, 0.4f, 0.4f)}));
    target->setVisible(true);
    Tool_Complete_Particle(target->position(), false);
    if (m_rollsLeft > 0) {
        // The next roll waits on the truck: the hand shows it.
        m_vehicleHand->setVisible(true);
        return;
    }
    part(kCarrier, 3)->setOpacity(kRetired);
    m_rollsLeft = 3;
    for (int k : {7, 8})
        spinForever(part(kCarrier, k), 1, -360, kDriveTag);
    audio().playEffect("h17_purple_truck_action_idle.mp3", true);
    const int bank = grassBank();
    const Vec2 away = bank == 1 ? Vec2{-1200, -88} : Vec2{1390, -13};
    m_vehicles->holder(kCarrier)->runAction(
        Sequence::create({MoveTo::create(bank == 1 ? 4 : 6, away), CallFunc::create([this, bank] {
                              audio().stopAllEffects();
                              stopDriving(kCarrier);
                              // The second load appears while the truck is outside the window.
                              // After the right bank no further load is needed.
                              if (bank == 1)
                                  for (Sprite* roll : m_truckRolls)
                                      roll->setVisible(true);
                              Sprite* middle = grassTarget(bank, 2);
                              middle->setOpacity(kUsable);
                              m_siteHand->setPosition(middle->position());
                              m_siteHand->setVisible(true);
                          })}));
}

void BridgeBuild_View3::rollOut(int bank) {
    tapSound();
    m_siteHand->setVisible(false);
    // Retiring the middle spot first keeps a second tap from starting the rolling again.
    grassTarget(bank, 2)->setOpacity(kRetired);
    const bool left = bank == 1;
    const double seconds = left ? 2 : 3;
    // The rolls travel for the same time as the grass bar fills, two seconds on the left and three
    // on the right. The fade takes two on either bank, so on the right the rolls are gone after
    // 400 of their 600 points.
    for (int k = 1; k <= 3; ++k)
        grassTarget(bank, k)->runAction(Spawn::create(
            {MoveBy::create(seconds, {left ? 600.0f : -600.0f, 0}), FadeTo::create(2, 0)}));
    audio().playEffect("Paint Brush.mp3", true);
    ProgressBar* bar = m_grassBars[static_cast<size_t>(bank - 1)];
    bar->runAction(Sequence::create({
        ProgressTo::create(seconds, 100),
        CallFunc::create([this, bar] {
            audio().stopAllEffects();
            Tool_Complete_Particle(bar->position(), false);
        }),
        DelayTime::create(0.5),
        CallFunc::create([this, left] {
            if (left) {
                // From now on grassBank means the right bank, for the spots that are shown, the
                // drop target and the carrier's way out.
                m_grassOnLeft = false;
                m_vehicles->holder(kCarrier)->setScaleX(-1);
                m_worldLayer->runAction(MoveTo::create(3, {-1000, 0}));
            } else {
                m_worldLayer->runAction(MoveTo::create(3, kWorldHome));
            }
        }),
        DelayTime::create(3),
        CallFunc::create([this, left] {
            // Both banks wait three seconds for the site's pan to finish. Then the right bank ends
            // the sub-view, and the left one sends the carrier in from the right with the second
            // load.
            if (!left) {
                finishWith(MiniGame::Wash);
                return;
            }
            audio().playEffect("h17_purple_truck_action_idle.mp3", true);
            Layer* holder = m_vehicles->holder(kCarrier);
            holder->setPosition(1390, -13);
            for (int k : {7, 8})
                spinForever(part(kCarrier, k), 1, -360, kDriveTag);
            holder->runAction(
                Sequence::create({MoveTo::create(6, {190, -13}), CallFunc::create([this] {
                                      carrierArrived({870, 342});
                                  })}));
        }),
    }));
}
