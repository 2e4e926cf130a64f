#pragma once
// The application object the engine runs: the game derives from it and fills in the three hooks.
// One exists at a time; the engine's native entries reach it through getInstance().

namespace platform {

class Application {
public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // The game's teardown runs in its destructor.
    virtual ~Application();

    // Launch: set up the director and run the first scene; false stops the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Runs the launch hook; returns its result.
    bool run();

    static Application* getInstance();

protected:
    Application();
};

}  // namespace platform
