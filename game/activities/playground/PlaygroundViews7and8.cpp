// Playground views 7 and 8 furnish the finished lawn. In view 7 the crane truck sets down the
// climbing frame and the play castle, the child builds the castle from eight pieces in a
// puzzle, the tipper pours the sand pit, and the delivery truck brings a toy for the pit and two
// more play structures that the child drags into place; on the way the view opens six
// mini-games. In view 8 the delivery truck brings four flower pots and the last play structure.

#include "engine/actions/Actions.h"
#include "engine/actions/ProgressTo.h"
#include "game/activities/common/Feedback.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/activities/playground/PlayGroundBuilding.h"
#include "game/activities/playground/PlaygroundLot.h"
#include "game/core/AssetNames.h"
#include "game/core/SceneFunctions.h"
#include "game/guidance/Hand_Indication.h"
#include "game/vehicles/PA_Trucks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace engine;
using playground_lot::kDecorations;

namespace {

// The vehicles of view 7, each on its own vehicle layer, and the part slots the views move.
constexpr int kCrane = 11;
constexpr int kCraneTruck = 0; // the hand taps its body, over the toolbox
constexpr int kCraneHook = 5;
constexpr int kCraneAnimated = 6;
constexpr int kTipper = 16;
constexpr int kTipperLayer = 2;
constexpr int kTipperBody = 3;
// The tipper stops on the path right of the sand pit, so that the sand pours from its body's
// lowered end into the pit's right end and its body leaves the pit in sight as it fills.
constexpr float kTipperParkedX = 700;
constexpr Vec2 kSandPourAt{894, 464};
constexpr int kDeliveryTruck = 9;
constexpr int kDeliveryLayer7 = 3;
constexpr float kWheelPeriod = 1.4f;
// The delivery truck drives on the lane in front of the path with its layer at this height: its
// wheels stand inside the window and its cab stays below the places of the sunshade and the
// swing, so the child sees where each goes. What it carries stands on its deck, at y 364 in its
// layer.
constexpr float kDeliveryTruckY = -170;
constexpr float kDeck = 364;

// The play structures' places on the lot (scene space); view 8 shows the first five there.
constexpr Vec2 kGroundObjectPlaces[] = {{420, 558}, {858, 540}, {626, 308},
                                        {246, 328}, {840, 92},  {478, 84}};
constexpr Vec2 kPitItemAt{626, 306};
// The structures stand in front of the lawn's bushes and flowers behind them; the toy stands in
// the sand pit.
constexpr int kStructureZ = 1;
constexpr int kPitItemZ = 2;
constexpr int kClimbingFrame = 1;
constexpr int kCastle = 2;
constexpr int kSandPit = 3;
// The hand taps the castle's keep, by its door: the castle is drawn left of its picture's middle,
// which falls in the gap under its right tower.
constexpr Vec2 kCastleTapAt{-68, -25};

// The crane sets each load in one motion: it luffs its boom until the load hangs at the height
// of its place and edges along until it hangs over it, the hook kept upright; the structure
// then stands where the load came to rest, and the boom goes back.
constexpr int kCraneBoom = 2;
constexpr float kSetDownSeconds = 1;
constexpr float kBoomBackSeconds = 0.5f;

// The castle puzzle, in the popup's space: where each piece belongs on the castle and where it
// waits to be dragged. The pieces come in pairs, the next pair once the last is placed.
struct CastlePiece {
    Vec2 place;
    Vec2 home;
};
constexpr CastlePiece kCastlePieces[] = {
    {{510, 332}, {354, 128}}, {{512, 298}, {650, 134}}, {{500, 508}, {352, 122}},
    {{500, 440}, {676, 122}}, {{330, 520}, {350, 144}}, {{678, 518}, {658, 144}},
    {{298, 500}, {348, 142}}, {{716, 498}, {656, 142}},
};
constexpr float kCastleHintScale = 0.7f;

// View 7: what the delivery truck brings (in its layer), the structure or toy each becomes on
// the lot, and the area of the lot that takes it. The thing is measured by its middle in the
// truck's layer, its place by its middle on the lot; with the truck parked where it stops,
// each place takes a thing let go over a wide area below and to the left of it. The hand leads
// from the thing on the truck to the end given here, on the drawing of its place (the
// sunshade's pole, between the spade and the bucket).
// On the truck each thing, at half size, stands on the deck: the sunshade's
// pole 10 above its middle, the swing's feet 23 below it, the seesaw's foot 25 below it.
struct DeliveredThing {
    const char* image;
    Vec2 home;
    int groundObject; // 0 for the toy that goes into the sand pit
    Vec2 placeOffset;
    Size placeSize;
    Vec2 hintTo;
};
constexpr DeliveredThing kDelivered[] = {
    {"PlayGround_GroundObj3_1.png", {334, kDeck - 10}, 0, {100, 200}, {50, 50}, {624, 380}},
    {"PlayGround_GroundObj4.png", {440, kDeck + 23}, 4, {100, 150}, {200, 200}, {236, 324}},
    {"PlayGround_GroundObj5.png", {436, kDeck + 25}, 5, {100, 150}, {200, 200}, {886, 94}},
};
constexpr Size kDeliveredBox{200, 200};

// View 8: the pots on the truck (in its layer) and their places on the lot; the fifth is the
// last play structure, the spring rider, at 0.3 on the truck. Each stands on the deck (y 364):
// a pot's foot is 46 below its middle, the rider's 62 (19 at 0.3).
constexpr Vec2 kPotHomes[] = {
    {290, kDeck + 46}, {356, kDeck + 46}, {422, kDeck + 46}, {506, kDeck + 46}, {382, kDeck + 19}};
constexpr Vec2 kPotSites[] = {{162, 474}, {36, 314}, {1006, 380}, {1090, 112}, {478, 84}};

} // namespace

void PlayGroundBuilding::addFinishedLawn() {
    addLawnAndPath(100);
    for (size_t k = 0; k < m_siteDecorations.size(); ++k)
        m_siteDecorations[k] =
            createSprite(this, kDecorations[k].image, kDecorations[k].site, 1, 1, 0);
    siteDecoration(2)->setLocalZOrder(1);
    siteDecoration(3)->setLocalZOrder(1);
}

// --- view 7: the play structures --------------------------------------------------------------

void PlayGroundBuilding::setUPView7() {
    startView("PG_BG2.png");
    addFinishedLawn();

    // The crane comes in from the right, facing left.
    PA_Trucks* crane = buildVehicle(kCrane, {1500, 80});
    crane->setScale(-1, 1);
    animatePart(kCraneAnimated);
    crane->runAction(Sequence::create({
        DelayTime::create(0.5),
        MoveBy::create(6, {-1200, 0}),
        CallFunc::create([this] {
            stopParts({kCraneAnimated});
            m_hint->TapEffect(onLot(part(kCraneTruck)), 0, 1, -1, 0);
        }),
    }));

    for (size_t k = 0; k < m_groundObjects.size(); ++k) {
        m_groundObjects[k] =
            createSprite(this, assetName("PlayGround_GroundObj%d.png", static_cast<int>(k) + 1),
                         kGroundObjectPlaces[k], 1, 1, kStructureZ);
        m_groundObjects[k]->setVisible(false);
    }
    groundObject(kSandPit)->setOpacity(0);
    m_pitItem = createSprite(this, "PlayGround_GroundObj3_1.png", kPitItemAt, 1, 1, 0);
    m_pitItem->setVisible(false);

    // The climbing frame hangs from the hook of the crane that faces left: it is drawn turned
    // back, so it looks on the hook as it will stand on the lot. Its roof sits in the hook's
    // curl, so that the hook stays inside the window as the frame comes down at the back row.
    Sprite* hook = part(kCraneHook);
    m_hookLoads[0] = createSprite(hook, "PlayGround_GroundObj1.png", {138, -126}, -1, 1, 0);
    m_hookLoads[1] = createSprite(hook, "PlayGround_GroundObj2.png", {138, -50}, 1, 1, 0);
    hookLoad(2)->setRotation(10);
    hookLoad(2)->setVisible(false);

    Ref<Layer> popup = Layer::create();
    popup->setScale(0);
    addChild(popup, 20);
    m_castlePopup = popup;
    createSprite(popup, "Black_BG.png", {512, 384}, 1, 1, 0);
    createSprite(popup, "PG_CastelPopup.png", {512, 384}, 1, 1, 0);
    for (size_t k = 0; k < m_castlePieces.size(); ++k) {
        const int n = static_cast<int>(k) + 1;
        m_castleShadows[k] = createSprite(popup, assetName("PG_CastelShadow%d.png", n),
                                          kCastlePieces[k].place, 1, 1, 0);
        m_castleParts[k] = createSprite(popup, assetName("PG_CastelUse%d.png", n),
                                        kCastlePieces[k].place, 1, 1, 0);
        m_castleParts[k]->setVisible(false);
        m_castlePieces[k] = createSprite(popup, assetName("PG_CastelThumb%d.png", n),
                                         kCastlePieces[k].home, 1, 1, 0);
        // The pairs after the first wait unseen, and cannot be taken, until their turn.
        if (n > 2) {
            m_castlePieces[k]->setScale(0);
            m_castlePieces[k]->setOpacity(kRetired);
        }
    }

    // The tipper waits off to the right with the sand for the pit.
    buildVehicle(kTipper, {1500, 60}, kTipperLayer);
    m_truckLoads[0] = addTipperLoad(part(kTipperBody, kTipperLayer), "PG_TruckSand.png", 100);
    m_loadParticles[0] = addStoppedParticle(this, "SandParticle.plist", kSandPourAt, 1);
    m_loadParticles[0]->setRotation(90);

    // The delivery truck waits off to the left with the toy and two structures; the toy is
    // the first to be taken.
    PA_Trucks* truck = buildVehicle(kDeliveryTruck, {-1200, kDeliveryTruckY}, kDeliveryLayer7);
    for (size_t k = 0; k < m_groundItems.size(); ++k) {
        m_groundItems[k] =
            createSprite(truck, kDelivered[k].image, kDelivered[k].home, 0.5f, 0.5f, -1);
        m_groundItems[k]->setOpacity(k == 0 ? kUsable : kRetired);
    }
}

void PlayGroundBuilding::view7Began() {
    // The open puzzle covers the whole lot: only its pieces answer, and only once it has
    // opened.
    if (m_castlePopup->scaleX() > 0) {
        if (!m_castleOpen)
            return;
        const Vec2 inPopup = m_castlePopup->convertToNodeSpace(convertToWorldSpace(touchLocation));
        if (const int n = frontMostUsable(m_castlePieces, inPopup); n != 0) {
            TapSound();
            m_draggingPiece = true;
            m_pickedPiece = n;
        }
        return;
    }
    if (view7Crane())
        return;
    const bool castleBuilt = castleShadow(8)->opacity() == kRetired;
    PA_Trucks* tipper = m_vehicleLayers[kTipperLayer - 1];
    if (castleBuilt && tipper->opacity() == kUsable && tipper->numberOfRunningActions() == 0 &&
        tipper->boundingBox().contains(touchLocation)) {
        view7Tipper();
        return;
    }
    // The delivery truck's things are the child's once it has come after the pour and stands
    // still.
    if (!groundObject(kSandPit)->isVisible() ||
        m_vehicleLayers[kDeliveryLayer7 - 1]->numberOfRunningActions() > 0)
        return;
    if (const int k = frontMostUsable(m_groundItems, touchInLayer3); k != 0) {
        TapSound();
        m_dragging = true;
        m_pickedItem = k;
    }
}

bool PlayGroundBuilding::view7Crane() {
    PA_Trucks* crane = m_vehicleLayers[0];
    Sprite* frame = groundObject(kClimbingFrame);
    Sprite* castle = groundObject(kCastle);
    const bool onIdleCrane = touchOnIdleVehicle();

    if (onIdleCrane && frame->opacity() == kUsable && !frame->isVisible()) {
        frame->setOpacity(kRetired);
        m_hint->HideHand();
        TapSound();
        view7SetDown(hookLoad(1), frame);
        animatePart(kCraneAnimated);
        // Off to the right, round behind the lot, and back in from the left with the castle,
        // now facing right.
        crane->runAction(Sequence::create({
            DelayTime::create(kSetDownSeconds + 0.1f),
            MoveBy::create(5, {1500, 0}),
            MoveBy::create(0, {-3000, 0}),
            CallFunc::create([this] { hookLoad(2)->setVisible(true); }),
            ScaleTo::create(0, 1),
            MoveBy::create(6, {900, 0}),
            CallFunc::create([this] {
                stopParts({kCraneAnimated});
                m_hint->TapEffect(onLot(part(kCraneTruck)), 0, 1, -1, 0);
            }),
        }));
        return true;
    }
    if (onIdleCrane && castle->opacity() == kUsable && frame->isVisible() &&
        hookLoad(2)->isVisible() && hookLoad(2)->numberOfRunningActions() == 0) {
        m_hint->HideHand();
        TapSound();
        view7SetDown(hookLoad(2), castle);
        animatePart(kCraneAnimated);
        crane->runAction(Sequence::create({
            DelayTime::create(kSetDownSeconds + 0.1f),
            MoveBy::create(5, {-1300, 0}),
            CallFunc::create([this] {
                stopParts({kCraneAnimated});
                OpenPetrolView();
            }),
            DelayTime::create(0.3),
            CallFunc::create([this, castle] {
                m_hint->TapEffect(castle->position() + kCastleTapAt, 0, 1, -1, 0);
                castle->setOpacity(kRetired);
            }),
        }));
        return true;
    }
    if (castle->opacity() == kRetired && castle->isVisible() &&
        castle->boundingBox().contains(touchLocation)) {
        view7OpenCastle();
        return true;
    }
    return false;
}

void PlayGroundBuilding::view7SetDown(Sprite* load, Sprite* structure) {
    PA_Trucks* crane = m_vehicleLayers[0];
    Sprite* boom = part(kCraneBoom);
    Sprite* hook = part(kCraneHook);
    // Everything in the crane's own space, where the boom turns about its foot and the hook
    // hangs from the cable's end at its anchor.
    const Node* truck = boom->parent();
    auto inTruck = [this, truck](Vec2 onTheLot) {
        return truck->convertToNodeSpace(convertToWorldSpace(onTheLot));
    };
    const Vec2 foot = boom->position();
    const Vec2 hangsFrom = inTruck(onLot(hook)) - foot;
    const Vec2 loadBelow = inTruck(onLot(load)) - (hangsFrom + foot);
    const Vec2 place = inTruck(structure->position());
    const float reach = hangsFrom.length();
    const float now = std::atan2(hangsFrom.y, hangsFrom.x);
    const float height = std::clamp((place.y - loadBelow.y - foot.y) / reach, -1.f, 1.f);
    const float raise = std::asin(height) - now;
    const float raisedX = foot.x + reach * std::cos(now + raise) + loadBelow.x;
    // Angles turn clockwise: raising the boom turns it the other way, and the hook back.
    const float degrees = -raise * 180 / std::numbers::pi_v<float>;
    boom->runAction(Sequence::create({
        RotateTo::create(kSetDownSeconds, degrees),
        DelayTime::create(0.1),
        RotateTo::create(kBoomBackSeconds, 0),
    }));
    hook->runAction(Sequence::create({
        RotateTo::create(kSetDownSeconds, -degrees),
        DelayTime::create(0.1),
        RotateTo::create(kBoomBackSeconds, 0),
    }));
    crane->runAction(MoveBy::create(kSetDownSeconds, {(place.x - raisedX) * crane->scaleX(), 0}));
    load->runAction(Sequence::create({
        RotateTo::create(kSetDownSeconds, 0),
        CallFunc::create([this, load, structure] {
            load->setVisible(false);
            structure->setVisible(true);
            m_hint->Particle(structure->position(), 0, false);
        }),
    }));
}

void PlayGroundBuilding::view7OpenCastle() {
    m_hint->HideHand();
    TapSound();
    groundObject(kCastle)->setOpacity(kSecondStage);
    m_castlePopup->runAction(Sequence::create({
        DelayTime::create(0.5),
        ScaleTo::create(0.3, 1),
        CallFunc::create([this] {
            m_castleOpen = true;
            castleHint();
        }),
    }));
}

void PlayGroundBuilding::castleHint() {
    for (size_t k = 0; k < m_castleShadows.size(); ++k) {
        if (m_castleShadows[k]->opacity() != kUsable)
            continue;
        const Vec2 home =
            convertToNodeSpace(m_castlePopup->convertToWorldSpace(kCastlePieces[k].home));
        showSlideHint(home, onLot(m_castleShadows[k]), kCastleHintScale, -2);
        return;
    }
    m_hint->HideHand();
}

void PlayGroundBuilding::view7Moved() {
    if (m_draggingPiece) {
        Sprite* piece = castlePiece(m_pickedPiece);
        piece->setPosition(m_castlePopup->convertToNodeSpace(convertToWorldSpace(touchLocation)));
        piece->setLocalZOrder(10);
        const Vec2 middle = piece->boundingBox().middle();
        const Vec2 placeMiddle = castleShadow(m_pickedPiece)->boundingBox().middle();
        const Rect near{middle.x, middle.y, 50, 50};
        const Rect place{placeMiddle.x, placeMiddle.y, 50, 50};
        if (castleShadow(m_pickedPiece)->opacity() == kUsable && near.intersects(place))
            view7PlacePiece();
        return;
    }
    if (!m_dragging)
        return;
    // Only the thing in the child's hand is tried on its place.
    Sprite* item = groundItem(m_pickedItem);
    item->setPosition(touchInLayer3);
    item->setLocalZOrder(10);
    const DeliveredThing& thing = kDelivered[static_cast<size_t>(m_pickedItem - 1)];
    const Sprite* target = thing.groundObject ? groundObject(thing.groundObject) : m_pitItem;
    const Vec2 middle = item->boundingBox().middle();
    const Vec2 targetMiddle = target->boundingBox().middle();
    const Rect held{middle.x, middle.y, kDeliveredBox.width, kDeliveredBox.height};
    const Rect place{targetMiddle.x + thing.placeOffset.x, targetMiddle.y + thing.placeOffset.y,
                     thing.placeSize.width, thing.placeSize.height};
    if (target->opacity() == kUsable && draggedOffHome(item, thing.home) && held.intersects(place))
        view7PlaceItem();
}

void PlayGroundBuilding::view7PlacePiece() {
    const size_t k = static_cast<size_t>(m_pickedPiece - 1);
    m_hint->HideHand();
    m_castleShadows[k]->setOpacity(kRetired);
    m_castleShadows[k]->setVisible(false);
    m_castleParts[k]->setVisible(true);
    m_castlePieces[k]->setOpacity(kRetired);
    m_castlePieces[k]->setPosition(kParkedOffScreen);
    m_draggingPiece = false;
    m_hint->Particle(onLot(m_castleParts[k]), 0, false);
    ++m_placedCount;

    const int placed = m_placedCount;
    if (placed < static_cast<int>(m_castlePieces.size())) {
        // A finished pair brings the next one.
        if (placed % 2 == 0) {
            for (int n : {placed + 1, placed + 2}) {
                Sprite* next = castlePiece(n);
                next->runAction(Sequence::create({
                    ScaleTo::create(0.2, 1),
                    CallFunc::create([next] { next->setOpacity(kUsable); }),
                }));
            }
        }
        castleHint();
        return;
    }

    // The castle is built: the puzzle closes and the tipper comes with the sand.
    m_placedCount = 0;
    m_castleOpen = false;
    m_castlePopup->runAction(Sequence::create({DelayTime::create(0.5), ScaleTo::create(0.3, 0)}));
    PA_Trucks* tipper = m_vehicleLayers[kTipperLayer - 1];
    spinWheels({6, 7, 8}, kWheelPeriod, -360, kTipperLayer);
    tipper->runAction(Sequence::create({
        DelayTime::create(0.5),
        MoveBy::create(5, {kTipperParkedX - 1500, 0}),
        CallFunc::create([this, tipper] {
            stopParts({6, 7, 8}, kTipperLayer);
            m_hint->TapEffect(tipper->position() + Vec2{300, 400}, 0, 1, -1, 0);
            OpenJigsaw();
            jigsawTurn = 2;
        }),
    }));
}

void PlayGroundBuilding::view7Tipper() {
    PA_Trucks* tipper = m_vehicleLayers[kTipperLayer - 1];
    m_hint->HideHand();
    tipper->setOpacity(kRetired);

    m_truckLoads[0]->runAction(
        Sequence::create({DelayTime::create(1.5), ProgressTo::create(2, 0)}));
    ParticleSystem* pour = m_loadParticles[0];
    part(kTipperBody, kTipperLayer)
        ->runAction(Sequence::create({
            DelayTime::create(0.5),
            RotateTo::create(1, -20),
            CallFunc::create([pour] { pour->resetSystem(); }),
            DelayTime::create(1.5),
            CallFunc::create([pour] { pour->stopSystem(); }),
            DelayTime::create(0.5),
            RotateTo::create(1, 0),
        }));
    Sprite* pit = groundObject(kSandPit);
    pit->setVisible(true);
    pit->runAction(Sequence::create({DelayTime::create(1.5), FadeTo::create(3, kUsable)}));

    tipper->runAction(Sequence::create({
        DelayTime::create(4),
        CallFunc::create([this] {
            spinWheels({6, 7, 8}, kWheelPeriod, -360, kTipperLayer);
        }),
        MoveBy::create(4, {1500 - kTipperParkedX, 0}),
        CallFunc::create([this] {
            stopParts({6, 7, 8}, kTipperLayer);
            OpenWashView();
        }),
    }));

    // The delivery truck sets off as the tipper leaves; its jigsaw comes first.
    m_vehicleLayers[kDeliveryLayer7 - 1]->runAction(Sequence::create({
        DelayTime::create(10),
        CallFunc::create([this] {
            OpenJigsaw();
            spinWheels({2, 3, 4}, kWheelPeriod, 360, kDeliveryLayer7);
        }),
        MoveBy::create(5, {1050, 0}),
        CallFunc::create([this] {
            stopParts({2, 3, 4}, kDeliveryLayer7);
            showSlideHint(onLot(groundItem(1)), kDelivered[0].hintTo);
        }),
    }));
}

void PlayGroundBuilding::view7PlaceItem() {
    const size_t k = static_cast<size_t>(m_pickedItem - 1);
    const DeliveredThing& thing = kDelivered[k];
    Sprite* placed = thing.groundObject ? groundObject(thing.groundObject) : m_pitItem;
    m_hint->HideHand();
    placed->setOpacity(kRetired);
    placed->setVisible(true);
    if (!thing.groundObject)
        placed->setLocalZOrder(kPitItemZ);
    m_groundItems[k]->setVisible(false);
    m_groundItems[k]->setOpacity(kRetired);
    m_dragging = false;
    m_hint->Particle(placed->position(), 0, false);
    ++m_placedCount;

    if (m_placedCount < static_cast<int>(m_groundItems.size())) {
        Sprite* next = m_groundItems[k + 1];
        next->setOpacity(kUsable);
        showSlideHint(onLot(next), kDelivered[k + 1].hintTo);
        return;
    }
    PA_Trucks* truck = m_vehicleLayers[kDeliveryLayer7 - 1];
    truck->runAction(Sequence::create({
        DelayTime::create(0.5),
        CallFunc::create([this] {
            spinWheels({2, 3, 4}, kWheelPeriod, -360, kDeliveryLayer7);
        }),
        MoveBy::create(5, {-1200, 0}),
        CallFunc::create([this] {
            stopParts({2, 3, 4}, kDeliveryLayer7);
            ViewComplete();
            OpenPetrolView();
        }),
    }));
}

void PlayGroundBuilding::view7Ended() {
    if (m_draggingPiece) {
        Sprite* piece = castlePiece(m_pickedPiece);
        piece->setPosition(kCastlePieces[static_cast<size_t>(m_pickedPiece - 1)].home);
        piece->setLocalZOrder(m_pickedPiece);
        m_draggingPiece = false;
    } else if (m_dragging) {
        Sprite* item = groundItem(m_pickedItem);
        item->setPosition(kDelivered[static_cast<size_t>(m_pickedItem - 1)].home);
        item->setLocalZOrder(-1);
        m_dragging = false;
    }
}

// --- view 8: the flower pots ------------------------------------------------------------------

void PlayGroundBuilding::setUPView8() {
    startView("PG_BG2.png", nullptr, false);
    addFinishedLawn();
    m_pitItem = createSprite(this, "PlayGround_GroundObj3_1.png", kPitItemAt, 1, 1, kPitItemZ);

    PA_Trucks* truck = buildVehicle(kDeliveryTruck, {-1200, kDeliveryTruckY});
    for (size_t k = 0; k < m_truckPots.size(); ++k) {
        m_groundObjects[k] =
            createSprite(this, assetName("PlayGround_GroundObj%d.png", static_cast<int>(k) + 1),
                         kGroundObjectPlaces[k], 1, 1, kStructureZ);
        m_sitePots[k] = createSprite(this, "PlayGround_FlowerPot.png", kPotSites[k], 1, 1, 0);
        m_sitePots[k]->setVisible(false);
        m_truckPots[k] = createSprite(truck, "PlayGround_FlowerPot.png", kPotHomes[k], 1, 1, -1);
    }
    truckPot(5)->setScale(0.3f);
    truckPot(5)->setImage("PlayGround_GroundObj6.png");
    sitePot(5)->setImage("PlayGround_GroundObj6.png");
    sitePot(5)->setLocalZOrder(12);

    truck->runAction(Sequence::create({
        DelayTime::create(0.5),
        MoveBy::create(5, {1100, 0}),
        CallFunc::create([this] {
            stopParts({2, 3, 4});
            ShowHintV8(1);
        }),
    }));
    spinWheels({2, 3, 4}, kWheelPeriod);
}

void PlayGroundBuilding::ShowHintV8(int kind) {
    if (kind != 1)
        return;
    for (size_t k = 0; k < m_sitePots.size(); ++k) {
        if (m_sitePots[k]->opacity() == kUsable) {
            showSlideHint(onLot(m_truckPots[k]), m_sitePots[k]->position());
            return;
        }
    }
}

void PlayGroundBuilding::view8Began() {
    // The pots are the child's once the truck stands still.
    if (m_vehicleLayers[0]->numberOfRunningActions() > 0)
        return;
    if (const int k = frontMostUsable(m_truckPots, touchInLayer1); k != 0) {
        TapSound();
        m_dragging = true;
        m_pickedItem = k;
    }
}

void PlayGroundBuilding::view8Moved() {
    if (!m_dragging)
        return;
    Sprite* pot = truckPot(m_pickedItem);
    pot->setPosition(touchInLayer1);
    pot->setLocalZOrder(10);
    Sprite* site = sitePot(m_pickedItem);
    const Vec2 middle = pot->boundingBox().middle();
    const Vec2 siteMiddle = site->boundingBox().middle();
    const Rect held{middle.x - 200, middle.y - 200, 200, 200};
    const Rect place{siteMiddle.x, siteMiddle.y, 200, 200};
    if (site->opacity() != kUsable ||
        !draggedOffHome(pot, kPotHomes[static_cast<size_t>(m_pickedItem - 1)]) ||
        !held.intersects(place))
        return;

    site->setOpacity(kRetired);
    site->setVisible(true);
    pot->setVisible(false);
    pot->setOpacity(kRetired);
    m_dragging = false;
    m_hint->Particle(site->position(), 0, false);
    ++m_placedCount;
    m_hint->HideHand();
    ShowHintV8(1);
    if (m_placedCount < static_cast<int>(m_truckPots.size()))
        return;

    m_placedCount = 0;
    m_vehicleLayers[0]->runAction(Sequence::create({
        DelayTime::create(0.5),
        CallFunc::create([this] {
            spinWheels({2, 3, 4}, kWheelPeriod, -360);
        }),
        MoveBy::create(5, {-1200, 0}),
        CallFunc::create([this] {
            stopParts({2, 3, 4});
            ViewComplete();
            OpenPetrolView();
        }),
    }));
}

void PlayGroundBuilding::view8Ended() {
    if (!m_dragging)
        return;
    Sprite* pot = truckPot(m_pickedItem);
    pot->setPosition(kPotHomes[static_cast<size_t>(m_pickedItem - 1)]);
    pot->setLocalZOrder(-1);
    m_dragging = false;
}
