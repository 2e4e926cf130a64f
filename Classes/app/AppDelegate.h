#pragma once
// The application object: the launch hook, background and foreground, and the teardown.
#include "jni/Application.h"

class AppDelegate : public platform::Application {
public:
    AppDelegate() = default;
    // Teardown: audio, the audio and task singletons, the animation cache, a last save, the game state.
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
