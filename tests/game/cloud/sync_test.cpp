// The cloud save against the stand-in server on 127.0.0.1: sign-in, the throttled upload, the
// poll, the receive step and the apply rule, account registration and recovery, and a server
// that is down.
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "CloudFixture.h"
#include "backend/Errors.h"
#include "engine/data/Base64.h"

using namespace cloudtest;
using nlohmann::json;
using platform::backend::Settings;

namespace {

class CloudSync : public CloudTest {
protected:
    // The save record the server holds for the account of a device, decoded.
    std::vector<uint8_t> cloudSave(const std::string& device) {
        auto acc = store().accountByDevice(device);
        if (!acc || !acc->data.count("progress")) return {};
        std::vector<uint8_t> out;
        PlayfabHelper::DecodeProgress(acc->data.at("progress").value, out, nullptr);
        return out;
    }
    std::string cloudValue(const std::string& device, const std::string& key) {
        auto acc = store().accountByDevice(device);
        return acc && acc->data.count(key) ? acc->data.at(key).value : std::string();
    }
    // Puts a copy into the account of loginDevice as if uploadedBy had sent it; returns its version.
    uint32_t uploadAs(const std::string& uploadedBy, const std::vector<uint8_t>& save,
                      const std::string& loginDevice = "dev-A", const std::string& level = "0") {
        auto login = store().handle(
            "LoginWithAndroidDeviceID",
            json{{"TitleId", Settings::kDefaultTitleId}, {"AndroidDeviceId", loginDevice}}.dump(), "");
        const std::string ticket = login.body["data"]["SessionTicket"];
        auto r = store().handle("UpdateUserData",
                                json{{"Data",
                                      {{"progress", PlayfabHelper::EncodeProgress(save.data(), save.size())},
                                       {"level", level},
                                       {"device", uploadedBy}}}}
                                    .dump(),
                                ticket);
        return r.body["data"]["DataVersion"];
    }
    void pollNow() {
        engine::Clock::advance(11);
        cloud()->CheckRemoteDataChanges();
        settle();
    }
};

TEST_F(CloudSync, FirstDeviceSignInCreatesTheAccountAndUploadsOnce) {
    bootState();
    SignRecorder rec;
    ASSERT_TRUE(signInByDevice(rec));
    EXPECT_EQ(rec.successes, 1);
    EXPECT_TRUE(rec.lastChanged);  // no player id was stored before
    EXPECT_EQ(store().accountCount(), 1u);
    EXPECT_EQ(uploads(), 1u);
    EXPECT_TRUE(logContains("SUCCESS!"));
    EXPECT_TRUE(logContains("UPDATED!"));
    EXPECT_TRUE(logContains("Progress chunk size, before: "));
    const auto acc = store().accountByDevice("dev-A");
    EXPECT_EQ(cloud()->getPlayfabID(), acc->playFabId);
    EXPECT_EQ(state()->m_sPlayerId, acc->playFabId);
    EXPECT_EQ(state()->m_uDataVersion, 1u);
    EXPECT_EQ(cloudValue("dev-A", "device"), "dev-A");
    EXPECT_EQ(cloudValue("dev-A", "level"), "0");
    // The cloud holds exactly what the sign-in's save wrote.
    const std::vector<uint8_t> inCloud = cloudSave("dev-A");
    ASSERT_FALSE(inCloud.empty());
    EXPECT_EQ(std::string(inCloud.begin(), inCloud.end()), saveBytes());
    EXPECT_FALSE(cloud()->hasPendingCopy());
}

TEST_F(CloudSync, TwoSavesWithinFiveSecondsUploadOnceThenOnceMoreAfterTheThrottle) {
    bootState();
    SignRecorder rec;
    ASSERT_TRUE(signInByDevice(rec));
    engine::Clock::advance(60);
    state()->m_nCurBigLevel = 2;
    state()->m_nCurLittleLevel = 3;
    changeAndSave(3000);
    settle();
    EXPECT_EQ(uploads(), 2u);
    EXPECT_EQ(cloudValue("dev-A", "level"), "19");

    engine::Clock::advance(2);
    changeAndSave(3100);
    EXPECT_TRUE(cloud()->hasPendingCopy());
    const std::vector<uint8_t> waiting = GameRecord::encode(*state());
    for (int i = 0; i < 2; ++i) {  // the upload tick inside the throttle sends nothing
        engine::Clock::advance(1);
        cloud()->update();
        settle();
    }
    EXPECT_EQ(uploads(), 2u);
    engine::Clock::advance(1);  // 5 s after the previous upload
    cloud()->update();
    settle();
    EXPECT_EQ(uploads(), 3u);
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 3100);
    EXPECT_EQ(cloudSave("dev-A"), waiting);
    EXPECT_FALSE(cloud()->hasPendingCopy());
}

TEST_F(CloudSync, IdenticalBytesDoNotUpload) {
    bootState();
    SignRecorder rec;
    ASSERT_TRUE(signInByDevice(rec));
    changeAndSave(2500);  // inside the throttle: waits
    const uint32_t sum = cloud()->getm_uLastChecksum();
    GameRecord::SaveGameProgress();
    GameRecord::SaveGameProgress();
    EXPECT_EQ(cloud()->getm_uLastChecksum(), sum);
    engine::Clock::advance(5);
    cloud()->update();
    settle();
    EXPECT_EQ(uploads(), 2u);
    // Nothing pending: the tick stays quiet however long it runs.
    for (int i = 0; i < 5; ++i) {
        engine::Clock::advance(10);
        cloud()->update();
    }
    settle();
    EXPECT_EQ(uploads(), 2u);
}

TEST_F(CloudSync, AFailedUploadStaysPendingAndIsRetriedAfterTheThrottle) {
    bootState();
    SignRecorder rec;
    store().injectFailure("UpdateUserData", 500, platform::backend::kErrorInvalidParams);
    ASSERT_TRUE(signInByDevice(rec));
    EXPECT_EQ(uploads(), 1u);
    EXPECT_TRUE(cloud()->hasPendingCopy());
    EXPECT_TRUE(store().accountByDevice("dev-A")->data.empty());
    EXPECT_TRUE(logContains("upload failed"));
    cloud()->update();  // within 5 s: no retry yet
    settle();
    EXPECT_EQ(uploads(), 1u);
    engine::Clock::advance(5);
    cloud()->update();
    settle();
    EXPECT_EQ(uploads(), 2u);
    EXPECT_FALSE(cloud()->hasPendingCopy());
    EXPECT_FALSE(cloudSave("dev-A").empty());
}

TEST_F(CloudSync, NothingIsSentWhileSignedOut) {
    bootState();
    SignRecorder rec;
    ASSERT_TRUE(signInByDevice(rec));
    cloud()->SignOut();
    engine::Clock::advance(30);
    changeAndSave(4000);
    cloud()->update();
    cloud()->CheckRemoteDataChanges();
    settle();
    EXPECT_EQ(uploads(), 1u);
    EXPECT_EQ(store().countRequests("GetUserData"), 0u);
    EXPECT_TRUE(cloud()->hasPendingCopy());
    ASSERT_TRUE(signInByDevice(rec));  // the kept copy goes out with the next session
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 4000);
    EXPECT_EQ(uploads(), 2u);
}

TEST_F(CloudSync, AServerThatIsDownLeavesTheGamePlayableOffline) {
    m_server->stop();
    bootState();
    SignRecorder rec;
    cloud()->LoginWithDeviceID();
    ASSERT_TRUE(waitFor([&] { return rec.failures == 1; }));
    EXPECT_EQ(rec.lastCode, platform::backend::kErrorConnection);
    EXPECT_EQ(rec.successes, 0);
    EXPECT_FALSE(cloud()->getm_bSignedIn());
    engine::Clock::advance(60);
    changeAndSave(1234);
    cloud()->update();
    cloud()->CheckRemoteDataChanges();
    tick(5);
    GameRecord::LoadGameProgress();
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 1234);
    EXPECT_EQ(platform::backend::Client::getInstance()->pendingCalls(), 0u);
}

TEST_F(CloudSync, WithoutTheJavaClockNothingIsUploadedOrPolled) {
    PlayfabHelper::PlatformFacts f;
    f.unixTime = [] { return 0u; };
    f.deviceId = [] { return std::string("dev-A"); };
    PlayfabHelper::setPlatformFacts(f);
    bootState();
    SignRecorder rec;
    ASSERT_TRUE(signInByDevice(rec));
    changeAndSave(900);
    cloud()->update();
    cloud()->CheckRemoteDataChanges();
    settle();
    EXPECT_EQ(uploads(), 0u);
    EXPECT_EQ(store().countRequests("GetUserData"), 0u);
}

TEST_F(CloudSync, AnEmptyDeviceIdFailsAtOnceWithoutARequest) {
    bootState();
    m_device = "";
    SignRecorder rec;
    cloud()->LoginWithDeviceID();
    EXPECT_EQ(rec.failures, 1);  // in the call itself: the boot never waits for nothing
    EXPECT_EQ(rec.lastCode, PlayfabHelper::kErrorNoDeviceId);
    EXPECT_NE(rec.lastCode, 0u);
    settle();
    EXPECT_EQ(store().requests().size(), 0u);
}

TEST_F(CloudSync, ErrorCodesReachTheListenersAndCallbacksUnchanged) {
    bootState();
    SignRecorder rec;
    store().injectFailure("LoginWithAndroidDeviceID", 400, platform::backend::kErrorAccountNotFound);
    cloud()->LoginWithDeviceID();
    ASSERT_TRUE(waitFor([&] { return rec.failures == 1; }));
    EXPECT_EQ(rec.lastCode, platform::backend::kErrorAccountNotFound);

    cloud()->LoginWithEmail("nobody@example.com", "whatever1");
    ASSERT_TRUE(waitFor([&] { return rec.failures == 2; }));
    EXPECT_EQ(rec.lastCode, platform::backend::kErrorInvalidEmailOrPassword);

    ASSERT_TRUE(signInByDevice(rec));
    struct Case {
        const char* username;
        const char* email;
        const char* password;
        uint32_t code;
    };
    const Case cases[] = {{"x", "a@example.com", "hunter22", platform::backend::kErrorInvalidUsername},
                          {"alice", "nope", "hunter22", platform::backend::kErrorInvalidEmailAddress},
                          {"alice", "a@example.com", "1", platform::backend::kErrorInvalidPassword}};
    for (const auto& c : cases) {
        uint32_t got = 12345;
        cloud()->RegisterUserPassword(c.email, c.password, c.username, [&](uint32_t code) { got = code; });
        ASSERT_TRUE(waitFor([&] { return got != 12345; }));
        EXPECT_EQ(got, c.code) << c.username;
    }
    uint32_t recovery = 12345;
    cloud()->SendRecoveryEmail("nobody@example.com", [&](uint32_t code) { recovery = code; });
    ASSERT_TRUE(waitFor([&] { return recovery != 12345; }));
    EXPECT_EQ(recovery, platform::backend::kErrorAccountNotFound);
}

TEST_F(CloudSync, RegistrationLinksTheAccountAndRecoveryMailsIt) {
    bootState();
    SignRecorder rec;
    ASSERT_TRUE(signInByDevice(rec));
    uint32_t got = 12345;
    cloud()->RegisterUserPassword("alice@example.com", "hunter22", "alice", [&](uint32_t c) { got = c; });
    EXPECT_EQ(state()->m_sLoginName, "alice");  // the display name is set first
    ASSERT_TRUE(waitFor([&] { return got != 12345; }));
    settle();
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(logContains("Username/Password Account linked!"));
    EXPECT_EQ(state()->m_sEmail, "alice@example.com");
    const auto acc = store().accountByDevice("dev-A");
    EXPECT_EQ(acc->displayName, "alice");
    EXPECT_EQ(acc->contactEmail, "alice@example.com");

    uint32_t sent = 12345;
    cloud()->SendRecoveryEmail("alice@example.com", [&](uint32_t c) { sent = c; });
    ASSERT_TRUE(waitFor([&] { return sent != 12345; }));
    EXPECT_EQ(sent, 0u);
    EXPECT_TRUE(logContains("Recovery email sent!"));
    ASSERT_EQ(store().recoveryMails().size(), 1u);
    EXPECT_EQ(store().recoveryMails()[0].templateId, Settings::recoveryTemplateId());

    // A second account cannot take the same name.
    useDevice("dev-B");
    bootState();
    SignRecorder recB;
    ASSERT_TRUE(signInByDevice(recB));
    uint32_t taken = 12345;
    cloud()->RegisterUserPassword("bob@example.com", "hunter22", "alice", [&](uint32_t c) { taken = c; });
    ASSERT_TRUE(waitFor([&] { return taken != 12345; }));
    EXPECT_EQ(taken, platform::backend::kErrorUsernameNotAvailable);
    EXPECT_EQ(state()->m_sLoginName, "alice");  // stays set when the later step fails
}

TEST_F(CloudSync, ACopyFromASecondDeviceIsAppliedAndTheScreensAreTold) {
    bootState();
    SignRecorder rec;
    SyncRecorder screen;
    ASSERT_TRUE(signInByDevice(rec));
    EXPECT_EQ(screen.outdated, 0);  // a new account downloads nothing
    const std::vector<uint8_t> theirs = bytesWithCoins(4242);
    const uint32_t version = uploadAs("dev-B", theirs);
    pollNow();
    EXPECT_TRUE(logContains("RECEIVED!"));
    EXPECT_EQ(screen.outdated, 1);
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 4242);
    EXPECT_EQ(state()->m_uDataVersion, version);
    // The file is their copy at the cloud's version: a restart asks for newer data only.
    const std::vector<uint8_t> held = GameRecord::encode(*state());
    EXPECT_EQ(saveBytes(), std::string(held.begin(), held.end()));
    EXPECT_EQ(theirs.size(), held.size());
    UISetLayerb::purgeShared();
    GameRecord::LoadGameProgress();
    EXPECT_EQ(state()->m_uDataVersion, version);
    EXPECT_FALSE(cloud()->hasPendingCopy());
    // The apply sends nothing back by itself, and the next poll asks for newer data only.
    cloud()->update();
    pollNow();
    EXPECT_EQ(screen.outdated, 1);
    EXPECT_EQ(uploads(), 2u);  // the first sign-in's and the second device's
}

TEST_F(CloudSync, AScreenMayCloseAnotherWhileTheyAreTold) {
    bootState();
    SignRecorder rec;
    ASSERT_TRUE(signInByDevice(rec));
    struct Closing : PlayfabHelper::PlayfabSyncListener {
        std::unique_ptr<SyncRecorder>* other = nullptr;
        int outdated = 0;
        void OnCurrentProgressOutdated() override {
            ++outdated;
            other->reset();  // the next screen in the list goes away with this one's message
        }
    };
    Closing first;
    auto second = std::make_unique<SyncRecorder>();
    first.other = &second;
    SyncRecorder third;
    uploadAs("dev-B", bytesWithCoins(4321));
    pollNow();
    EXPECT_EQ(first.outdated, 1);
    EXPECT_EQ(third.outdated, 1);
    EXPECT_EQ(PlayfabHelper::outdateListeners.size(), 2u);
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 4321);
}

TEST_F(CloudSync, TheSecondPollComesElevenSecondsAfterTheFirst) {
    bootState();
    SignRecorder rec;
    ASSERT_TRUE(signInByDevice(rec));
    cloud()->CheckRemoteDataChanges();  // the first call sends at once
    settle();
    EXPECT_EQ(store().countRequests("GetUserData"), 1u);
    for (int s = 0; s < 10; ++s) {
        engine::Clock::advance(1);
        cloud()->CheckRemoteDataChanges();
    }
    settle();
    EXPECT_EQ(store().countRequests("GetUserData"), 1u);
    engine::Clock::advance(1);
    cloud()->CheckRemoteDataChanges();
    settle();
    EXPECT_EQ(store().countRequests("GetUserData"), 2u);
}

TEST_F(CloudSync, AnEmailAccountFollowsThePlayerToAnotherDevice) {
    const std::string password = "S3cret-Passw0rd";
    bootState();
    SignRecorder rec;
    ASSERT_TRUE(signInByDevice(rec));
    engine::Clock::advance(10);
    changeAndSave(3333);
    state()->m_aStages[0][1][3].m_nUnClock = 1;
    GameRecord::SaveGameProgress();
    engine::Clock::advance(10);
    cloud()->update();
    settle();
    uint32_t got = 12345;
    cloud()->RegisterUserPassword("alice@example.com", password, "alice", [&](uint32_t c) { got = c; });
    ASSERT_TRUE(waitFor([&] { return got == 0; }));
    PlayfabHelper::StorePassword("alice@example.com", password);
    state()->m_bAccountRegistered = true;
    GameRecord::SaveGameProgress();
    engine::Clock::advance(10);
    cloud()->update();
    settle();
    const std::string accountId = cloud()->getPlayfabID();
    cloud()->SignOut();

    // Another phone: its own folder, its own id, a new game.
    useDevice("dev-B");
    bootState();
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 2000);
    SignRecorder recB;
    SyncRecorder screenB;
    cloud()->LoginWithEmail("alice@example.com", PlayfabHelper::ReadStoredPassword("alice@example.com"));
    ASSERT_TRUE(waitFor([&] { return recB.successes + recB.failures > 0; }));
    settle();
    ASSERT_EQ(recB.successes, 1) << logText();
    EXPECT_TRUE(recB.lastChanged);
    EXPECT_EQ(screenB.outdated, 1);
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 3333);
    EXPECT_EQ(state()->m_aStages[0][1][3].m_nUnClock, 1);
    EXPECT_EQ(cloud()->getPlayfabID(), accountId);

    // The e-mail sign-in is in the file at once: a kill now loses nothing.
    UISetLayerb::purgeShared();
    GameRecord::LoadGameProgress();
    EXPECT_EQ(state()->m_sEmail, "alice@example.com");
    EXPECT_TRUE(state()->m_bAccountRegistered);
    EXPECT_EQ(state()->m_sPlayerId, accountId);
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 3333);

    // The password is nowhere but the credential store.
    expectSecretNowhere(password, {"dev-A", "dev-B"});
}

TEST_F(CloudSync, AFreshInstallOnTheSameDeviceGetsItsProgressBack) {
    bootState();
    SignRecorder rec;
    ASSERT_TRUE(signInByDevice(rec));
    engine::Clock::advance(10);
    changeAndSave(5555);
    settle();
    ASSERT_EQ(uploads(), 2u);

    // Uninstall: the folder is gone, the device id stays.
    useDevice("dev-A");
    std::filesystem::remove_all(writableDir() + "dev-A");
    std::filesystem::create_directories(writableDir() + "dev-A");
    bootState();
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 2000);
    SignRecorder again;
    ASSERT_TRUE(signInByDevice(again));
    EXPECT_TRUE(again.lastChanged);
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 5555);
    // The sign-in's save sends the restored progress once; nothing bounces after it.
    const size_t after = uploads();
    for (int i = 0; i < 3; ++i) {
        engine::Clock::advance(12);
        cloud()->update();
        cloud()->CheckRemoteDataChanges();
        settle();
    }
    EXPECT_EQ(uploads(), after);
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 5555);
}

TEST_F(CloudSync, AnOlderCopyNeverReplacesNewerProgressOnTheSameDevice) {
    bootState();
    SignRecorder rec;
    ASSERT_TRUE(signInByDevice(rec));
    engine::Clock::advance(10);
    changeAndSave(100);  // goes out at once
    ASSERT_TRUE(cloud()->isUploadInFlight());
    changeAndSave(200);  // played on before the reply came: waits in the throttle
    settle();
    // The cloud now holds 100 at a version newer than the one in the file, which holds 200.
    ASSERT_GT(store().accountByDevice("dev-A")->dataVersion, 1u);
    ASSERT_TRUE(cloud()->hasPendingCopy());
    useDevice("dev-A");  // the restart: same folder, same device
    bootState();
    ASSERT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 200);
    SyncRecorder screen;
    SignRecorder again;
    ASSERT_TRUE(signInByDevice(again));
    EXPECT_FALSE(again.lastChanged);
    EXPECT_EQ(screen.outdated, 0);
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 200);
    // And the newer local progress reaches the cloud with the sign-in's save.
    const std::vector<uint8_t> c = cloudSave("dev-A");
    EXPECT_EQ(std::string(c.begin(), c.end()), saveBytes());
    GameRecord::decode(c.data(), c.size(), *state());
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 200);
}

TEST_F(CloudSync, OurOwnUploadSeenByAPollIsNotAppliedBack) {
    bootState();
    SignRecorder rec;
    SyncRecorder screen;
    ASSERT_TRUE(signInByDevice(rec));
    // The reply to our upload is lost: the server has version 2 from this device, we still think 1.
    engine::Clock::advance(10);
    changeAndSave(700);
    settle();
    state()->m_uDataVersion = 1;
    changeAndSave(800);  // newer than what the cloud holds, waiting in the throttle
    pollNow();
    EXPECT_EQ(screen.outdated, 0);
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 800);
    EXPECT_EQ(state()->m_uDataVersion, 2u);  // taken over, so the next poll asks for newer only
}

TEST_F(CloudSync, UnusableCopiesAreLoggedAndDropped) {
    bootState();
    SignRecorder rec;
    SyncRecorder screen;
    ASSERT_TRUE(signInByDevice(rec));
    const std::vector<uint8_t> good = bytesWithCoins(9999);
    const std::vector<uint8_t> shortRecord(good.begin(), good.begin() + 100);
    struct Case {
        const char* what;
        std::string progress;
        const char* logged;
    };
    const Case cases[] = {
        {"not Base64", "!!!*", "Base64 decode error for string: {!!!*}"},
        {"not a FastLZ stream", engine::base64Encode("\xe7\xff\xff\xff junk"), "downloaded copy dropped"},
        {"a record cut short", PlayfabHelper::EncodeProgress(shortRecord.data(), shortRecord.size()),
         "not a save record"},
    };
    const std::string before = saveBytes();
    for (const auto& c : cases) {
        auto login = store().handle(
            "LoginWithAndroidDeviceID",
            json{{"TitleId", Settings::kDefaultTitleId}, {"AndroidDeviceId", "dev-A"}}.dump(), "");
        store().handle("UpdateUserData",
                       json{{"Data", {{"progress", c.progress}, {"device", "dev-B"}}}}.dump(),
                       login.body["data"]["SessionTicket"]);
        const uint32_t version = state()->m_uDataVersion;
        pollNow();
        EXPECT_TRUE(logContains(c.logged)) << c.what;
        EXPECT_EQ(screen.outdated, 0) << c.what;
        EXPECT_EQ(state()->m_uDataVersion, version) << c.what;
        EXPECT_EQ(saveBytes(), before) << c.what;
        EXPECT_TRUE(cloud()->getm_bSyncEnabled()) << c.what;
    }
}

TEST_F(CloudSync, ACopyThatCannotBeWrittenChangesNothingAndTellsNoOne) {
    bootState();
    SignRecorder rec;
    SyncRecorder screen;
    ASSERT_TRUE(signInByDevice(rec));
    const uint32_t version = state()->m_uDataVersion;
    uploadAs("dev-B", bytesWithCoins(6000));
    // The save file's place is taken by a folder: no write can land there, not even as root.
    const std::string path = RecordStore::getFilename(RecordStore::kSaveBaseName);
    std::filesystem::remove(path);
    std::filesystem::create_directories(path + "/blocked");
    pollNow();
    EXPECT_TRUE(logContains("could not write the downloaded copy"));
    EXPECT_EQ(screen.outdated, 0);
    EXPECT_EQ(state()->m_uDataVersion, version);
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 2000);
    EXPECT_TRUE(cloud()->getm_bSyncEnabled());
}

TEST_F(CloudSync, AFreshAccountWithoutProgressOnlyEnablesSync) {
    // The account exists (another install made it) but holds no progress yet.
    store().handle(
        "LoginWithAndroidDeviceID",
        json{{"TitleId", Settings::kDefaultTitleId}, {"AndroidDeviceId", "dev-A"}, {"CreateAccount", true}}
            .dump(),
        "");
    bootState();
    SignRecorder rec;
    SyncRecorder screen;
    ASSERT_TRUE(signInByDevice(rec));
    EXPECT_TRUE(rec.lastChanged);
    EXPECT_EQ(screen.outdated, 0);
    EXPECT_TRUE(cloud()->getm_bSyncEnabled());
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 2000);
}

TEST_F(CloudSync, RequestsCarryWhatTheGameFillsIn) {
    bootState();
    SignRecorder rec;
    ASSERT_TRUE(signInByDevice(rec));
    engine::Clock::advance(11);
    cloud()->CheckRemoteDataChanges();
    settle();
    cloud()->SendRecoveryEmail("alice@example.com", nullptr);
    settle();
    cloud()->LoginWithEmail("alice@example.com", "hunter22");
    settle();

    std::map<std::string, json> last;
    for (const auto& r : store().requests()) last[r.call] = json::parse(r.body);
    const char* flags[] = {"GetCharacterInventories", "GetTitleData", "GetUserData",
                           "GetUserVirtualCurrency"};

    const json& device = last["LoginWithAndroidDeviceID"];
    EXPECT_EQ(device["TitleId"], Settings::titleId());
    EXPECT_EQ(device["AndroidDeviceId"], "dev-A");
    EXPECT_EQ(device["AndroidDevice"], "Desk");
    EXPECT_EQ(device["OS"], "14");
    EXPECT_EQ(device["CreateAccount"], true);
    const json& email = last["LoginWithEmailAddress"];
    EXPECT_EQ(email["TitleId"], Settings::titleId());
    EXPECT_EQ(email["Email"], "alice@example.com");
    EXPECT_EQ(email["Password"], "***");  // sent, and masked in the server's record
    for (const char* f : flags) {
        EXPECT_EQ(device["InfoRequestParameters"][f], true) << f;
        EXPECT_EQ(email["InfoRequestParameters"][f], true) << f;
    }

    const json& upload = last["UpdateUserData"];
    ASSERT_TRUE(upload["Data"].is_object());
    EXPECT_EQ(upload["Data"].size(), 3u);
    for (const char* key : {"progress", "level", "device"})
        EXPECT_TRUE(upload["Data"][key].is_string()) << key;

    const json& poll = last["GetUserData"];
    EXPECT_EQ(poll["PlayFabId"], store().accountByDevice("dev-A")->playFabId);
    EXPECT_EQ(poll["IfChangedFromDataVersion"], 1);  // the version the first upload got

    const json& recovery = last["SendAccountRecoveryEmail"];
    EXPECT_EQ(recovery["TitleId"], Settings::titleId());
    EXPECT_EQ(recovery["Email"], "alice@example.com");
    EXPECT_EQ(recovery["EmailTemplateId"], Settings::recoveryTemplateId());
}

TEST_F(CloudSync, TheSuccessWalkStopsAtTheFirstListenerThatSaysSoFailuresReachAll) {
    struct Answering : PlayfabHelper::PlayfabSignListener {
        explicit Answering(bool stop) : stop(stop) {}
        bool stop;
        int successes = 0;
        int failures = 0;
        bool OnLoginSuccess(bool) override {
            ++successes;
            return stop;
        }
        void OnLoginFail(uint32_t) override { ++failures; }
    };
    bootState();
    Answering first(false), second(true), third(false);
    store().injectFailure("LoginWithAndroidDeviceID", 400, platform::backend::kErrorInvalidParams);
    cloud()->LoginWithDeviceID();
    ASSERT_TRUE(waitFor([&] { return third.failures == 1; }));
    EXPECT_EQ(first.failures, 1);
    EXPECT_EQ(second.failures, 1);
    cloud()->LoginWithDeviceID();
    ASSERT_TRUE(waitFor([&] { return second.successes == 1; }));
    settle();
    EXPECT_EQ(first.successes, 1);
    EXPECT_EQ(third.successes, 0);
}

TEST_F(CloudSync, RepliesForTheAccountSignedInBeforeDoNotReachTheNewOne) {
    // Account Y, linked to an e-mail on another phone, three uploads in.
    auto login = store().handle(
        "LoginWithAndroidDeviceID",
        json{{"TitleId", Settings::kDefaultTitleId}, {"AndroidDeviceId", "dev-Y"}, {"CreateAccount", true}}
            .dump(),
        "");
    const std::string ticketY = login.body["data"]["SessionTicket"];
    store().handle("AddUsernamePassword",
                   json{{"Username", "yvonne"}, {"Email", "y@example.com"}, {"Password", "hunter22"}}.dump(),
                   ticketY);
    for (int i = 0; i < 3; ++i)
        store().handle("UpdateUserData", json{{"Data", {{"level", "0"}}}}.dump(), ticketY);
    const std::string idY = store().accountByEmail("y@example.com")->playFabId;

    bootState();
    SignRecorder rec;
    SyncRecorder screen;
    ASSERT_TRUE(signInByDevice(rec));  // account X, version 1
    // The dialog's e-mail sign-in is on its way when a save and a poll for X go out behind it.
    cloud()->LoginWithEmail("y@example.com", "hunter22");
    engine::Clock::advance(11);
    changeAndSave(7777);
    ASSERT_TRUE(cloud()->isUploadInFlight());
    cloud()->CheckRemoteDataChanges();
    ASSERT_TRUE(waitFor([&] { return rec.successes == 2; }));
    settle();
    EXPECT_EQ(cloud()->getPlayfabID(), idY);
    EXPECT_EQ(state()->m_sPlayerId, idY);
    // Y brought no progress, so the version stays as it was; X's upload (version 2) and X's poll
    // reply must not set it.
    EXPECT_EQ(state()->m_uDataVersion, 1u);
    EXPECT_EQ(store().accountByDevice("dev-A")->dataVersion, 2u);
    EXPECT_EQ(screen.outdated, 0);
    // What was played goes to Y with the next upload tick.
    EXPECT_TRUE(cloud()->hasPendingCopy());
    engine::Clock::advance(5);
    cloud()->update();
    settle();
    EXPECT_EQ(store().accountById(idY)->dataVersion, 4u);
    EXPECT_EQ(state()->m_uDataVersion, 4u);
}

TEST_F(CloudSync, ListenersMayGoAwayDuringTheWalk) {
    bootState();
    struct SelfRemoving : PlayfabHelper::PlayfabSignListener {
        std::unique_ptr<SignRecorder>* other = nullptr;
        int calls = 0;
        bool OnLoginSuccess(bool) override {
            ++calls;
            other->reset();  // destroys the next listener in the list
            return false;
        }
        void OnLoginFail(uint32_t) override {}
    };
    SelfRemoving first;
    auto second = std::make_unique<SignRecorder>();
    first.other = &second;
    SignRecorder third;
    ASSERT_TRUE(signInByDevice(third));
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(third.successes, 1);
    EXPECT_EQ(PlayfabHelper::listeners.size(), 2u);
}

}  // namespace
