/*
 * Keeps the one director and carries out scene changes and frames. A scene request only parks a
 * retained scene in m_nextScene; the next mainLoop swaps it in through applyPendingScene before
 * the managers run, so the running scene never changes in the middle of the caller's code. A
 * TransitionScene sits in the running slot while it plays and gives the slot up through
 * transitionFinished. end() is likewise only a flag, which the next frame acts on.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/core/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Layer.h"
#include "engine/system/Log.h"
#include "engine/system/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

namespace engine {

namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

// Lets ~Node reach the managers without bringing a new director to life.
Director* Director::existingInstance() {
    return g_director;
}

void Director::purgeDirector() {
    Director* director = g_director;
    if (!director) return;
    director->takeDownRunningScene();
    safeRelease(director->m_nextScene);
    director->m_touchDispatcher->removeAllDelegates();
    // Nodes dying now still find the director to unschedule themselves.
    AutoreleasePool::instance().drain();
    director->m_scheduler->unscheduleAll();
    director->m_actionManager->removeAllActions();
    // A second drain, for whatever the two removals above put in the pool while the managers still
    // exist.
    AutoreleasePool::instance().drain();
    g_director = nullptr;
    delete director;
}

Director::Director()
    : m_scheduler(new Scheduler()),
      m_actionManager(new ActionManager()),
      m_touchDispatcher(new TouchDispatcher()) {}

Director::~Director() {
    delete m_touchDispatcher;
    delete m_actionManager;
    delete m_scheduler;
}

void Director::runWithScene(Scene* scene) {
    if (m_runningScene) {
        ENGINE_ASSERT(false, "runWithScene with a scene already running; replacing it");
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENGINE_ASSERT(false, "replaceScene: scene is null");
        return;
    }
    // Already pending: another retain here would have no release to match it.
    if (scene == m_nextScene) return;
    scene->retain();
    // A superseded pending scene goes at the pool drain, not in the middle of the caller's frame.
    if (m_nextScene) m_nextScene->autorelease();
    m_nextScene = scene;
}

bool Director::isInTransition() const {
    // The cast of a null running scene gives null, so the answer is false before the first scene.
    return dynamic_cast<TransitionScene*>(m_runningScene) != nullptr;
}

void Director::pause() {
    m_paused = true;
}

void Director::resume() {
    m_paused = false;
}

void Director::end() {
    m_endRequested = true;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) m_animationInterval = seconds;
}

void Director::setFrameSize(float width, float height) {
    // convertToDesign divides by both sides, so neither may be zero.
    if (width <= 0.0f || height <= 0.0f) {
        ENGINE_ASSERT(false, "setFrameSize: the surface needs a positive size");
        return;
    }
    m_frameSize = Size{width, height};
}

void Director::setDesignResolutionSize(float width, float height) {
    if (width != kDesignWidth || height != kDesignHeight) {
        logf(LogLevel::Warn, "Director", "design resolution stays %gx%g (asked %gx%g)",
             static_cast<double>(kDesignWidth), static_cast<double>(kDesignHeight),
             static_cast<double>(width), static_cast<double>(height));
    }
}

// On a 1600 x 960 surface, (400, 240) becomes x = 400 * 800 / 1600 = 200 and y = 480 - 240 * 480 /
// 960 = 360.
Vec2 Director::convertToDesign(const Vec2& surfacePoint) const {
    return {surfacePoint.x * kDesignWidth / m_frameSize.width,
            kDesignHeight - surfacePoint.y * kDesignHeight / m_frameSize.height};
}

// Inverse of convertToDesign: on the same 1600 x 960 surface, (200, 360) goes back to (400, 240).
Vec2 Director::convertToSurface(const Vec2& designPoint) const {
    return {designPoint.x * m_frameSize.width / kDesignWidth,
            (kDesignHeight - designPoint.y) * m_frameSize.height / kDesignHeight};
}

void Director::takeDownRunningScene() {
    Scene* scene = m_runningScene;
    if (!scene) return;
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        transition->finish();  // hands over to its incoming scene
        // Read again, because the hand-over put another scene in the slot.
        scene = m_runningScene;
        if (!scene) return;
    }
    // Emptied before the exit calls, so getRunningScene() is already null inside them.
    m_runningScene = nullptr;
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
    scene->autorelease();
}

void Director::applyPendingScene() {
    if (!m_nextScene) return;
    // A transition still playing ends now; the newer change wins.
    if (auto* playing = dynamic_cast<TransitionScene*>(m_runningScene)) playing->finish();

    Scene* next = m_nextScene;
    // Cleared before any enter or exit call, so a replaceScene made from one of them is kept for
    // the next frame.
    m_nextScene = nullptr;
    if (auto* transition = dynamic_cast<TransitionScene*>(next)) {
        // The outgoing scene keeps running under the transition until it ends.
        Scene* out = m_runningScene;
        m_runningScene = nullptr;
        transition->setOutScene(out);
        if (out) out->release();  // the transition holds it now
        m_runningScene = next;
        next->onEnter();
        return;
    }
    takeDownRunningScene();
    m_runningScene = next;  // the reference taken by replaceScene
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::transitionFinished(TransitionScene* transition, Scene* inScene) {
    // Also turns away a second call for the same transition, which would drop the director's
    // reference twice.
    if (m_runningScene != transition) {
        ENGINE_ASSERT(false, "transitionFinished for a transition that is not running");
        return;
    }
    m_runningScene = inScene;
    // The director takes a reference of its own here, in exchange for the one it gives up on the
    // transition.
    if (inScene) inScene->retain();
    if (transition->isRunning()) transition->onExit();
    transition->cleanup();
    transition->autorelease();  // drops the director's reference at the drain
    if (inScene) inScene->onEnterTransitionDidFinish();
}

void Director::mainLoop() {
    mainLoop(static_cast<float>(m_animationInterval));
}

void Director::mainLoop(float dt) {
    // Once the end frame has run, later calls change nothing, not even the frame count.
    if (m_endDone) return;
    if (m_endRequested) {
        takeDownRunningScene();
        safeRelease(m_nextScene);
        AutoreleasePool::instance().drain();
        m_endDone = true;
        return;
    }
    m_deltaTime = dt;
    applyPendingScene();
    if (!m_paused) {
        m_scheduler->update(dt);
        m_actionManager->update(dt);
    }
    MainThread::drain();
    Node::sortAllPendingChildren();
    AutoreleasePool::instance().drain();
    ++m_totalFrames;
    // Paused frames count too, in both the total and the run time.
    m_runTime += dt;
}

void Director::keyBackClicked() {
    const std::vector<Layer*> layers = m_keypadLayers;
    // Goes from the newest registration back: with A, B, C registered and C not running, B gets
    // the key and A does not.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if ((*it)->isRunning()) {
            (*it)->keyBackClicked();
            return;
        }
    }
}

void Director::keyMenuClicked() {
    const std::vector<Layer*> layers = m_keypadLayers;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if ((*it)->isRunning()) {
            (*it)->keyMenuClicked();
            return;
        }
    }
}

void Director::addKeypadLayer(Layer* layer) {
    // Adding a layer again leaves it at its old place in the order.
    if (layer && std::find(m_keypadLayers.begin(), m_keypadLayers.end(), layer) == m_keypadLayers.end()) {
        m_keypadLayers.push_back(layer);
    }
}

void Director::removeKeypadLayer(Layer* layer) {
    std::erase(m_keypadLayers, layer);
}

}  // namespace engine
