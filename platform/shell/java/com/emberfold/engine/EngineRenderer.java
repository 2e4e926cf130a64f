package com.emberfold.engine;

/** The engine's side of the GL surface: what the shell calls when the surface is made, drawn and touched. */
public final class EngineRenderer {
    private EngineRenderer() {}

    /** First call starts the game; a later call (the GL context was lost and remade) only restores GL state. */
    public static native void nativeInit(int width, int height);

    /** One frame at the director's interval. */
    public static native void nativeRender();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    /** Touches in surface pixels. */
    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int id, float x, float y);

    public static native void nativeTouchesEnd(int id, float x, float y);
}
