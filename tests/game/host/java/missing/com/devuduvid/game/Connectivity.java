package com.devuduvid.game;

/**
 * A host whose activity class is missing altogether and whose connectivity method has the
 * right name but the wrong signature: the game must find nothing and call nothing.
 */
public final class Connectivity {
    private Connectivity() {}

    public static int isConnectedToInternet() {
        HostRecord.record("isConnectedToInternet");
        return 1;
    }
}
