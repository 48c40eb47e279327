#include "game/host/BridgeClass.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "game/core/GameState.h"
#include "game/host/AdCall_Jni.h"
#include "game/host/HostCall.h"

#include <algorithm>

namespace {

// The host's connectivity report lives in its own class, beside the activity.
const char* const ConnectivityClassName = "com/devuduvid/game/Connectivity";

// The least room the content keeps beside a banner. A banner reported as tall as the window
// (or taller) would scale the content to nothing or turn it upside down, and the screen would
// show one flat colour; no real banner takes more than a quarter of a landscape screen, so the
// content keeps at least half of it whatever the host says.
constexpr float kSmallestViewScale = 0.5f;

} // namespace

void BridgeClass::Show_Top_Banner_Ad() {
    AdCall_Jni::HideBanner();
    AdCall_Jni::HideBoxAD();
    AdCall_Jni::ShowBanner();
}

void BridgeClass::Show_Bottom_Banner_Ad() {
    Show_Top_Banner_Ad();
}

void BridgeClass::Hide_Banner_Ad() {
    AdCall_Jni::HideBanner();
}

void BridgeClass::Hide_Banner_Box_Ad() {
    AdCall_Jni::HideBanner();
    AdCall_Jni::HideBoxAD();
}

void BridgeClass::Show_Box_Ad() {
    AdCall_Jni::HideBanner();
    AdCall_Jni::showBoxAD();
}

void BridgeClass::Hide_Box_Ad() {
    AdCall_Jni::HideBoxAD();
}

void BridgeClass::Show_Admob_FullAd() {
    AdCall_Jni::AdmobLoad();
    AdCall_Jni::AdmobFullAds();
}

void BridgeClass::Show_Reward_Ad() {
    AppOpen_Show = 1;
    AdCall_Jni::Reward_Ad_Load();
    AdCall_Jni::Reward_Ad_Show();
}

void BridgeClass::LoadAppOpen_AD_Call() {
    AdCall_Jni::LoadAppOpen_AD();
}

void BridgeClass::AppOpenMethod() {
    if (!isConnectedToInternet())
        return;
    AdCall_Jni::LoadAppOpen_AD();
    AdCall_Jni::AppOpen_AD_Call();
}

void BridgeClass::MoreGame() {}

void BridgeClass::RateGame() {
    host_call::callVoid(HostActivityClassName, "Review_Popup", "()V");
}

void BridgeClass::exitGame() {
    host_call::callVoid(HostActivityClassName, "popup1", "()V");
}

void BridgeClass::Screen_Name(const std::string& name) {
    host_call::callVoidWithText(HostActivityClassName, "Screen_View_Name", "(Ljava/lang/String;)V",
                                name);
}

void BridgeClass::Vibrate(int value) {
    host_call::callVoidWithInt(HostActivityClassName, "vibrate", "(I)V", value);
}

void BridgeClass::initAndroid() {
    host_call::callVoid(HostActivityClassName, "CallinitializeGameData", "()V");
}

bool BridgeClass::isConnectedToInternet() {
    bool connected = host_call::callBool(ConnectivityClassName, "isConnectedToInternet", "()Z");
    engine::log(engine::LogPriority::Debug, "host", "is connected: %d", connected ? 1 : 0);
    return connected;
}

int BridgeClass::getAdMobBannerHeight() {
    return host_call::callInt(HostActivityClassName, "getAdMobBannerHeight", "()I");
}

float BridgeClass::scaleMyView() {
    if (!isConnectedToInternet())
        return 1.0f;
    float bannerHeight = static_cast<float>(getAdMobBannerHeight());
    float windowHeight = engine::Director::instance().winSize().height;
    float factor = windowHeight > 0 ? 1.0f - bannerHeight / windowHeight : 1.0f;
    // A negative height (a host bug) must not grow the content past the window either.
    factor = std::clamp(factor, kSmallestViewScale, 1.0f);
    View_Scale_Check = factor != 1.0f;
    return View_Scale_Check ? factor : 1.0f;
}

bool BridgeClass::is_LoadAdCall() {
    return host_call::callBool(HostActivityClassName, "isAdLoader", "()Z");
}

bool BridgeClass::Get_Consent() {
    return host_call::callText(HostActivityClassName, "CheckConsent", "()Ljava/lang/String;") ==
           "YES";
}

std::string BridgeClass::Get_Reward() {
    return host_call::callText(HostActivityClassName, "getreward", "()Ljava/lang/String;");
}
