// The bridge is finished: the child fits the sixteen railing posts on a board over the site
// and the crane sets the two road dividers on the road (10).

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/activities/bridge/BridgeSiteTools.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/core/SceneFunctions.h"
#include "game/vehicles/PA_Trucks.h"

#include <algorithm>

using namespace engine;
using bridge_site::kPulseTag;
using bridge_site::touches;

namespace {

constexpr Vec2 kRoad{1152, 262};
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

} // namespace

// --- the finished road, from sub-view 10 on ------------------------------------------------

void BridgeBuild_View3::addFinishedRoad() {
    addFinishedPiers(false);
    m_roadPlaster = createSprite(m_worldLayer, "Bridge_S9_Road_Plaster.png", kRoad, 1, 1, 7);
    createSprite(m_worldLayer, "Bridge_S9_Road_Line.png", kRoad, 1, 1, 9);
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
    // The divider on the centre line stands in front of the far one.
    m_roadDividers[1]->setGlobalZOrder(10);
}

// --- sub-view 10: the railing posts and the road dividers ----------------------------------

void BridgeBuild_View3::createSubView10() {
    addFinishedRoad();
    addRailing(0);
    addRoadDividers(false);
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
        Ref<Action> pulse = RepeatForever::create(Sequence::create(
            {TintTo::create(0.5, {100, 100, 100}), TintTo::create(0.5, {150, 150, 150})}));
        pulse->setTag(kPulseTag);
        slot->runAction(pulse);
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
