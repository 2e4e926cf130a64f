/*
 * Puts the process-wide state of the game, platform and engine back to a known start before and
 * after each test, then lets the test launch the application and ask what is on screen. Both SetUp
 * and TearDown go through the same reset, so a test neither inherits state nor leaves it behind.
 * The screen counts come from the router's own list, which that reset empties.
 */
#include "BootWorld.h"

#include <algorithm>
#include <memory>

#include "app/AppDelegate.h"
#include "app/FirebaseWrapper.h"
#include "state/GameTask.h"
#include "app/MusicHelper.h"
#include "cloud/PlayfabHelper.h"
#include "state/UISetLayerb.h"
#include "backend/Settings.h"
#include "credentials/MemoryCredentialStore.h"
#include "engine/system/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/data/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"
#include "jni/JniSupport.h"
#include "jni/Renderer.h"

namespace boottest {
namespace {

void resetGame() {
    // Has to come first: shutting down a running application still saves and deletes the game
    // state, so the purges below must follow it.
    platform::Renderer::shutdown();  // an application left running is torn down first
    UISetLayerb::purgeShared();
    GameTask::purgeShared();
    MusicHelper::purgeShared();
    PlayfabHelper::purgeInstance();
    PlayfabHelper::resetPlatformFacts();
    platform::backend::Settings::reset();
    // Set after the reset, so the reset cannot undo it.
    platform::backend::Settings::setOffline(true);
    platform::CredentialStore::setShared(std::make_unique<platform::MemoryCredentialStore>());
    platform::JniSupport::setJavaVM(nullptr);
    FirebaseWrapper::resetReady();
    UISetLayerb::clearRouterBuiltScreens();
    engine::AudioEngine::reset();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::NotificationCenter::destroyInstance();
}

}  // namespace

void BootWorld::SetUp() {
    WorldTest::SetUp();
    resetGame();
}

void BootWorld::TearDown() {
    // Mirrors SetUp in reverse: the game is torn down while the base fixture's world still stands.
    resetGame();
    WorldTest::TearDown();
}

void BootWorld::launch() {
    // A second call within one test keeps the existing application and counts as a restored
    // context.
    platform::Renderer::init(800, 480, [] { return new AppDelegate(); });
}

std::string BootWorld::topLayer() const {
    engine::Scene* scene = runningScene();
    if (!scene) return "none";
    // During a fade the running scene is the transition itself, so the incoming scene is the one
    // inspected.
    if (auto* fade = dynamic_cast<engine::TransitionScene*>(scene)) scene = fade->getInScene();
    const auto children = scene->getChildren();
    return children.empty() ? scene->getClassName() : children.back()->getClassName();
}

int BootWorld::built(const std::string& screen) {
    const auto& all = UISetLayerb::routerBuiltScreens();
    return static_cast<int>(std::count(all.begin(), all.end(), screen));
}

}  // namespace boottest
