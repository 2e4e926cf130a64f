package com.emberfold.shell;

import java.util.ArrayList;
import java.util.List;

/**
 * Answers the shell owes the game (a finished purchase, a watched video). Like the phone's store and
 * advertising services they never come back inside the call that asked: the desktop main runs them
 * between frames, on the thread that runs the game.
 */
public final class ShellQueue {
    private static final List<Runnable> pending = new ArrayList<>();

    private ShellQueue() {}

    public static synchronized void post(Runnable answer) {
        pending.add(answer);
    }

    /** Runs what was posted before this call; answers posted while running wait for the next round. */
    public static void runPending() {
        List<Runnable> due;
        synchronized (ShellQueue.class) {
            due = new ArrayList<>(pending);
            pending.clear();
        }
        for (Runnable answer : due) answer.run();
    }

    public static synchronized int size() {
        return pending.size();
    }
}
