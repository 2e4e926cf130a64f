#pragma once
// A game world against a stand-in server on 127.0.0.1. "Devices" are a device id and a writable
// folder of their own; switching device drops the game state, the cloud helper and the session,
// as a second phone would start from nothing but its own folder.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "state/GameRecord.h"
#include "cloud/PlayfabHelper.h"
#include "state/RecordStore.h"
#include "state/UISetLayerb.h"
#include "backend/Client.h"
#include "backend/LocalServer.h"
#include "backend/Settings.h"
#include "credentials/CredentialStore.h"
#include "credentials/MemoryCredentialStore.h"
#include "engine/system/Clock.h"
#include "engine/data/FileUtils.h"
#include "engine/system/HttpClient.h"
#include "support/TestWorld.h"

namespace cloudtest {

struct SignRecorder : PlayfabHelper::PlayfabSignListener {
    int successes = 0;
    int failures = 0;
    bool lastChanged = false;
    uint32_t lastCode = 0;
    bool OnLoginSuccess(bool changed) override {
        ++successes;
        lastChanged = changed;
        return false;
    }
    void OnLoginFail(uint32_t code) override {
        ++failures;
        lastCode = code;
    }
};

struct SyncRecorder : PlayfabHelper::PlayfabSyncListener {
    int outdated = 0;
    void OnCurrentProgressOutdated() override { ++outdated; }
};

class CloudTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        cleanCloud();
        platform::backend::LocalServer::Options o;
        o.titleId = platform::backend::Settings::kDefaultTitleId;
        o.passwordIterations = 1000;
        m_server = std::make_unique<platform::backend::LocalServer>(o);
        ASSERT_TRUE(m_server->start());
        platform::backend::Settings::setBaseUrl(m_server->baseUrl());
        platform::CredentialStore::setShared(std::make_unique<platform::MemoryCredentialStore>());
        useDevice("dev-A");
    }

    void TearDown() override {
        cleanCloud();
        m_server.reset();
        platform::CredentialStore::resetShared();
        WorldTest::TearDown();
    }

    // Save bytes as the given coin count would make them, without touching the state.
    std::vector<uint8_t> bytesWithCoins(int32_t coins) {
        UISetLayerb* s = state();
        const std::string keep = s->m_sCoins;
        s->setCoinsValue(coins);
        std::vector<uint8_t> b = GameRecord::encode(*s);
        s->m_sCoins = keep;
        return b;
    }
    void changeAndSave(int32_t coins) {
        state()->setCoinsValue(coins);
        GameRecord::SaveGameProgress();
    }

    static void cleanCloud() {
        PlayfabHelper::purgeInstance();
        platform::backend::Client::destroyInstance();
        engine::HttpClient::destroyInstance();
        UISetLayerb::purgeShared();
        platform::backend::Settings::reset();
        PlayfabHelper::resetPlatformFacts();
    }

    // A fresh "device": its own folder under the test's writable folder, its own id.
    void useDevice(const std::string& id) {
        PlayfabHelper::purgeInstance();
        platform::backend::Client::destroyInstance();
        UISetLayerb::purgeShared();
        m_device = id;
        const std::string folder = writableDir() + id + "/";
        std::filesystem::create_directories(folder);
        engine::FileUtils::getInstance()->setWritablePath(folder);
        PlayfabHelper::PlatformFacts f;
        f.unixTime = [] { return static_cast<uint32_t>(engine::Clock::unixTime()); };
        f.deviceId = [this] { return m_device; };
        f.deviceName = [] { return std::string("Desk"); };
        f.osVersion = [] { return std::string("14"); };
        PlayfabHelper::setPlatformFacts(f);
    }

    // Boot step 1 and 2 as far as the save goes: load or create, then save.
    UISetLayerb* bootState() {
        UISetLayerb* s = UISetLayerb::shared();
        if (RecordStore::isFileExists(RecordStore::kSaveBaseName)) {
            GameRecord::LoadGameProgress();
        } else {
            GameRecord::initDate();
            GameRecord::SaveGameProgress();
        }
        return s;
    }

    PlayfabHelper* cloud() { return PlayfabHelper::getInstance(); }
    UISetLayerb* state() { return UISetLayerb::shared(); }

    // Frames until the condition holds; sleeps a little between frames for the socket.
    bool waitFor(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            tick(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Lets replies still in flight arrive.
    void settle() {
        waitFor([this] { return platform::backend::Client::getInstance()->pendingCalls() == 0; });
    }

    bool signInByDevice(SignRecorder& rec) {
        const int before = rec.successes + rec.failures;
        cloud()->LoginWithDeviceID();
        const bool ok = waitFor([&] { return rec.successes + rec.failures > before; });
        settle();
        return ok && rec.successes > 0;
    }

    size_t uploads() const { return m_server->store().countRequests("UpdateUserData"); }
    platform::backend::AccountStore& store() { return m_server->store(); }
    std::string saveBytes() const {
        const auto d = engine::FileUtils::getInstance()->getFileData(
            RecordStore::getFilename(RecordStore::kSaveBaseName));
        return d.isNull() ? std::string() : std::string(reinterpret_cast<const char*>(d.bytes()), d.size());
    }

    // A secret (a password) is in none of the places a player's data goes: every file of the
    // devices' folders, the cloud copies of the devices' accounts and of the signed-in player, the
    // log, the server's requests and its account file.
    void expectSecretNowhere(const std::string& secret, std::vector<std::string> devices = {}) {
        if (devices.empty()) devices.push_back(m_device);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(writableDir())) {
            if (!entry.is_regular_file()) continue;
            const auto d = engine::FileUtils::getInstance()->getFileData(entry.path().string());
            const std::string bytes =
                d.isNull() ? std::string() : std::string(reinterpret_cast<const char*>(d.bytes()), d.size());
            EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path();
        }
        std::vector<std::optional<platform::backend::Account>> accounts;
        for (const std::string& device : devices) accounts.push_back(store().accountByDevice(device));
        if (UISetLayerb* s = UISetLayerb::sharedIfExists()) accounts.push_back(store().accountById(s->m_sPlayerId));
        for (const auto& account : accounts) {
            if (!account || !account->data.count("progress")) continue;
            std::vector<uint8_t> copy;
            PlayfabHelper::DecodeProgress(account->data.at("progress").value, copy, nullptr);
            EXPECT_EQ(std::string(copy.begin(), copy.end()).find(secret), std::string::npos) << account->playFabId;
        }
        EXPECT_EQ(logText().find(secret), std::string::npos);
        for (const auto& r : store().requests()) EXPECT_EQ(r.body.find(secret), std::string::npos) << r.call;
        EXPECT_EQ(store().persistedText().find(secret), std::string::npos);
    }

    std::unique_ptr<platform::backend::LocalServer> m_server;
    std::string m_device;
};

}  // namespace cloudtest
