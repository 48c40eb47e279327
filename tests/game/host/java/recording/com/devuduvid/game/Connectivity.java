package com.devuduvid.game;

/** The test host's connectivity: answers as HostRecord says and records the call. */
public final class Connectivity {
    private Connectivity() {}

    public static boolean isConnectedToInternet() {
        HostRecord.record("isConnectedToInternet");
        return HostRecord.online();
    }
}
