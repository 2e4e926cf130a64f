#pragma once
// Work handed to the main thread from anywhere (HTTP replies, worker results). The director
// drains it once per frame, after the actions and before the release pool.
#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
public:
    // Safe from any thread.
    static void post(std::function<void()> fn);
    // Runs, in order, everything posted before the call; a callback that posts again runs in
    // the next drain. Returns how many callbacks ran. Main thread only.
    static size_t drain();
    static size_t pending();
    // Drops everything queued (tests).
    static void clear();
};

}  // namespace engine
