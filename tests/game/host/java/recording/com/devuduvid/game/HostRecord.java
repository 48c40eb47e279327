package com.devuduvid.game;

import java.util.ArrayList;
import java.util.List;

/**
 * What the test host has been asked, and how it answers. The tests set the answers and read
 * the calls back over JNI; every host method records itself here first.
 */
public final class HostRecord {
    private static final List<String> calls = new ArrayList<>();
    private static boolean online;
    private static int bannerHeight;
    private static String consent = "";
    private static boolean adLoaded;
    private static String reward = "";
    private static String throwingMethod = "";

    private HostRecord() {}

    /** Forgets the calls; the host is offline with nothing to give, and nothing throws. */
    public static synchronized void reset() {
        calls.clear();
        online = false;
        bannerHeight = 0;
        consent = "";
        adLoaded = false;
        reward = "";
        throwingMethod = "";
    }

    public static synchronized void setOnline(boolean value) { online = value; }
    public static synchronized void setBannerHeight(int value) { bannerHeight = value; }
    /** Null makes CheckConsent answer a null string. */
    public static synchronized void setConsent(String value) { consent = value; }
    public static synchronized void setAdLoaded(boolean value) { adLoaded = value; }
    public static synchronized void setReward(String value) { reward = value; }
    /** The host method (by name) that throws when it is called. */
    public static synchronized void setThrowingMethod(String name) { throwingMethod = name; }

    /** The calls since the last take, one per line, in order. */
    public static synchronized String takeCalls() {
        String taken = String.join("\n", calls);
        calls.clear();
        return taken;
    }

    static synchronized void record(String method, String call) {
        calls.add(call);
        if (method.equals(throwingMethod))
            throw new IllegalStateException("host failure in " + method);
    }

    static void record(String method) { record(method, method); }

    static synchronized boolean online() { return online; }
    static synchronized int bannerHeight() { return bannerHeight; }
    static synchronized String consent() { return consent; }
    static synchronized boolean adLoaded() { return adLoaded; }
    static synchronized String reward() { return reward; }
}
