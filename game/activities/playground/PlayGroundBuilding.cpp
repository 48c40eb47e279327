#include "game/activities/playground/PlayGroundBuilding.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/activities/common/Feedback.h"
#include "game/activities/common/SceneFrame.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/core/GameState.h"
#include "game/core/Progress.h"
#include "game/core/SceneFunctions.h"
#include "game/guidance/Hand_Indication.h"
#include "game/minigames/MiniGames.h"
#include "game/screens/ExitPopup.h"
#include "game/vehicles/PA_Trucks.h"

using namespace engine;

namespace {

// The vehicle of every mini-game a playground view opens. Views 5 and 7 choose some of theirs
// from the marks of the view (PlayGroundBuilding::OpenJigsaw and OpenPetrolView).
constexpr MiniGameVehicles kMiniGameVehicles[] = {
    {.view = 1, .jigsaw = 15, .fuel = 15},
    {.view = 2, .jigsaw = 12, .wash = 12},
    {.view = 3, .jigsaw = 3, .fuel = 3},
    {.view = 4, .jigsaw = 4, .wash = 4},
    {.view = 5, .wash = 16, .fuel = 13},
    {.view = 6, .jigsaw = 9, .fuel = 9},
    {.view = 7, .wash = 16},
    {.view = 8, .jigsaw = 9, .fuel = 9},
};

} // namespace

const PlayGroundBuilding::ViewRow* PlayGroundBuilding::viewRow(int view) {
    if (view < 1 || view > kViews)
        return nullptr;
    return &kViewRows[static_cast<size_t>(view - 1)];
}

bool PlayGroundBuilding::isViewBuilt(int view) {
    const ViewRow* row = viewRow(view);
    return row && row->setUp;
}

Ref<Scene> PlayGroundBuilding::createScene() {
    if (viewRow(PlayGroundVar) && !isViewBuilt(PlayGroundVar))
        return nullptr;
    return Scene::createWith(create());
}

Ref<PlayGroundBuilding> PlayGroundBuilding::create() {
    return Ref<PlayGroundBuilding>(new PlayGroundBuilding());
}

PlayGroundBuilding::PlayGroundBuilding() {
    addCompletionPanel(this);
    createSprite(this, "PG_BG3.png", {512, 384}, 1, 1.15f, 0);
    m_currentView = PlayGroundVar;

    PA_Trucks** globals[] = {&ClsK_PATruckObj, &ClsK_PATruckObj2, &ClsK_PATruckObj3};
    for (size_t k = 0; k < m_vehicleLayers.size(); ++k) {
        Ref<PA_Trucks> layer = PA_Trucks::create();
        addChild(layer, 10);
        m_vehicleLayers[k] = layer;
        *globals[k] = layer;
    }
    Ref<Hand_Indication> hint = Hand_Indication::create();
    addChild(hint, 30);
    m_hint = hint;
    PlayGround_Hint = m_hint;

    createView(m_currentView);

    m_menuTab = addMenuTab(this, {});
    m_popup = ExitPopup::addTo(this, [this] { TapSound(); });
    startFrame(
        this, [this](const Touch& touch) { onTouch(touch.location, &ViewRow::began); },
        [this](const Touch& touch) { onTouch(touch.location, &ViewRow::moved); },
        [this](const Touch& touch) { onTouch(touch.location, &ViewRow::ended); });
}

void PlayGroundBuilding::createView(int view) {
    if (const ViewRow* row = viewRow(view); row && row->setUp)
        (this->*row->setUp)();
}

// --- touches ---------------------------------------------------------------------------------

void PlayGroundBuilding::onTouch(Vec2 location, void (PlayGroundBuilding::*ViewRow::*branch)()) {
    touchInLayer1 = m_vehicleLayers[0]->convertToNodeSpace(location);
    touchInLayer3 = m_vehicleLayers[2]->convertToNodeSpace(location);
    touchLocation = convertToNodeSpace(location);
    if (branch == &ViewRow::began)
        m_popup->toggleFromTab(m_menuTab, touchLocation, [this] { TapSound(); });
    if (const ViewRow* row = viewRow(m_currentView); row && row->*branch)
        (this->*(row->*branch))();
}

void PlayGroundBuilding::TouchDisable() {
    m_touchesLocked = true;
    lockTouches();
}

void PlayGroundBuilding::TouchEnable(float) {
    m_touchesLocked = false;
    unlockTouches();
}

// A step's lock belongs to this scene: a mini-game pushed over it, or the screen the child
// leaves for, must take touches although the step has not ended yet.
void PlayGroundBuilding::onExit() {
    if (m_touchesLocked)
        unlockTouches();
    Layer::onExit();
}

void PlayGroundBuilding::onEnter() {
    Layer::onEnter();
    if (m_touchesLocked)
        lockTouches();
}

void PlayGroundBuilding::TapSound() {
    audio().playEffect("tap button.mp3");
}

void PlayGroundBuilding::ViewComplete() {
    UnlockLevel(2, PlayGroundVar);
}

// --- mini-games --------------------------------------------------------------------------------

void PlayGroundBuilding::OpenJigsaw() {
    int vehicle = vehicleFor(kMiniGameVehicles, m_currentView, MiniGame::Jigsaw);
    if (m_currentView == 5) {
        vehicle = tipperDone != 0 ? 13 : 16;
    } else if (m_currentView == 7) {
        vehicle = jigsawTurn == 0 ? 11 : jigsawTurn == 1 ? 16 : 9;
        if (jigsawTurn == 0)
            jigsawTurn = 1;
    }
    pushMiniGame(MiniGame::Jigsaw, vehicle);
}

void PlayGroundBuilding::OpenWashView() {
    pushMiniGame(MiniGame::Wash, vehicleFor(kMiniGameVehicles, m_currentView, MiniGame::Wash));
}

void PlayGroundBuilding::OpenPetrolView() {
    int vehicle = vehicleFor(kMiniGameVehicles, m_currentView, MiniGame::Fuel);
    if (m_currentView == 7) {
        vehicle = fuelTurn == 0 ? 11 : 9;
        fuelTurn = 1;
    }
    pushMiniGame(MiniGame::Fuel, vehicle);
}

// --- accessors -----------------------------------------------------------------------------------

namespace {

// Thing k (counted from 1) of `things`, or null outside 1 to its size.
template <typename T, size_t N> T* numbered(const std::array<T*, N>& things, int k) {
    return k >= 1 && static_cast<size_t>(k) <= N ? things[static_cast<size_t>(k - 1)] : nullptr;
}

} // namespace

PA_Trucks* PlayGroundBuilding::vehicleLayer(int k) const {
    return numbered(m_vehicleLayers, k);
}

Sprite* PlayGroundBuilding::siteItem(int k) const {
    return numbered(m_siteItems, k);
}

Sprite* PlayGroundBuilding::roadPart(int k) const {
    return numbered(m_roadParts, k);
}

Sprite* PlayGroundBuilding::roadCoat(int k) const {
    return numbered(m_roadCoats, k);
}

ProgressBar* PlayGroundBuilding::truckLoad(int k) const {
    return numbered(m_truckLoads, k);
}

Sprite* PlayGroundBuilding::truckRoll(int k) const {
    return numbered(m_truckRolls, k);
}

Sprite* PlayGroundBuilding::siteRoll(int k) const {
    return numbered(m_siteRolls, k);
}

Sprite* PlayGroundBuilding::truckDecoration(int k) const {
    return numbered(m_truckDecorations, k);
}

Sprite* PlayGroundBuilding::siteDecoration(int k) const {
    return numbered(m_siteDecorations, k);
}

bool PlayGroundBuilding::stepDone(int k) const {
    return k >= 1 && k <= 5 && m_stepDone[static_cast<size_t>(k - 1)];
}

// --- the patterns the views are written in -----------------------------------------------------

void PlayGroundBuilding::startView(const char* backgroundImage, Node* parent) {
    m_background = createSprite(parent ? parent : this, backgroundImage, {512, 384}, 1, 1.15f, 0);
    // While the jigsaw is on top this scene stands still, so the start sound comes 0.5 s after
    // the puzzle pops.
    runAction(Sequence::create({
        DelayTime::create(jigsawDelay),
        CallFunc::create([this] { OpenJigsaw(); }),
        DelayTime::create(startSoundDelay),
        CallFunc::create([] { audio().playEffect("TruckStartSound.mp3"); }),
    }));
}

PA_Trucks* PlayGroundBuilding::buildVehicle(int vehicle, Vec2 start) {
    m_vehicleNumber = vehicle;
    PA_Trucks* layer = m_vehicleLayers[0];
    layer->setUpTrucks(vehicle, nullptr);
    layer->setPosition(start);
    return layer;
}

Sprite* PlayGroundBuilding::part(int slot) const {
    return m_vehicleLayers[0]->part(m_vehicleNumber, slot + 1);
}

void PlayGroundBuilding::showVehicleTapHint(Vec2 offset) {
    m_hint->TapEffect(m_vehicleLayers[0]->position() + offset, 0, 1, -1, 0);
}

void PlayGroundBuilding::showSlideHint(Vec2 from, Vec2 to) {
    m_hint->HideHand();
    m_hint->OneWayMove(from, to, 0, 0, 1, -1);
}

bool PlayGroundBuilding::touchOnIdleVehicle() const {
    const PA_Trucks* layer = m_vehicleLayers[0];
    return layer->boundingBox().contains(touchLocation) && layer->numberOfRunningActions() == 0;
}

void PlayGroundBuilding::animatePart(int slot) {
    animateForever(part(slot), m_vehicleLayers[0]->partAnimation(m_vehicleNumber));
}

void PlayGroundBuilding::dustAt(Vec2 at) {
    m_siteParticle->setPosition(at);
    m_siteParticle->resetSystem();
}

void PlayGroundBuilding::celebrate(float delay) {
    m_hint->Particle({512, 384}, delay, true);
}

void PlayGroundBuilding::spinWheels(std::initializer_list<int> slots, double period,
                                    float degrees) {
    for (int slot : slots)
        spinForever(part(slot), period, degrees);
}

void PlayGroundBuilding::stopParts(std::initializer_list<int> slots) {
    for (int slot : slots)
        part(slot)->stopAllActions();
}

Ref<Action> PlayGroundBuilding::completion(std::initializer_list<int> stoppedSlots,
                                           float celebrationDelay,
                                           void (PlayGroundBuilding::*openClosing)()) {
    return Sequence::create({
        CallFunc::create([this, slots = std::vector<int>(stoppedSlots), celebrationDelay] {
            for (int slot : slots)
                part(slot)->stopAllActions();
            celebrate(celebrationDelay);
        }),
        DelayTime::create(0.5),
        CallFunc::create([this, openClosing] {
            ViewComplete();
            (this->*openClosing)();
        }),
    });
}
