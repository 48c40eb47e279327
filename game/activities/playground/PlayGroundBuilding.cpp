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
    // The range test comes before the cast, so zero or a negative number cannot turn into a huge
    // index. View 1 reads row 0 and view 8 row 7.
    if (view < 1 || view > kViews)
        return nullptr;
    return &kViewRows[static_cast<size_t>(view - 1)];
}

Ref<Scene> PlayGroundBuilding::createScene() {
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
        this, [this](const Touch& touch) { onTouch(touch, &ViewRow::began); },
        [this](const Touch& touch) { onTouch(touch, &ViewRow::moved); },
        [this](const Touch& touch) { onTouch(touch, &ViewRow::ended); });
}

void PlayGroundBuilding::createView(int view) {
    if (const ViewRow* row = viewRow(view); row && row->setUp)
        (this->*row->setUp)();
}

// --- touches ---------------------------------------------------------------------------------

// Every finger reaches this layer. The finger that picked a thing owns the drag until it lets
// go or the thing is placed: another finger must not pick a second thing (the first would never
// come back) nor drop the first one.
void PlayGroundBuilding::onTouch(const Touch& touch,
                                 void (PlayGroundBuilding::*ViewRow::*branch)()) {
    if (!dragInProgress())
        m_dragFinger.reset();
    if (m_dragFinger && touch.id != *m_dragFinger)
        return;
    const Vec2 location = touch.location;
    touchInLayer1 = m_vehicleLayers[0]->convertToNodeSpace(location);
    touchInLayer3 = m_vehicleLayers[2]->convertToNodeSpace(location);
    touchLocation = convertToNodeSpace(location);
    if (branch == &ViewRow::began)
        m_popup->toggleFromTab(m_menuTab, touchLocation, [this] { TapSound(); });
    if (const ViewRow* row = viewRow(m_currentView); row && row->*branch)
        (this->*(row->*branch))();
    if (branch == &ViewRow::began && dragInProgress())
        m_dragFinger = touch.id;
}

bool PlayGroundBuilding::dragInProgress() const {
    return m_dragging || m_draggingRoll || m_draggingPiece;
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
// The same holds for a drag: the finger's end goes to the mini-game, so the thing it held goes
// back to its place now rather than hang where the finger was when the scene comes back.
void PlayGroundBuilding::onExit() {
    if (m_touchesLocked)
        unlockTouches();
    if (const ViewRow* row = viewRow(m_currentView); row && row->ended && dragInProgress())
        (this->*row->ended)();
    m_dragFinger.reset();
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
    // The number comes from the global, while touches follow m_currentView, the copy taken in the
    // constructor. The two must still agree when a view ends.
    UnlockLevel(2, PlayGroundVar);
}

// --- mini-games --------------------------------------------------------------------------------

void PlayGroundBuilding::OpenJigsaw() {
    int vehicle = vehicleFor(kMiniGameVehicles, m_currentView, MiniGame::Jigsaw);
    if (m_currentView == 5) {
        vehicle = tipperDone != 0 ? 13 : 16;
    } else if (m_currentView == 7) {
        // Turn 0 picks 11 and moves to turn 1. Later calls pick 16 and leave the turn at 1, so 9
        // comes up only after jigsawTurn has been set to another value through the public field.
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
        // The vehicle is chosen before the turn is set; the other way round, the first visit would
        // already get 9.
        vehicle = fuelTurn == 0 ? 11 : 9;
        fuelTurn = 1;
    }
    pushMiniGame(MiniGame::Fuel, vehicle);
}

// --- accessors -----------------------------------------------------------------------------------

namespace {

// Thing k (counted from 1) of `things`, or null outside 1 to its size.
template <typename T, size_t N> T* numbered(const std::array<T*, N>& things, int k) {
    // With three things, k = 3 gives index 2 and k = 4 gives null. An entry the current view has
    // not filled is null as well, so null does not prove that k was out of range.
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

Sprite* PlayGroundBuilding::groundObject(int k) const {
    return numbered(m_groundObjects, k);
}

Sprite* PlayGroundBuilding::hookLoad(int k) const {
    return numbered(m_hookLoads, k);
}

Sprite* PlayGroundBuilding::castlePiece(int n) const {
    return numbered(m_castlePieces, n);
}

Sprite* PlayGroundBuilding::castleShadow(int n) const {
    return numbered(m_castleShadows, n);
}

Sprite* PlayGroundBuilding::castlePart(int n) const {
    return numbered(m_castleParts, n);
}

Sprite* PlayGroundBuilding::groundItem(int k) const {
    return numbered(m_groundItems, k);
}

Sprite* PlayGroundBuilding::truckPot(int k) const {
    return numbered(m_truckPots, k);
}

Sprite* PlayGroundBuilding::sitePot(int k) const {
    return numbered(m_sitePots, k);
}

bool PlayGroundBuilding::stepDone(int k) const {
    // The bound 5 is the size of m_stepDone and must change with it.
    return k >= 1 && k <= 5 && m_stepDone[static_cast<size_t>(k - 1)];
}

// --- the patterns the views are written in -----------------------------------------------------

namespace {

// The hand's angle when it points down.
constexpr int kPointingDown = 180;

} // namespace

void PlayGroundBuilding::startView(const char* backgroundImage, Node* parent, bool startSound) {
    m_background = createSprite(parent ? parent : this, backgroundImage, {512, 384}, 1, 1.15f, 0);
    // While the jigsaw is on top this scene stands still, so the start sound comes 0.5 s after
    // the puzzle pops.
    std::vector<Ref<Action>> start{DelayTime::create(jigsawDelay),
                                   CallFunc::create([this] { OpenJigsaw(); })};
    if (startSound) {
        start.push_back(DelayTime::create(startSoundDelay));
        start.push_back(CallFunc::create([] { audio().playEffect("TruckStartSound.mp3"); }));
    }
    runAction(Sequence::create(start));
}

PA_Trucks* PlayGroundBuilding::buildVehicle(int vehicle, Vec2 start, int layer) {
    const size_t k = static_cast<size_t>(layer - 1);
    m_vehicleNumbers[k] = vehicle;
    PA_Trucks* vehicleLayer = m_vehicleLayers[k];
    vehicleLayer->setUpTrucks(vehicle, nullptr);
    vehicleLayer->setPosition(start);
    return vehicleLayer;
}

Sprite* PlayGroundBuilding::part(int slot, int layer) const {
    const size_t k = static_cast<size_t>(layer - 1);
    return m_vehicleLayers[k]->part(m_vehicleNumbers[k], slot + 1);
}

ProgressBar* PlayGroundBuilding::addTipperLoad(Sprite* body, const char* image, float percentage) {
    Ref<ProgressBar> load = ProgressBar::create(Sprite::create(image));
    load->setMidpoint({1, 0});
    load->setBarChangeRate({1, 0});
    load->setPosition({192, 154});
    load->setScale(-1, 1);
    load->setPercentage(percentage);
    body->addChild(load, -1);
    return load.get();
}

void PlayGroundBuilding::showVehicleTapHint(Vec2 offset) {
    m_hint->TapEffect(m_vehicleLayers[0]->position() + offset, 0, 1, -1, 0);
}

// The upright hand hangs below its fingertip: at a place near the bottom edge it could not be
// drawn whole with the finger on the place, so there it points down at it from above.
void PlayGroundBuilding::showSlideHint(Vec2 from, Vec2 to, float scale, int repeat) {
    m_hint->HideHand();
    const Sprite* hand = m_hint->hand();
    const float hangsBelow = hand->anchorPoint().y * hand->contentSize().height * scale;
    const float windowBottom = m_hint->convertToNodeSpace({0, 0}).y + Hand_Indication::kViewMargin;
    const int angle = to.y - hangsBelow < windowBottom ? kPointingDown : 0;
    m_hint->OneWayMove(from, to, angle, 0, scale, repeat);
}

Vec2 PlayGroundBuilding::onLot(const Node* thing) const {
    const Node* holder = thing->parent();
    return holder ? convertToNodeSpace(holder->convertToWorldSpace(thing->position()))
                  : thing->position();
}

// Placed and waiting things stay on the truck, hidden or at another mark; overlapping things
// are drawn in the order of their z-order, then of their number, and the finger takes the one
// on top, as the child sees it.
int PlayGroundBuilding::frontMostUsable(std::span<Sprite* const> things, Vec2 point) {
    int found = 0;
    for (size_t k = 0; k < things.size(); ++k) {
        const Sprite* thing = things[k];
        if (!thing->isVisible() || thing->opacity() != kUsable || thing->scaleX() == 0 ||
            !thing->boundingBox().contains(point))
            continue;
        if (found == 0 ||
            thing->localZOrder() >= things[static_cast<size_t>(found - 1)]->localZOrder())
            found = static_cast<int>(k) + 1;
    }
    return found;
}

bool PlayGroundBuilding::touchOnIdleVehicle() const {
    const PA_Trucks* layer = m_vehicleLayers[0];
    // A bounding box is in the parent's space, so it is compared with touchLocation and not with
    // touchInLayer1.
    return layer->boundingBox().contains(touchLocation) && layer->numberOfRunningActions() == 0;
}

void PlayGroundBuilding::animatePart(int slot) {
    animateForever(part(slot), m_vehicleLayers[0]->partAnimation(m_vehicleNumbers[0]));
}

void PlayGroundBuilding::dustAt(Vec2 at) {
    // The view's set-up must have made the particle system, as the member starts null. Moving it
    // first makes the restarted dust begin at the new place.
    m_siteParticle->setPosition(at);
    m_siteParticle->resetSystem();
}

void PlayGroundBuilding::celebrate(float delay) {
    m_hint->Particle({512, 384}, delay, true);
}

void PlayGroundBuilding::spinWheels(std::initializer_list<int> slots, double period, float degrees,
                                    int layer) {
    for (int slot : slots)
        spinForever(part(slot, layer), period, degrees);
}

void PlayGroundBuilding::stopParts(std::initializer_list<int> slots, int layer) {
    for (int slot : slots)
        part(slot, layer)->stopAllActions();
}

Ref<Action> PlayGroundBuilding::completion(std::initializer_list<int> stoppedSlots,
                                           float celebrationDelay,
                                           void (PlayGroundBuilding::*openClosing)()) {
    // The slots are copied into a vector because the array behind an initializer_list is gone by
    // the time the action runs.
    return Sequence::create({
        CallFunc::create([this, slots = std::vector<int>(stoppedSlots), celebrationDelay] {
            for (int slot : slots)
                part(slot)->stopAllActions();
            // The sequence waits its 0.5 s whatever celebrationDelay is; a longer delay does not
            // hold back the closing mini-game.
            celebrate(celebrationDelay);
        }),
        DelayTime::create(0.5),
        CallFunc::create([this, openClosing] {
            // The unlock comes before the mini-game is pushed, because that game's Next leads on
            // to the view unlocked here.
            ViewComplete();
            (this->*openClosing)();
        }),
    });
}
