package com.emberfold.shell;

import com.emberfold.engine.EngineRenderer;
import java.nio.file.Paths;

/** Runs the game the way a phone does: load the library, make the 800 x 480 surface, draw frames at 60 Hz. */
public final class DesktopMain {
    private static final int WIDTH = 800;
    private static final int HEIGHT = 480;
    private static final long FRAME_NANOS = 1_000_000_000L / 60;

    private DesktopMain() {}

    public static void main(String[] args) throws InterruptedException {
        System.loadLibrary("emberfold");
        int status = DesktopHost.nativeConfigure(args);
        if (status != 0) {
            System.exit(status < 0 ? 0 : status);
        }
        System.setProperty("emberfold.dataDir", Paths.get(DesktopHost.nativeWritablePath(), ".shell").toString());
        String deviceId = DesktopHost.nativeDeviceId();
        if (deviceId != null) System.setProperty("emberfold.deviceId", deviceId);
        System.setProperty("emberfold.store", DesktopHost.nativeStore());
        // A replay's shell tells the game the host's stepped time, not the wall clock's.
        if (DesktopHost.nativeReplayTime() >= 0) System.setProperty("emberfold.clock", "host");
        boolean fast = DesktopHost.nativeIsFast();

        EngineRenderer.nativeInit(WIDTH, HEIGHT);
        long next = System.nanoTime();
        while (true) {
            int flags = DesktopHost.nativeBeforeFrame();
            if (flags == DesktopHost.STOP) break;
            if ((flags & DesktopHost.BACKGROUND) != 0) EngineRenderer.nativeOnPause();
            if ((flags & DesktopHost.FOREGROUND) != 0) EngineRenderer.nativeOnResume();
            if ((flags & DesktopHost.CONTEXT_LOST) != 0) EngineRenderer.nativeInit(WIDTH, HEIGHT);
            EngineRenderer.nativeRender();
            DesktopHost.nativeAfterFrame();
            ShellQueue.runPending();
            if (!fast) {
                // The game reads the wall clock for its throttles and days, so frames keep wall time.
                next += FRAME_NANOS;
                long wait = next - System.nanoTime();
                if (wait > 0) {
                    Thread.sleep(wait / 1_000_000L, (int) (wait % 1_000_000L));
                } else if (wait < -FRAME_NANOS * 30) {
                    next = System.nanoTime();  // far behind (a debugger, a slow disk): don't race to catch up
                }
            }
        }
        System.exit(DesktopHost.nativeFinish());
    }
}
