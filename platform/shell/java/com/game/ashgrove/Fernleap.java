package com.game.ashgrove;

import com.app.manager.AndroidManager;
import com.emberfold.shell.ShellQueue;
import com.emberfold.shell.ShellRecord;

/** The main activity: advertising, and the share and video rewards the game only logs. */
public final class Fernleap {
    private Fernleap() {}

    public static native void videoReward(String amount);

    public static native void shareFbReward();

    public static void showInterstitialAdmob() {
        ShellRecord.record("shell", "showInterstitialAdmob");
    }

    /** A watched video pays between frames, through the game's reward entry. */
    public static void playRewardedVideo() {
        final String amount = System.getProperty("emberfold.videoReward", "25");
        ShellRecord.record("shell", "playRewardedVideo -> " + amount);
        ShellQueue.post(() -> AndroidManager.giveVideoReward(amount));
    }
}
