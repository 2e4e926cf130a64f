// The C++ host: the same options, frames, scripted input, dumps and exit line as the Java shell,
// without a JVM (so every Java lookup fails the way it does in the unit tests). Handy under a
// debugger; scripts/run.sh starts the Java shell.
#include <jni.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "shell/host/DesktopHost.h"
#include "jni/Renderer.h"

// The game's surface entry: its first call starts the game.
extern "C" JNIEXPORT void JNICALL Java_com_emberfold_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint,
                                                                                      jint);

int main(int argc, char** argv) {
    platform::DesktopHost& host = platform::DesktopHost::instance();
    const int status = host.configure(std::vector<std::string>(argv + 1, argv + argc));
    if (status != 0) return status < 0 ? 0 : status;
    constexpr int kWidth = 800;
    constexpr int kHeight = 480;
    Java_com_emberfold_engine_EngineRenderer_nativeInit(nullptr, nullptr, kWidth, kHeight);
    const auto frame = std::chrono::nanoseconds(1000000000LL / 60);
    auto next = std::chrono::steady_clock::now();
    while (true) {
        const int flags = host.beforeFrame();
        if (flags == platform::DesktopHost::kStop) break;
        if (flags & platform::DesktopHost::kBackground) platform::Renderer::pause();
        if (flags & platform::DesktopHost::kForeground) platform::Renderer::resume();
        if (flags & platform::DesktopHost::kContextLost) {
            Java_com_emberfold_engine_EngineRenderer_nativeInit(nullptr, nullptr, kWidth, kHeight);
        }
        platform::Renderer::render();
        host.afterFrame();
        if (!host.options().fast) {
            next += frame;
            std::this_thread::sleep_until(next);
        }
    }
    return host.finish();
}
