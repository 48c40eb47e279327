// The first four playground views clear the old lot and prepare the ground: the demolition
// excavator knocks down two trees, the old house and two walls (1), the truck is loaded with the
// rubble (2), the bulldozer pushes the grass off the lot (3) and the excavator digs the bed of
// the new path in two places (4).

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/activities/common/Feedback.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/activities/playground/PlayGroundBuilding.h"
#include "game/core/AssetNames.h"
#include "game/core/SceneFunctions.h"
#include "game/guidance/Hand_Indication.h"
#include "game/vehicles/PA_Trucks.h"

#include <functional>

using namespace engine;

namespace {

// Lets fellTree stop the sway by itself; stopping every action on the tree would also end the
// sequence that is about to fell it.
constexpr int kSwayTag = 7101;

// The demolition tool working: to `first` and to `second` in 0.7 s each, three times.
Ref<Action> swing(float first, float second) {
    // One pass takes 1.4 s, so the whole swing lasts 4.2 s and leaves the sprite at `second`. The
    // waits of 4 s and 4.4 s elsewhere in view 1 are set against this length.
    return Repeat::create(
        Sequence::create({RotateTo::create(0.7, first), RotateTo::create(0.7, second)}), 3);
}

// A tree that sways with the tool and falls about its foot 4 s after the tool starts; then
// `fallen`.
void fellTree(Sprite* tree, std::function<void()> fallen) {
    Ref<Action> sway = swing(-3, 3);
    sway->setTag(kSwayTag);
    tree->runAction(sway);
    // The sway has 0.2 s left when it is stopped at 4 s. Left running, it would pull the tree
    // towards 3 degrees while the fall turns it to -90.
    tree->runAction(Sequence::create({
        DelayTime::create(4),
        CallFunc::create([tree] { tree->stopAllActionsByTag(kSwayTag); }),
        RotateTo::create(0.7, -90),
        CallFunc::create(std::move(fallen)),
    }));
}

// View 2: where the child drops the rubble, in scene space, and where it lands on the truck's
// bed, in the vehicle layer's space. The hand leads to the truck's body just over the drop
// area, as low as the whole hand stays inside the window; a piece held there touches the area.
const Rect kTruckBed{496, 144, 50, 50};
constexpr Vec2 kBedHint{521, 202};
constexpr Vec2 kLoadedAt{426, 528};

// A piece of rubble on the old lot: its image and place, and where on it the hand takes it,
// from its place: the heaps lie on their foot line just below their image's middle, the fallen
// trees lie leftwards from their foot.
struct SiteItem {
    const char* image;
    Vec2 at;
    Vec2 grip;
};

// View 3: the grass strip starts so that its cut edge meets the bulldozer's blade as both stop;
// the hand taps the bulldozer's body. View 4: the hand taps the digger's cab; the dust rises
// where its bucket scoops at each stop, on the ground in front of its blade.
constexpr Vec2 kGrassStripAt{926, 288};
constexpr Vec2 kDozerBody{620, 300};
constexpr Vec2 kDiggerCab{380, 340};
constexpr Vec2 kDigDust[] = {{650, 150}, {400, 100}};

// View 2's rubble, each where view 1 left it (the old dustbin too, which stands clear of the
// truck in both views). The hand takes each piece where no higher-numbered one lies over it:
// tree 1 by its crown, left of tree 2, and tree 2 by its trunk, right of wall 1.
constexpr SiteItem kRubble[] = {
    {"PG_HouseBroken.png", {506, 512}, {0, 40}}, {"PG_Tree1.png", {288, 290}, {-210, 0}},
    {"PG_Tree2.png", {470, 306}, {-30, 0}},      {"PG_Wallbroken1.png", {308, 274}, {0, 24}},
    {"PG_Wallbroken1.png", {880, 266}, {0, 24}}, {"PG_Dustbin.png", {604, 354}, {0, 26}},
};

} // namespace

// --- view 1: demolition ----------------------------------------------------------------------

void PlayGroundBuilding::setUPView1() {
    Ref<Layer> layer = Layer::create();
    addChild(layer);
    m_viewLayer = layer;
    startView("PG_BG1.png", m_viewLayer);

    // The old things stand where view 2 finds their rubble.
    const char* images[] = {"PG_House.png", "PG_Tree1.png", "PG_Tree2.png",
                            "PG_Wall1.png", "PG_Wall2.png", "PG_Dustbin.png"};
    for (size_t k = 0; k < m_siteItems.size(); ++k)
        m_siteItems[k] = createSprite(this, images[k], kRubble[k].at, 1, 1, 0);
    siteItem(2)->setAnchorPoint({0.5f, 0});
    siteItem(3)->setAnchorPoint({0.5f, 0});

    PA_Trucks* layer1 = buildVehicle(15, {-1200, -30});
    animatePart(7);
    layer1->runAction(Sequence::create({
        DelayTime::create(0.1),
        MoveBy::create(8, {900, 0}),
        CallFunc::create([this] {
            part(7)->stopAllActions();
            showVehicleTapHint();
        }),
    }));
    m_siteParticle = addStoppedParticle(this, "dust_particle.plist", kParkedOffScreen, 10);
}

// The excavator moves on after a step: it waits, drives with its part animation, stops it, and
// then `arrived`.
void PlayGroundBuilding::view1Drive(float wait, Vec2 by, float seconds,
                                    std::function<void()> arrived) {
    // The wait counts from the call, alongside the boom, arm and tool actions the step has
    // started, so it has to outlast them. Part 7 is stopped before `arrived` runs, because
    // `arrived` may leave the view.
    m_vehicleLayers[0]->runAction(Sequence::create({
        DelayTime::create(wait),
        CallFunc::create([this] { animatePart(7); }),
        MoveBy::create(seconds, by),
        CallFunc::create([this, arrived = std::move(arrived)] {
            part(7)->stopAllActions();
            arrived();
        }),
    }));
}

void PlayGroundBuilding::view1Began() {
    if (!touchOnIdleVehicle())
        return;
    size_t step = 0;
    while (step < m_stepDone.size() && m_stepDone[step])
        ++step;
    if (step == m_stepDone.size())
        return;
    m_hint->HideHand();
    TapSound();
    m_stepDone[step] = true;

    Sprite* boom = part(2);
    Sprite* arm = part(5);
    Sprite* tool = part(6);
    // Steps 1 and 2: the boom goes up (at once for the second tree, which stands in reach),
    // the arm and the tool reach out, and a second later the tool pushes at the tree.
    auto pushTree = [boom, arm, tool](float boomTime, Sprite* tree, std::function<void()> fallen) {
        boom->runAction(Sequence::create({
            RotateTo::create(boomTime, -60),
            CallFunc::create([arm, tool, tree, fallen = std::move(fallen)] {
                arm->runAction(RotateTo::create(0.7, 15));
                tool->runAction(Sequence::create({
                    RotateTo::create(0.7, 10),
                    DelayTime::create(1),
                    CallFunc::create([tool, tree, fallen] {
                        tool->runAction(swing(5, 10));
                        fellTree(tree, fallen);
                    }),
                }));
            }),
        }));
    };

    switch (step + 1) {
    case 1:
        TouchDisable();
        pushTree(1, siteItem(2), [this] { TouchEnable(); });
        view1Drive(8, {180, 0}, 3, [this] { showVehicleTapHint(); });
        break;
    case 2:
        TouchDisable();
        pushTree(0, siteItem(3), [this] {
            TouchEnable();
            showVehicleTapHint();
        });
        break;
    case 3:
        TouchDisable();
        arm->runAction(Sequence::create({
            RotateTo::create(0.7, -10),
            CallFunc::create([this, boom, arm, tool] {
                tool->runAction(swing(-25, 10));
                arm->runAction(Sequence::create({
                    DelayTime::create(4),
                    CallFunc::create([this] {
                        siteItem(1)->setImage("PG_HouseBroken.png");
                        dustAt(siteItem(1)->position());
                    }),
                    RotateTo::create(0.7, 10),
                    CallFunc::create([boom] { boom->runAction(RotateTo::create(0.7, -30)); }),
                }));
            }),
        }));
        view1Drive(8, {-180, 0}, 2, [this] {
            TouchEnable();
            showVehicleTapHint();
        });
        break;
    case 4:
    case 5: {
        const bool last = step + 1 == 5;
        tool->runAction(swing(-25, 10));
        Sprite* wall = siteItem(last ? 5 : 4);
        const Vec2 dust = last ? Vec2{876, 288} : Vec2{288, 290};
        wall->runAction(
            Sequence::create({DelayTime::create(4), CallFunc::create([this, wall, dust] {
                                  wall->setImage("PG_Wallbroken1.png");
                                  dustAt(dust);
                              })}));
        if (!last) {
            view1Drive(4.4f, {500, 0}, 5, [this] { showVehicleTapHint(); });
            break;
        }
        view1Drive(4.4f, {1200, 0}, 8, [this] {
            celebrate(1);
            runAction(Sequence::create({DelayTime::create(0.3), CallFunc::create([this] {
                                            ViewComplete();
                                            OpenPetrolView();
                                        })}));
        });
        break;
    }
    default:
        break;
    }
}

// --- view 2: loading the rubble ----------------------------------------------------------------

void PlayGroundBuilding::setUPView2() {
    startView("PG_BG1.png");
    for (size_t k = 0; k < m_siteItems.size(); ++k) {
        const SiteItem& item = kRubble[k];
        m_siteItems[k] = createSprite(this, item.image, item.at, 1, 1, static_cast<int>(k) + 1);
        m_itemHomes[k] = item.at;
    }
    for (int tree : {2, 3}) {
        siteItem(tree)->setRotation(-90);
        siteItem(tree)->setAnchorPoint({0.5f, 0});
    }

    PA_Trucks* layer1 = buildVehicle(12, {-1200, -270});
    layer1->runAction(Sequence::create({
        DelayTime::create(0.1),
        MoveBy::create(8, {1300, 0}),
        CallFunc::create([this] {
            stopParts({2, 3});
            ShowHintV2(1);
        }),
    }));
    spinWheels({2, 3}, 1);
}

void PlayGroundBuilding::ShowHintV2(int kind) {
    if (kind != 1)
        return;
    for (size_t k = 0; k < m_siteItems.size(); ++k) {
        if (m_siteItems[k]->opacity() == kUsable) {
            showSlideHint(m_siteItems[k]->position() + kRubble[k].grip, kBedHint);
            return;
        }
    }
}

void PlayGroundBuilding::view2Began() {
    // The loop goes on after a hit, so where items overlap the last one wins. If items 1 and 3
    // both lie under the finger, 3 is picked, which is also the one drawn on top.
    for (size_t k = 0; k < m_siteItems.size(); ++k) {
        const Sprite* item = m_siteItems[k];
        if (item->opacity() != kUsable || !item->boundingBox().contains(touchLocation))
            continue;
        TapSound();
        m_dragging = true;
        m_pickedItem = static_cast<int>(k) + 1;
    }
}

void PlayGroundBuilding::view2Moved() {
    if (!m_dragging)
        return;
    Sprite* item = siteItem(m_pickedItem);
    // The item is held 60 above the touch point, and z-order 15 lifts it over the other items,
    // whose orders end at 6. The test below uses the box at this new position.
    item->setPosition(touchLocation + Vec2{0, 60});
    item->setLocalZOrder(15);
    if (!item->boundingBox().intersects(kTruckBed))
        return;

    PA_Trucks* truck = m_vehicleLayers[0];
    item->setOpacity(kRetired);
    // Holds a reference while the item has no parent; without it, removal from the scene could
    // destroy the sprite before the truck takes it.
    const Ref<Node> keep(item);
    item->removeFromParent(false);
    // As a child of the truck the item drives off with it, and the order of -1 draws it behind the
    // truck's parts of order 0 and above. Its position must be set after this, since kLoadedAt is
    // in the truck layer's space.
    truck->addChild(keep, -1);
    item->setScale(0.6f);
    item->setPosition(kLoadedAt);
    // Ends the drag while the finger is still down. Otherwise view2Ended would send the loaded
    // item to its old scene position, now read in the truck's space.
    m_dragging = false;
    audio().playEffect("Tool Entry & Exit 1.mp3");
    m_hint->Particle(kTruckBed.origin, 0, false);
    ++m_placedCount;
    m_hint->HideHand();
    ShowHintV2(1);
    if (m_placedCount < static_cast<int>(m_siteItems.size()))
        return;

    // View 6 counts its rolls and decorations with this same member and expects it to start from
    // zero.
    m_placedCount = 0;
    truck->runAction(Sequence::create({
        DelayTime::create(0.1),
        MoveBy::create(8, {1300, 0}),
        completion({2, 3}, 0.5f, &PlayGroundBuilding::OpenWashView),
    }));
    spinWheels({2, 3}, 1);
}

void PlayGroundBuilding::view2Ended() {
    if (!m_dragging)
        return;
    Sprite* item = siteItem(m_pickedItem);
    // Dropped short of the truck, the item goes back to its home and its own z-order, ready to be
    // picked again.
    item->setPosition(m_itemHomes[static_cast<size_t>(m_pickedItem - 1)]);
    item->setLocalZOrder(m_pickedItem);
    m_dragging = false;
}

// --- view 3: clearing the grass ----------------------------------------------------------------

void PlayGroundBuilding::setUPView3() {
    startView("PG_BG2.png");
    PA_Trucks* layer1 = buildVehicle(3, {-684, -2});
    m_grassStrip = createSprite(this, "HSV_BGGrass.png", kGrassStripAt, 1, 1.15f, 20);
    m_grassPile = createSprite(m_grassStrip, "PG_GrassMove.png", {-16, 302}, 1, 1, 0);

    layer1->runAction(Sequence::create({
        DelayTime::create(0.5),
        MoveBy::create(3, {400, 0}),
        CallFunc::create([this] {
            // A tap during the drive-in has already sent the bulldozer on: its wheels keep
            // turning and no hand points at it.
            if (m_vehicleLayers[0]->opacity() != kUsable)
                return;
            stopParts({3, 4});
            showVehicleTapHint(kDozerBody);
        }),
    }));
    m_grassStrip->runAction(
        Sequence::create({DelayTime::create(0.5), MoveBy::create(3, {350, 0})}));
    spinWheels({3, 4}, 1.4);
}

void PlayGroundBuilding::view3Began() {
    PA_Trucks* dozer = m_vehicleLayers[0];
    if (!dozer->boundingBox().contains(touchLocation) || dozer->opacity() != kUsable)
        return;
    m_hint->HideHand();
    TapSound();
    // Retiring the bulldozer makes further taps fail the test above, and tells the drive-in
    // callback to leave the wheels turning.
    dozer->setOpacity(kRetired);
    dozer->runAction(MoveBy::create(5, {1400, 0}));
    // Distance and time match the bulldozer's, so the grass keeps its place in front of it. The
    // view's ending hangs on this sequence and not on the bulldozer's.
    m_grassStrip->runAction(Sequence::create({
        MoveBy::create(5, {1400, 0}),
        completion({3, 4}, 0.3f, &PlayGroundBuilding::OpenPetrolView),
    }));
    // Tapped during the drive-in, the wheels are already turning: they keep one turn.
    stopParts({3, 4});
    spinWheels({3, 4}, 1.4);
}

// --- view 4: digging the path bed ---------------------------------------------------------------

void PlayGroundBuilding::setUPView4() {
    startView("PG_BG2.png");
    PA_Trucks* layer1 = buildVehicle(4, {-750, -50});
    animatePart(7);
    layer1->runAction(Sequence::create({
        DelayTime::create(0.5),
        MoveBy::create(3, {650, 0}),
        CallFunc::create([this] {
            part(7)->stopAllActions();
            showVehicleTapHint(kDiggerCab);
        }),
    }));
    const Vec2 places[] = {{490, 196}, {1024, 232}};
    for (size_t k = 0; k < m_roadParts.size(); ++k) {
        m_roadParts[k] =
            createSprite(this, assetName("PlayGround_RoadImg1_%d.png", static_cast<int>(k) + 1),
                         places[k], 1, 1, 0);
        m_roadParts[k]->setOpacity(0);
    }
    m_siteParticle = addStoppedParticle(this, "dust_particle.plist", kParkedOffScreen, 10);
}

void PlayGroundBuilding::view4Began() {
    PA_Trucks* digger = m_vehicleLayers[0];
    const uint8_t mark = digger->opacity();
    if (!touchOnIdleVehicle() || (mark != kUsable && mark != kSecondStage))
        return;
    // The first dig opens the right-hand piece of the bed, the second the left-hand one.
    const bool first = mark == kUsable;
    m_hint->HideHand();
    digger->setOpacity(kRetired);
    TapSound();
    m_siteParticle->setPosition(kDigDust[first ? 0 : 1]);
    part(4)->runAction(Sequence::create({
        RotateTo::create(1, first ? -55 : -65),
        CallFunc::create([this] { m_siteParticle->resetSystem(); }),
        RotateTo::create(1.5, 0),
    }));
    roadPart(first ? 2 : 1)
        ->runAction(Sequence::create({DelayTime::create(1), FadeTo::create(1.5, kUsable)}));
    digger->runAction(Sequence::create({
        DelayTime::create(3),
        CallFunc::create([this] { animatePart(7); }),
        MoveBy::create(first ? 3 : 5, first ? Vec2{-250, -50} : Vec2{-900, 0}),
        CallFunc::create([this, digger, first] {
            if (!first) {
                ViewComplete();
                OpenWashView();
                return;
            }
            digger->setOpacity(kSecondStage);
            part(7)->stopAllActions();
            showVehicleTapHint(kDiggerCab);
        }),
    }));
}
