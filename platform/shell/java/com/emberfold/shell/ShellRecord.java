package com.emberfold.shell;

import java.io.FileOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

/**
 * What the shell stand-ins were asked to do, kept in order so the host can print it and tests can read it.
 * Settings come from system properties, which the desktop main (or a test) sets before the game starts:
 * emberfold.dataDir (the shell's own folder), emberfold.deviceId, emberfold.store ("complete" or "cancel"),
 * emberfold.videoReward (gems a watched video pays), emberfold.echo ("false" keeps records off stdout).
 */
public final class ShellRecord {
    private static final List<String> events = new ArrayList<>();

    private ShellRecord() {}

    /** Records one call, e.g. "rateApp" or "openUrl https://...", under a channel such as "shell". */
    public static synchronized void record(String channel, String event) {
        events.add(channel + ": " + event);
        if (!"false".equals(System.getProperty("emberfold.echo"))) {
            System.out.println(channel + ": " + event);
            System.out.flush();
        }
    }

    /** Every record so far, oldest first. */
    public static synchronized String[] all() {
        return events.toArray(new String[0]);
    }

    /** How many records contain the text. */
    public static synchronized int count(String text) {
        int n = 0;
        for (String e : events) {
            if (e.contains(text)) n++;
        }
        return n;
    }

    public static synchronized void clear() {
        events.clear();
    }

    /** The shell's own folder, or null when none was set (nothing is then written to disk). */
    public static Path dataDir() {
        String dir = System.getProperty("emberfold.dataDir");
        if (dir == null || dir.isEmpty()) return null;
        Path path = Paths.get(dir);
        try {
            Files.createDirectories(path);
        } catch (IOException e) {
            return null;
        }
        return path;
    }

    /** Appends one line to a file of the shell's folder; losing an analytics line never stops the game. */
    public static void appendLine(String fileName, String line) {
        Path dir = dataDir();
        if (dir == null) return;
        try (FileOutputStream out = new FileOutputStream(dir.resolve(fileName).toFile(), true)) {
            out.write((line + "\n").getBytes(StandardCharsets.UTF_8));
        } catch (IOException e) {
            System.err.println("shell: cannot write " + fileName + ": " + e.getMessage());
        }
    }
}
