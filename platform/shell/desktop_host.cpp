// The C++ host: the same options, frames, scripted input, dumps and exit line as the Java shell,
// without a JVM (so every Java lookup fails the way it does in the unit tests). Handy under a
// debugger; scripts/run.sh starts the Java shell.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "shell/host/DesktopHost.h"

int main(int argc, char** argv) {
    platform::DesktopHost& host = platform::DesktopHost::instance();
    const int status = host.configure(std::vector<std::string>(argv + 1, argv + argc));
    if (status != 0) return status < 0 ? 0 : status;
    host.start();
    const auto frame = std::chrono::nanoseconds(1000000000LL / 60);
    auto next = std::chrono::steady_clock::now();
    while (host.runFrame()) {
        if (!host.options().fast) {
            next += frame;
            std::this_thread::sleep_until(next);
        }
    }
    return host.finish();
}
