package com.app.manager;

import com.emberfold.shell.ShellQueue;
import com.emberfold.shell.ShellRecord;

/** Store, rating and links; the game's purchase and video-reward entries are natives of this class. */
public final class AndroidManager {
    private AndroidManager() {}

    public static native void giveVideoReward(String amount);

    public static native void jniOnComplete(String productId);

    public static native void jniOnCancel();

    /**
     * The store answers between frames: completed only when the shell was told so ("complete"); without
     * a store every purchase is cancelled, so no goods come for nothing.
     */
    public static void buyProduct(String productId) {
        final boolean complete = "complete".equals(System.getProperty("emberfold.store"));
        ShellRecord.record("shell", "buyProduct " + productId + (complete ? " -> complete" : " -> cancel"));
        ShellQueue.post(() -> {
            if (complete) {
                jniOnComplete(productId);
            } else {
                jniOnCancel();
            }
        });
    }

    public static void rateApp() {
        ShellRecord.record("shell", "rateApp");
    }

    public static void openUrl(String url) {
        ShellRecord.record("shell", "openUrl " + url);
    }
}
