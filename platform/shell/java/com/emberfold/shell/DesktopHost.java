package com.emberfold.shell;

/** The desktop host's options, scripted input, scene dumps and exit line, kept in the native library. */
public final class DesktopHost {
    /** Flags of nativeBeforeFrame. */
    public static final int STOP = -1;
    public static final int CONTEXT_LOST = 1;
    public static final int BACKGROUND = 2;
    public static final int FOREGROUND = 4;

    private DesktopHost() {}

    /** Parses the command line; 0 to run, -1 to exit with 0 (usage shown), else the exit status. */
    public static native int nativeConfigure(String[] args);

    public static native String nativeWritablePath();

    /** The device id given with --device-id, or null. */
    public static native String nativeDeviceId();

    public static native boolean nativeIsFast();

    /** How the stand-in store answers (--store): "cancel" or "complete". */
    public static native String nativeStore();

    /** Unix seconds of the host's replay clock (--seed, --autoplay), stepped a frame at a time; -1 otherwise. */
    public static native long nativeReplayTime();

    /** Feeds this frame's scripted touches; returns STOP, or the life-cycle events the shell must deliver. */
    public static native int nativeBeforeFrame();

    /** Counts the frame and prints the dumps asked for it. */
    public static native void nativeAfterFrame();

    /** Prints the exit line, tears the game down and returns the exit status. */
    public static native int nativeFinish();
}
