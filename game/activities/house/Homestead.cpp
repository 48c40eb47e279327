/*
 * Runs one playable view from its creation to the mini-game that follows it. The constructor
 * builds the shared nodes, and the view's table row then fills a view layer, a vehicle and its
 * waypoints. The drive-in ends by showing a hint, and the visible hand is what lets a touch count:
 * touch-began first offers the touch to the menu tab, then to the drag pick, then to the row's own
 * branch. Steps share m_stepCount, m_pickedItem and m_viewFinished, and the last one leads to
 * viewComplete, directly or through finishAfter. A set-up must call beginView before it adds
 * targets or asks for parts, because the current view and vehicle number come from there.
 */
#include "game/activities/house/Homestead.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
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

// The truck that brings the house's parts in the drag views.
constexpr int kDeliveryTruck = 9;

// The vehicle's idle sound at the start of a view.
const char* idleSound(int vehicle) {
    // A view number without a row leaves m_vehicleNumber at 0, which falls to the default sound.
    switch (vehicle) {
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
    case 11:
        return "h15_truck_crane_action_idle.mp3";
    case 3:
    case 4:
        return "h3_bulldozer_action_idle.mp3";
    case 5:
    case 10:
        return "h16_garbage_truck_action_idle.mp3";
    case 9:
        return "h13_blue_truck_action_idle.mp3";
    default:
        return "h17_purple_truck_action_idle.mp3";
    }
}

} // namespace

const Homestead::ViewRow* Homestead::viewRow(int view) {
    // The range test comes before the subtraction: currentView returns 0 when no layer is filled,
    // and 0 - 1 cast to size_t would index far outside the table.
    if (view < 1 || view > kViews)
        return nullptr;
    return &kViewRows[static_cast<size_t>(view - 1)];
}

Ref<Scene> Homestead::createScene() {
    return Scene::createWith(create());
}

Ref<Homestead> Homestead::create() {
    return Ref<Homestead>(new Homestead());
}

Homestead::Homestead() {
    addCompletionPanel(this);

    // The gate needs a node of its own because TouchGate holds while its node runs any action. On
    // this layer, the idle-sound sequence alone would keep touches out for about ten seconds.
    Ref<Sprite> gate = Sprite::create();
    gate->setScale(1, 1.15f);
    addChild(gate);
    m_touchGate = gate;
    m_gate = TouchGate(m_touchGate);

    Ref<Hand_Indication> hint = Hand_Indication::create();
    addChild(hint, 10);
    m_hint = hint;
    Cls_HandIndication = m_hint;

    Ref<PA_Trucks> vehicles = PA_Trucks::create();
    addChild(vehicles);
    m_vehicles = vehicles;
    Cls_PATruckObj = m_vehicles;

    // The set-up builds its vehicle through m_vehicles, so that must exist by now. The drag proxy,
    // the popup and the menu tab are still null while it runs.
    createView(HSV_WhichView);

    Ref<Sprite> proxy = Sprite::create();
    // When idle the proxy is parked rather than hidden: snap and drop only move it away. Its
    // z-order of 20 draws it over the hint layer and the menu tab, both at 10.
    proxy->setPosition(kParkedOffScreen);
    addChild(proxy, 20);
    m_dragProxy = proxy;

    m_popup = ExitPopup::addTo(this, [this] { m_hint->TapSound(); });
    m_menuTab = addMenuTab(this, {});
    // The listener comes on last, since the touch handlers use the popup, the menu tab and the
    // hint without testing them for null.
    startFrame(
        this, [this](const Touch& touch) { onTouchBegan(touch); },
        [this](const Touch& touch) { onTouchMoved(touch); },
        [this](const Touch& touch) { onTouchEnded(touch); });

    // beginView has set the vehicle number by now. viewComplete reads this global later to choose
    // the closing mini-game.
    WhichTruck = m_vehicleNumber;
    // The house stands still while the jigsaw is on top, so the view's timeline goes on
    // where it was when the puzzle pops.
    runAction(Sequence::create({DelayTime::create(jigsawDelay), CallFunc::create([] {
                                    pushMiniGame(MiniGame::Jigsaw, kKeepVehicle);
                                })}));
}

void Homestead::createView(int view) {
    if (const ViewRow* row = viewRow(view))
        (this->*row->setUp)();
    startIdleSequence();
}

void Homestead::startIdleSequence() {
    const char* sound = idleSound(m_vehicleNumber);
    // The delays add up: 1.7 + 0.2 = 1.9 s to the start of the loop, then 10 - 1.7 = 8.3 s more to
    // its stop at 10.2 s. The sound starts 0.2 s after the jigsaw is pushed, so in practice once
    // the puzzle has popped.
    Ref<Action> idle = Sequence::create({
        DelayTime::create(jigsawDelay + 0.2),
        CallFunc::create([this, sound] { m_idleSoundId = audio().playEffect(sound, true); }),
        DelayTime::create(driveTime - jigsawDelay),
        CallFunc::create([this] { audio().stopEffect(m_idleSoundId); }),
    });
    // Stopping this sequence by its tag also drops the call-back that stops the sound, so a view
    // that does so while the loop plays must stop m_idleSoundId itself.
    idle->setTag(kIdleSequenceTag);
    runAction(idle);
}

int Homestead::currentView() const {
    // The view is found from its layer rather than from HSV_WhichView, so it is 0 until beginView
    // has run.
    for (int view = 1; view <= kViews; ++view)
        if (m_viewLayers[static_cast<size_t>(view - 1)])
            return view;
    return 0;
}

bool Homestead::touchGateRunning() const {
    return m_gate.isHolding();
}

void Homestead::TouchDisable(float seconds) {
    m_gate.arm(seconds);
}

void Homestead::hideHint() {
    m_hint->HideArrow();
    m_hint->HideRound1();
    m_hint->HideHand();
    m_hint->HideArrow();
}

void Homestead::viewComplete() {
    // moveOnFromStop comes here without finishAfter, so the flag has to be set here too to refuse
    // touches during the last second.
    m_viewFinished = true;
    UnlockLevel(1, HSV_WhichView);
    m_hint->Particle({512, 384}, 0, true);
    runAction(Sequence::create({DelayTime::create(1.0), CallFunc::create([] {
                                    Director::instance().replaceScene(
                                        createMiniGameScene(closingMiniGame(WhichTruck)));
                                })}));
}

// --- touches -------------------------------------------------------------------------------

void Homestead::onTouchBegan(const Touch& touch) {
    m_touchPoint = convertToNodeSpace(touch.location);
    // The menu tab is served before the gate and the finished flag are tested, so the popup still
    // opens during a step or after the last one.
    m_popup->toggleFromTab(m_menuTab, m_touchPoint, &tapSound);
    if (touchGateRunning() || m_viewFinished)
        return;
    const ViewRow* row = viewRow(currentView());
    // The pick is tried first, and a successful one ends the handler. A row without a touch-began
    // branch leaves here as well.
    if (!row || (row->drags && pick(touch.id)) || !row->began)
        return;
    const float gate = (this->*row->began)();
    if (gate >= 0)
        TouchDisable(gate);
}

void Homestead::onTouchMoved(const Touch& touch) {
    // Any finger overwrites m_touchPoint, even one that owns no drag, so the point is only good
    // within the handler that has just set it.
    m_touchPoint = convertToNodeSpace(touch.location);
    if (m_pickedItem != 0 && touch.id == m_dragFinger)
        moveDrag();
}

void Homestead::onTouchEnded(const Touch& touch) {
    m_touchPoint = convertToNodeSpace(touch.location);
    if (m_pickedItem != 0 && touch.id == m_dragFinger)
        drop();
}

// --- the drag steps --------------------------------------------------------------------------

const Homestead::DragView* Homestead::dragView() const {
    const ViewRow* row = viewRow(currentView());
    return row ? row->drags : nullptr;
}

// Item 0 is refused because the unused entries at the end of the table carry that number and would
// otherwise match.
const Homestead::DragItem* Homestead::dragItem(int item) const {
    if (const DragView* view = dragView(); view && item != 0)
        for (const DragItem& entry : view->items)
            if (entry.item == item)
                return &entry;
    return nullptr;
}

Sprite* Homestead::truckItem(int item) const {
    if (item < 1 || item > static_cast<int>(m_truckItems.size()))
        return nullptr;
    return m_truckItems[static_cast<size_t>(item - 1)];
}

int Homestead::dueItem() const {
    const DragView* view = dragView();
    if (!view || !m_picksOpen || m_viewFinished)
        return 0;
    // The ordered views count down. With m_stepCount at 2 item 3 is due; its snap makes it 1 and
    // item 2 is due, then item 1 at 0. The next snap leaves -1, and nothing is due.
    if (view->ordered)
        return m_stepCount >= 0 && dragItem(m_stepCount + 1) ? m_stepCount + 1 : 0;
    // Table order decides which item comes first here. Each numbered entry must already have its
    // sprite in m_truckItems, as the opacity is read without a null test.
    for (const DragItem& entry : view->items)
        if (entry.item != 0 && truckItem(entry.item)->opacity() == kUsable)
            return entry.item;
    return 0;
}

Vec2 Homestead::snapPoint(int item) const {
    const DragItem* entry = dragItem(item);
    if (!entry)
        return kParkedOffScreen;
    return m_targets[static_cast<size_t>(entry->target)]->position() + entry->snapOffset;
}

float Homestead::snapRadius(int item) const {
    const DragItem* entry = dragItem(item);
    return entry ? entry->radius : 0;
}

// The hand must be showing, so between a snap and the next hint nothing can be picked. A step that
// should allow another pick has to show a hint again. The caller has already made sure that the
// view has drag items.
bool Homestead::pick(int finger) {
    // One finger owns a drag: nothing else is picked while an item is held.
    if (m_pickedItem != 0 || !m_hint->hand()->isVisible())
        return false;
    const DragView* view = dragView();
    const int due = dueItem();
    for (const DragItem& entry : view->items) {
        // In a view of any order every item still on the truck is due; in an ordered one only
        // the next.
        const bool allowed = view->ordered ? entry.item == due : due != 0;
        Sprite* item = truckItem(entry.item);
        // The test for item 0 must stay first: unused entries have no sprite, and in an ordered
        // view with nothing due they would pass as allowed, since both numbers are 0.
        if (entry.item == 0 || !allowed || !item->isVisible() || item->opacity() != kUsable ||
            !hitInParent(item, convertToWorldSpace(m_touchPoint)))
            continue;
        hideHint();
        m_pickedItem = entry.item;
        m_dragFinger = finger;
        m_hint->TapSound();
        m_dragProxy->setPosition(m_touchPoint);
        m_dragProxy->setImage(view->proxyImage ? view->proxyImage : item->image());
        m_dragProxy->setVisible(true);
        // Without a proxy picture the truck item is hidden while its own image follows the finger.
        // With one, the item stays visible and at most changes its image.
        if (!view->proxyImage) {
            item->setVisible(false);
        } else if (view->emptiedImage) {
            // The picture is saved before it is replaced. drop puts it back; snap by itself does
            // not.
            m_emptiedItemImage = item->image();
            item->setImage(view->emptiedImage);
        }
        return true;
    }
    return false;
}

void Homestead::moveDrag() {
    m_dragProxy->setPosition(m_touchPoint);
    const DragItem* entry = dragItem(m_pickedItem);
    // Snapping happens during the move, not on release, and the limit is exclusive: with a radius
    // of 80, a finger 79 points away snaps and one at exactly 80 does not. Once snapped, the rest
    // of the same touch does nothing because m_pickedItem is 0.
    if (entry && (m_dragProxy->position() - snapPoint(entry->item)).length() < entry->radius)
        snap(*entry);
}

void Homestead::snap(const DragItem& entry) {
    m_dragProxy->setPosition(kParkedOffScreen);
    // The count drops before `then` runs, so a hint shown from there already points at the next
    // item.
    if (dragView()->ordered)
        --m_stepCount;
    // Placed: it cannot be picked again, even where it stays on the truck.
    truckItem(entry.item)->setOpacity(kRetired);
    for (int shown : {entry.shown.first, entry.shown.second})
        if (shown != kNoTarget)
            m_targets[static_cast<size_t>(shown)]->setVisible(true);
    if (entry.burstAtSnap)
        smallBurstAt(convertToWorldSpace(snapPoint(entry.item)));
    // Cleared before `then`, so the follow-up step starts with no item held.
    m_pickedItem = 0;
    if (entry.then)
        (this->*entry.then)();
}

// A dropped item keeps its kUsable opacity and the step count is unchanged, so it can be picked
// again. In a view of any order the new hint may point at another item, the first one in the table
// that is still usable.
void Homestead::drop() {
    m_dragProxy->setPosition(kParkedOffScreen);
    truckItem(m_pickedItem)->setVisible(true);
    restoreEmptiedItem(m_pickedItem);
    m_pickedItem = 0;
    showDragHint();
}

void Homestead::restoreEmptiedItem(int item) {
    if (m_emptiedItemImage.empty())
        return;
    truckItem(item)->setImage(m_emptiedItemImage);
    // Emptied so that a later drop of another item does not receive this picture.
    m_emptiedItemImage.clear();
}

void Homestead::startDrags() {
    // Must be set before the hint is asked for: dueItem returns 0 while picks are closed, so no
    // hand would show and nothing could be picked.
    m_picksOpen = true;
    showDragHint();
}

void Homestead::showDragHint() {
    const int due = dueItem();
    if (due == 0)
        return;
    const DragItem* entry = dragItem(due);
    // The truck item lies in its carrier's space and the snap point in this layer's, so both are
    // converted to scene space before they meet in slideHint.
    slideHint(worldPositionOf(truckItem(due)),
              convertToWorldSpace(snapPoint(due) + entry->hintOffset));
}

void Homestead::finishDrags() {
    finishAfter(1);
}

bool Homestead::startTapStep() {
    if (!touchOnHand())
        return false;
    // Hiding the hand also stops a second tap from repeating the step, since touchOnHand fails
    // until a new hint shows.
    hideHint();
    return true;
}

bool Homestead::touchOnHand() const {
    const Sprite* hand = m_hint->hand();
    return hand->isVisible() && hitInParent(hand, convertToWorldSpace(m_touchPoint));
}

// --- the patterns the views are written in ---------------------------------------------------

Layer* Homestead::beginView(int view, int vehicle, const char* backgroundImage) {
    m_vehicleNumber = vehicle;
    Ref<Layer> layer = Layer::create();
    // `view` must be 1 to 16, as it is not checked here. Filling this slot is what makes
    // currentView, and with it addTarget and the drag table, work for the view.
    m_viewLayers[static_cast<size_t>(view - 1)] = layer;
    addChild(layer);
    m_background = createSprite(layer, backgroundImage, {512, 384}, 1, 1.15f, 0);
    return layer;
}

Layer* Homestead::buildVehicle(int vehicle, Layer* viewLayer, int zOrder) {
    m_vehicles->setUpTrucks(vehicle, viewLayer);
    Layer* root = m_vehicles->holder(vehicle);
    root->setLocalZOrder(zOrder);
    return root;
}

Layer* Homestead::beginDelivery(int view, int rootZOrder, Vec2 waypoint, const char* bodyImage) {
    Layer* layer = beginView(view, kDeliveryTruck, "HSV_BG1.png");
    Layer* root = buildVehicle(kDeliveryTruck, layer, rootZOrder);
    if (bodyImage)
        part(0)->setImage(bodyImage);
    // The waypoint is stored before the drive-in starts, because driveInSpinning reads
    // m_waypoints[0].
    m_waypoints = {waypoint};
    startOffScreen(root, waypoint);
    driveInSpinning(root, {2, 3, 4}, [this] { startDrags(); });
    return root;
}

void Homestead::startOffScreen(Node* root, Vec2 firstWaypoint) {
    // One design-screen width (1024) to the left, at the waypoint's own height, so the drive-in is
    // purely horizontal.
    root->setPosition(-1024, firstWaypoint.y);
}

void Homestead::finishAfter(float seconds, std::function<void()> tidyUp) {
    // Set at once rather than when the delay ends, so that no touch takes another step in between.
    m_viewFinished = true;
    runAction(Sequence::create(
        {DelayTime::create(seconds), CallFunc::create([this, tidyUp = std::move(tidyUp)] {
             // The default argument is an empty function, and calling one would throw.
             if (tidyUp)
                 tidyUp();
             viewComplete();
         })}));
}

Sprite* Homestead::addTarget(const char* image, Vec2 at, int zOrder) {
    Layer* layer = m_viewLayers[static_cast<size_t>(currentView() - 1)];
    Sprite* target = createSprite(layer, image, at, 1, 1, zOrder);
    // The order of creation numbers the targets: a drag item's `target` and `shown` are 0-based
    // indices into this list.
    m_targets.push_back(target);
    return target;
}

Sprite* Homestead::addTruckItem(Node* carrier, const char* image, Vec2 at, int zOrder) {
    Sprite* item = createSprite(carrier, image, at, 1, 1, zOrder);
    // Truck items are numbered from 1 in the order they are added, so the third one added is item
    // 3.
    m_truckItems.push_back(item);
    return item;
}

Sprite* Homestead::part(int slot) const {
    return part(m_vehicleNumber, slot);
}

Sprite* Homestead::part(int vehicle, int slot) const {
    // Slots count from 0 here and parts from 1 in PA_Trucks, so slot 0 is part 1.
    return m_vehicles->part(vehicle, slot + 1);
}

Vec2 Homestead::worldPositionOf(const Node* node) const {
    return node->parent() ? node->parent()->convertToWorldSpace(node->position())
                          : node->position();
}

Vec2 Homestead::hintPoint(Vec2 worldPoint) const {
    return m_hint->convertToNodeSpace(worldPoint);
}

void Homestead::blinkAt(Vec2 worldPoint, Vec2 offset) {
    // A hint never runs on top of another: two at once would make the hand jump between them.
    hideHint();
    // The offset is added after the conversion, so it stays in the hint layer's own points. Added
    // in scene space, 10 points across would become 12.5 under the 0.8 squeeze.
    m_hint->Blink(hintPoint(worldPoint) + offset, 0, 0, handScale, -1);
}

void Homestead::slideHint(Vec2 fromWorld, Vec2 toWorld) {
    // A new slide replaces the one that runs: the hint layer's slide alone would leave both
    // fighting over the hand.
    hideHint();
    m_hint->OneWayMove(hintPoint(fromWorld), hintPoint(toWorld), 0, 0, handScale, -1);
}

void Homestead::smallBurstAt(Vec2 worldPoint) {
    m_hint->Particle(hintPoint(worldPoint), 0, false);
}

void Homestead::addSiteParticle(const char* file, Vec2 at, int zOrder) {
    m_siteParticle =
        addStoppedParticle(m_viewLayers[static_cast<size_t>(currentView() - 1)], file, at, zOrder);
}

void Homestead::driveInAnimated(Node* root, int animatedSlot, const Node* hintAt, Vec2 hintOffset,
                                double seconds) {
    Sprite* animated = part(animatedSlot);
    animateForever(animated, m_vehicles->partAnimation(m_vehicleNumber), kDriveTag);
    // The hint's position is worked out on arrival, not now, because `hintAt` travels with the
    // vehicle. m_waypoints must hold at least one point before this call.
    driveIn(root, m_waypoints[0], seconds, {animated}, kDriveTag,
            [this, hintAt, hintOffset] { blinkAt(worldPositionOf(hintAt), hintOffset); });
}

void Homestead::driveInSpinning(Node* root, std::initializer_list<int> wheelSlots,
                                std::function<void()> arrived, double seconds) {
    std::vector<Node*> wheels;
    for (int slot : wheelSlots) {
        spin(part(slot));
        // The same parts are handed to driveIn, which stops only their kDriveTag actions and
        // leaves any others running.
        wheels.push_back(part(slot));
    }
    driveIn(root, m_waypoints[0], seconds, std::move(wheels), kDriveTag, std::move(arrived));
}

void Homestead::moveOnFromStop(Node* root, int done, int animatedSlot,
                               std::function<void()> arrived) {
    // `done` counts finished stops from 1, so it is also the 0-based index of the next waypoint:
    // after stop 3 the vehicle goes to m_waypoints[3], the fourth stop. With eight waypoints, 8
    // ends the view.
    if (done == static_cast<int>(m_waypoints.size())) {
        viewComplete();
        return;
    }
    Sprite* animated = part(animatedSlot);
    animateForever(animated, m_vehicles->partAnimation(m_vehicleNumber), kDriveTag);
    std::vector<Ref<Action>> moves;
    if (done == 4) {
        // The first row is done: the vehicle backs along the second row to its far end and
        // comes forward to the row's first stop.
        moves.push_back(MoveTo::create(1, m_waypoints[7]));
        moves.push_back(MoveTo::create(3, m_waypoints[4]));
    } else {
        moves.push_back(MoveTo::create(1, m_waypoints[static_cast<size_t>(done)]));
    }
    moves.push_back(CallFunc::create([animated, arrived = std::move(arrived)] {
        // The drive animation stops before `arrived` runs, so the next step finds the part free of
        // it.
        animated->stopAllActionsByTag(kDriveTag);
        arrived();
    }));
    root->runAction(Sequence::create(std::move(moves)));
}

ParticleSystem* Homestead::holeParticle(int hole) const {
    if (hole < 1 || hole > static_cast<int>(m_holeParticles.size()))
        return nullptr;
    return m_holeParticles[static_cast<size_t>(hole - 1)];
}

void Homestead::spin(Node* node) {
    spinForever(node, 0.5, 360, kDriveTag);
}

Vec2 Homestead::vibrate(Node* node) {
    // Both moves are absolute, so the shaking never drifts from the rest point. Stopping it can
    // leave the node up to 10 points high, and the returned point lets the caller put it back.
    const Vec2 rest = node->position();
    node->runAction(RepeatForever::create(
        Sequence::create({MoveTo::create(0.1, rest + Vec2{0, 10}), MoveTo::create(0.1, rest)})));
    return rest;
}
