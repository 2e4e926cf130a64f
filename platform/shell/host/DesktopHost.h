#pragma once
// The desktop host inside the library: the Java main hands it the command line, asks it what to
// deliver before each frame, and lets it print dumps and the exit line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

    int beforeFrame();
    void afterFrame();
    // Prints the exit line, tears the game down; returns the exit status.
    int finish();

    int64_t framesRun() const { return m_frame; }

    // "host: frames=N scene=ClassName music=PATH|none".
    static std::string exitLine(int64_t frames);
    // The class of the running scene's top layer ("none" without a scene).
    static std::string topLayerClass();

private:
    DesktopHost() = default;

    HostOptions m_options;
    std::vector<ScriptEvent> m_events;
    size_t m_nextEvent = 0;
    int64_t m_frame = 0;
    std::optional<int> m_exitCode;
};

}  // namespace platform
