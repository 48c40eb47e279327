#include "game/screens/LoadingScreen.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "game/core/GameState.h"
#include "game/core/ScreenInput.h"
#include "game/host/BridgeClass.h"
#include "game/vehicles/PA_Trucks.h"

using namespace engine;

namespace {
constexpr int kVehicle = 15;
constexpr int kDrivingPart = 8; // tracks, deck and cab: "PA_Truck15_8.png"
} // namespace

Ref<LoadingScreen> LoadingScreen::create() {
    return Ref<LoadingScreen>(new LoadingScreen());
}

LoadingScreen::LoadingScreen() {
    BridgeClass::Show_Top_Banner_Ad();

    const Size window = Director::instance().winSize();
    Ref<Sprite> background = Sprite::create("MainScreen_BG.png");
    background->setPosition(window.width / 2, window.height / 2);
    addChild(background);
    m_background = background;

    // The vehicle driving on the spot is the demolition excavator, whole, as the views build
    // it: its tracks, deck and cab (the image that runs the driving frames) at (W / 2, 170),
    // scale 1.2, and round them its boom, arm and crusher, so it reads as a machine at work.
    Ref<PA_Trucks> trucks = PA_Trucks::create();
    addChild(trucks);
    trucks->setUpTrucks(kVehicle, nullptr);
    m_vehicle = trucks->part(kVehicle, kDrivingPart);
    Layer* holder = trucks->holder(kVehicle);
    holder->setAnchorPoint({0, 0}); // scaled about its origin, where its parts are measured
    holder->setScale(1.2f);
    holder->setPosition(Vec2{window.width / 2, 170} - m_vehicle->position() * 1.2f);
    audio().playEffect("TruckStartSound.mp3", true);
    m_vehicle->runAction(RepeatForever::create(
        Animate::create(Animation::create({"PA_Truck15_8.png", "PA_Truck15_9.png"}, 0.3f))));

    Ref<Sprite> loading = Sprite::create("loading_ani_1.png");
    loading->setPosition(window.width / 2, 70);
    addChild(loading);
    m_loading = loading;
    m_loading->runAction(RepeatForever::create(Animate::create(
        Animation::create({"loading_ani_1.png", "loading_ani_2.png", "loading_ani_3.png"}, 0.4f))));

    BridgeClass::Hide_Banner_Ad();
    scheduleOnce(
        "OpenLevels", [this](float) { OpenLevels(); }, 4.5f);

    if (isIphone5) {
        setScaleX(0.8f);
        m_background->setScale(1.35f);
    }

    listenForTouches(this, {});
    listenForBackKey(this, {});
    // Touch input stays off (the completion panel turned it off): the finished view must not
    // take taps, its exit popup included, while the next view is on its way.

    BridgeClass::Hide_Banner_Ad();
    BridgeClass::Show_Box_Ad();
}

void LoadingScreen::OpenLevels() {
    audio().stopAllEffects();
    BridgeClass::Show_Top_Banner_Ad();
    BridgeClass::Hide_Box_Ad();
    BridgeClass::Show_Admob_FullAd();
    runAction(Sequence::create({DelayTime::create(1.0), RemoveSelf::create()}));
}
