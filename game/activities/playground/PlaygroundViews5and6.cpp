// Playground view 5 builds the new path in the dug bed: the tipper brings sand, cement and the
// reinforcement in three trips, each pouring one coat, with the truck wash and the jigsaw in
// between, and the road roller rolls the coats into the finished path. In view 6 the delivery
// truck brings three grass rolls the child drags onto the lot and unrolls into the lawn, and
// comes back with ten decorations the child drags to their places.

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
#include <functional>

using namespace engine;
using playground_lot::kDecorations;
using playground_lot::kPathAt;

namespace {

// The tipper's body (part slot 3) and its three wheels; the roller's drum and the part that
// runs its animation.
constexpr int kTipperBody = 3;
constexpr int kRollerDrum = 1;
constexpr int kRollerAnimated = 3;
constexpr int kRoller = 13;
constexpr Vec2 kRollerParked{-1000, -50};
constexpr float kPourSeconds = 1.5f;

struct Load {
    const char* image;
    const char* particle;
    Vec2 pouredAt;
};
constexpr Load kLoads[] = {
    {"PG_TruckSand.png", "SandParticle.plist", {684, 364}},
    {"PG_TruckCement2.png", "CementParticle.plist", {594, 398}},
    {"PG_TruckRCC.png", "Rod_RccParticle.plist", {570, 418}},
};
constexpr const char* kCoatImages[] = {"PlayGround_RoadImg2.png", "PlayGround_RoadImg3.png",
                                       "PlayGround_RoadImg5.png"};

// View 6, in the delivery truck's layer (rolls, decorations on the truck) and in the scene
// (their places on the lot). On the truck everything stands on its deck (y 364): the rolls and
// the decorations are 36 to 72 lower than where they would hang in the air above it.
constexpr Vec2 kTruckParked{-900, -130};
constexpr Vec2 kTruckDriveOn{950, 0};
constexpr Vec2 kRollHomes[] = {{324, 400}, {486, 398}, {420, 402}};
// The third place is raised from y 120, where the hand leading to it would hang below the
// window.
constexpr Vec2 kRollSites[] = {{178, 534}, {130, 352}, {110, 242}};
// The rolls, and the decorations on the truck, are shrunk evenly, so their hit boxes are as wide
// as they look.
constexpr float kRollScale = 0.6f;
constexpr float kDecorationScale = 0.7f;
// Where the hand leads a roll or a decoration, from the middle of its place: a roll takes its
// place when the child holds it 38 to 127 points below it, a decoration within 40 points of its
// height and up to 130 to its right (the truck parked at (50, -130)); both ends are on the
// place's drawing.
constexpr Vec2 kRollLetGo{0, -40};
constexpr Vec2 kDecorationLetGo{20, 0};

} // namespace

// --- view 5: the path ------------------------------------------------------------------------

void PlayGroundBuilding::setUPView5() {
    startView("PG_BG2.png");

    // The tipper faces left, so its wheels turn backwards while it drives to the right.
    PA_Trucks* tipper = buildVehicle(16, {-800, -30});
    tipper->setScale(-1, 1);
    tipper->runAction(Sequence::create({
        DelayTime::create(0.5),
        MoveBy::create(3, {650, 0}),
        CallFunc::create([this] {
            showVehicleTapHint();
            stopParts({6, 7, 8});
        }),
    }));
    spinWheels({6, 7, 8}, 1.4, -360);

    const Vec2 bedPlaces[] = {{490, 196}, {1024, 232}};
    for (size_t k = 0; k < m_roadParts.size(); ++k)
        m_roadParts[k] =
            createSprite(this, assetName("PlayGround_RoadImg1_%d.png", static_cast<int>(k) + 1),
                         bedPlaces[k], 1, 1, 0);
    for (size_t k = 0; k < m_roadCoats.size(); ++k) {
        m_roadCoats[k] = createSprite(this, kCoatImages[k], kPathAt, 1, 1, 0);
        m_roadCoats[k]->setOpacity(0);
    }
    m_sandFront = createSprite(this, "PlayGround_RoadSandFront.png", kPathAt, 1, 1, 0);

    // The loads ride behind the body's rim and empty towards its tail as it tips.
    Sprite* body = part(kTipperBody);
    for (size_t k = 0; k < m_truckLoads.size(); ++k) {
        m_truckLoads[k] = addTipperLoad(body, kLoads[k].image, k == 0 ? 100 : 0);
        ParticleSystem* pour = addStoppedParticle(this, kLoads[k].particle, kLoads[k].pouredAt, 1);
        pour->setRotation(20);
        m_loadParticles[k] = pour;
    }
    m_finishedRoad = createSprite(this, "PlayGround_RoadImg6.png", kPathAt, 1, 1, 0);
    m_finishedRoad->setOpacity(0);

    m_vehicleLayers[1]->setUpTrucks(kRoller, nullptr);
    m_vehicleLayers[1]->setPosition(kRollerParked);
}

void PlayGroundBuilding::view5Began() {
    PA_Trucks* tipper = m_vehicleLayers[0];
    PA_Trucks* roller = m_vehicleLayers[1];
    // Both layers are window-sized: parked off to the left they still cover the lot's left
    // strip. The tipper answers only while it has trips to make, and the roller only once the
    // tipper is done and the roller has driven in.
    if (tipperDone == 0 && tipper->opacity() == kUsable && tipper->numberOfRunningActions() == 0 &&
        tipper->boundingBox().contains(touchLocation)) {
        view5Trip(m_tripCount + 1);
        return;
    }
    if (tipperDone != 0 && roller->opacity() == kUsable && roller->numberOfRunningActions() == 0 &&
        roller->position() != kRollerParked && roller->boundingBox().contains(touchLocation))
        view5Roll();
}

void PlayGroundBuilding::view5Trip(int trip) {
    PA_Trucks* tipper = m_vehicleLayers[0];
    const size_t load = static_cast<size_t>(trip - 1);
    m_hint->HideHand();

    ParticleSystem* pour = m_loadParticles[load];
    part(kTipperBody)
        ->runAction(Sequence::create({
            DelayTime::create(0.5),
            RotateTo::create(1, -20),
            CallFunc::create([pour] { pour->resetSystem(); }),
            DelayTime::create(kPourSeconds),
            CallFunc::create([pour] { pour->stopSystem(); }),
            DelayTime::create(2 - kPourSeconds),
            RotateTo::create(1, 0),
        }));
    m_truckLoads[load]->runAction(
        Sequence::create({DelayTime::create(1.5), ProgressTo::create(2, 0)}));
    m_roadCoats[load]->runAction(
        Sequence::create({DelayTime::create(2), FadeTo::create(3, kUsable)}));

    const bool last = trip == 3;
    Ref<Action> afterLeaving;
    if (!last) {
        afterLeaving = Sequence::create({
            CallFunc::create([this, load] {
                stopParts({6, 7, 8});
                m_truckLoads[load + 1]->setPercentage(100);
            }),
            DelayTime::create(9),
            CallFunc::create([this] {
                spinWheels({6, 7, 8}, 1.4, -360);
            }),
            MoveBy::create(4, {trip == 1 ? 830.f : 860.f, 0}),
            CallFunc::create([this] {
                stopParts({6, 7, 8});
                showVehicleTapHint();
                ++m_tripCount;
            }),
        });
    } else {
        afterLeaving = CallFunc::create([this] {
            OpenWashView();
            stopParts({6, 7, 8});
            ++tipperDone;
        });
    }
    tipper->runAction(Sequence::create({
        DelayTime::create(4),
        CallFunc::create([this] {
            spinWheels({6, 7, 8}, 1.4);
        }),
        MoveBy::create(4, {-900, 0}),
        afterLeaving,
    }));
    if (!last)
        return;

    // The roller sets off at once but waits out the wash; the jigsaw comes 3 s after the wash
    // pops, and the roller drives in once the jigsaw has gone.
    PA_Trucks* roller = m_vehicleLayers[1];
    Sprite* drum = roller->part(kRoller, kRollerDrum + 1);
    Sprite* animated = roller->part(kRoller, kRollerAnimated + 1);
    roller->runAction(Sequence::create({
        DelayTime::create(11),
        CallFunc::create([this, roller, drum, animated] {
            OpenJigsaw();
            spinForever(drum, 1.4);
            animateForever(animated, roller->partAnimation(kRoller));
        }),
        MoveBy::create(4, {800, 0}),
        CallFunc::create([this, roller, drum, animated] {
            drum->stopAllActions();
            animated->stopAllActions();
            m_hint->TapEffect(roller->position() + Vec2{400, 400}, 0, 1, -1, 0);
        }),
    }));
}

void PlayGroundBuilding::view5Roll() {
    PA_Trucks* roller = m_vehicleLayers[1];
    m_hint->HideHand();
    roller->setOpacity(kRetired);
    const Ref<Action> backAndForth =
        Sequence::create({MoveBy::create(2, {500, 0}), MoveBy::create(2, {-500, 0})});
    roller->runAction(Repeat::create(backAndForth, 3));
    roller->runAction(Sequence::create({
        DelayTime::create(12),
        MoveBy::create(2, {-800, 0}),
        CallFunc::create([this] {
            ViewComplete();
            OpenPetrolView();
        }),
    }));
    spinForever(roller->part(kRoller, kRollerDrum + 1), 1.4);
    animateForever(roller->part(kRoller, kRollerAnimated + 1), roller->partAnimation(kRoller));

    m_finishedRoad->runAction(Sequence::create({DelayTime::create(1), FadeTo::create(5, kUsable)}));
    std::vector<Sprite*> laid(m_roadCoats.begin(), m_roadCoats.end());
    laid.insert(laid.end(), m_roadParts.begin(), m_roadParts.end());
    laid.push_back(m_sandFront);
    for (Sprite* sprite : laid)
        sprite->runAction(Sequence::create({DelayTime::create(1), FadeTo::create(5, 0)}));
}

// --- view 6: the lawn ------------------------------------------------------------------------

// The lawn unrolls from the left over the lot, `percentage` of it laid, beside the finished path.
void PlayGroundBuilding::addLawnAndPath(float percentage) {
    Ref<ProgressBar> lawn = ProgressBar::create(Sprite::create("HSV_BGGrass.png"));
    lawn->setScale(1, 1.15f);
    lawn->setMidpoint({0, 1});
    lawn->setBarChangeRate({1, 0});
    lawn->setPosition({512, 288});
    lawn->setPercentage(percentage);
    addChild(lawn);
    m_grassBar = lawn;
    m_finishedRoad = createSprite(this, "PlayGround_RoadImg6.png", kPathAt, 1, 1, 0);
}

void PlayGroundBuilding::setUPView6() {
    startView("PG_BG2.png");
    PA_Trucks* truck = buildVehicle(9, kTruckParked);
    view6DriveOn(0.5f, [this] { ShowHintV6(1); });

    addLawnAndPath(0);

    for (size_t k = 0; k < m_truckRolls.size(); ++k) {
        m_truckRolls[k] =
            createSprite(truck, "PG_GrassRoll.png", kRollHomes[k], kRollScale, kRollScale, -1);
        m_truckRolls[k]->setOpacity(kRetired);
        m_siteRolls[k] =
            createSprite(this, "PG_GrassRoll.png", kRollSites[k], kRollScale, kRollScale, 0);
        m_siteRolls[k]->setVisible(false);
    }
    truckRoll(1)->setOpacity(kUsable);

    for (size_t k = 0; k < m_truckDecorations.size(); ++k) {
        m_siteDecorations[k] =
            createSprite(this, kDecorations[k].image, kDecorations[k].site, 1, 1, 0);
        m_siteDecorations[k]->setVisible(false);
        m_truckDecorations[k] = createSprite(truck, kDecorations[k].image, kDecorations[k].home,
                                             kDecorationScale, kDecorationScale, -1);
        m_truckDecorations[k]->setOpacity(kRetired);
        m_truckDecorations[k]->setVisible(false);
    }
    truckDecoration(1)->setOpacity(kUsable);
    truckDecoration(1)->setScale(0.3f);
    siteDecoration(2)->setLocalZOrder(1);
    siteDecoration(3)->setLocalZOrder(1);
}

void PlayGroundBuilding::view6DriveOn(float wait, std::function<void()> arrived) {
    m_vehicleLayers[0]->runAction(Sequence::create({
        DelayTime::create(wait),
        MoveBy::create(5, kTruckDriveOn),
        CallFunc::create([this, arrived = std::move(arrived)] {
            stopParts({2, 3, 4});
            arrived();
        }),
    }));
    stopParts({2, 3, 4});
    spinWheels({2, 3, 4}, 1.4);
}

void PlayGroundBuilding::ShowHintV6(int kind) {
    // The hand starts on the thing where it rides on the truck, and slides to its place.
    auto slideFromTruck = [this](const Sprite* onTruck, const Sprite* site, Vec2 letGo) {
        const Vec2 onScreen = onTruck->parent()->convertToWorldSpace(onTruck->position());
        showSlideHint(m_hint->convertToNodeSpace(onScreen), site->position() + letGo);
    };
    if (kind == 1) {
        // Any roll fits any free place: from the roll on the truck to the first free place.
        const Sprite* roll = nullptr;
        for (const Sprite* candidate : m_truckRolls)
            if (!roll && candidate->isVisible() && candidate->opacity() == kUsable)
                roll = candidate;
        for (const Sprite* site : m_siteRolls) {
            if (roll && !site->isVisible()) {
                slideFromTruck(roll, site, kRollLetGo);
                return;
            }
        }
    } else if (kind == 2) {
        m_hint->TapEffect(siteRoll(2)->position(), 0, 1, -2, 0);
    } else if (kind == 3) {
        for (size_t k = 0; k < m_truckDecorations.size(); ++k) {
            if (!m_siteDecorations[k]->isVisible() && m_truckDecorations[k]->isVisible()) {
                slideFromTruck(m_truckDecorations[k], m_siteDecorations[k], kDecorationLetGo);
                return;
            }
        }
    }
}

void PlayGroundBuilding::view6Began() {
    for (size_t k = 0; k < m_truckRolls.size(); ++k) {
        const Sprite* roll = m_truckRolls[k];
        if (roll->isVisible() && roll->opacity() == kUsable &&
            roll->boundingBox().contains(touchInLayer1)) {
            TapSound();
            m_pickedRoll = static_cast<int>(k) + 1;
            m_draggingRoll = true;
            return;
        }
    }
    // The lawn unrolls once, after the truck has taken the empty bed away.
    const bool allPlaced =
        std::all_of(m_siteRolls.begin(), m_siteRolls.end(),
                    [](const Sprite* site) { return site->opacity() == kRetired; });
    const bool onARoll =
        std::any_of(m_siteRolls.begin(), m_siteRolls.end(), [this](const Sprite* site) {
            return site->boundingBox().contains(touchLocation);
        });
    if (m_rollsDelivered && allPlaced && onARoll) {
        m_hint->HideHand();
        m_grassBar->setPercentage(30);
        TapSound();
        for (Sprite* site : m_siteRolls) {
            site->setOpacity(kSecondStage);
            site->runAction(
                Sequence::create({DelayTime::create(0.5), MoveBy::create(5, {1200, 0})}));
        }
        m_grassBar->runAction(
            Sequence::create({DelayTime::create(0.5), ProgressTo::create(4, 100)}));
        view6DriveOn(4, [this] { ShowHintV6(3); });
    }
    // Flowers stand close together on the truck: of those under the finger it takes the
    // highest-numbered, drawn on top. The decorations ride in while the truck is away; they are the
    // child's once it is back on the unrolled lawn.
    if (siteRoll(1)->opacity() != kSecondStage)
        return;
    for (size_t k = 0; k < m_truckDecorations.size(); ++k) {
        const Sprite* item = m_truckDecorations[k];
        if (item->isVisible() && item->opacity() == kUsable &&
            item->boundingBox().contains(touchInLayer1)) {
            TapSound();
            m_dragging = true;
            m_pickedItem = static_cast<int>(k) + 1;
        }
    }
}

void PlayGroundBuilding::view6Moved() {
    if (m_draggingRoll) {
        Sprite* roll = truckRoll(m_pickedRoll);
        roll->setPosition(touchInLayer1);
        roll->setLocalZOrder(4);
        const Vec2 middle = roll->boundingBox().middle();
        const Rect foot{middle.x, middle.y - 50, 50, 5};
        for (size_t k = 0; k < m_siteRolls.size(); ++k) {
            const Sprite* site = m_siteRolls[k];
            if (site->opacity() == kUsable && site->boundingBox().intersects(foot)) {
                view6PlaceRoll(k);
                return;
            }
        }
        return;
    }
    if (!m_dragging)
        return;
    Sprite* item = truckDecoration(m_pickedItem);
    item->setPosition(touchInLayer1);
    const Vec2 middle = item->boundingBox().middle();
    const Vec2 siteMiddle = siteDecoration(m_pickedItem)->boundingBox().middle();
    const Rect foot{middle.x, middle.y, 50, 5};
    const Rect place{siteMiddle.x, siteMiddle.y + 90, 80, 80};
    if (siteDecoration(m_pickedItem)->opacity() == kUsable && foot.intersects(place))
        view6PlaceDecoration();
}

void PlayGroundBuilding::view6PlaceRoll(size_t site) {
    Sprite* placed = m_siteRolls[site];
    placed->setOpacity(kRetired);
    placed->setVisible(true);
    truckRoll(m_pickedRoll)->setVisible(false);
    m_draggingRoll = false;
    ++m_placedCount;
    // The next roll comes to the truck's edge before the hint looks for it.
    if (m_placedCount < 3)
        truckRoll(m_placedCount + 1)->setOpacity(kUsable);
    m_hint->HideHand();
    ShowHintV6(1);
    m_hint->Particle(placed->position(), 0, false);
    if (m_placedCount < 3)
        return;

    m_placedCount = 0;
    view6DriveOn(0.5f, [this] {
        PA_Trucks* truck = m_vehicleLayers[0];
        truck->setPosition(kTruckParked);
        // The wheels keep turning until the truck is back with the decorations.
        spinWheels({2, 3, 4}, 1.4);
        m_rollsDelivered = true;
        ShowHintV6(2);
        for (Sprite* item : m_truckDecorations)
            item->setVisible(true);
    });
}

void PlayGroundBuilding::view6PlaceDecoration() {
    Sprite* placed = siteDecoration(m_pickedItem);
    placed->setOpacity(kRetired);
    placed->setVisible(true);
    truckDecoration(m_pickedItem)->setVisible(false);
    m_dragging = false;
    m_hint->Particle(placed->position(), 0, false);
    ++m_placedCount;
    // Decorations 1 to 3 come one at a time, then the small flowers all at once.
    if (m_placedCount < 3)
        truckDecoration(m_placedCount + 1)->setOpacity(kUsable);
    else if (m_placedCount == 3)
        for (size_t k = 3; k < m_truckDecorations.size(); ++k)
            m_truckDecorations[k]->setOpacity(kUsable);
    m_hint->HideHand();
    ShowHintV6(3);
    if (m_placedCount < static_cast<int>(m_truckDecorations.size()))
        return;

    m_placedCount = 0;
    view6DriveOn(0.5f, [this] {
        ViewComplete();
        OpenPetrolView();
    });
}

void PlayGroundBuilding::view6Ended() {
    if (m_draggingRoll) {
        Sprite* roll = truckRoll(m_pickedRoll);
        roll->setPosition(kRollHomes[m_pickedRoll - 1]);
        roll->setLocalZOrder(-1);
        m_draggingRoll = false;
    } else if (m_dragging) {
        truckDecoration(m_pickedItem)->setPosition(kDecorations[m_pickedItem - 1].home);
        m_dragging = false;
    }
}
