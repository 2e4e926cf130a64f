#pragma once
// What the in-process host tests share: printed text in lines, and the host left as the next test expects it.
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "jni/Renderer.h"
#include "shell/host/DesktopHost.h"

namespace hosttest {

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The renderer down, the stop signals back to their defaults, the process end back to a real exit.
inline void resetHost() {
    platform::Renderer::shutdown();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    platform::DesktopHost::instance().setProcessEnd({});
}

}  // namespace hosttest
