// The bridge is finished: the child fits the sixteen railing posts on a board over the site
// and the crane sets the two road dividers on the road (10); the delivery truck brings the
// street lights and the trees of both banks and the two roadside trees, and the child puts
// each one in its place (11); below the bridge the digger clears the sand from the river bed
// onto the truck, the child opens the water gate, the river flows and both vehicles drive
// home over the finished bridge (12).

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/activities/bridge/BridgeSiteTools.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/core/GameState.h"
#include "game/core/SceneFunctions.h"
#include "game/vehicles/PA_Trucks.h"

#include <algorithm>

using namespace engine;
using bridge_site::greyPulseForever;
using bridge_site::kPulseTag;
using bridge_site::kRoad;
using bridge_site::touches;

namespace {

// The road dividers where they stand: by the far kerb (bank 1's trip) and on the centre line.
constexpr Vec2 kRoadDividers[2] = {{1156, 372}, {1156, 241}};

constexpr int kCrane = 11;
constexpr int kCraneTruck = 1;
constexpr int kBoom = 3;
constexpr int kHook = 6;
constexpr int kCraneAnimated = 7;
constexpr Vec2 kCraneHand{121, 377};

// The posts' board, in the scene layer's points: sockets in two rows of eight on the railing
// picture, and the posts waiting in a row below it.
constexpr Vec2 kBoardCentre{512, 384};
constexpr int kPosts = 16;
// The first post the hint shows the child: the one below the middle of the left row.
constexpr int kFirstHintPost = 5;

Vec2 slotAt(int k) {
    return {k <= 8 ? 234.0f + 33.0f * static_cast<float>(k - 1)
                   : 561.0f + 33.0f * static_cast<float>(k - 9),
            437};
}

Vec2 postAt(int k) {
    return {200.0f + 42.0f * static_cast<float>(k - 1), 213};
}

constexpr int kTruck = 9;
constexpr int kTruckBody = 1;
constexpr float kTruckScale = 0.78f;
constexpr Vec2 kTruckHand[2] = {{155, 565}, {870, 565}};
// The truck drives this far past where it stopped, out of the window, before its next trip.
constexpr float kTripExit = 1200;

// The spots along the far banks, the left bank's first: a light up the bank and one by the
// deck's far kerb, the trees on the bank; the nearer spot of each bank is drawn over the
// truck. The farthest light and tree of each bank stand low enough that their tops stay in
// the window, and the left bank's middle tree stands clear of the menu tab.
constexpr Vec2 kLightSpots[4] = {{981, 605}, {916, 465}, {1322, 603}, {1399, 465}};
constexpr Vec2 kTreeSpots[6] = {{875, 664},  {745, 636},  {788, 483},
                                {1414, 664}, {1588, 661}, {1514, 503}};
constexpr float kTreeScale = 0.78f;
constexpr Vec2 kTruckLights[2] = {{250, 210}, {197, 210}};
constexpr Vec2 kTruckTrees[3] = {{322, 232}, {268, 225}, {165, 235}};

// Below the bridge: the site moves up by a screen to show it.
constexpr Vec2 kBelowTheBridge{0, 768};
constexpr int kDigger = 4;
constexpr int kDiggerCab = 1;
constexpr int kBoomArm = 5;
constexpr int kBucketArm = 7;
constexpr int kDiggerTracks = 8;
constexpr Vec2 kDiggerHand{968, 400};
constexpr Vec2 kLeverHand{880, 322};
// The heap lies on the bed between the truck and the digger, on the ground they stand on,
// under the digger's bucket.
constexpr Vec2 kSandHeap{1264, -523};
// The truck's sand lies on its load deck (part 1 of the truck).
constexpr Vec2 kSandOnTheTruck{216, 137};
constexpr float kSandOnTheTruckScale = 0.35f;
constexpr Vec2 kWaterfalls[4] = {{979, -246}, {1093, -248}, {1208, -247}, {1319, -248}};
constexpr Vec2 kLever{1562, -392};
// The truck's holder height that puts its wheels in the road's near lane.
constexpr float kHomeLaneY = -60;

} // namespace

// --- the finished road, from sub-view 10 on ------------------------------------------------

void BridgeBuild_View3::addFinishedRoad(int globalZ) {
    addFinishedPiers(false);
    m_roadPlaster = createSprite(m_worldLayer, "Bridge_S9_Road_Plaster.png", kRoad, 1, 1, 7);
    Sprite* lines = createSprite(m_worldLayer, "Bridge_S9_Road_Line.png", kRoad, 1, 1, 9);
    for (Sprite* piece : {m_dividers[0], m_dividers[1], m_roadPlaster, lines})
        piece->setGlobalZOrder(globalZ);
}

void BridgeBuild_View3::addRailing(uint8_t opacity) {
    m_railing = createSprite(m_worldLayer, "Bridge_S10_Railing.png", kRoad, 1, 1, 10);
    m_railing->setOpacity(opacity);
}

void BridgeBuild_View3::addRoadDividers(bool shown) {
    for (size_t s = 0; s < 2; ++s) {
        m_roadDividers[s] =
            createSprite(m_worldLayer, "Bridge_S10_UseDevider.png", kRoadDividers[s], 1, 1, 11);
        m_roadDividers[s]->setVisible(shown);
    }
}

// --- sub-view 10: the railing posts and the road dividers ----------------------------------

void BridgeBuild_View3::createSubView10() {
    addFinishedRoad(0);
    addRailing(0);
    addRoadDividers(false);
    // The crane stops in the far lane: the divider on the centre line stands in front of it.
    m_roadDividers[1]->setGlobalZOrder(10);
    addPostBoard();
    Layer* crane = buildVehicle(kCrane, {-1500, 50});
    crane->setScale(0.78f);
    part(kCrane, kCraneTruck)->setOpacity(kRetired);
    m_carriedRoadDivider =
        createSprite(part(kCrane, kHook), "Bridge_S10_UseDevider.png", {142, -5}, 1, 1, 10);
    m_carriedRoadDivider->setRotation(-20);
    m_carriedRoadDivider->setVisible(false);
    m_vehicleTargets = {Vec2{-303, 50}, Vec2{-303, 50}};
    // A post goes into the first free socket it is held over; let go elsewhere, it goes back
    // to its place in the row and the hint shows again.
    m_drags = {DragRow{
        .pick = [this]() -> Sprite* {
            for (int k = 1; k <= kPosts; ++k)
                if (Sprite* waiting = post(k); waiting->opacity() == kUsable &&
                                               waiting->boundingBox().contains(m_touchLocation)) {
                    m_pickedItem = k;
                    return waiting;
                }
            return nullptr;
        },
        .overTheSite = true,
        .picked =
            [this](Sprite*) {
                HideIndication();
                showFreeSlots(true);
            },
        .target = [this](Sprite* held) -> Sprite* {
            for (Sprite* slot : m_postSlots)
                if (slot->opacity() != kUsable && touches(slot, held))
                    return slot;
            return nullptr;
        },
        .reached = [this](Sprite* slot) { postFitted(slot); },
        .dropped = [this](Sprite*) { showFreeSlots(false); },
        .back = [this](Sprite*) { showPostHint(); },
    }};

    // The board opens over the site, then the posts and the railing picture show on it.
    onGate(0.5, [this] {
        m_postShade->runAction(FadeTo::create(0.5, 255));
        audio().playEffect("Panel Entry.mp3");
        m_postPopup->runAction(easeBackOut(ScaleTo::create(0.5, 1.0f)));
        onGate(0.6, [this] {
            m_postPicture->runAction(FadeTo::create(0.3, 255));
            for (Sprite* waiting : m_posts)
                waiting->runAction(FadeTo::create(0.5, 255));
            showPostHint();
        });
    });
}

// The board lies on the scene layer over the site, so it stays put whatever the site does.
void BridgeBuild_View3::addPostBoard() {
    m_postShade = createSprite(this, "Transparent.png", kBoardCentre, 1, 1, kBoard);
    m_postShade->setOpacity(0);
    m_postPopup = createSprite(this, "Bridge_S10_Popup.png", kBoardCentre, 0, 0, kBoard);
    m_postPicture = createSprite(this, "Bridge_S10_Popup_Pilor_1.png", {513, 452}, 1, 1, kBoard);
    m_postPicture->setOpacity(0);
    for (int k = 1; k <= kPosts; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        Sprite* slot =
            createSprite(this, "Bridge_S10_Popup_Use_Pillor.png", slotAt(k), 1, 1, kBoard);
        slot->setVisible(false);
        slot->setOpacity(250);
        greyPulseForever(slot, 100, 150);
        m_postSlots[i] = slot;
        m_posts[i] =
            createSprite(this, "Bridge_S10_Popup_Thumb_Pillor.png", postAt(k), 1, 1, kBoard);
        m_posts[i]->setOpacity(0);
    }
}

Sprite* BridgeBuild_View3::duePost() const {
    if (Sprite* first = m_posts[kFirstHintPost - 1]; first && first->isVisible())
        return first;
    for (Sprite* waiting : m_posts)
        if (waiting && waiting->isVisible())
            return waiting;
    return nullptr;
}

// The hint goes from the due post to the socket of its number, or, when that one is taken,
// to the first free socket.
void BridgeBuild_View3::showPostHint() {
    Sprite* due = duePost();
    if (!due)
        return;
    const auto k = std::find(m_posts.begin(), m_posts.end(), due) - m_posts.begin();
    Sprite* to = m_postSlots[static_cast<size_t>(k)];
    for (size_t i = 0; to->opacity() == kUsable && i < m_postSlots.size(); ++i)
        to = m_postSlots[i];
    CallIndication(due->position(), to->position());
}

void BridgeBuild_View3::showFreeSlots(bool shown) {
    for (Sprite* slot : m_postSlots)
        if (slot->opacity() != kUsable)
            slot->setVisible(shown);
}

// The post stands in its socket: the held post goes, the socket's own post turns white.
void BridgeBuild_View3::postFitted(Sprite* slot) {
    Sprite* fitted = post(m_pickedItem);
    fitted->setOpacity(0);
    fitted->setTag(0);
    fitted->setPosition(kParkedOffScreen);
    fitted->setVisible(false);
    showFreeSlots(false);
    slot->setVisible(true);
    slot->stopAllActionsByTag(kPulseTag);
    slot->setOpacity(kUsable);
    slot->runAction(TintTo::create(0.2, {255, 255, 255}));
    Tool_Complete_Particle(slot->position(), false);
    if (++m_stepCount == kPosts)
        postsFitted();
    else
        showPostHint();
}

// All sixteen posts are in: the board closes and the railing stands on the site's bridge;
// the crane's jigsaw comes, then the crane with the first road divider.
void BridgeBuild_View3::postsFitted() {
    m_postShade->runAction(FadeTo::create(1, 0));
    m_railing->runAction(FadeTo::create(1, 255));
    m_gate.node()->runAction(Sequence::create({
        DelayTime::create(1),
        CallFunc::create([this] {
            for (Sprite* shown : {m_postPopup, m_postPicture})
                shown->runAction(FadeTo::create(0.5, 0));
            for (Sprite* slot : m_postSlots)
                slot->runAction(FadeTo::create(0.5, 0));
        }),
        DelayTime::create(0.6),
        CallFunc::create([this] { JigsawOpen(); }),
        DelayTime::create(0.2),
        CallFunc::create([this] { TruckEnter(); }),
    }));
}

void BridgeBuild_View3::enteringSubView10() {
    m_carriedRoadDivider->setVisible(true);
}

void BridgeBuild_View3::arrivedSubView10() {
    waitForTap(kCrane, kCraneTruck, kCraneHand);
}

void BridgeBuild_View3::beganSubView10() {
    if (!takeTapOn(part(kCrane, kCraneTruck)))
        return;
    onGate(0.5, [this] {
        audio().playEffect("gc_drag_fail.mp3");
        part(kCrane, kBoom)
            ->runAction(Sequence::create(
                {RotateBy::create(1, 15), CallFunc::create([this] { roadDividerSet(); })}));
    });
}

// The boom has swung the divider over the road: it drops into its place, the boom swings
// back and the crane drives off, back with the second divider or gone for good.
void BridgeBuild_View3::roadDividerSet() {
    const int s = m_bridgeSide;
    m_carriedRoadDivider->setVisible(false);
    Sprite* set = roadDivider(s);
    set->setPosition(kRoadDividers[s - 1] + Vec2{0, 50});
    set->setVisible(true);
    audio().playEffect("Panel Entry.mp3");
    set->runAction(MoveBy::create(0.5, {0, -50}));
    // The sparkles are drawn over the site in this sub-view: they go where the divider lands.
    Tool_Complete_Particle(
        convertToNodeSpace(m_worldLayer->convertToWorldSpace(kRoadDividers[s - 1])), false);
    part(kCrane, kBoom)
        ->runAction(Sequence::create({
            RotateTo::create(0.5, 0),
            CallFunc::create([this, s] {
                animateForever(part(kCrane, kCraneAnimated), m_vehicles->partAnimation(kCrane),
                               kDriveTag);
                audio().playEffect("TruckStartSound.mp3", true);
                const Vec2 first = vehicleTarget(1);
                m_vehicles->holder(kCrane)->runAction(MoveTo::create(6, {first.x - 1200, first.y}));
                m_worldLayer->runAction(Sequence::create(
                    {DelayTime::create(s == 1 ? 6 : 3), CallFunc::create([this, s] {
                         audio().stopAllEffects();
                         if (s == 2) {
                             finishWith(MiniGame::Fuel);
                             return;
                         }
                         stopDriving(kCrane);
                         m_bridgeSide = 2;
                         TruckEnter();
                     })}));
            }),
        }));
}

// --- sub-view 11: street lights and trees --------------------------------------------------

namespace {

// A light or tree where it stands: finished, or a spot that waits, hidden, for it (the thing
// itself, pale and pulsing).
Sprite* addRoadsideThing(Node* site, const char* image, Vec2 at, float scaleX, float scaleY,
                         bool finished) {
    Sprite* thing = createSprite(site, image, at, scaleX, scaleY, 6);
    if (finished)
        return thing;
    thing->setVisible(false);
    thing->setOpacity(200);
    greyPulseForever(thing, 150, 200);
    return thing;
}

} // namespace

// Each light and tree of the banks, and the two roadside trees, finished or as spots. The
// roadside trees stand nearest, in front of everything that drives; while the truck brings
// the rest onto the banks behind the bridge, the nearer light and tree of each bank stand in
// front of it too.
void BridgeBuild_View3::addRoadsideThings(bool finished) {
    for (size_t k = 0; k < m_lightSpots.size(); ++k) {
        m_lightSpots[k] =
            addRoadsideThing(m_worldLayer, "Bridge_S11_Light.png", kLightSpots[k], 1, 1, finished);
        if (!finished && k % 2 == 1)
            m_lightSpots[k]->setGlobalZOrder(2);
    }
    for (size_t k = 0; k < m_treeSpots.size(); ++k) {
        m_treeSpots[k] = addRoadsideThing(m_worldLayer, "Bridge_S11_Tree.png", kTreeSpots[k],
                                          k < 3 ? kTreeScale : -kTreeScale, kTreeScale, finished);
        if (!finished && k % 3 == 2)
            m_treeSpots[k]->setGlobalZOrder(5);
    }
    m_sideTreeSpots = {
        addRoadsideThing(m_worldLayer, "Bridge_S11_Set_Tree_1.png",
                         {762 - static_cast<float>(i5Width), 151}, 1, 1, finished),
        addRoadsideThing(m_worldLayer, "Bridge_S11_Set_Tree_2.png",
                         {1563 + static_cast<float>(i5Width), 146}, 1, 1, finished),
    };
    for (Sprite* tree : m_sideTreeSpots)
        tree->setGlobalZOrder(11);
}

void BridgeBuild_View3::createSubView11() {
    // The bridge stands in front of the truck on the bank behind it.
    addFinishedRoad(10);
    addRailing(255);
    m_railing->setGlobalZOrder(10);
    addRoadDividers(true);
    m_roadDividers[0]->setGlobalZOrder(10);
    m_roadDividers[1]->setGlobalZOrder(11);
    addRoadsideThings(false);

    Layer* truck = buildVehicle(kTruck, {-1200, 156});
    truck->setScale(-kTruckScale, kTruckScale);
    Sprite* body = part(kTruck, kTruckBody);
    body->setOpacity(kRetired);
    for (size_t k = 0; k < 2; ++k) {
        m_truckLights[k] = createSprite(body, "Bridge_S11_Light.png", kTruckLights[k], 1, 1, -1);
        m_truckSideTrees[k] =
            createSprite(body, "S11_TruckTree.png", kTruckLights[k], 0.5f, 0.5f, -1);
        m_truckSideTrees[k]->setVisible(false);
    }
    for (size_t k = 0; k < 3; ++k) {
        m_truckTrees[k] = createSprite(body, "Bridge_S11_Tree.png", kTruckTrees[k], 1, 1, -1);
        m_truckTrees[k]->setVisible(false);
    }
    m_dragLight = createSprite(m_worldLayer, "Bridge_S11_Light.png", kParkedOffScreen, 1, 1, 12);
    m_dragLight->setGlobalZOrder(5);
    m_dragTree = createSprite(m_worldLayer, "Bridge_S11_Tree.png", kParkedOffScreen, kTreeScale,
                              kTreeScale, 12);
    m_dragTree->setGlobalZOrder(5);
    m_dragSideTree = createSprite(m_worldLayer, "S11_TruckTree.png", kParkedOffScreen, 1, 1, 12);
    m_dragSideTree->setGlobalZOrder(12);
    m_vehicleTargets = {Vec2{-450, 156}, Vec2{437, 156}};
    m_loadIndex = 1;

    // Each tap on the truck takes its next item to the finger; the spots of its kind on this
    // trip's bank show while it is held. Let go elsewhere, it goes back onto the truck and the
    // hand shows on the truck again.
    for (Load kind : {Load::Lights, Load::Trees, Load::RoadsideTrees})
        m_drags.push_back(DragRow{
            .pick = [this, kind]() -> Sprite* {
                Sprite* deck = part(kTruck, kTruckBody);
                return load() == kind && tapped(deck) ? deck : nullptr;
            },
            .proxy = draggedItem(kind),
            .probeOffset = kind == Load::Lights ? std::nullopt : std::optional<Vec2>{Vec2{}},
            .picked =
                [this, kind](Sprite*) {
                    m_vehicleHand->setVisible(false);
                    truckItem(kind, m_loadIndex)->setVisible(false);
                    showFreeSpots(kind, true);
                },
            .target = [this, kind](Sprite* held) -> Sprite* {
                const Node* over = kind == Load::Lights ? static_cast<Node*>(held) : m_touchProbe;
                for (Sprite* free : tripSpots(kind))
                    if (free->isVisible() && free->opacity() != kUsable && touches(over, free))
                        return free;
                return nullptr;
            },
            .reached = [this, kind](Sprite* at) { itemPlaced(kind, at); },
            .dropped = [this, kind](Sprite*) { showFreeSpots(kind, false); },
            .back =
                [this, kind](Sprite* held) {
                    held->setPosition(kParkedOffScreen);
                    truckItem(kind, m_loadIndex)->setVisible(true);
                    m_vehicleHand->setVisible(true);
                },
        });
    onGate(1.8, [this] { TruckEnter(); });
}

BridgeBuild_View3::Load BridgeBuild_View3::load() const {
    return m_sideTreeTrip ? Load::RoadsideTrees : m_carryingTrees ? Load::Trees : Load::Lights;
}

std::span<Sprite* const> BridgeBuild_View3::spotsOf(Load kind) const {
    if (kind == Load::Lights)
        return m_lightSpots;
    if (kind == Load::Trees)
        return m_treeSpots;
    return m_sideTreeSpots;
}

std::span<Sprite* const> BridgeBuild_View3::truckItemsOf(Load kind) const {
    if (kind == Load::Lights)
        return m_truckLights;
    if (kind == Load::Trees)
        return m_truckTrees;
    return m_truckSideTrees;
}

Sprite* BridgeBuild_View3::spot(Load kind, int k) const {
    return spotsOf(kind)[static_cast<size_t>(k - 1)];
}

Sprite* BridgeBuild_View3::truckItem(Load kind, int k) const {
    return truckItemsOf(kind)[static_cast<size_t>(k - 1)];
}

Sprite* BridgeBuild_View3::draggedItem(Load kind) const {
    return kind == Load::Lights ? m_dragLight : kind == Load::Trees ? m_dragTree : m_dragSideTree;
}

// A bank's lights and trees go to that bank's spots; the roadside trees to both ends of the
// bridge.
std::span<Sprite* const> BridgeBuild_View3::tripSpots(Load kind) const {
    const std::span<Sprite* const> all = spotsOf(kind);
    if (kind == Load::RoadsideTrees)
        return all;
    const size_t bank = all.size() / 2;
    return all.subspan(m_rightBankSpots ? bank : 0, bank);
}

void BridgeBuild_View3::showFreeSpots(Load kind, bool shown) {
    for (Sprite* free : tripSpots(kind))
        if (free->opacity() != kUsable)
            free->setVisible(shown);
}

void BridgeBuild_View3::enteringSubView11() {
    m_rightBankSpots = m_bridgeSide == 2;
}

void BridgeBuild_View3::arrivedSubView11() {
    waitForTap(kTruck, kTruckBody, kTruckHand[m_bridgeSide - 1]);
}

void BridgeBuild_View3::itemPlaced(Load kind, Sprite* at) {
    Sprite* held = draggedItem(kind);
    held->setTag(0);
    held->setPosition(kParkedOffScreen);
    showFreeSpots(kind, false);
    at->setVisible(true);
    at->stopAllActionsByTag(kPulseTag);
    at->setOpacity(kUsable);
    at->setColor({255, 255, 255});
    Tool_Complete_Particle(at->position(), false);
    if (++m_loadIndex <= static_cast<int>(truckItemsOf(kind).size())) {
        // The next item waits on the truck.
        m_vehicleHand->setVisible(true);
        return;
    }
    tripDone(kind);
}

void BridgeBuild_View3::tripDone(Load kind) {
    const bool left = m_bridgeSide == 1;
    m_loadIndex = 1;
    part(kTruck, kTruckBody)->setOpacity(kRetired);
    const float degrees = kind == Load::Trees    ? (left ? 360.0f : -360.0f)
                          : kind == Load::Lights ? (left ? -360.0f : 360.0f)
                                                 : -360.0f;
    for (int k = 3; k <= 5; ++k)
        spinForever(part(kTruck, k), 1, degrees, kDriveTag);
    audio().playEffect("TruckStartSound.mp3", true);
    // Off past the window's edge on its own bank's side, so that the next trip starts unseen.
    const Vec2 away =
        left ? vehicleTarget(1) - Vec2{kTripExit, 0} : vehicleTarget(2) + Vec2{kTripExit, 0};
    m_vehicles->holder(kTruck)->runAction(
        Sequence::create({MoveTo::create(6, away), CallFunc::create([this, kind, left] {
                              stopDriving(kTruck);
                              audio().stopAllEffects();
                              if (kind == Load::RoadsideTrees) {
                                  finishWith(MiniGame::Fuel);
                                  return;
                              }
                              m_carryingTrees = kind == Load::Lights;
                              if (kind == Load::Lights) {
                                  for (Sprite* tree : m_truckTrees)
                                      tree->setVisible(true);
                              } else if (left) {
                                  ++m_bridgeSide;
                                  for (Sprite* light : m_truckLights)
                                      light->setVisible(true);
                              } else {
                                  m_sideTreeTrip = true;
                                  for (Sprite* tree : m_truckSideTrees)
                                      tree->setVisible(true);
                                  m_bridgeSide = 1;
                              }
                              TruckEnter();
                          })}));
}

// --- sub-view 12: the water gate ----------------------------------------------------------

void BridgeBuild_View3::createSubView12() {
    addFinishedRoad(0);
    addRailing(255);
    addRoadDividers(true);
    addRoadsideThings(true);
    // The roadside trees' feet reach down over the river bed's edge: they show as the site
    // moves back to the bridge.
    for (Sprite* tree : m_sideTreeSpots)
        tree->setVisible(false);
    addRiverBed();
    Layer* digger = buildVehicle(kDigger, {1200, 78});
    digger->setScaleX(-1);
    part(kDigger, kDiggerCab)->setOpacity(kRetired);
    Layer* truck = buildVehicle(kTruck, {-1200, -83});
    truck->setScaleX(-1);
    m_sandLoad = createSprite(part(kTruck, kTruckBody), "Bridge_S12_Sand.png", kSandOnTheTruck,
                              kSandOnTheTruckScale, kSandOnTheTruckScale, -1);
    m_sandLoad->setOpacity(0);
    // The two stand apart, the sand heap between them in sight.
    m_vehicleTargets = {Vec2{340, 78}, Vec2{-341, -83}};
    m_scoops = 0;
    // The site shows what lies below the bridge; the vehicles come once the jigsaw, pushed
    // while the site moves, is done, so that their engines are heard as they drive in.
    onGate(0.2, [this] {
        m_worldLayer->runAction(MoveBy::create(1, kBelowTheBridge));
        onGate(1.6, [this] { TruckEnter(); });
    });
}

void BridgeBuild_View3::addRiverBed() {
    for (size_t k = 0; k < 2; ++k)
        m_riverBed[k] = createSprite(
            m_worldLayer, k == 0 ? "Bridge_S12_Background_1.png" : "Bridge_S12_Background_2.png",
            {1156, -384}, 1, 1, 1);
    m_riverBed[1]->setOpacity(0);
    createSprite(m_worldLayer, "Bridge_S12_Door_1.png", {1146, -169}, 1, 1, 2);
    Ref<Animation> falling =
        Animation::create({"Bridge_S12_WaterFall_1.png", "Bridge_S12_WaterFall_2.png",
                           "Bridge_S12_WaterFall_3.png", "Bridge_S12_WaterFall_4.png"},
                          0.1f);
    for (size_t k = 0; k < m_waterfalls.size(); ++k) {
        Sprite* fall =
            createSprite(m_worldLayer, "Bridge_S12_WaterFall_1.png", kWaterfalls[k], 1, 1, 3);
        fall->setOpacity(0);
        fall->runAction(Sequence::create({DelayTime::create(static_cast<double>(k + 1) * 0.001),
                                          RepeatForever::create(Animate::create(falling))}));
        m_waterfalls[k] = fall;
    }
    m_sandHeap = createSprite(m_worldLayer, "Bridge_S12_Sand.png", kSandHeap, 1, 1, 4);
    m_gateLever = createSprite(m_worldLayer, "Bridge_S12_Door_Joystick_1.png", kLever, 1, 1, 4);
    m_gateLever->setOpacity(kRetired);
    m_waterParticle = addStoppedParticle(m_worldLayer, "WaterParticle1.plist", {1143, -554}, 30);
}

void BridgeBuild_View3::arrivedSubView12() {
    stopDriving(kTruck);
    waitForTap(kDigger, kDiggerCab, kDiggerHand);
}

void BridgeBuild_View3::beganSubView12() {
    if (takeTapOn(part(kDigger, kDiggerCab))) {
        scoop();
        return;
    }
    if (onSite(m_gateLever))
        gateOpened();
}

// One scoop: the digger rocks as its arm reaches into the heap and swings the sand over onto
// the truck; the heap shrinks by half its first size and the truck's load grows.
void BridgeBuild_View3::scoop() {
    Layer* digger = m_vehicles->holder(kDigger);
    digger->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.3, -1, 0.98f), ScaleTo::create(0.2, -1, 1)})));
    audio().playEffect("TruckStartSound.mp3", true);
    part(kDigger, kBoomArm)
        ->runAction(Sequence::create({DelayTime::create(0.5), RotateBy::create(1, -20)}));
    part(kDigger, kBucketArm)
        ->runAction(Sequence::create({
            DelayTime::create(0.5),
            RotateBy::create(1, -40),
            RotateBy::create(1, 40),
            CallFunc::create([this] {
                m_sandHeap->runAction(ScaleTo::create(0.5, m_sandHeap->scaleX() - 0.5f));
                m_sandLoad->runAction(FadeTo::create(0.5, m_sandLoad->opacity() + 127));
            }),
            DelayTime::create(0.5),
            CallFunc::create([this] {
                audio().stopAllEffects();
                Layer* rocking = m_vehicles->holder(kDigger);
                rocking->stopAllActions();
                rocking->setScale(-1, 1);
                for (int k : {kBoomArm, kBucketArm})
                    part(kDigger, k)->runAction(RotateTo::create(0.3, 0));
                Tool_Complete_Particle(m_sandHeap->position(), false);
            }),
            DelayTime::create(0.3),
            CallFunc::create([this] {
                if (++m_scoops < 2) {
                    part(kDigger, kDiggerCab)->setOpacity(kUsable);
                    m_vehicleHand->setVisible(true);
                    return;
                }
                sandCleared();
            }),
        }));
}

// The bed is clear: the river runs through it, the vehicles drive aside and the hand shows
// the gate's lever.
void BridgeBuild_View3::sandCleared() {
    m_riverSprite->stopAllActions();
    m_riverSprite->setImage("Bridge_River_2_1.png");
    m_riverSprite->runAction(RepeatForever::create(Animate::create(
        Animation::create({"Bridge_River_2_1.png", "Bridge_River_2_2.png"}, 0.2f))));
    audio().playEffect("TruckStartSound.mp3", true);
    animateForever(part(kDigger, kDiggerTracks), m_vehicles->partAnimation(kDigger), kDriveTag);
    for (int k = 3; k <= 5; ++k)
        spinForever(part(kTruck, k), 1, 360, kDriveTag);
    m_vehicles->holder(kTruck)->runAction(MoveTo::create(8, vehicleTarget(2) - Vec2{1500, 0}));
    m_vehicles->holder(kDigger)->runAction(Sequence::create(
        {MoveTo::create(8, vehicleTarget(1) - Vec2{1500, 0}), CallFunc::create([this] {
             stopDriving(kDigger);
             stopDriving(kTruck);
             audio().stopAllEffects();
             m_gateLever->setOpacity(kUsable);
             m_vehicleHand->setPosition(kLeverHand);
             m_vehicleHand->setVisible(true);
         })}));
}

void BridgeBuild_View3::gateOpened() {
    tapSound();
    m_gateLever->setOpacity(kRetired);
    m_gateLever->setImage("Bridge_S12_Door_Joystick_2.png");
    m_vehicleHand->setVisible(false);
    m_riverBed[1]->runAction(FadeTo::create(1, 255));
    m_riverBed[0]->runAction(FadeTo::create(2, 0));
    audio().playEffect("waterFallSound.mp3", true);
    for (Sprite* fall : m_waterfalls)
        fall->runAction(FadeTo::create(0.5, 255));
    m_waterParticle->resetSystem();
    onGate(4, [this] {
        for (Sprite* tree : m_sideTreeSpots)
            tree->setVisible(true);
        m_worldLayer->runAction(Sequence::create(
            {MoveBy::create(1, -kBelowTheBridge), CallFunc::create([this] { driveHome(); })}));
    });
}

// The site is back at the bridge, the river flowing under it: the truck and then the digger
// drive over it and away.
void BridgeBuild_View3::driveHome() {
    audio().stopAllEffects();
    audio().playEffect("TruckStartSound.mp3", true);
    animateForever(part(kDigger, kDiggerTracks), m_vehicles->partAnimation(kDigger), kDriveTag);
    for (int k = 3; k <= 5; ++k)
        spinForever(part(kTruck, k), 0.5, 360, kDriveTag);
    Layer* digger = m_vehicles->holder(kDigger);
    Layer* truck = m_vehicles->holder(kTruck);
    digger->setPosition(1550, 95);
    // Both drive in the near lane, in front of the dividers, the truck ahead.
    truck->setPosition(1200, kHomeLaneY);
    truck->runAction(MoveTo::create(12, {-1000, kHomeLaneY}));
    digger->runAction(Sequence::create({MoveTo::create(18, {-1000, 95}), CallFunc::create([this] {
                                            stopDriving(kDigger);
                                            stopDriving(kTruck);
                                            audio().stopAllEffects();
                                            finishWith(MiniGame::Wash);
                                        })}));
}
