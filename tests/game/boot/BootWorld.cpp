/*
 * Starts the whole application inside a test and reports which screen it reached. The same reset
 * runs before and after each test, inside the base world's own set-up and tear-down, so the shared
 * singletons are dropped while that world still stands. A test calls launch first, then asks
 * topLayer what is on show and built how often the router made a given screen.
 */
#include "BootWorld.h"

#include <algorithm>
#include <memory>

#include "AppDelegate.h"
#include "FirebaseWrapper.h"
#include "GameTask.h"
#include "MusicHelper.h"
#include "PlaceholderScreens.h"
#include "PlayfabHelper.h"
#include "UISetLayerb.h"
#include "backend/Settings.h"
#include "credentials/MemoryCredentialStore.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "jni/JniSupport.h"
#include "jni/Renderer.h"

namespace boottest {
namespace {

void resetGame() {
    platform::Renderer::shutdown();  // an application left running is torn down first
    UISetLayerb::purgeShared();
    GameTask::purgeShared();
    MusicHelper::purgeShared();
    PlayfabHelper::purgeInstance();
    PlayfabHelper::resetPlatformFacts();
    platform::backend::Settings::reset();
    platform::backend::Settings::setOffline(true);
    platform::CredentialStore::setShared(std::make_unique<platform::MemoryCredentialStore>());
    platform::JniSupport::setJavaVM(nullptr);
    FirebaseWrapper::resetReady();
    placeholder::resetSetUpCounts();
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
    resetGame();
    WorldTest::TearDown();
}

void BootWorld::launch() {
    platform::Renderer::init(800, 480, [] { return new AppDelegate(); });
}

std::string BootWorld::topLayer() const {
    engine::Scene* scene = runningScene();
    if (!scene) return "none";
    // While a fade runs, the running scene is the transition itself, so the scene coming in is the
    // one to look into.
    if (auto* fade = dynamic_cast<engine::TransitionScene*>(scene)) scene = fade->getInScene();
    const auto children = scene->getChildren();
    return children.empty() ? scene->getClassName() : children.back()->getClassName();
}

int BootWorld::built(const std::string& screen) {
    const auto& all = UISetLayerb::routerBuiltScreens();
    // Repeats count: a screen built twice gives 2, one not built gives 0.
    return static_cast<int>(std::count(all.begin(), all.end(), screen));
}

}  // namespace boottest
