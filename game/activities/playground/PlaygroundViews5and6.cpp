// Playground view 5 builds the new path in the dug bed: the tipper brings sand, cement and the
// reinforcement in three trips, each pouring one coat, with the truck wash and the jigsaw in
// between, and the road roller rolls the coats into the finished path.

#include "engine/actions/Actions.h"
#include "engine/actions/ProgressTo.h"
#include "game/activities/common/Feedback.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/activities/playground/PlayGroundBuilding.h"
#include "game/core/AssetNames.h"
#include "game/core/SceneFunctions.h"
#include "game/guidance/Hand_Indication.h"
#include "game/vehicles/PA_Trucks.h"

using namespace engine;

namespace {

// The tipper's body (part slot 3) and its three wheels; the roller's drum and the part that
// runs its animation.
constexpr int kTipperBody = 3;
constexpr int kRollerDrum = 1;
constexpr int kRollerAnimated = 3;
constexpr int kRoller = 13;
constexpr Vec2 kPathAt{660, 192};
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
        Ref<ProgressBar> load = ProgressBar::create(Sprite::create(kLoads[k].image));
        load->setMidpoint({1, 0});
        load->setBarChangeRate({1, 0});
        load->setPosition({192, 154});
        load->setScale(-1, 1);
        load->setPercentage(k == 0 ? 100 : 0);
        body->addChild(load, -1);
        m_truckLoads[k] = load;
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
