package com.devuduvid.game;

/**
 * The test host activity: every method the game calls, with the names and signatures of the
 * real host, recording each call and answering as HostRecord says.
 */
public final class HostActivity {
    private HostActivity() {}

    static native void getvalueFB(String value);
    static native void getvalueAdmob(String value);
    static native void nativeOnReawardEarned(String rewardType, int amount);

    /** Pays a reward the way an advertising network does: from a thread of its own. */
    public static void payRewardFromHostThread() throws InterruptedException {
        Thread network = new Thread(() -> nativeOnReawardEarned("unlock_item", 1), "ad-network");
        network.start();
        network.join();
    }

    public static void CallShowBannerAd() { HostRecord.record("CallShowBannerAd"); }
    public static void HideBanner_Ad() { HostRecord.record("HideBanner_Ad"); }
    public static void BoxAD_Call() { HostRecord.record("BoxAD_Call"); }
    public static void HideBox_Ad() { HostRecord.record("HideBox_Ad"); }
    public static void LoadAds() { HostRecord.record("LoadAds"); }
    public static void CallAdmobAdsNative() { HostRecord.record("CallAdmobAdsNative"); }
    public static void AppOpen_load() { HostRecord.record("AppOpen_load"); }
    public static void AppOpen_load_1() { HostRecord.record("AppOpen_load_1"); }
    public static void RewardAdLoad() { HostRecord.record("RewardAdLoad"); }
    public static void CallRewardAdsNative() { HostRecord.record("CallRewardAdsNative"); }
    public static void OpenMoreGame() { HostRecord.record("OpenMoreGame"); }
    public static void openRateGame() { HostRecord.record("openRateGame"); }
    public static void Review_Popup() { HostRecord.record("Review_Popup"); }
    public static void popup1() { HostRecord.record("popup1"); }
    public static void CallinitializeGameData() { HostRecord.record("CallinitializeGameData"); }

    public static void Screen_View_Name(String name) {
        HostRecord.record("Screen_View_Name", "Screen_View_Name " + name);
    }

    public static void vibrate(int value) { HostRecord.record("vibrate", "vibrate " + value); }

    public static int getAdMobBannerHeight() {
        HostRecord.record("getAdMobBannerHeight");
        return HostRecord.bannerHeight();
    }

    public static boolean isAdLoader() {
        HostRecord.record("isAdLoader");
        return HostRecord.adLoaded();
    }

    public static String CheckConsent() {
        HostRecord.record("CheckConsent");
        return HostRecord.consent();
    }

    public static String getreward() {
        HostRecord.record("getreward");
        return HostRecord.reward();
    }
}
