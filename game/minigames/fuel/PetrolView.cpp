#include "game/minigames/fuel/PetrolView.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "game/activities/common/SceneFrame.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/core/AssetNames.h"
#include "game/core/GameState.h"
#include "game/core/SceneFunctions.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/SettingPanel.h"
#include "game/vehicles/PA_Trucks.h"

#include <array>
#include <vector>

using namespace engine;

namespace {

// Where each vehicle stops, how big it is drawn, where its tank and flat tyre are, and which
// of its parts move while it drives. Cap and flat tyre are in the vehicle layer's space, the
// dock and the air pump's stop in this scene's.
struct FuelVehicle {
    int number;
    Vec2 rest;
    float holderScale;
    Vec2 cap;
    Vec2 dock;
    bool airPump;
    Vec2 airTarget;
    Vec2 flatTyre;
    float flatTyreScale;
    std::vector<int> spinningParts;
    int animatedPart; // runs the vehicle's part animation; 0 for none
};

// Columns: number, rest, holder scale, cap, dock, air pump, air target, flat tyre, its scale,
// spinning parts, animated part. The bulldozer (3) stands on the road with its filler low on its
// body, so its row is set to its drawing; the truck crane's (5) flat tyre and air pump sit on
// the wheel that touches the road.
// clang-format off
const std::array<FuelVehicle, 8> kVehicles = {{
    {1,  {50, 32},    1.2f, {442, 302}, {520, 370}, false, {},          {543, 117}, 1,    {},        7},
    {3,  {49, 64},    1.2f, {536, 274}, {612, 375}, true,  {828, 216},  {601, 109}, 1,    {4, 5},    0},
    {5,  {-142, 17},  1.0f, {859, 261}, {745, 314}, true,  {778, 202},  {755, 138}, 0.6f, {5, 6, 7}, 0},
    {7,  {111, 127},  1.3f, {353, 251}, {492, 414}, false, {},          {543, 117}, 1,    {},        7},
    {9,  {-115, -39}, 1.3f, {684, 302}, {597, 299}, true,  {819, 238},  {768, 223}, 0.6f, {3, 4, 5}, 0},
    {11, {65, 55},    1.2f, {404, 322}, {497, 414}, false, {},          {543, 117}, 1,    {},        7},
    {13, {99, -92},   1.3f, {444, 390}, {572, 335}, true,  {572, 170},  {315, 216}, 1,    {2},       4},
    {15, {128, 123},  1.3f, {363, 288}, {520, 448}, false, {},          {543, 117}, 1,    {},        8},
}};
// clang-format on

const FuelVehicle* fuelVehicle(int number) {
    for (const FuelVehicle& vehicle : kVehicles)
        if (vehicle.number == number)
            return &vehicle;
    return nullptr;
}

const Vec2 kParked = kParkedOffScreen;
const Vec2 kHandCStart{871, 562};
constexpr uint8_t kUsable = 255;
constexpr uint8_t kUsed = 254;
constexpr int kDragged = 1;
constexpr float kHandleTurn = 10; // degrees, as the handle lifts out of the pump

void playOnce(const char* file) {
    audio().playEffect(file);
}
void playLooped(const char* file) {
    audio().playEffect(file, true);
}

// Where a building scene pushed the station in the middle of one of its views, that view
// goes on when the station pops: the playground's view 7 with vehicle 11, and the bridge's
// sub-view 6 with vehicle 9 (its jigsaw and the next vehicle wait behind this scene; the
// bridge's sub-view 11 also ends with vehicle 9, but that view is over and keeps Next).
bool returnsToPushingView() {
    return (WhichSubCatagory == 2 && PlayGroundVar == 7 && WhichTruck == 11) ||
           (WhichSubCatagory == 3 && BridgeSubView == 6 && WhichTruck == 9);
}

} // namespace

Ref<Scene> PetrolView::createScene() {
    return Scene::createWith(create());
}

Ref<PetrolView> PetrolView::create() {
    return Ref<PetrolView>(new PetrolView());
}

PetrolView::PetrolView() {
    m_panel = addCompletionPanel(this);

    m_background = createSprite(this, "PV_Background.png", {512, 384}, 1, 1.15f, 0);

    m_handle = createSprite(this, "PV_PetrolLine.png", {811, 536}, 1, 1, 0);
    m_handle->setOpacity(kUsed);
    m_handle->setAnchorPoint({0, 0.5f});
    m_pump = createSprite(this, "PV_PetrolPump_1.png", {748, 540}, 1, 1, 0);
    m_hosePiece = createSprite(this, "PV_Petrol_ExtraWire.png", {1014, 502}, 1, 1, 0);
    m_hosePiece->setVisible(false);

    Ref<PA_Trucks> vehicleLayer = PA_Trucks::create();
    m_vehicleLayer = vehicleLayer;
    TruckCLP = m_vehicleLayer;
    addChild(vehicleLayer);
    m_vehicle = WhichTruck;
    m_vehicleLayer->setUpTrucks(m_vehicle, nullptr);
    const FuelVehicle* vehicle = fuelVehicle(m_vehicle);
    if (vehicle) {
        m_rest = vehicle->rest;
        m_vehicleLayer->holder(m_vehicle)->setScale(vehicle->holderScale);
        m_cap = vehicle->cap;
        m_dock = vehicle->dock;
        m_hasAirPump = vehicle->airPump;
        m_airTarget = vehicle->airTarget;
    }
    m_tankCap = createSprite(m_vehicleLayer, "PV_Truck_Tank_1.png", m_cap, 1, 1, 0);
    m_tankCap->setOpacity(kUsed);
    m_vehicleLayer->setPosition(m_rest - Vec2{1500, 0});

    m_nozzle = createSprite(this, "PV_Petrol_MoveWire.png", kParked, 1, 1, 0);
    m_nozzle->setAnchorPoint({0, 0});
    m_nozzle->setVisible(false);
    m_nozzle->setTag(0);

    m_gauge = createSprite(this, "PV_ProgressBar.png", {1966, 546}, 1, 1, 0);
    const Size gaugeSize = m_gauge->contentSize();
    m_gaugeFill = createSprite(m_gauge, "PV_ProgressBar_1.png",
                               {gaugeSize.width / 2, gaugeSize.height / 2}, 1, 1, 0);
    m_gaugeFill->setVisible(false);

    m_flatTyre = createSprite(m_vehicleLayer, "PV_Wheel_Air_1.png", {543, 117}, 1, 1, 0);
    m_flatTyre->setOpacity(0);
    if (m_hasAirPump) {
        m_flatTyre->setPosition(vehicle->flatTyre);
        m_flatTyre->setScale(vehicle->flatTyreScale);
    }

    m_airPump = createSprite(this, "PV_AirPump_1.png", m_airTarget + Vec2{1000, 0}, 1, 1, 0);
    m_airPump->setFlippedX(true);
    m_airPump->setOpacity(kUsed);
    m_airPump->setVisible(m_hasAirPump);

    wheelAnimation();

    m_praise = PraiseBurst(this, {"toolComplete.plist"}, this);

    m_handA = createSprite(m_vehicleLayer, "Hand_Indication.png", m_cap - Vec2{0, 40}, 1, 1, 10);
    m_handA->runAction(pulseForever());
    m_handA->setVisible(false);
    m_handB = createSprite(this, "Hand_Indication.png", kParked, 1, 1, 10);
    m_handB->runAction(pulseForever());
    m_handB->setVisible(false);
    m_handC = createSprite(this, "Hand_Indication.png", kParked, 1, 1, 0);
    m_dragHint = DragHint(m_handC);

    m_probe = createSprite(m_vehicleLayer, "Dummy.png", kParked, 1, 1, -10);

    m_popup = ExitPopup::addTo(this, &tapSound);

    TruckEnter();

    m_menu = addMenuTab(this, {});
    startFrame(
        this, [this](const Touch& touch) { onTouchBegan(touch.location); },
        [this](const Touch& touch) { onTouchMoved(touch.location); },
        [this](const Touch&) { onTouchEnded(); });
}

// --- driving -------------------------------------------------------------------------------

void PetrolView::wheelAnimation() {
    const FuelVehicle* vehicle = fuelVehicle(m_vehicle);
    if (!vehicle)
        return;
    for (int k : vehicle->spinningParts)
        if (Sprite* part = m_vehicleLayer->part(m_vehicle, k))
            spinForever(part, 2.0);
    if (Sprite* animated = m_vehicleLayer->part(m_vehicle, vehicle->animatedPart))
        animateForever(animated, m_vehicleLayer->partAnimation(m_vehicle));
}

void PetrolView::TruckEnter() {
    playLooped("TruckStartSound.mp3");
    m_vehicleLayer->runAction(
        Sequence::create({MoveTo::create(8.0, m_rest), CallFunc::create([this] { arrive(); })}));
}

void PetrolView::arrive() {
    if (m_hasAirPump)
        m_flatTyre->runAction(FadeTo::create(1.0, 255));
    if (const FuelVehicle* vehicle = fuelVehicle(m_vehicle)) {
        for (int k : vehicle->spinningParts)
            if (Sprite* part = m_vehicleLayer->part(m_vehicle, k))
                part->stopAllActions();
        if (Sprite* animated = m_vehicleLayer->part(m_vehicle, vehicle->animatedPart))
            animated->stopAllActions();
    }
    m_vehicleLayer->stopAllActions();
    m_vehicleLayer->setScale(1, 1);
    audio().stopAllEffects();
    m_handA->setVisible(true);
    m_tankCap->setOpacity(kUsable);
}

void PetrolView::TruckMoveOutSide() {
    playLooped("TruckStartSound.mp3");
    Ref<Action> wobble =
        Sequence::create({ScaleTo::create(0.15, 0.98f, 1.05f), ScaleTo::create(0.15, 1.05f, 0.98f),
                          ScaleTo::create(0.15, 1.0f, 1.0f)});
    m_vehicleLayer->runAction(Repeat::create(wobble, 2));
    m_vehicleLayer->runAction(Sequence::create({
        DelayTime::create(1.0),
        CallFunc::create([this] { wheelAnimation(); }),
        MoveBy::create(8.0, {1500, 0}),
        CallFunc::create([this] {
            audio().stopAllEffects();
            Tool_Complete_Particle({}, true);
        }),
        DelayTime::create(1.0),
        CallFunc::create([this] { showNextOrReturn(); }),
    }));
}

void PetrolView::showNextOrReturn() {
    if (returnsToPushingView())
        Director::instance().popScene();
    else
        m_panel->showNext();
}

// --- praise and hints ----------------------------------------------------------------------

void PetrolView::Tool_Complete_Particle(Vec2 position, bool isFinal) {
    m_praise.play(position, isFinal);
}

void PetrolView::CallIndication(Vec2 from, Vec2 to) {
    m_dragHint.show(from, to);
}

void PetrolView::HideIndication() {
    m_dragHint.hide();
}

// --- touches -------------------------------------------------------------------------------

void PetrolView::onTouchBegan(Vec2 location) {
    // The busy lock: a step just taken is still settling.
    if (m_background->numberOfRunningActions() > 0)
        return;
    m_touchPoint = convertToNodeSpace(location);

    m_popup->toggleFromTab(m_menu, m_touchPoint, &tapSound);
    if (hitInParent(m_tankCap, location) && m_tankCap->opacity() == kUsable)
        openTankCap();
    if (handleArea().contains(m_touchPoint) && m_handle->opacity() == kUsable)
        grabHandle();
    if (m_airPump->boundingBox().contains(m_touchPoint) && m_airPump->opacity() == kUsable)
        pressAirPump();
}

void PetrolView::openTankCap() {
    m_handA->setVisible(false);
    tapSound();
    m_tankCap->setOpacity(kUsed);
    m_background->runAction(Sequence::create({
        DelayTime::create(0.2),
        CallFunc::create([this] {
            playOnce("DustbinOpen.mp3");
            m_tankCap->setImage("PV_Truck_Tank_2.png");
            // Hand C lives in this squeezed layer: the cap's world position, brought into
            // this layer's space, so the slide ends on the tank and not beside it.
            const Vec2 capInWorld = m_vehicleLayer->convertToWorldSpace(m_tankCap->position());
            CallIndication(kHandCStart, convertToNodeSpace(capInWorld) + Vec2{30, -50});
            m_handle->setOpacity(kUsable);
        }),
    }));
}

// The handle is taken out of use at once, so a second tap cannot lift it again while it is
// out of the pump; its turns are absolute, so however a grab ends it comes back level.
void PetrolView::grabHandle() {
    m_handA->setVisible(false);
    tapSound();
    HideIndication();
    m_background->runAction(DelayTime::create(0.3));
    m_handle->setOpacity(kUsed);
    m_handle->stopAllActions();
    m_grabPending = true;
    const Vec2 nozzleAt = m_touchPoint - kNozzleOffset;
    m_handle->runAction(Sequence::create({
        RotateTo::create(0.3, kHandleTurn),
        CallFunc::create([this, nozzleAt] {
            m_grabPending = false;
            m_hosePiece->setVisible(true);
            m_nozzle->setVisible(true);
            m_nozzle->setPosition(nozzleAt);
            m_nozzle->setTag(kDragged);
        }),
        Hide::create(),
    }));
}

void PetrolView::onTouchMoved(Vec2 location) {
    if (m_nozzle->tag() != kDragged)
        return;
    m_touchPoint = convertToNodeSpace(location);
    m_nozzle->setPosition(m_touchPoint - kNozzleOffset);
    m_probe->setPosition(m_vehicleLayer->convertToNodeSpace(location) - kNozzleOffset);
    if (m_probe->boundingBox().intersects(m_tankCap->boundingBox()))
        dockNozzle();
}

void PetrolView::onTouchEnded() {
    if (m_grabPending)
        cancelGrab();
    else if (m_nozzle->tag() == kDragged)
        releaseNozzle();
}

// A finger lifted before the nozzle came out of the pump: the handle settles back and waits
// for the next grab, with no nozzle left hanging in the air.
void PetrolView::cancelGrab() {
    m_grabPending = false;
    m_handle->stopAllActions();
    m_handle->setVisible(true);
    m_handle->setOpacity(kUsable);
    m_handle->runAction(RotateTo::create(0.3, 0));
}

// Let go away from the tank: the nozzle goes back into the pump and can be taken again.
void PetrolView::releaseNozzle() {
    m_nozzle->setTag(0);
    m_handle->setVisible(true);
    m_handle->setOpacity(kUsable);
    m_hosePiece->setVisible(false);
    m_background->runAction(DelayTime::create(0.5));
    playOnce("Panel Exit.mp3");
    m_handle->runAction(RotateTo::create(0.3, 0));
    m_nozzle->setPosition(kParked);
    m_nozzle->setVisible(false);
    m_probe->setPosition(kParked);
}

// --- refuelling ----------------------------------------------------------------------------

void PetrolView::dockNozzle() {
    m_probe->setPosition(kParked);
    m_nozzle->setTag(0);
    m_handle->setOpacity(kUsed);
    m_nozzle->setPosition(m_dock - kNozzleOffset);
    playOnce("DustbinOpen.mp3");
    m_nozzle->runAction(Sequence::create(
        {MoveBy::create(0.2, {20, 10}), easeBackIn(MoveBy::create(0.3, {-20, -10}))}));
    Tool_Complete_Particle(m_dock - kNozzleOffset, false);
    m_background->runAction(Sequence::create({
        DelayTime::create(0.5),
        CallFunc::create([this] {
            playOnce("Panel Entry.mp3");
            m_gauge->runAction(easeBackOut(MoveBy::create(0.5, {-1000, 0})));
        }),
        DelayTime::create(0.5),
        CallFunc::create([this] { fillTank(); }),
    }));
}

void PetrolView::fillTank() {
    playLooped("PetrolFillSound.mp3");
    m_gaugeFill->setVisible(true);
    std::vector<std::string> levels;
    for (int n = 1; n <= 10; ++n)
        levels.push_back(assetName("PV_ProgressBar_%d.png", n));
    m_gaugeFill->runAction(Sequence::create({
        Animate::create(Animation::create(levels, 0.8f)),
        CallFunc::create([] {
            audio().stopAllEffects();
            playOnce("present_from_clicking_box.mp3");
        }),
        DelayTime::create(0.5),
        CallFunc::create([this] {
            playOnce("Panel Exit.mp3");
            m_gauge->runAction(easeBackIn(MoveBy::create(0.5, {1000, 0})));
        }),
        DelayTime::create(0.5),
        CallFunc::create([this] { returnNozzle(); }),
    }));
}

void PetrolView::returnNozzle() {
    m_nozzle->runAction(Sequence::create({
        easeBackIn(MoveBy::create(0.5, {15, 15})),
        CallFunc::create([this] {
            playOnce("DustbinOpen.mp3");
            m_tankCap->setImage("PV_Truck_Tank_1.png");
            Tool_Complete_Particle(m_dock - kNozzleOffset, false);
            playOnce("Panel Exit.mp3");
        }),
        MoveBy::create(0.5, {1000, 0}),
        CallFunc::create([this] {
            m_hosePiece->setVisible(false);
            m_handle->setVisible(true);
            playOnce("Panel Exit.mp3");
            m_handle->runAction(RotateTo::create(0.3, 0));
            if (!m_hasAirPump) {
                scheduleOnce(
                    "TruckMoveOutSide", [this](float) { TruckMoveOutSide(); }, 0.5f);
                return;
            }
            m_airPump->setVisible(true);
            m_airPump->runAction(Sequence::create({
                DelayTime::create(0.5),
                CallFunc::create([] { playOnce("Panel Entry.mp3"); }),
                easeBackOut(MoveTo::create(0.5, m_airTarget)),
                CallFunc::create([this] {
                    m_handB->setPosition(m_airPump->position() + Vec2{150, 100});
                    m_handB->setVisible(true);
                    m_handB->setGlobalZOrder(2);
                    m_airPump->setOpacity(kUsable);
                }),
            }));
        }),
    }));
}

// --- air -----------------------------------------------------------------------------------

void PetrolView::pressAirPump() {
    m_handB->setVisible(false);
    tapSound();
    m_airPump->setOpacity(kUsed);
    m_background->runAction(DelayTime::create(1.0));
    playLooped("AirFillSound.mp3");
    std::vector<std::string> frames;
    for (int n = 1; n <= 11; ++n)
        frames.push_back(assetName("PV_AirPump_%d.png", n));
    m_airPump->runAction(Sequence::create({
        Animate::create(Animation::create(frames, 0.2f)),
        CallFunc::create([this] { airStep(); }),
    }));
}

void PetrolView::airStep() {
    m_airPump->setImage("PV_AirPump_1.png");
    audio().stopAllEffects();
    if (m_airPresses == 2) {
        m_flatTyre->setVisible(false);
        m_airPump->runAction(Sequence::create({
            DelayTime::create(0.5),
            CallFunc::create([] { playOnce("Panel Exit.mp3"); }),
            easeBackOut(MoveBy::create(0.5, {1000, 0})),
            CallFunc::create([this] { m_airPump->setOpacity(0); }),
        }));
        scheduleOnce(
            "TruckMoveOutSide", [this](float) { TruckMoveOutSide(); }, 0.5f);
        return;
    }
    m_airPump->setOpacity(kUsable);
    m_handB->setVisible(true);
    m_flatTyre->setImage(assetName("PV_Wheel_Air_%d.png", m_airPresses + 2));
    ++m_airPresses;
    Tool_Complete_Particle(m_flatTyre->position() + Vec2{150, 0}, false);
}
