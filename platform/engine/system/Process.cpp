/*
 * Ends the process, or hands the exit code to a hook kept in a mutex-guarded global.
 */
#include "engine/system/Process.h"

#include <cstdlib>
#include <mutex>

#include "engine/system/Log.h"

namespace engine {

namespace {
std::mutex g_mutex;
ExitHook g_hook;
}  // namespace

void exitProcess(int code) {
    ExitHook hook;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Copied so that the hook runs unlocked and may itself call setExitHook.
        hook = g_hook;
    }
    logf(LogLevel::Info, "Process", "exit %d", code);
    if (hook) {
        hook(code);
        return;
    }
    std::exit(code);
}

void setExitHook(ExitHook hook) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_hook = std::move(hook);
}

}  // namespace engine
