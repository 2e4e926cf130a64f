/*
 * Keeps a plain, non-owning pointer to the application object created last.
 */
#include "jni/Application.h"

#include "engine/system/Log.h"

namespace platform {
namespace {
Application* s_instance = nullptr;
}

Application::Application() {
    ENGINE_ASSERT(s_instance == nullptr, "a second application object");
    s_instance = this;
}

Application::~Application() {
    // Only the registered object clears the pointer, so destroying another one leaves it intact.
    if (s_instance == this) s_instance = nullptr;
}

bool Application::run() {
    return applicationDidFinishLaunching();
}

Application* Application::getInstance() {
    return s_instance;
}

}  // namespace platform
