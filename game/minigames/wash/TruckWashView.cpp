/*
 * Runs the wash as a chain of callbacks: the constructor builds the scene and starts the drive-in,
 * and each stage's ending retires its own tool and sends in the next. Touch handlers only set or
 * clear the m_dragging flags; each move then goes to foam(), rub() or rinse() for the held tool.
 * Opacity doubles as state, for tools, bubbles and the film alike. Two more things are shared
 * between stages: m_stageCounter, which foaming must reset for rubbing, and the background's
 * running actions, which serve purely as a sound timer.
 */
#include "game/minigames/wash/TruckWashView.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/media/ParticleSystem.h"
#include "game/activities/common/SceneFrame.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/core/AssetNames.h"
#include "game/core/GameState.h"
#include "game/core/SceneFunctions.h"
#include "game/guidance/Hand_Indication.h"
#include "game/minigames/wash/WashVehicles.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/SettingPanel.h"

using namespace engine;

namespace {

// Opacity carries the tool's state: 254 looks the same as 255 but fails the equality test in
// onTouchBegan, so a retired tool cannot be picked up while it slides away.
constexpr uint8_t kUsable = 255;
constexpr uint8_t kRetired = 254;
// The same one-step trick for bubbles: a foamed bubble no longer equals 255, so foam() cannot
// count it twice.
constexpr uint8_t kUnfoamed = 255;
constexpr uint8_t kFoamed = 254;
// A bubble or the soapy film at this opacity or below counts as gone.
constexpr uint8_t kGone = 11;
// A foamed bubble takes 81 contacts to go: 254 - 81 * 3 = 11. One that was missed in foaming
// starts at 255 and takes 82, ending at 9. Only bubbles above kGone are reduced, so the unsigned
// opacity cannot wrap below zero.
constexpr uint8_t kRubStep = 3;

// Lets Tool2Anim find the turning loop among the brush's other actions, such as its slide into the
// bay.
constexpr int kBrushLoopTag = 2;

// Where the finger puts the guns and the spot they reach.
const Vec2 kGunFromFinger{160, 300};

void play(const char* sound) {
    audio().playEffect(sound);
}

// The foam or the water coming out of a gun's nozzle: it emits from the start and travels
// with the gun.
void addNozzleParticles(Sprite* gun, const char* file) {
    Ref<ParticleSystem> particles = ParticleSystem::create(file);
    particles->setPosition(scaledPoint(10, 268));
    particles->setScale(1);
    gun->addChild(particles);
}

// The jump has no net travel, just two hops of 3 points every 0.8 s. It never ends by itself, so
// whoever starts it has to stop the node's actions.
Ref<Action> bounceOnWheels() {
    return RepeatForever::create(JumpBy::create(0.8, {0, 0}, 3, 2));
}

} // namespace

Ref<Scene> TruckWashView::createScene() {
    return Scene::createWith(create());
}

Ref<TruckWashView> TruckWashView::create() {
    return Ref<TruckWashView>(new TruckWashView());
}

TruckWashView::TruckWashView() {
    m_panel = addCompletionPanel(this);
    Ref<Hand_Indication> hint = Hand_Indication::create();
    addChild(hint, 50);
    m_hint = hint;
    TruckWash_Hint = m_hint;

    m_background = createSprite(this, "TruckWash_BG.png", {512, 384}, 1, 1.15f, 0);
    createSprite(this, "TruckWash_BGWater.png", {790, 160}, 1, 1, 0);
    createSprite(this, "TruckWash_BGWater.png", scaledPoint(272, 14), 1, 1, 0);

    // The number is copied once here, and images and table row are both chosen from the copy. For
    // a number the table lacks m_design is null, which the setup and driving methods test for.
    WashTruckNo = WhichTruck;
    m_vehicleNumber = WashTruckNo;
    m_design = washVehicle(m_vehicleNumber);

    Ref<Layer> vehicle = Layer::create();
    addChild(vehicle);
    // Starting 1000 points to the left, a driveIn of 900 leaves the node at x = -100 and one of
    // 1000 at x = 0.
    vehicle->setPosition(-1000, 0);
    m_vehicle = vehicle;
    for (int k = 1; m_design && k <= m_design->partCount(); ++k)
        m_parts.push_back(
            createSprite(m_vehicle, assetName("TruckWashView_Truck%d_%d.png", m_vehicleNumber, k),
                         {0, 0}, 1, 1, 0));

    // The film belongs to the layer, not to the vehicle, so it does not travel with it. It has to
    // be invisible whenever the vehicle moves, hence opacity 0 until foaming is done.
    m_waterOverlay =
        createSprite(this, assetName("TruckWash_WaterIMG%d.png", m_vehicleNumber), {0, 0}, 1, 1, 0);
    m_waterOverlay->setOpacity(0);

    // Needs the parts and the film to exist already, since it positions them; the bubbles it
    // creates come after the film at the same depth and so lie over it.
    TruckSetup();
    TruckEnter(0);

    // Both guns share one home on the right, and the brush's is on the left. Each tool starts off
    // screen on its own side, so a later MoveTo to its home is its entrance.
    m_toolHomes = {scaledPoint(956, 658), scaledPoint(106, 368), scaledPoint(956, 658)};
    const std::array<Vec2, 3> offScreen = {Vec2{800, 0}, Vec2{-800, 0}, Vec2{1200, 0}};
    for (int k = 1; k <= 3; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        m_tools[i] = createSprite(this, assetName("TruckWash_Tool%d.png", k),
                                  m_toolHomes[i] + offScreen[i], 1, 1, 5);
    }
    // The vehicle takes 1 + 5 s to arrive; the foam gun comes in just after.
    tool(1)->runAction(
        Sequence::create({DelayTime::create(6.0), MoveTo::create(0.7, toolHome(1)),
                          CallFunc::create([] { play("Tool Entry & Exit 1.mp3"); })}));

    // Behind the background, so it is never seen: only its box counts.
    m_probe = createSprite(this, "CloseNormal.png", {0, 0}, 1, 1, -10);
    addNozzleParticles(tool(1), "BubbleParticle.plist");
    addNozzleParticles(tool(3), "GunWaterParticle.plist");

    m_popup = ExitPopup::addTo(this, [] { play("tap button.mp3"); });

    m_menu = addMenuTab(this, {});
    startFrame(
        this, [this](const Touch& touch) { onTouchBegan(touch.location); },
        [this](const Touch& touch) { onTouchMoved(touch.location); },
        [this](const Touch&) { onTouchEnded(); });
}

Sprite* TruckWashView::part(int k) const {
    if (k < 1 || k > static_cast<int>(m_parts.size()))
        return nullptr;
    return m_parts[static_cast<size_t>(k - 1)];
}

Sprite* TruckWashView::dirt(int k) const {
    if (k < 1 || k > 3)
        return nullptr;
    return m_dirt[static_cast<size_t>(k - 1)];
}

Sprite* TruckWashView::bubble(int i) const {
    if (i < 1 || i > static_cast<int>(m_bubbles.size()))
        return nullptr;
    return m_bubbles[static_cast<size_t>(i - 1)];
}

// --- the vehicle -----------------------------------------------------------------------------

void TruckWashView::TruckSetup() {
    if (!m_design)
        return;
    for (int k = 1; k <= partCount(); ++k)
        part(k)->setPosition(scaledPoint(m_design->parts[static_cast<size_t>(k - 1)]));
    m_waterOverlay->setPosition(scaledPoint(m_design->overlay));
    for (int k = 1; k <= 3; ++k)
        m_dirt[static_cast<size_t>(k - 1)] =
            createSprite(m_vehicle, assetName("TruckWash_Dirt%d.png", k),
                         scaledPoint(m_design->dirt[static_cast<size_t>(k - 1)]), 1, 1, 0);
    // Mud is a child of the vehicle and drives in with it, but bubbles are children of the layer,
    // placed where the vehicle will stop. The shift is added after scaling, so it is not itself
    // scaled.
    for (const Vec2& point : m_design->bubbles) {
        const Vec2 at = scaledPoint(point) + Vec2{m_design->bubbleShiftX, 0};
        m_bubbles.push_back(createSprite(this, "TruckWash_Bubble.png", at, 0, 0, 0));
    }
}

void TruckWashView::TruckEnter(float) {
    if (!m_design)
        return;
    // The callback must stop the vehicle's actions because the bounce repeats forever. The wheels
    // and tracks run their loops on the part sprites, so they need stopping separately.
    drive(m_design->driveIn, [this] {
        m_vehicle->stopAllActions();
        // The bounce stops a frame short of its last landing: set the wheels on the floor.
        m_vehicle->setPositionY(0);
        stopMovingParts();
        // The engine's loop is a looping effect: this is what ends it.
        audio().stopAllEffects();
    });
}

void TruckWashView::TruckOut(float) {
    drive(1500, [this] { departed(); });
}

void TruckWashView::drive(float distance, std::function<void()> arrived) {
    audio().playEffect("TruckStartSound.mp3", true);
    startMovingParts();
    // The drive and the bounce are two separate actions on the same node. The sequence ends after
    // 6 s but the bounce does not, so each `arrived` callback has to call stopAllActions.
    m_vehicle->runAction(
        Sequence::create({DelayTime::create(1.0), MoveBy::create(5.0, {distance, 0}),
                          CallFunc::create(std::move(arrived))}));
    m_vehicle->runAction(bounceOnWheels());
}

void TruckWashView::departed() {
    m_vehicle->stopAllActions();
    audio().stopAllEffects();
    // The playground pushes the wash for its tipper in the middle of a view: back to it.
    if (m_vehicleNumber == 16 && WhichSubCatagory == 2)
        Director::instance().popScene();
    else
        m_panel->showNext();
}

void TruckWashView::RollingAnim() {
    if (!m_design || !m_design->rolling)
        return;
    // The second frame is the image part 2 was created with; at 0.1 s a frame the loop repeats
    // every 0.2 s.
    Ref<Animation> rolling =
        Animation::create({assetName("TruckWashView_Truck%d_2_1.png", m_vehicleNumber),
                           assetName("TruckWashView_Truck%d_%d.png", m_vehicleNumber, 2)},
                          0.1f);
    // A rolling design must have at least two parts, because part(2) is used without a null test.
    part(2)->runAction(RepeatForever::create(Animate::create(rolling)));
}

void TruckWashView::startMovingParts() {
    if (!m_design)
        return;
    RollingAnim();
    for (int k : m_design->spinningParts)
        spinForever(part(k), 0.7);
}

// Reads m_design without a null test: it is reached only from TruckEnter's callback, after that
// method has checked it.
void TruckWashView::stopMovingParts() {
    if (m_design->rolling)
        part(2)->stopAllActions();
    for (int k : m_design->spinningParts)
        part(k)->stopAllActions();
}

void TruckWashView::Tool2Anim() {
    // The delay that marks the rubbing sound restarts many times a stroke; the brush keeps
    // the one loop it got first.
    if (tool(2)->actionByTag(kBrushLoopTag))
        return;
    Ref<Animation> turning =
        Animation::create({"TruckWash_Tool2_1.png", "TruckWash_Tool2.png"}, 0.3f);
    Ref<Action> loop = RepeatForever::create(Animate::create(turning));
    // Without the tag the check above would find nothing, and every restart of the rubbing sound
    // would stack another loop on the brush.
    loop->setTag(kBrushLoopTag);
    tool(2)->runAction(loop);
}

// --- touches ---------------------------------------------------------------------------------

void TruckWashView::onTouchBegan(Vec2 location) {
    m_touchPoint = convertToNodeSpace(location);
    m_popup->toggleFromTab(m_menu, m_touchPoint, [] { play("tap button.mp3"); });
    // Stops at the first match, so one touch picks up one tool at most.
    for (size_t i = 0; i < m_tools.size(); ++i) {
        Sprite* gunOrBrush = m_tools[i];
        if (gunOrBrush->boundingBox().contains(m_touchPoint) && gunOrBrush->opacity() == kUsable) {
            play("tap button.mp3");
            m_dragging[i] = true;
            break;
        }
    }
}

// Progress comes from move events alone: a finger held still over the vehicle foams, rubs and
// rinses nothing.
void TruckWashView::onTouchMoved(Vec2 location) {
    m_touchPoint = convertToNodeSpace(location);
    if (isDragging(1))
        foam();
    else if (isDragging(2))
        rub();
    else if (isDragging(3))
        rinse();
}

void TruckWashView::onTouchEnded() {
    // A gun that finished its stage has had its flag cleared already, so lifting the finger
    // afterwards does not snap it back home in the middle of its exit.
    if (isDragging(1)) {
        stopToolSound();
        tool(1)->setPosition(toolHome(1));
        m_dragging[0] = false;
    }
    // The brush stays where the child left it.
    m_dragging[1] = false;
    if (isDragging(3)) {
        stopToolSound();
        tool(3)->setPosition(toolHome(3));
        m_dragging[2] = false;
    }
}

void TruckWashView::stopToolSound() {
    // Removing the marker delay along with the sound lets the next contact start the sound at once
    // instead of waiting out the old delay.
    m_background->stopAllActions();
    audio().stopEffect(m_toolSound);
}

// --- foaming ---------------------------------------------------------------------------------

void TruckWashView::foam() {
    // With the finger at (500, 300) the gun is drawn at (660, 600) and the probe sits at (400,
    // 280). The probe has to move before its box is read.
    tool(1)->setPosition(m_touchPoint + kGunFromFinger);
    m_probe->setPosition(m_touchPoint + kProbeFromFinger);
    const Rect reach = m_probe->boundingBox();
    for (Sprite* bubble : m_bubbles) {
        // An unfoamed bubble has scale 0, so its box has no size and the probe must cover the
        // bubble's very point.
        if (!reach.intersects(bubble->boundingBox()) || bubble->opacity() != kUnfoamed)
            continue;
        if (m_background->numberOfRunningActions() == 0) {
            m_background->runAction(DelayTime::create(7.0));
            m_toolSound = audio().playEffect("water pour.mp3");
        }
        bubble->setOpacity(kFoamed);
        bubble->runAction(easeBackOut(ScaleTo::create(0.3, 1.0f)));
        // Bubbles exist only for a vehicle in the table, so m_design is set whenever this loop has
        // a body to run. With 30 bubbles, for example, the 22nd one foamed ends the stage.
        ++m_stageCounter;
        // Bubbles further on in this stroke must not count into the rubbing's fresh counter.
        if (m_stageCounter >= m_design->foamTarget()) {
            foamingDone();
            return;
        }
    }
}

void TruckWashView::foamingDone() {
    for (Sprite* splash : m_dirt)
        splash->setOpacity(0);
    // Bubbles the child missed are foam now too, and can be rubbed off with the rest.
    for (Sprite* bubble : m_bubbles)
        bubble->setScale(1);
    m_waterOverlay->runAction(FadeTo::create(0.2, 255));
    stopToolSound();
    // Rubbing counts in the same field; a leftover foaming count would end it early.
    m_stageCounter = 0;

    tool(1)->setOpacity(kRetired);
    tool(1)->runAction(MoveTo::create(0.7, toolHome(1) + Vec2{1200, 0}));
    // While the flag is set every move repositions the gun under the finger, which would fight the
    // exit slide.
    m_dragging[0] = false;
    m_hint->Particle(m_waterOverlay->position(), 0.2f, false);
    m_hint->appriciation();

    constexpr float kBrushComing = 0.7f;
    tool(2)->runAction(MoveTo::create(kBrushComing, toolHome(2)));
    m_hint->Particle(m_waterOverlay->position(), 0.2f, false);
    // The hand shows the stroke from the brush across the vehicle; it waits for the brush to
    // be there, or its first slide would start on bare foam.
    m_hint->OneWayMove(scaledPoint(77, 452), scaledPoint(894, 426), 0, kBrushComing, 0.7f, -1);
}

// --- rubbing ---------------------------------------------------------------------------------

void TruckWashView::rub() {
    // Only x follows the finger; y stays at the brush's home height. Contact is tested with the
    // brush's own box, not the probe, and one move wears down every bubble that box touches.
    tool(2)->setPositionX(m_touchPoint.x);
    const Rect brush = tool(2)->boundingBox();
    for (Sprite* bubble : m_bubbles) {
        if (!brush.intersects(bubble->boundingBox()) || bubble->opacity() <= kGone)
            continue;
        m_hint->HideHand();
        if (m_background->numberOfRunningActions() == 0) {
            play("towel RUB.mp3");
            m_background->runAction(DelayTime::create(0.8));
            Tool2Anim();
        }
        bubble->setOpacity(static_cast<uint8_t>(bubble->opacity() - kRubStep));
        // Counted once per bubble, since a bubble at kGone or below is skipped from the next move
        // on.
        if (bubble->opacity() <= kGone)
            ++m_stageCounter;
        if (m_stageCounter >= m_design->rubTarget) {
            rubbingDone();
            return;
        }
    }
}

// The sound marker is left to run out: it lasts at most 0.8 s more, and the water gun needs 1.0 +
// 0.7 s to arrive.
void TruckWashView::rubbingDone() {
    m_hint->Particle(m_waterOverlay->position(), 0.2f, false);
    m_hint->appriciation();
    // The rub target may be reached with bubbles still showing, so the rest are cleared here.
    for (Sprite* bubble : m_bubbles)
        bubble->setOpacity(0);
    tool(2)->setOpacity(kRetired);
    // A relative move, because the brush can be anywhere along its track when the last bubble
    // goes.
    tool(2)->runAction(MoveBy::create(1.0, {-1200, 0}));
    m_dragging[1] = false;
    tool(3)->runAction(
        Sequence::create({DelayTime::create(1.0), MoveTo::create(0.7, toolHome(3))}));
}

// --- rinsing ---------------------------------------------------------------------------------

void TruckWashView::rinse() {
    tool(3)->setPosition(m_touchPoint + kGunFromFinger);
    m_probe->setPosition(m_touchPoint + kProbeFromFinger);
    // Any overlap with the film's box counts, so the child need not cover the whole vehicle.
    if (!m_probe->boundingBox().intersects(m_waterOverlay->boundingBox()) ||
        m_waterOverlay->opacity() <= kGone)
        return;
    if (m_background->numberOfRunningActions() == 0) {
        m_background->runAction(DelayTime::create(4.0));
        m_toolSound = audio().playEffect("showerWater.mp3");
    }
    // From 255 it takes 244 moves in contact to reach 11, whatever their length.
    m_waterOverlay->setOpacity(static_cast<uint8_t>(m_waterOverlay->opacity() - 1));
    if (m_waterOverlay->opacity() <= kGone)
        rinsingDone();
}

void TruckWashView::rinsingDone() {
    stopToolSound();
    // Clears the last faint trace; as a child of the layer, the film would otherwise stay behind
    // when the vehicle leaves.
    m_waterOverlay->setOpacity(0);
    tool(3)->setOpacity(kRetired);
    m_hint->Particle(m_waterOverlay->position(), 0.2f, false);
    m_hint->appriciation();
    m_dragging[2] = false;
    tool(3)->runAction(MoveTo::create(0.7, toolHome(3) + Vec2{1200, 0}));
    // The gun is gone after 0.7 s, before TruckOut runs. The drive adds its own 1-s wait, so the
    // vehicle moves off about 2 s after the rinse ends.
    scheduleOnce(
        "TruckOut", [this](float dt) { TruckOut(dt); }, 1.0f);
}
