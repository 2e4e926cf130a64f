package com.vantorel.tools;

/** A shell whose platform class drifted from what the game expects: same names, other signatures. */
public final class Platform {
    private Platform() {}

    public static long unixTime() {
        return System.currentTimeMillis() / 1000L;
    }

    public static int getDeviceID() {
        return 42;
    }
}
