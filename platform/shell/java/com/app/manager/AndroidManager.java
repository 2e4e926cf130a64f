package com.app.manager;

import com.emberfold.shell.ShellQueue;
import com.emberfold.shell.ShellRecord;

/** Store, rating and links; the game's purchase and video-reward entries are natives of this class. */
public final class AndroidManager {
    private AndroidManager() {}

    public static native void giveVideoReward(String amount);

    public static native void jniOnComplete(String productId);

    public static native void jniOnCancel();

    /** The store answers between frames: completed, or cancelled when the shell was told to refuse. */
    public static void buyProduct(String productId) {
        final boolean cancel = "cancel".equals(System.getProperty("emberfold.store"));
        ShellRecord.record("shell", "buyProduct " + productId + (cancel ? " -> cancel" : " -> complete"));
        ShellQueue.post(() -> {
            if (cancel) {
                jniOnCancel();
            } else {
                jniOnComplete(productId);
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
