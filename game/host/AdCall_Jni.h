#pragma once

// The host activity's advertising and store services, one host call each. Screens do not
// call these directly; they go through BridgeClass, which combines them as each screen needs.
// A call whose host method is missing, or throws, does nothing.

class AdCall_Jni {
public:
    AdCall_Jni() = delete;

    static void ShowBanner();       // top banner shown
    static void HideBanner();       // top banner hidden
    static void showBoxAD();        // rectangle ad shown
    static void HideBoxAD();        // rectangle ad hidden
    static void AdmobLoad();        // interstitial requested
    static void showFullScreenAd(); // interstitial requested (same host call as AdmobLoad)
    static void AdmobFullAds();     // interstitial shown if one is ready; the game keeps running
    static void LoadAppOpen_AD();   // app-open ad requested
    static void AppOpen_AD_Call();  // app-open ad shown when ready
    static void Reward_Ad_Load();   // rewarded ad requested
    static void Reward_Ad_Show();   // rewarded ad shown; the reward arrives as a host call-back
    static void MoreGame();         // the host's "more games" page
    static void RateGame();         // the host's rating page
};
