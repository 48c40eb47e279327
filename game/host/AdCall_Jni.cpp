/*
 * Forwards each advertising or store request to a static method of the host activity through
 * host_call::callVoid. Nothing is kept here and no result comes back, so a caller cannot tell
 * whether a request worked, and requesting before showing is the caller's job. Method names and
 * signatures are matched as text at run time: a mismatch with the host still compiles, but the
 * call does nothing.
 */
#include "game/host/AdCall_Jni.h"

#include "game/core/GameState.h"
#include "game/host/HostCall.h"

void AdCall_Jni::ShowBanner() {
    host_call::callVoid(HostActivityClassName, "CallShowBannerAd", "()V");
}

void AdCall_Jni::HideBanner() {
    host_call::callVoid(HostActivityClassName, "HideBanner_Ad", "()V");
}

void AdCall_Jni::showBoxAD() {
    host_call::callVoid(HostActivityClassName, "BoxAD_Call", "()V");
}

void AdCall_Jni::HideBoxAD() {
    host_call::callVoid(HostActivityClassName, "HideBox_Ad", "()V");
}

void AdCall_Jni::AdmobLoad() {
    host_call::callVoid(HostActivityClassName, "LoadAds", "()V");
}

void AdCall_Jni::showFullScreenAd() {
    host_call::callVoid(HostActivityClassName, "LoadAds", "()V");
}

void AdCall_Jni::AdmobFullAds() {
    host_call::callVoid(HostActivityClassName, "CallAdmobAdsNative", "()V");
}

void AdCall_Jni::LoadAppOpen_AD() {
    host_call::callVoid(HostActivityClassName, "AppOpen_load", "()V");
}

void AdCall_Jni::AppOpen_AD_Call() {
    host_call::callVoid(HostActivityClassName, "AppOpen_load_1", "()V");
}

void AdCall_Jni::Reward_Ad_Load() {
    host_call::callVoid(HostActivityClassName, "RewardAdLoad", "()V");
}

// Returns before any reward is known; the host reports it through nativeOnReawardEarned, which
// sets Unlock_Item.
void AdCall_Jni::Reward_Ad_Show() {
    host_call::callVoid(HostActivityClassName, "CallRewardAdsNative", "()V");
}

void AdCall_Jni::MoreGame() {
    host_call::callVoid(HostActivityClassName, "OpenMoreGame", "()V");
}

void AdCall_Jni::RateGame() {
    host_call::callVoid(HostActivityClassName, "openRateGame", "()V");
}
