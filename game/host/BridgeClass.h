#pragma once

// What the screens ask of the host application: advertisements, the store review prompt,
// consent, connectivity and the host's services. Everything runs on the main thread. When the
// host (or its JVM) is not there, the calls do nothing and the questions get neutral answers:
// 0, false, empty text, a view scale of 1.

#include <string>

class BridgeClass {
public:
    BridgeClass() = delete;

    // --- advertisements ------------------------------------------------------------------
    // Hide banner, hide rectangle, show banner.
    static void Show_Top_Banner_Ad();
    // The same three calls as the top banner.
    static void Show_Bottom_Banner_Ad();
    static void Hide_Banner_Ad();
    // Hide banner, hide rectangle.
    static void Hide_Banner_Box_Ad();
    // Hide banner, show rectangle: while an exit popup is open the rectangle takes the
    // banner's place.
    static void Show_Box_Ad();
    static void Hide_Box_Ad();
    // Requests the interstitial, then shows it if one is ready.
    static void Show_Admob_FullAd();
    // Sets AppOpen_Show to 1 (no more app-open ads), then requests and shows a rewarded ad.
    static void Show_Reward_Ad();
    // Requests the app-open ad.
    static void LoadAppOpen_AD_Call();
    // Logs the connectivity; when online, requests the app-open ad and shows it when ready.
    static void AppOpenMethod();

    // --- host services -------------------------------------------------------------------
    // Does nothing.
    static void MoreGame();
    // The store's review prompt for the game.
    static void RateGame();
    // The host's exit prompt.
    static void exitGame();
    // Names the screen for the host's analytics.
    static void Screen_Name(const std::string& name);
    static void Vibrate(int value);
    // The host initialises its services (ads, consent, analytics).
    static void initAndroid();

    // --- questions -----------------------------------------------------------------------
    // Whether the device is online; logs "is connected: 1" or "is connected: 0".
    static bool isConnectedToInternet();
    // The banner's height in design points, 0 when no banner is shown.
    static int getAdMobBannerHeight();
    // The vertical scale that leaves the top strip free for the banner: 1 - h / H for a
    // banner h points high in a window H points high, kept within 0.5..1 (a banner reported
    // as tall as the window still leaves half of it to the game), 1 when offline or without
    // a banner.
    // Whenever it gets a banner height, sets View_Scale_Check to whether the scale differs
    // from 1.
    static float scaleMyView();
    // Whether the host has finished loading an ad.
    static bool is_LoadAdCall();
    // Whether the user has given consent: the host answers exactly "YES".
    static bool Get_Consent();
    // The host's reward text, asked once.
    static std::string Get_Reward();
};
