package com.vantorel.tools;

import com.emberfold.shell.ShellRecord;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.UUID;

/** Clock and device facts for the game. */
public final class Platform {
    private static final String DEVICE_ID_FILE = "device_id";
    private static String deviceId;

    private Platform() {}

    /** Whole seconds of Unix time; in a host replay, of the host's clock. */
    public static int unixTime() {
        if ("host".equals(System.getProperty("emberfold.clock"))) {
            return (int) com.emberfold.shell.DesktopHost.nativeReplayTime();
        }
        return (int) (System.currentTimeMillis() / 1000L);
    }

    /**
     * The id given to the shell (emberfold.deviceId, which may be empty on purpose), else one made once
     * and kept in the shell's folder so that the device stays the same device across runs.
     */
    public static synchronized String getDeviceID() {
        String given = System.getProperty("emberfold.deviceId");
        if (given != null) return given;
        if (deviceId != null) return deviceId;
        String dir = System.getProperty("emberfold.dataDir");
        if (dir == null || dir.isEmpty()) {
            deviceId = UUID.randomUUID().toString();
            return deviceId;
        }
        Path file = Paths.get(dir, DEVICE_ID_FILE);
        try {
            if (Files.isRegularFile(file)) {
                String stored = new String(Files.readAllBytes(file), StandardCharsets.UTF_8).trim();
                if (!stored.isEmpty()) {
                    deviceId = stored;
                    return deviceId;
                }
            }
            Files.createDirectories(file.getParent());
            String made = UUID.randomUUID().toString();
            Files.write(file, (made + "\n").getBytes(StandardCharsets.UTF_8));
            deviceId = made;
        } catch (IOException e) {
            ShellRecord.record("shell", "device id not kept: " + e.getMessage());
            deviceId = UUID.randomUUID().toString();
        }
        return deviceId;
    }

    public static String getDeviceName() {
        String host = System.getenv("HOSTNAME");
        return "desktop " + (host == null || host.isEmpty() ? "emberfold" : host);
    }

    public static String getOSversion() {
        return System.getProperty("os.name", "unknown") + " " + System.getProperty("os.version", "");
    }
}
