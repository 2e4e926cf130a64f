#pragma once
// Ending the process goes through a hook, so that tests can watch for it instead of dying.
#include <functional>

namespace engine {

using ExitHook = std::function<void(int code)>;

// Calls the hook; with the default hook the process ends with the code. With a test hook the
// call returns and the caller carries on.
void exitProcess(int code);
// An empty hook restores the default.
void setExitHook(ExitHook hook);

}  // namespace engine
