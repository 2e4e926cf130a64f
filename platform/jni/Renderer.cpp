/*
 * Keeps one application object in file-level state and passes surface creation, frames, pauses and
 * touches on to it or to the engine's director. The first init builds and launches that object,
 * and while it exists a further init takes the restore path instead. With no application, before
 * init or after shutdown, frames, pauses, resumes and touches are dropped.
 */
#include "jni/Renderer.h"

#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "engine/data/NotificationCenter.h"
#include "engine/draw/TextureCache.h"
#include "engine/core/Touch.h"
#include "jni/Application.h"

namespace platform {
namespace {

Application* s_application = nullptr;
int s_restores = 0;
size_t s_texturesReloaded = 0;

// The member pointer picks the phase, so the three touch entries share one null check and send a
// one-point list marked as surface coordinates.
void dispatch(void (engine::TouchDispatcher::*phase)(const std::vector<engine::TouchPoint>&,
                                                     engine::TouchSpace),
              int id, float x, float y) {
    if (!s_application) return;
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    (touches->*phase)({{id, x, y}}, engine::TouchSpace::Surface);
}

}  // namespace

void Renderer::init(int width, int height, const ApplicationFactory& makeApplication) {
    if (s_application) {
        restoreContext();
        return;
    }
    // Set before the factory and run() are called, so launch code finds the frame size in place.
    engine::Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    s_application = makeApplication ? makeApplication() : nullptr;
    if (!s_application) {
        engine::logError("Renderer", "no application object to run");
        return;
    }
    if (!s_application->run()) engine::logError("Renderer", "the application did not launch");
}

void Renderer::restoreContext() {
    // Headless there is no GL state to rebuild; the textures are what the game would notice.
    ++s_restores;
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    // Reloading comes before the notice, so its observers run with the textures already reloaded.
    s_texturesReloaded = textures->reloadAllTextures();
    engine::NotificationCenter::getInstance()->postNotification(kComeToForeground);
    engine::logf(engine::LogLevel::Info, "Renderer", "GL context restored: %zu textures reloaded, %s posted",
                 s_texturesReloaded, kComeToForeground);
}

void Renderer::render() {
    if (!s_application) return;
    engine::Director* director = engine::Director::getInstance();
    if (director->hasEnded()) return;
    director->mainLoop();
}

void Renderer::pause() {
    if (s_application) s_application->applicationDidEnterBackground();
}

void Renderer::resume() {
    if (s_application) s_application->applicationWillEnterForeground();
}

void Renderer::touchBegan(int id, float x, float y) {
    dispatch(&engine::TouchDispatcher::touchesBegan, id, x, y);
}

void Renderer::touchMoved(int id, float x, float y) {
    dispatch(&engine::TouchDispatcher::touchesMoved, id, x, y);
}

void Renderer::touchEnded(int id, float x, float y) {
    dispatch(&engine::TouchDispatcher::touchesEnded, id, x, y);
}

void Renderer::shutdown() {
    Application* application = s_application;
    // Cleared before the delete, so a frame or touch arriving during teardown finds no application
    // and returns.
    s_application = nullptr;
    delete application;
    s_restores = 0;
    s_texturesReloaded = 0;
}

int Renderer::contextRestoreCount() {
    return s_restores;
}

size_t Renderer::lastTexturesReloaded() {
    return s_texturesReloaded;
}

}  // namespace platform
