// The boot: idle first frame, one step per frame, the save table, the sign-in results, the life cycle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "BootWorld.h"
#include "state/GameRecord.h"
#include "animation/MigAnimationCache.h"
#include "app/MusicHelper.h"
#include "cloud/PlayfabHelper.h"
#include "app/UILoadingGameLayer.h"
#include "state/UISetLayerb.h"
#include "backend/Settings.h"
#include "credentials/MemoryCredentialStore.h"
#include "engine/system/AudioEngine.h"
#include "engine/system/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"
#include "engine/data/NotificationCenter.h"
#include "engine/system/Random.h"
#include "engine/core/Scene.h"
#include "engine/draw/TextureCache.h"
#include "jni/Application.h"
#include "jni/Renderer.h"

namespace {

namespace fs = std::filesystem;
using boottest::BootWorld;

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BootTest : public BootWorld {
protected:
    UILoadingGameLayer* bootLayer() const {
        return dynamic_cast<UILoadingGameLayer*>(findByClass("UILoadingGameLayer"));
    }
    // A save written by an earlier run, with a mark we can find after loading it.
    void writeEarlierSave(int gems) {
        GameRecord::initDate();
        UISetLayerb::shared()->setGemsValue(gems);
        GameRecord::SaveGameProgress();
        UISetLayerb::purgeShared();
        clearLog();
    }
};

TEST_F(BootTest, FirstFrameOnlyShowsTheCoverThenOneStepPerFrame) {
    launch();
    tick(1);  // applies the boot scene; its update runs for the first time: the idle frame
    ASSERT_NE(bootLayer(), nullptr);
    EXPECT_EQ(bootLayer()->getm_nStep(), 0);
    EXPECT_NE(testsupport::findByFile(runningScene(), "fengmianzi5.png"), nullptr);
    EXPECT_FALSE(fs::exists(writablePath("res")));
    EXPECT_EQ(UISetLayerb::sharedIfExists(), nullptr);

    tick(1);  // step 0: the packaged data file is copied
    EXPECT_TRUE(fs::exists(writablePath("res")));
    EXPECT_EQ(UISetLayerb::sharedIfExists(), nullptr);

    tick(1);  // step 1: game state and save
    ASSERT_NE(UISetLayerb::sharedIfExists(), nullptr);
    EXPECT_TRUE(fs::exists(savePath()));
    EXPECT_TRUE(engine::AudioEngine::getInstance()->preloadedEffects().empty());

    tick(1);  // step 2: sounds preloaded and saved
    EXPECT_EQ(engine::AudioEngine::getInstance()->preloadedEffects(),
              (std::vector<std::string>{"raw/anjian.mp3", "raw/levelup.mp3"}));
    EXPECT_EQ(logCount("Playfab: Error"), 0);
}

TEST_F(BootTest, FirstStartWritesTheNewGameTwiceAndOpensTheMainMenuOffline) {
    launch();
    tick(3);  // through step 1
    EXPECT_TRUE(UISetLayerb::shared()->m_bNewSave);
    // The new game, then the daily tasks' own save when they are rolled.
    EXPECT_EQ(logCount("file isOK"), 2) << logText();
    EXPECT_EQ(UISetLayerb::shared()->getCoinsValue(), 2000);
    tick(1);
    EXPECT_EQ(logCount("file isOK"), 3) << logText();  // step 2 saves again
    ASSERT_TRUE(tickUntil([&] { return built("UIMainMenuLayer") > 0; }, 30)) << logText();
    EXPECT_EQ(logCount("Playfab: Error"), 1);
    EXPECT_EQ(UISetLayerb::shared()->m_nSceneId, 0);
    EXPECT_EQ(engine::AudioEngine::getInstance()->currentMusic(), "raw/menu.mp3");
    EXPECT_TRUE(engine::AudioEngine::getInstance()->musicLoops());
    tick(30);  // the 0.4 s fade
    EXPECT_EQ(topLayer(), "UIMainMenuLayer");
    EXPECT_EQ(bootLayer(), nullptr);
    EXPECT_EQ(built("UIBigLevelLayer"), 1);  // built for the selection, superseded in the same frame
    EXPECT_EQ(built("UIMainMenuLayer"), 1);
}

TEST_F(BootTest, LaterStartLoadsTheSaveAndSavesOnce) {
    writeEarlierSave(77);
    const auto earlier = readAll(savePath());
    ASSERT_FALSE(earlier.empty());
    launch();
    tick(3);  // through step 1: loaded, not written
    EXPECT_FALSE(UISetLayerb::shared()->m_bNewSave);
    EXPECT_EQ(UISetLayerb::shared()->getGemsValue(), 77);
    EXPECT_EQ(logCount("file isOK"), 1) << logText();  // only the daily tasks' own save
    tick(1);
    EXPECT_EQ(logCount("file isOK"), 2) << logText();  // step 2 saves once
    ASSERT_TRUE(tickUntil([&] { return built("UIMainMenuLayer") > 0; }, 30)) << logText();
    EXPECT_FALSE(UISetLayerb::shared()->m_bNewSave);
}

TEST_F(BootTest, TheSupersededChapterScreenSetsTheSelectionAndLeavesNothingBehind) {
    GameRecord::initDate();
    UISetLayerb* earlier = UISetLayerb::shared();
    earlier->unClockDifficultLevel(2);
    for (int c = 0; c < 3; ++c) earlier->unClockBigLevel(2, c);
    GameRecord::SaveGameProgress();
    UISetLayerb::purgeShared();

    launch();
    ASSERT_TRUE(tickUntil([&] { return built("UIMainMenuLayer") > 0; }, 30)) << logText();
    EXPECT_EQ(built("UIBigLevelLayer"), 1);
    EXPECT_EQ(UISetLayerb::shared()->m_nCurDifficult, 2);
    EXPECT_EQ(UISetLayerb::shared()->m_nCurBigLevel, 2);
    tick(30);  // the fade; the superseded screen went with the first pool drain
    EXPECT_EQ(topLayer(), "UIMainMenuLayer");
    EXPECT_EQ(UISetLayerb::shared()->m_nSceneId, 0);
    EXPECT_TRUE(PlayfabHelper::outdateListeners.empty());
    // Every touch delegate left is a touch-enabled layer of the menu that shows.
    size_t menuDelegates = 0;
    for (engine::Node* n : testsupport::findAll(runningScene(), [](engine::Node*) { return true; })) {
        auto* layer = dynamic_cast<engine::Layer*>(n);
        if (layer && layer->isTouchEnabled() && layer->isRunning()) ++menuDelegates;
    }
    EXPECT_EQ(engine::Director::getInstance()->getTouchDispatcher()->delegateCount(), menuDelegates);
    EXPECT_EQ(UISetLayerb::shared()->m_nCurDifficult, 2);
    EXPECT_EQ(UISetLayerb::shared()->m_nCurBigLevel, 2);
}

TEST_F(BootTest, AnUnreadableSaveIsMovedAsideNotOverwritten) {
    // A save that exists but cannot be read (here a folder in its place, with something in it).
    fs::create_directories(savePath());
    std::ofstream(savePath() + "/keep") << "player data";
    launch();
    ASSERT_TRUE(tickUntil([&] { return built("UIMainMenuLayer") > 0; }, 30)) << logText();
    EXPECT_TRUE(fs::is_regular_file(savePath()));  // the new game
    EXPECT_TRUE(UISetLayerb::shared()->m_bNewSave);
    ASSERT_TRUE(fs::is_directory(savePath() + ".unreadable"));
    EXPECT_TRUE(fs::exists(savePath() + ".unreadable/keep"));
    EXPECT_TRUE(logContains("moved aside to " + savePath() + ".unreadable")) << logText();
}

TEST_F(BootTest, ASecondUnreadableSaveDoesNotReplaceTheFirstOneMovedAside) {
    fs::create_directories(savePath() + ".unreadable");
    fs::create_directories(savePath());
    UILoadingGameLayer::loadOrCreateSave();
    EXPECT_TRUE(fs::is_directory(savePath() + ".unreadable"));
    EXPECT_TRUE(fs::is_directory(savePath() + ".unreadable.1"));
    EXPECT_TRUE(fs::is_regular_file(savePath()));
}

// The sign-in table, with the results handed to the boot layer as the cloud helper would.
struct SignInCase {
    const char* name;
    bool registered;
    bool passwordKept;
    std::vector<int> results;  // 1 success, 0 failure, in arrival order
    int errorsLogged;
    int successesLogged;
};

TEST_F(BootTest, SignInResultsOpenTheMainMenuExactlyOnce) {
    const std::vector<SignInCase> cases = {
        {"DeviceFails", false, false, {0}, 1, 0},
        {"DeviceSucceeds", false, false, {1}, 0, 1},
        {"EmailFailsThenDeviceFails", true, true, {0, 0}, 2, 0},
        {"EmailFailsThenDeviceSucceeds", true, true, {0, 1}, 1, 1},
        {"EmailSucceeds", true, true, {1}, 0, 1},
        {"RegisteredWithoutKeptPasswordUsesTheDevice", true, false, {0}, 1, 0},
    };
    // A device with an id, so the device sign-in sends a request instead of failing at once.
    PlayfabHelper::PlatformFacts facts;
    facts.unixTime = [] { return 0u; };
    facts.deviceId = [] { return std::string("test-device"); };
    facts.deviceName = [] { return std::string("test"); };
    facts.osVersion = [] { return std::string("test"); };
    PlayfabHelper::setPlatformFacts(facts);
    for (const SignInCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        UISetLayerb::clearRouterBuiltScreens();
        platform::CredentialStore::setShared(std::make_unique<platform::MemoryCredentialStore>());
        UISetLayerb* state = UISetLayerb::shared();
        state->m_bAccountRegistered = c.registered;
        state->m_sEmail = "player@example.com";
        if (c.passwordKept) PlayfabHelper::StorePassword("player@example.com", "secret");
        UILoadingGameLayer* boot = UILoadingGameLayer::create();
        ASSERT_NE(boot, nullptr);
        boot->retain();
        boot->signIn();  // the request goes out; no frame runs, so only our results arrive
        EXPECT_EQ(boot->getm_bEmailAttempt(), c.registered && c.passwordKept);
        for (const int result : c.results) {
            EXPECT_EQ(built("UIMainMenuLayer"), 0) << "menu opened before the last result";
            if (result) {
                boot->OnLoginSuccess(false);
            } else {
                boot->OnLoginFail(1001);
            }
        }
        EXPECT_EQ(built("UIMainMenuLayer"), 1);
        EXPECT_EQ(logCount("Playfab: Error"), c.errorsLogged);
        EXPECT_EQ(logCount("Playfab: Success"), c.successesLogged);
        // A failure or a success that comes after the menu opened changes nothing.
        boot->OnLoginFail(1001);
        boot->OnLoginSuccess(false);
        EXPECT_EQ(built("UIMainMenuLayer"), 1);
        EXPECT_EQ(built("UIBigLevelLayer"), 1);
        boot->release();
    }
}

TEST_F(BootTest, ARefusedStoredPasswordIsLoggedAsRefused) {
    // A store that holds the password but will not hand it out (say its file is readable by others).
    struct Refusing : platform::CredentialStore {
        bool save(const std::string&, const std::string&) override { return false; }
        std::optional<std::string> load(const std::string&) const override { return std::nullopt; }
        bool remove(const std::string&) override { return false; }
        Lookup lookup(const std::string&) const override { return Lookup{LookupStatus::Refused, {}}; }
    };
    struct Case {
        bool refuse;
        const char* logged;
        const char* notLogged;
    };
    for (const Case& c : {Case{true, "stored password refused", "no stored password"},
                          Case{false, "no stored password", "stored password refused"}}) {
        clearLog();
        if (c.refuse) {
            platform::CredentialStore::setShared(std::make_unique<Refusing>());
        } else {
            platform::CredentialStore::setShared(std::make_unique<platform::MemoryCredentialStore>());
        }
        UISetLayerb* state = UISetLayerb::shared();
        state->m_bAccountRegistered = true;
        state->m_sEmail = "player@example.com";
        UILoadingGameLayer* boot = UILoadingGameLayer::create();
        ASSERT_NE(boot, nullptr);
        boot->retain();
        boot->signIn();
        EXPECT_FALSE(boot->getm_bEmailAttempt());
        EXPECT_TRUE(logContains(c.logged)) << logText();
        EXPECT_FALSE(logContains(c.notLogged)) << logText();
        boot->release();
    }
}

TEST_F(BootTest, EmptyDeviceIdFailsAtOnceAndTheMenuOpens) {
    // No Java here: the device id reads empty, so no request can go out.
    platform::backend::Settings::setOffline(false);
    launch();
    ASSERT_TRUE(tickUntil([&] { return built("UIMainMenuLayer") > 0; }, 7)) << logText();
    EXPECT_EQ(logCount("Playfab: Error"), 1);
}

TEST_F(BootTest, LostContextRestoresTexturesWithoutASecondBoot) {
    launch();
    tick(30);
    const platform::Application* app = platform::Application::getInstance();
    ASSERT_NE(app, nullptr);
    int notices = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, platform::Renderer::kComeToForeground,
                                                           [&](engine::Ref*) { ++notices; });
    const auto resident = engine::TextureCache::getInstance()->getTextureCount();
    const int menus = built("UIMainMenuLayer");
    launch();  // the shell calls the initialisation again after the context was lost
    EXPECT_EQ(platform::Application::getInstance(), app);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(platform::Renderer::contextRestoreCount(), 1);
    EXPECT_GT(resident, 0u);
    EXPECT_EQ(platform::Renderer::lastTexturesReloaded(), resident);
    tick(10);
    EXPECT_EQ(built("UIMainMenuLayer"), menus);
    EXPECT_EQ(findByClass("UILoadingGameLayer"), nullptr);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(BootTest, BackgroundPausesMusicAndDirectorAndWritesNothing) {
    launch();
    tick(40);
    const auto before = readAll(savePath());
    const int saves = logCount("file isOK");
    platform::Renderer::pause();
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(engine::AudioEngine::getInstance()->musicState(), engine::AudioEngine::MusicState::Paused);
    tick(5);
    platform::Renderer::resume();
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(engine::AudioEngine::getInstance()->musicState(), engine::AudioEngine::MusicState::Playing);
    EXPECT_EQ(logCount("file isOK"), saves);
    EXPECT_EQ(readAll(savePath()), before);
}

TEST_F(BootTest, TeardownEndsAudioSavesAndDeletesTheGameState) {
    launch();
    tick(40);
    UISetLayerb::shared()->setGemsValue(321);  // changed without saving
    AnimationCache* record = AnimationCache::make();
    record->setKey("anim/teardown.dat");
    MigAnimationCache::getShared()->addAnimationCache(record);
    record->release();
    const int ends = engine::AudioEngine::getInstance()->endCount();
    platform::Renderer::shutdown();
    EXPECT_EQ(platform::Application::getInstance(), nullptr);
    EXPECT_EQ(UISetLayerb::sharedIfExists(), nullptr);
    EXPECT_EQ(MigAnimationCache::getShared()->getAnimationCache("anim/teardown.dat"), nullptr);
    EXPECT_GE(engine::AudioEngine::getInstance()->endCount(), ends + 1);
    UISetLayerb::shared();
    GameRecord::LoadGameProgress();
    EXPECT_EQ(UISetLayerb::shared()->getGemsValue(), 321);  // the teardown's save
}

TEST_F(BootTest, TeardownBeforeTheGameStateExistsLeavesTheSaveAlone) {
    writeEarlierSave(55);
    const auto before = readAll(savePath());
    launch();
    tick(2);  // step 0 only
    platform::Renderer::shutdown();
    EXPECT_EQ(readAll(savePath()), before);
}

TEST_F(BootTest, LaunchSeedsTheGeneratorAndStartsAnalyticsQuietlyWithoutJava) {
    constexpr int64_t kSeconds = 1700000000;
    constexpr int64_t kMicros = 654321;
    engine::Clock::setFixed(kSeconds, kMicros, 0);
    // A surface of another size: the 800 x 480 design is stretched over all of it.
    platform::Renderer::init(1600, 720, [] { return new AppDelegate(); });
    const int firstDraw = engine::Random::next();
    engine::Random::seed(static_cast<uint32_t>(kSeconds) + static_cast<uint32_t>(kMicros));
    EXPECT_EQ(firstDraw, engine::Random::next());
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director->getFrameSize().width, 1600.0f);
    EXPECT_EQ(director->getFrameSize().height, 720.0f);
    const engine::Vec2 corner = director->convertToDesign({1600.0f, 0.0f});
    EXPECT_FLOAT_EQ(corner.x, 800.0f);
    EXPECT_FLOAT_EQ(corner.y, 480.0f);
    tick(1);
    EXPECT_NE(findByClass("UILoadingGameLayer"), nullptr);  // the boot is the first scene, no fade
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(runningScene()), nullptr);
    EXPECT_EQ(
        logCount("Failed to find static method id of com.vantorel.tools.FirebaseWrapper.InitFirebase()"), 1);
}

}  // namespace
