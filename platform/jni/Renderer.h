#pragma once
// What the engine's Java renderer entries do, callable without Java (the desktop host and tests go
// through the same functions as the JNI entries).
#include <functional>
#include <string>

namespace platform {

class Application;

class Renderer {
public:
    using ApplicationFactory = std::function<Application*()>;

    // The notice posted after the GL context was lost and made again.
    static constexpr const char* kComeToForeground = "event_come_to_foreground";

    // First call (no application yet): sets the frame size, creates the application and runs its
    // launch. Every later call: the GL context was recreated, so GL state and every texture are
    // restored and kComeToForeground is posted; the game is not started again.
    static void init(int width, int height, const ApplicationFactory& makeApplication);
    // One frame at the director's animation interval.
    static void render();
    // The surface went away / came back (the activity's pause and resume).
    static void pause();
    static void resume();
    // Touches in surface pixels.
    static void touchBegan(int id, float x, float y);
    static void touchMoved(int id, float x, float y);
    static void touchEnded(int id, float x, float y);

    // Deletes the application object (its teardown runs) and forgets the surface.
    static void shutdown();

    // How many times the GL context was restored, and how many textures the last restore reloaded.
    static int contextRestoreCount();
    static size_t lastTexturesReloaded();

private:
    static void restoreContext();
};

}  // namespace platform
