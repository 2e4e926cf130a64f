#pragma once
// The desktop host inside the library: the Java main hands it the command line, asks it what to
// deliver before each frame, and lets it print dumps and the exit line.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BattleBot.h"
#include "HostOptions.h"

namespace engine {
class Node;
}

namespace platform {

class DesktopHost {
public:
    // nativeBeforeFrame results.
    static constexpr int kStop = -1;
    static constexpr int kContextLost = 1;
    static constexpr int kBackground = 2;
    static constexpr int kForeground = 4;
    // nativeConfigure's "done, exit with 0" (the usage was asked for).
    static constexpr int kExitNow = -1;

    static DesktopHost& instance();

    // 0 to run; kExitNow; or an exit status after printing what was wrong.
    int configure(const std::vector<std::string>& args);
    const HostOptions& options() const { return m_options; }

    // The C++ host's own loop (the Java shell has its own): start() makes the 800 x 480 surface,
    // which starts the game; runFrame() runs one frame with its scripted input, false once the run is over.
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;
    void start();
    bool runFrame();

    // kStop once the run is over (--frames reached, the director ended, SIGINT or SIGTERM came),
    // else delivers this frame's scripted touches and returns the life-cycle flags for the shell.
    int beforeFrame();
    void afterFrame();
    // Tears the game down (its teardown saves), then prints the exit line last; returns the status.
    int finish();

    // The game asked to end the process (a message it shows ends the application): the exit line
    // is printed and the process ends at once, without the teardown, so nothing is saved.
    void endNow(int code);
    // How the process ends in endNow; tests watch instead of dying.
    void setProcessEnd(std::function<void(int)> end) { m_processEnd = std::move(end); }
    // The stop signal that came (SIGINT or SIGTERM), 0 when none.
    static int stopSignal();

    int64_t framesRun() const { return m_frame; }
    // Unix seconds of a replay's stepped clock (--seed or --autoplay), -1 in a run on the wall clock.
    int64_t replayTime() const;
    // The --autoplay player, null otherwise.
    const BattleBot* bot() const { return m_bot.get(); }

    // "host: frames=N scene=ClassName music=PATH|none".
    static std::string exitLine(int64_t frames);
    // The class of the running scene's top layer ("none" without a scene).
    static std::string topLayerClass();

private:
    DesktopHost() = default;

    void installStopSignals();
    // --seed or --autoplay: the stepped clock and, once the boot is done, the seed.
    void setUpReplay();
    void stepReplay();
    // The script's part of beforeFrame: waits, then this frame's events; false to stop the run.
    bool runScript(int& flags);
    void deliver(const ScriptEvent& event, int& flags);
    // True when the wait's selector matches what is on screen now.
    static bool waitMatches(const ScriptWait& wait);
    // The script's player: on for whichever battle comes; off lifts its fingers.
    void scriptAutoplay(bool on);
    void releaseBot();
    void printDump();
    void writeSnapshots(const std::vector<std::string>& files);

    HostOptions m_options;
    std::function<void(int)> m_processEnd;
    std::vector<ScriptSegment> m_segments;
    size_t m_segment = 0;
    size_t m_nextEvent = 0;
    int64_t m_segmentStart = 0;
    // The script's dumps and snapshots of the frame under way.
    bool m_dumpAfter = false;
    std::vector<std::string> m_snapshotsAfter;
    bool m_replay = false;
    // The player came from the script: its result line does not end the run.
    bool m_scriptBot = false;
    int64_t m_frame = 0;
    std::optional<int> m_exitCode;
    std::unique_ptr<BattleBot> m_bot;
    int64_t m_clockStart = 0;  // the whole second a replay's clock starts at
};

}  // namespace platform
