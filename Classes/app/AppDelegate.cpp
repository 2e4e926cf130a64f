/*
 * Carries the application from launch to teardown. Launch sets up the director, seeds the random
 * source, starts payments and analytics, and runs a scene with the boot layer, whose later frames
 * load the game state and the save. The background and foreground hooks pause and resume music and
 * director together. The destructor takes the singletons down and writes the last save only if the
 * game state was ever created.
 */
#include "app/AppDelegate.h"

#include <cstdint>

#include "app/FirebaseWrapper.h"
#include "state/GameRandom.h"
#include "state/GameRecord.h"
#include "state/GameTask.h"
#include "animation/MigAnimationCache.h"
#include "app/MusicHelper.h"
#include "app/UILoadingGameLayer.h"
#include "state/UISetLayerb.h"
#include "engine/system/AudioEngine.h"
#include "engine/system/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/system/Log.h"
#include "shop/PaymentManager.h"

namespace {
constexpr const char* kTag = "AppDelegate";
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // Exact fit: the 800 x 480 design is stretched over the whole surface, no borders.
    director->setDesignResolutionSize(800.0f, 480.0f);
    director->setAnimationInterval(1.0 / 60.0);

    const engine::TimeOfDay now = engine::Clock::timeOfDay();
    // Both parts become unsigned before the addition, so a large sum wraps instead of overflowing:
    // 10 seconds and 250000 microseconds give the seed 250010.
    gameSrand(static_cast<uint32_t>(now.seconds) + static_cast<uint32_t>(now.microseconds));

    PaymentManager::shared()->initialize();
    FirebaseWrapper::InitFirebase();

    engine::Scene* scene = engine::Scene::create();
    if (UILoadingGameLayer* boot = UILoadingGameLayer::create()) scene->addChild(boot);
    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    engine::Director::getInstance()->pause();
    engine::logInfo(kTag, "did enter background: music and director paused");
}

void AppDelegate::applicationWillEnterForeground() {
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    engine::Director::getInstance()->resume();
    engine::logInfo(kTag, "will enter foreground: music and director resumed");
}

AppDelegate::~AppDelegate() {
    engine::AudioEngine::getInstance()->end();
    // If the helper was created, its destructor calls end() on the audio engine once more.
    MusicHelper::purgeShared();
    GameTask::purgeShared();
    MigAnimationCache::getShared()->removeAllCache();
    MigAnimationCache::purgeAll();
    // Before boot step 1 there is no game state: saving would make one and write its start values
    // over the player's save.
    if (UISetLayerb::sharedIfExists()) {
        // Save before the purge, which deletes the state that the save is written from.
        GameRecord::SaveGameProgress();
        UISetLayerb::purgeShared();
    }
}
