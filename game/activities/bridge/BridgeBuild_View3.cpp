/*
 * Builds and runs the frame that the bridge's sub-views share. The constructor makes the site, the
 * vehicle layer, the sub-view's own content through its table row, and then the controls. A touch
 * is stored first, offered to the list of drags, and passed to the row's tap step if no drag takes
 * it. TruckEnter plays a vehicle's way in and ends in the row's arrival step, which carries the
 * sub-view on. Waits are actions on nodes: a delay on the first background also holds the touches,
 * while one on this layer does not.
 */
#include "game/activities/bridge/BridgeBuild_View3.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/activities/bridge/BridgeSiteTools.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/core/GameState.h"
#include "game/core/Progress.h"
#include "game/core/SceneFunctions.h"
#include "game/minigames/MiniGames.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/SettingPanel.h"
#include "game/vehicles/PA_Trucks.h"

#include <algorithm>

using namespace engine;

namespace {

// The jump has no displacement, so each round ends where it began: height 10 and 0.5 s give one
// hop of 10 points every half second.
void bobForever(Node* node, float height, double seconds) {
    node->runAction(RepeatForever::create(JumpBy::create(seconds, {0, 0}, height, 1)));
}

Sprite* parkedHidden(Node* parent, const char* image, int zOrder) {
    Sprite* sprite = createSprite(parent, image, kParkedOffScreen, 1, 1, zOrder);
    sprite->setVisible(false);
    return sprite;
}

// The hands and the things under the finger are lifted over the vehicles by a global z-order
// (up to 12); what the scene layer holds above the site (the popup, the completion panel, the
// menu tab) is lifted further, node by node, so that no site node ever draws over it.
constexpr int kOverTheSite = 20;

// Reaches the children present at the time of the call, so a node must be complete before it is
// passed in; a child added later is not lifted.
void drawOverTheSite(Node* node) {
    node->setGlobalZOrder(kOverTheSite);
    for (const Ref<Node>& child : node->children())
        drawOverTheSite(child.get());
}

} // namespace

// Entries without a vehicle and entries that stay do not count, whatever their seconds say. A 3 s
// drive beside a 4 s pan gives 4; with no move at all the result is 0 and the arrival step follows
// without a wait.
double BridgeBuild_View3::Entrance::duration() const {
    double longest = worldTo ? worldSeconds : 0;
    for (const VehicleEntry& entry : vehicles)
        if (entry.vehicle && entry.goal != Goal::Stay)
            longest = std::max(longest, entry.holderSeconds);
    return longest;
}

// Numbers from 1 to 12 map to rows 0 to 11; 0 or 13 gives null, which callers must test before
// they use a step.
const BridgeBuild_View3::SubViewRow* BridgeBuild_View3::subViewRow(int view) {
    if (view < 1 || view > kSubViews)
        return nullptr;
    return &kSubViewRows[static_cast<size_t>(view - 1)];
}

Ref<Scene> BridgeBuild_View3::createScene() {
    return Scene::createWith(create());
}

Ref<BridgeBuild_View3> BridgeBuild_View3::create() {
    return Ref<BridgeBuild_View3>(new BridgeBuild_View3());
}

BridgeBuild_View3::BridgeBuild_View3() : m_subView(BridgeSubView) {
    m_settingPanel = addCompletionPanel(this);
    m_bridgeSide = 1;
    m_menuTab = addMenuTab(this, {.x = -48, .zOrder = 110, .drop = 0});
    buildFrame();

    Ref<PA_Trucks> vehicles = PA_Trucks::create();
    addChild(vehicles);
    m_vehicles = vehicles;
    TruckCL1 = m_vehicles;

    // The create step can use the site, the gate and the vehicle layer, but the hands, marks,
    // arrows and touch probe are still null here. Its callbacks may use them once buildControls
    // has run.
    if (const SubViewRow* row = subViewRow(m_subView))
        (this->*row->create)();

    buildControls();
    m_popup = ExitPopup::addTo(this, &tapSound);
    drawOverTheSite(m_popup);
    drawOverTheSite(m_settingPanel);
    drawOverTheSite(m_menuTab);
    squeezeForWideLayout(this);
    keepRoomForBanner(this);

    // The delay runs on this layer and not on the gate's background, so it does not by itself hold
    // the touches until the jigsaw opens.
    if (m_subView != 1 && m_subView != 10)
        runAction(Sequence::create(
            {DelayTime::create(jigsawDelay), CallFunc::create([this] { JigsawOpen(); })}));

    listenAndEnableTouches(
        this, [this](const Touch& touch) { onTouch(touch, Phase::Began); },
        [this](const Touch& touch) { onTouch(touch, Phase::Moved); },
        [this](const Touch& touch) { onTouch(touch, Phase::Ended); });
}

// The river valley: two backgrounds side by side, the right one mirrored so that both banks
// look alike, each with its grass cover as a bar that grows from the valley's outer edge.
void BridgeBuild_View3::buildFrame() {
    Ref<Layer> world = Layer::create();
    addChild(world);
    m_worldLayer = world;
    float x = 512;
    for (size_t k = 0; k < 2; ++k) {
        m_siteBackgrounds[k] =
            createSprite(m_worldLayer, "Bridge_Background_1.png", {x, 384}, 1, 1.15f, 0);
        Ref<ProgressBar> grass = ProgressBar::create(Sprite::create("Bridge_Background_2.png"));
        grass->setPercentage(0);
        grass->setMidpoint({0, 0});
        grass->setBarChangeRate({1, 0});
        grass->setScale(1, 1.15f);
        grass->setPosition(x, 384);
        m_worldLayer->addChild(grass);
        m_grassBars[k] = grass;
        // The second pair stands one background width to the right. Both pictures are stretched in
        // height alone, so for a width W the first ends at 512 + W/2, exactly where the second
        // begins.
        x = 512 + m_siteBackgrounds[0]->contentSize().width;
    }
    m_siteBackgrounds[1]->setFlippedX(true);
    // A negative scale mirrors the direction of growth along with the picture, so this bar fills
    // from the right edge towards the river.
    m_grassBars[1]->setScaleX(-1);
    // A repeating action on this background would block the touches for good; endless animations
    // belong on other nodes, as the river's does.
    m_gate = TouchGate(m_siteBackgrounds[0]);

    m_riverSprite = createSprite(m_worldLayer, "Bridge_River_1_1.png", {1152, 384}, 1, 1, 0);
    m_riverSprite->runAction(RepeatForever::create(Animate::create(
        Animation::create({"Bridge_River_1_1.png", "Bridge_River_1_2.png"}, 0.2f))));
    m_worldLayer->setPosition(kWorldHome);
}

void BridgeBuild_View3::buildControls() {
    m_vehicleHand = createSprite(m_vehicles, "Hand_Indication.png", {}, 1, 1, 10);
    m_vehicleHand->runAction(pulseForever());
    m_vehicleHand->setVisible(false);
    m_vehicleHand->setGlobalZOrder(12);

    for (Sprite*& mark : m_roundMarks) {
        mark = parkedHidden(m_worldLayer, "Black_RoundIndication.png", 5);
        spinForever(mark, 3);
    }

    // Unlike the vehicle hand, this one moves with the site when the view pans, and it gets no
    // global z-order.
    m_siteHand = createSprite(m_worldLayer, "Hand_Indication.png", {}, 1, 1, 10);
    m_siteHand->runAction(pulseForever());
    m_siteHand->setVisible(false);

    // Sub-view 10's drags happen on the posts' board over the site: its drag hint is drawn
    // over the board, in the board's points.
    Sprite* moving = m_subView == 10
                         ? createSprite(this, "Hand_Indication.png", {}, 1, 1, kOverTheBoard)
                         : createSprite(m_worldLayer, "Hand_Indication.png", {}, 1, 1, 10);
    moving->setVisible(false);
    // On the board the local z-order, 11 over the board's 10, already puts the hint on top.
    if (m_subView != 10)
        moving->setGlobalZOrder(12);
    m_movingHand = DragHint(moving);

    for (Sprite*& arrow : m_spareArrows) {
        arrow = parkedHidden(m_worldLayer, "ArrowIndication.png", 5);
        bobForever(arrow, 10, 0.5);
    }
    m_dropArrow = createSprite(m_worldLayer, "ArrowIndication.png", {1524, 522}, 1, 1, 10);
    m_dropArrow->setVisible(false);
    bobForever(m_dropArrow, 30, 0.7);

    // Serves twice: as the point under a tool that a drag's target test can look at, and as the
    // timer of the brush sound in rubOnce.
    m_touchProbe = createSprite(m_worldLayer, "Dummy.png", kParkedOffScreen, 1, 1, -10);

    // Sub-view 10 works over the whole screen, so its sparkles are drawn above the site.
    Node* sparkleParent = m_subView == 10 ? static_cast<Node*>(this) : m_worldLayer;
    m_praise = PraiseBurst(sparkleParent, {"toolComplete.plist"}, this, 30);
}

// --- touches -------------------------------------------------------------------------------

void BridgeBuild_View3::onTouch(const Touch& touch, Phase phase) {
    const bool owner = m_heldDrag && m_heldDrag->finger == touch.id;
    // A touch that begins while the gate holds is not replayed later. Moves of a held drag are
    // skipped too, and the thing catches up with the finger at the first move after the gate
    // opens.
    if (touchGateRunning()) {
        // A finger lifted while the site holds its touches still lets go of its drag, or the
        // thing would stay stuck to a finger that is gone.
        if (phase == Phase::Ended && owner)
            dropDrag(true);
        return;
    }
    // Stored before any step runs, because sitePoint, dragPoint and tapped all read it.
    m_touchLocation = convertToNodeSpace(touch.location);
    switch (phase) {
    case Phase::Began:
        // The tab's touch goes on to the sub-view as well: where a vehicle's tap area reaches
        // under the tab, the tap also takes that step.
        m_popup->toggleFromTab(m_menuTab, m_touchLocation, &tapSound);
        // One finger owns a drag: a second one does nothing on the site meanwhile.
        if (m_heldDrag || pickDrag(touch.id))
            return;
        if (const SubViewRow* row = subViewRow(m_subView); row && row->began)
            (this->*row->began)();
        return;
    case Phase::Moved:
        if (owner)
            moveDrag();
        return;
    case Phase::Ended:
        if (owner)
            dropDrag(false);
        return;
    }
}

// --- the drag step -------------------------------------------------------------------------

bool BridgeBuild_View3::pickDrag(int finger) {
    // The first row that finds something wins, so the order of m_drags decides between things that
    // overlap. The held drag keeps a pointer to its row: m_drags must not change while a drag is
    // under way.
    for (const DragRow& drag : m_drags) {
        Sprite* picked = drag.pick();
        if (!picked)
            continue;
        Sprite* carried = drag.proxy ? drag.proxy : picked;
        tapSound();
        if (drag.proxy)
            carried->setPosition(dragPoint(drag) + drag.carryOffset);
        carried->setTag(kDragging);
        // Read after a proxy has been placed, so a dropped proxy returns to the point of the
        // pick-up and not to the item it stands for. With the finger at (300, 200) and an offset
        // of (0, 40), that is (300, 240).
        m_dragStart = carried->position();
        m_heldDrag = HeldDrag{&drag, carried, finger};
        // This step gets the thing that was found, even when a proxy is carried; the later steps
        // get the carried one. The drag already counts as held here.
        if (drag.picked)
            drag.picked(picked);
        return true;
    }
    return false;
}

// Needs a held drag; onTouch makes sure of it by comparing the finger.
void BridgeBuild_View3::moveDrag() {
    const DragRow& drag = *m_heldDrag->row;
    Sprite* carried = m_heldDrag->carried;
    const Vec2 at = dragPoint(drag);
    carried->setPosition(at + drag.carryOffset);
    // The probe moves before the target test, so that the test sees its new place.
    if (drag.probeOffset)
        m_touchProbe->setPosition(at + *drag.probeOffset);
    // Runs again on every move while the thing stays over its target, which is what lets a rub add
    // up. A step meant to happen once has to clear the tag.
    if (Sprite* over = drag.target ? drag.target(carried) : nullptr)
        drag.reached(over);
    // A cleared tag ends the drag without dropDrag: the thing stays where `reached` left it, and
    // neither `dropped` nor `back` runs.
    if (carried->tag() != kDragging)
        m_heldDrag.reset();
}

void BridgeBuild_View3::dropDrag(bool quietly) {
    const DragRow& drag = *m_heldDrag->row;
    Sprite* carried = m_heldDrag->carried;
    // The drag is let go before the callbacks, so `dropped` and `back` find no drag held and a
    // second drop cannot start from them.
    m_heldDrag.reset();
    carried->setTag(0);
    if (drag.dropped)
        drag.dropped(carried);
    if (quietly) {
        carried->setPosition(m_dragStart);
        if (drag.back)
            drag.back(carried);
        return;
    }
    // The hold outlasts the 0.5 s way back, so the thing cannot be picked up in flight, which
    // would record a wrong start position.
    armGate(0.6f);
    audio().playEffect("Panel Exit.mp3");
    // The callback refers to the row itself, so the row must stay in place in m_drags until the
    // move has ended.
    carried->runAction(
        Sequence::create({MoveTo::create(0.5, m_dragStart), CallFunc::create([&drag, carried] {
                              if (drag.back)
                                  drag.back(carried);
                          })}));
}

// A mini-game pushed over the site, or the way out, takes the finger's touch away: what it
// carried goes back, so the site does not wait for a finger that never lifts.
void BridgeBuild_View3::onExit() {
    // The quiet form puts the thing back within this call and needs no action to finish on a layer
    // that is leaving.
    if (m_heldDrag)
        dropDrag(true);
    Layer::onExit();
}

// Null is accepted and gives null. Visibility is not part of the test: a hidden sprite at opacity
// 255 still counts as usable, so its opacity is what switches it off.
Sprite* BridgeBuild_View3::onSite(Sprite* thing) const {
    return thing && thing->opacity() == kUsable && thing->boundingBox().contains(sitePoint())
               ? thing
               : nullptr;
}

// A pulse stopped halfway leaves the tool at an in-between size, hence the reset of the scale.
void BridgeBuild_View3::liftTool(Sprite* tool) {
    tool->stopAllActionsByTag(bridge_site::kPulseTag);
    tool->setScale(1);
}

bool BridgeBuild_View3::rubOnce(Sprite* growing) {
    constexpr int kRubStep = 2;
    constexpr int kRubbedOn = 250;
    constexpr double kBrushPause = 1.5;
    // The pause is measured by whether the probe runs an action, so any other action put on the
    // probe would silence the brush.
    if (m_touchProbe->numberOfRunningActions() == 0) {
        audio().playEffect("Paint Brush.mp3");
        m_touchProbe->runAction(DelayTime::create(kBrushPause));
    }
    // The sum is an int, capped before the cast: 254 + 2 would otherwise wrap to 0 and make the
    // picture vanish. From opacity 0, the 125th rub reaches 250 and returns true.
    growing->setOpacity(static_cast<uint8_t>(std::min(255, growing->opacity() + kRubStep)));
    return growing->opacity() >= kRubbedOn;
}

// Going through world space takes the site's present pan into account, even in mid-move. With the
// site at (-650, 0), a touch at (100, 300) on this layer is site point (750, 300).
Vec2 BridgeBuild_View3::sitePoint() const {
    return m_worldLayer->convertToNodeSpace(convertToWorldSpace(m_touchLocation));
}

Vec2 BridgeBuild_View3::dragPoint(const DragRow& drag) const {
    return drag.overTheSite ? m_touchLocation : sitePoint();
}

bool BridgeBuild_View3::tapped(const Sprite* part) const {
    return part && part->opacity() == kUsable &&
           hitInParent(part, convertToWorldSpace(m_touchLocation));
}

bool BridgeBuild_View3::takeTapOn(Sprite* part) {
    if (!tapped(part))
        return false;
    m_vehicleHand->setVisible(false);
    part->setOpacity(kRetired);
    tapSound();
    return true;
}

// --- the frame's operations --------------------------------------------------------------

void BridgeBuild_View3::TruckEnter() {
    // The plan depends on the bank, so m_bridgeSide has to be switched before this is called for
    // the second one.
    const Entrance* plan = entrance(m_subView, m_bridgeSide);
    const SubViewRow* row = subViewRow(m_subView);
    if (!plan || !row)
        return;
    audio().playEffect("TruckStartSound.mp3", true);
    // Runs before the goals are read below, so an entry target or vehicle target set in this step
    // takes effect in the same entrance.
    if (row->entering)
        (this->*row->entering)();
    // Where each vehicle that drives stops: the arrival step may stop the holder in the very
    // frame its move would have ended, so the holder is put there first.
    std::array<std::pair<Layer*, Vec2>, 2> stops{};
    for (size_t i = 0; i < plan->vehicles.size(); ++i) {
        const VehicleEntry& entry = plan->vehicles[i];
        Layer* holder = entry.vehicle ? m_vehicles->holder(entry.vehicle) : nullptr;
        if (!holder)
            continue;
        // Only the direction changes: a vehicle built smaller keeps its height.
        if (entry.scaleX != 0)
            holder->setScaleX(entry.scaleX);
        if (entry.startAt)
            holder->setPosition(*entry.startAt);
        if (entry.animatedPart)
            animateForever(part(entry.vehicle, entry.animatedPart),
                           m_vehicles->partAnimation(entry.vehicle), kDriveTag);
        // Both ends are included: 2 to 4 turns parts 2, 3 and 4. A first wheel of 0 means that
        // none turn.
        for (int k = entry.firstWheel; k && k <= entry.lastWheel; ++k)
            spinForever(part(entry.vehicle, k), entry.wheelPeriod, entry.wheelDegrees, kDriveTag);
        const Vec2 goal = entry.goal == Goal::EntryTarget ? m_entryTarget
                          : entry.goal == Goal::Target1   ? vehicleTarget(1)
                          : entry.goal == Goal::Target2   ? vehicleTarget(2)
                                                          : vehicleTarget(m_bridgeSide);
        // A vehicle that stays also got a goal from the last branch above, but it is not used, and
        // its empty stop is passed over on arrival.
        if (entry.goal != Goal::Stay) {
            holder->runAction(MoveTo::create(entry.holderSeconds, goal));
            stops[i] = {holder, goal};
        }
    }
    if (plan->worldTo)
        m_worldLayer->runAction(MoveTo::create(plan->worldSeconds, *plan->worldTo));
    // The callback holds copies of the row pointer and the stops. The delay starts together with
    // the moves, and as it lies on this layer it does not hold the touches.
    runAction(
        Sequence::create({DelayTime::create(plan->duration()), CallFunc::create([this, row, stops] {
                              for (const auto& [holder, at] : stops)
                                  if (holder)
                                      holder->setPosition(at);
                              if (row->arrived)
                                  (this->*row->arrived)();
                          })}));
}

void BridgeBuild_View3::JigsawOpen() {
    pushMiniGame(MiniGame::Jigsaw, jigsawVehicle(m_subView, m_bridgeSide));
}

void BridgeBuild_View3::TruckWashOpen() {
    pushMiniGame(MiniGame::Wash, vehicleFor(miniGameVehicles(), m_subView, MiniGame::Wash));
}

void BridgeBuild_View3::PetrolViewOpen() {
    pushMiniGame(MiniGame::Fuel, vehicleFor(miniGameVehicles(), m_subView, MiniGame::Fuel));
}

void BridgeBuild_View3::ShowRoundIndication(int n, Vec2 at) {
    if (n < 1 || n > static_cast<int>(m_roundMarks.size()))
        return;
    Sprite* mark = m_roundMarks[static_cast<size_t>(n - 1)];
    mark->setPosition(at);
    mark->setVisible(true);
}

void BridgeBuild_View3::HideRoundIndication() {
    for (Sprite* mark : m_roundMarks) {
        mark->setPosition(kParkedOffScreen);
        mark->setVisible(false);
    }
}

void BridgeBuild_View3::CallIndication(Vec2 from, Vec2 to) {
    m_movingHand.show(from, to);
}

void BridgeBuild_View3::HideIndication() {
    m_movingHand.hide();
}

void BridgeBuild_View3::Tool_Complete_Particle(Vec2 at, bool isFinal) {
    m_praise.play(at, isFinal);
}

// Reads the global BridgeSubView and not m_subView, so the global must still hold this sub-view's
// number when the step runs.
void BridgeBuild_View3::ViewComplete() {
    UnlockLevel(WhichSubCatagory, BridgeSubView);
}

// --- the patterns the sub-views are written in ---------------------------------------------

Sprite* BridgeBuild_View3::part(int vehicle, int k) const {
    return m_vehicles->part(vehicle, k);
}

// Calls may overlap: each runs its own sequence, and the touches stay held until the longest has
// ended.
void BridgeBuild_View3::onGate(double seconds, std::function<void()> then) {
    m_gate.node()->runAction(
        Sequence::create({DelayTime::create(seconds), CallFunc::create(std::move(then))}));
}

// The stars start at once; one second later the progress is raised, before the mini-game covers
// the site. Every value other than Fuel opens the truck wash.
void BridgeBuild_View3::finishWith(MiniGame closing) {
    Tool_Complete_Particle({}, true);
    runAction(Sequence::create({DelayTime::create(1.0), CallFunc::create([this, closing] {
                                    ViewComplete();
                                    if (closing == MiniGame::Fuel)
                                        PetrolViewOpen();
                                    else
                                        TruckWashOpen();
                                })}));
}

// The holder is fetched after the set-up and used without a test, so the number must be one that
// setUpTrucks builds.
Layer* BridgeBuild_View3::buildVehicle(int vehicle, Vec2 at) {
    m_vehicles->setUpTrucks(vehicle, m_vehicles);
    Layer* holder = m_vehicles->holder(vehicle);
    holder->setPosition(at);
    return holder;
}

// Stops the whole holder, including a move in its last frame; TruckEnter has already put it at its
// goal. The part becomes usable last, once the vehicle stands still, and it must exist.
void BridgeBuild_View3::waitForTap(int vehicle, int k, Vec2 hand) {
    stopDriving(vehicle);
    m_vehicleHand->setPosition(hand);
    m_vehicleHand->setVisible(true);
    audio().stopAllEffects();
    m_vehicles->holder(vehicle)->stopAllActions();
    part(vehicle, k)->setOpacity(kUsable);
}

// The load is a child of the body, so it follows whatever the body does. Vehicle 16 must have been
// built before.
Sprite* BridgeBuild_View3::loadTipper(const char* image) {
    Sprite* load = createSprite(part(16, 4), image, {193, 144}, 1, 1, -1);
    load->setFlippedX(true);
    return load;
}

// Shows both banks fully grown at once, for stages after the grass was laid; buildFrame leaves the
// bars at 0.
void BridgeBuild_View3::fillGrass() {
    for (ProgressBar* bar : m_grassBars)
        bar->setPercentage(100);
}
