#pragma once
// The director: owns the running scene, the scheduler, the action manager and the touch
// dispatcher, and runs one frame per mainLoop(dt), always in this order:
//   1. apply a pending scene change (runWithScene / replaceScene);
//   2. the scheduler: per-frame updates, then timers (see Scheduler.h), of running, unpaused nodes;
//   3. the actions of running, unpaused nodes (see ActionManager.h);
//   4. callbacks posted to the main thread (finished HTTP replies and the like);
//   5. the draw stand-in: children lists left unsorted by reordering are sorted;
//   6. the release pool is drained.
// Steps 2 and 3 are skipped while the director is paused; touches are dispatched whenever they are
// injected, paused or not.
#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class ActionManager;
class Scene;
class Scheduler;
class TouchDispatcher;
class TransitionScene;
class Layer;

class Director {
public:
    static constexpr float kDesignWidth = 800.0f;
    static constexpr float kDesignHeight = 480.0f;

    static Director* getInstance();
    // The director if one exists, without making one.
    static Director* existingInstance();
    // Tears everything down (scenes exit, pool drained, singletons gone); the next
    // getInstance() starts fresh. Tests call it between cases.
    static void purgeDirector();

    // The first scene; applied at the start of the next frame.
    void runWithScene(Scene* scene);
    // Applied at the start of the next frame. A second call before then supersedes the first
    // (the superseded scene is released at the pool drain). Pass a TransitionFade for a fade.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }
    Scene* getNextScene() const { return m_nextScene; }
    bool isInTransition() const;

    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Ends the run: the next frame takes the scene down and frames stop.
    void end();
    bool hasEnded() const { return m_endRequested; }

    void mainLoop(float dt);
    // One frame of the animation interval.
    void mainLoop();
    uint64_t getTotalFrames() const { return m_totalFrames; }
    float getDeltaTime() const { return m_deltaTime; }
    // Seconds of frames run (the sum of the dt of every frame that ran).
    double getRunTime() const { return m_runTime; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }

    // Design space: always 800 x 480; the surface is stretched onto it in both directions.
    Size getWinSize() const { return {kDesignWidth, kDesignHeight}; }
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    // The phone's surface in pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return m_frameSize; }
    Size getWinSizeInPixels() const { return m_frameSize; }
    // Kept for callers that set it; the design is fixed at 800 x 480, exact fit.
    void setDesignResolutionSize(float width, float height);
    // Surface point (origin top-left, y down) to design point (origin bottom-left, y up).
    Vec2 convertToDesign(const Vec2& surfacePoint) const;
    Vec2 convertToSurface(const Vec2& designPoint) const;

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher; }

    // The Android back and menu keys: delivered to keypad-enabled layers, the latest first,
    // until one of them is in the running scene.
    void keyBackClicked();
    void keyMenuClicked();
    void addKeypadLayer(Layer* layer);
    void removeKeypadLayer(Layer* layer);

    // Transition side: the transition has played out and the incoming scene takes over.
    void transitionFinished(TransitionScene* transition, Scene* inScene);

private:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void applyPendingScene();
    void takeDownRunningScene();

    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    TouchDispatcher* m_touchDispatcher = nullptr;

    Scene* m_runningScene = nullptr;  // held with a reference
    Scene* m_nextScene = nullptr;     // held with a reference
    bool m_paused = false;
    bool m_endRequested = false;
    bool m_endDone = false;
    uint64_t m_totalFrames = 0;
    float m_deltaTime = 0.0f;
    double m_runTime = 0.0;
    double m_animationInterval = 1.0 / 60.0;
    Size m_frameSize{kDesignWidth, kDesignHeight};
    std::vector<Layer*> m_keypadLayers;  // not held; layers remove themselves on exit
};

}  // namespace engine
