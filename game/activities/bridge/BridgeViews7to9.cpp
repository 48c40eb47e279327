// The road goes onto the bridge: the tipper brings cement and the child rubs the float over
// the deck until it is plastered (7); the tipper pours the concrete road in one drive across
// the deck (8); the roller scrapes the road on the left half and then on the right, and the
// child paints the centre line in three strokes (9).

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/activities/bridge/BridgeSiteTools.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/core/SceneFunctions.h"
#include "game/vehicles/PA_Trucks.h"

using namespace engine;
using bridge_site::kRoad;
using bridge_site::pulseTool;
using bridge_site::touches;

namespace {

constexpr int kTipper = 16;
constexpr int kBody = 4;
constexpr int kRoller = 13;
constexpr int kRollerCab = 1;
constexpr int kRollerDrum = 2;
constexpr int kRollerAnimated = 4;
// The deck lies on the cross beam, and the road on the deck.
constexpr Vec2 kDeck{1152, 259};

// The tipper turned round for the road carries its body right of its cab: the hand points at
// the body's near half, inside the window (vehicle layer).
constexpr Vec2 kConcreteTipperHand{930, 359};

// Where the float waits, out of sight, and where it comes from when the tipper is tapped.
constexpr Vec2 kDeckToolAway{2682, 281};
constexpr Vec2 kDeckToolOffSite{-237, 270};

// The three strokes of the centre line: how far the line reaches after each, and where the
// tool stands then.
struct Stroke {
    float percent;
    float toolX;
};
constexpr Stroke kStrokes[3] = {{33, 845}, {66, 1276}, {100, 2000}};
constexpr float kLineToolY = 264;

ProgressBar* addBar(Node* parent, const char* image, Vec2 at, int zOrder) {
    Ref<ProgressBar> bar = ProgressBar::create(Sprite::create(image));
    bar->setPercentage(0);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(at);
    parent->addChild(bar, zOrder);
    return bar;
}

} // namespace

void BridgeBuild_View3::addFinishedPiers(bool withBeam) {
    fillGrass();
    addPillars(255);
    addDividers(-50, true);
    if (withBeam)
        createSprite(m_worldLayer, "Bridge_S6_Khilahari_plaster.png", kDeck, 1, 1, 6);
}

// --- sub-view 7: the deck plaster ----------------------------------------------------------

void BridgeBuild_View3::createSubView7() {
    addFinishedPiers(true);
    m_deckPlaster = createSprite(m_worldLayer, "Bridge_S7_BridgePlaster.png", kDeck, 1, 1, 7);
    m_deckPlaster->setOpacity(0);
    buildVehicle(kTipper, {1200, 145});
    part(kTipper, kBody)->setOpacity(kRetired);
    loadTipper("PG_TruckCement1.png");
    m_vehicleTargets = {Vec2{448, 73}, Vec2{448, 73}};
    m_deckTool = createSprite(m_worldLayer, "Bridge_S7_PlasterTool.png", kDeckToolAway, 1, 1, 8);
    m_deckTool->setOpacity(kRetired);
    // The float is drawn over the tipper, which waits in front of the deck.
    m_deckTool->setGlobalZOrder(5);
    m_drags = {DragRow{
        .pick = [this] { return onSite(m_deckTool); },
        .probeOffset = Vec2{},
        .picked = &BridgeBuild_View3::liftTool,
        .target =
            [this](Sprite*) {
                return m_deckPlaster->opacity() != kUsable && touches(m_touchProbe, m_deckPlaster)
                           ? m_deckPlaster
                           : nullptr;
            },
        .reached =
            [this](Sprite* deck) {
                if (rubOnce(deck))
                    deckPlastered();
            },
        .back = [](Sprite* tool) { pulseTool(tool, 0.9f); },
    }};
    onGate(1.8, [this] { TruckEnter(); });
}

void BridgeBuild_View3::arrivedSubView7() {
    waitForTap(kTipper, kBody, {851, 434});
}

void BridgeBuild_View3::beganSubView7() {
    Sprite* body = part(kTipper, kBody);
    if (!takeTapOn(body))
        return;
    m_deckTool->setPosition(kDeckToolOffSite);
    pulseTool(m_deckTool, 0.9f);
    m_deckTool->runAction(
        Sequence::create({easeBackOut(MoveBy::create(0.5, {1000, 0})),
                          CallFunc::create([this] { m_deckTool->setOpacity(kUsable); })}));
}

// The deck is plastered: the float is put away at once, so no later rub or drop can touch
// it, and the tipper drives off to the right.
void BridgeBuild_View3::deckPlastered() {
    audio().stopAllEffects();
    m_deckPlaster->setOpacity(kUsable);
    Tool_Complete_Particle(m_deckPlaster->position(), false);
    m_deckTool->setTag(0);
    m_deckTool->setOpacity(kRetired);
    m_deckTool->runAction(Sequence::create({
        easeBackIn(MoveBy::create(0.5, {0, 1000})),
        CallFunc::create([this] {
            armGate(0.5f);
            audio().playEffect("TruckStartSound.mp3", true);
            for (int k = 7; k <= 9; ++k)
                spinForever(part(kTipper, k), 0.5, 360, kDriveTag);
            Layer* holder = m_vehicles->holder(kTipper);
            holder->runAction(Sequence::create(
                {MoveTo::create(6, {1500, vehicleTarget(1).y}), CallFunc::create([this] {
                     m_bridgeSide = 1;
                     audio().stopAllEffects();
                     stopDriving(kTipper);
                     finishWith(MiniGame::Wash);
                 })}));
        }),
    }));
}

// --- sub-view 8: the concrete road ---------------------------------------------------------

void BridgeBuild_View3::createSubView8() {
    addFinishedPiers(false);
    m_deckPlaster = createSprite(m_worldLayer, "Bridge_S7_BridgePlaster.png", kDeck, 1, 1, 7);
    // The road fills from the right, the side the tipper pours from first.
    m_roadBar = addBar(m_worldLayer, "Bridge_S8_RCC_Road.png", kRoad, 8);
    m_roadBar->setScaleX(-1);
    Layer* holder = buildVehicle(kTipper, {1200, -10});
    holder->setScaleX(-1);
    Sprite* body = part(kTipper, kBody);
    body->setOpacity(kRetired);
    m_rccParticle = addStoppedParticle(body, "Rod_RccParticle.plist", {157, 163}, -1);
    m_rccParticle->setScaleX(-1);
    loadTipper("PG_TruckRCC.png");
    m_vehicleTargets = {Vec2{340, -10}, Vec2{340, -10}};
    onGate(1.8, [this] { TruckEnter(); });
}

void BridgeBuild_View3::arrivedSubView8() {
    waitForTap(kTipper, kBody, kConcreteTipperHand);
}

// One tap pours the whole road: the body tips, and the road grows behind the tipper as it
// drives across the deck in 8 s, whatever the child touches meanwhile.
void BridgeBuild_View3::beganSubView8() {
    Sprite* body = part(kTipper, kBody);
    if (!takeTapOn(body))
        return;
    body->runAction(Sequence::create(
        {RotateBy::create(2, -20), CallFunc::create([this] {
             m_rccParticle->resetSystem();
             audio().playEffect("TruckStartSound.mp3", true);
             m_roadBar->runAction(ProgressTo::create(8, 100));
             for (int k = 7; k <= 9; ++k)
                 spinForever(part(kTipper, k), 0.5, 360, kDriveTag);
             m_vehicles->holder(kTipper)->runAction(Sequence::create(
                 {MoveBy::create(8, {-1330, 0}), CallFunc::create([this] { roadPoured(); })}));
         })}));
}

void BridgeBuild_View3::roadPoured() {
    m_rccParticle->stopSystem();
    stopDriving(kTipper);
    audio().stopAllEffects();
    finishWith(MiniGame::Wash);
}

// --- sub-view 9: the road surface and the centre line --------------------------------------

void BridgeBuild_View3::createSubView9() {
    addFinishedPiers(false);
    m_roadPlaster = createSprite(m_worldLayer, "Bridge_S9_Road_Plaster.png", kRoad, 1, 1, 7);
    m_rccRoad = createSprite(m_worldLayer, "Bridge_S8_RCC_Road.png", kRoad, 1, 1, 8);
    m_lineBar = addBar(m_worldLayer, "Bridge_S9_Road_Line.png", kRoad, 9);
    m_lineTool =
        createSprite(m_worldLayer, "Bridge_S9_Line_Tool.png", {-308, kLineToolY}, 1, 1, 10);
    m_lineTool->setOpacity(kRetired);
    buildVehicle(kRoller, {-1200, -44});
    part(kRoller, kRollerCab)->setOpacity(kRetired);
    m_vehicleTargets = {Vec2{-441, -47}, Vec2{287, -47}};
    onGate(1.8, [this] { TruckEnter(); });
}

void BridgeBuild_View3::arrivedSubView9() {
    waitForTap(kRoller, kRollerCab, m_bridgeSide == 1 ? Vec2{54, 326} : Vec2{831, 326});
}

void BridgeBuild_View3::beganSubView9() {
    if (Sprite* cab = part(kRoller, kRollerCab); takeTapOn(cab)) {
        const int s = m_bridgeSide;
        onGate(0.5, [this, s] {
            audio().playEffect("TruckStartSound.mp3", true);
            animateForever(part(kRoller, kRollerAnimated), m_vehicles->partAnimation(kRoller),
                           kDriveTag);
            spinForever(part(kRoller, kRollerDrum), s == 1 ? 1 : 0.5, 360, kDriveTag);
            // Half the concrete's shine goes on the first pass, the rest on the second.
            m_rccRoad->runAction(FadeTo::create(8, s == 1 ? 150 : 0));
            const Vec2 to =
                s == 1 ? vehicleTarget(2) + Vec2{500, 0} : vehicleTarget(1) - Vec2{500, 0};
            m_vehicles->holder(kRoller)->runAction(Sequence::create(
                {MoveTo::create(8, to), CallFunc::create([this] { roadScraped(); })}));
        });
        return;
    }
    if (!onSite(m_lineTool))
        return;
    tapSound();
    m_siteHand->setVisible(false);
    m_lineTool->setOpacity(kRetired);
    ++m_stepCount;
    audio().playEffect("Paint Brush.mp3", true);
    paintStroke();
}

// The roller has passed over one half: after the left it turns round and comes back for the
// right; after the right the surface is bare and the line tool comes in.
void BridgeBuild_View3::roadScraped() {
    Layer* holder = m_vehicles->holder(kRoller);
    holder->setScale(-1, 1);
    stopDriving(kRoller);
    audio().stopAllEffects();
    if (m_bridgeSide == 1) {
        m_bridgeSide = 2;
        TruckEnter();
        return;
    }
    Tool_Complete_Particle(m_rccRoad->position(), false);
    m_lineTool->runAction(Sequence::create({
        DelayTime::create(0.3),
        CallFunc::create([] { audio().playEffect("Panel Entry.mp3"); }),
        MoveTo::create(0.5, {692, kLineToolY}),
        CallFunc::create([this] { lineToolWaits(); }),
    }));
    holder->setPosition(holder->position() + Vec2{-500, 0});
}

// Stroke stepCount (1 to 3) of the centre line: the line and the tool move on together for
// a second; the tool waits again, with the hand on it, until the last stroke ends the road.
void BridgeBuild_View3::paintStroke() {
    const Stroke& stroke = kStrokes[static_cast<size_t>(m_stepCount - 1)];
    m_lineBar->runAction(ProgressTo::create(1, stroke.percent));
    const bool last = m_stepCount == 3;
    m_lineTool->runAction(Sequence::create(
        {MoveTo::create(1, {stroke.toolX, kLineToolY}), CallFunc::create([this, last] {
             audio().stopAllEffects();
             if (last)
                 finishWith(MiniGame::Fuel);
             else
                 lineToolWaits();
         })}));
}

void BridgeBuild_View3::lineToolWaits() {
    m_siteHand->setPosition(m_lineTool->position());
    m_siteHand->setVisible(true);
    m_lineTool->setOpacity(kUsable);
}
