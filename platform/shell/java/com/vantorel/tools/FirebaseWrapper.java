package com.vantorel.tools;

import com.emberfold.shell.ShellRecord;

/** Analytics: every event goes to the shell's record and to "analytics.log" in the shell's folder. */
public final class FirebaseWrapper {
    private static boolean started;

    private FirebaseWrapper() {}

    public static void InitFirebase() {
        started = true;
        event("init");
    }

    public static void LogFirebaseContentSelect(String contentType, String item) {
        event("select_content content_type=" + contentType + " item_id=" + item);
    }

    public static void LogFirebaseViewItem(String page, int seconds) {
        event("view_item item_id=" + page + " seconds=" + seconds);
    }

    public static boolean isStarted() {
        return started;
    }

    private static void event(String text) {
        ShellRecord.record("analytics", text);
        ShellRecord.appendLine("analytics.log", text);
    }
}
