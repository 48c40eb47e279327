package com.devuduvid.game;

/** The device's connectivity, as the game asks for it before it shows online content. */
public final class Connectivity {
    private Connectivity() {}

    /** Whether the device is online: only with the host's --online switch. */
    public static boolean isConnectedToInternet() {
        boolean online = HostActivity.settings().online;
        HostActivity.logAnswer("isConnectedToInternet", online);
        return online;
    }
}
