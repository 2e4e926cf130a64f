// Copies that must not replace the player's progress: cut ones, other accounts' ones and replies
// for another account, against the stand-in server and against a throwaway server of our own
// that answers what a broken back-end might; and two devices taking turns on one account.
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "CloudFixture.h"
#include "state/ProjReader.h"

using namespace cloudtest;
using nlohmann::json;
using platform::backend::Settings;

namespace {

// The record of a state cut right after item 11 (the gem text): a clean end on an item boundary.
std::vector<uint8_t> cutAfterItem11(const std::vector<uint8_t>& record) {
    ProjReader::Cursor in(record);
    for (int i = 0; i < 7; ++i) in.readInt();
    in.readByte();
    in.readByte();
    in.readString();
    in.readString();
    return std::vector<uint8_t>(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(in.position()));
}

class CloudHostile : public CloudTest {
protected:
    uint32_t uploadAs(const std::string& uploadedBy, const std::vector<uint8_t>& save,
                      const std::string& loginDevice = "dev-A") {
        auto login = store().handle(
            "LoginWithAndroidDeviceID",
            json{{"TitleId", Settings::kDefaultTitleId}, {"AndroidDeviceId", loginDevice}, {"CreateAccount", true}}
                .dump(),
            "");
        const std::string ticket = login.body["data"]["SessionTicket"];
        auto r = store().handle(
            "UpdateUserData",
            json{{"Data",
                  {{"progress", PlayfabHelper::EncodeProgress(save.data(), save.size())},
                   {"level", "0"},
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
    // The record of the state with some items changed, the state itself left as it was.
    std::vector<uint8_t> recordWith(const std::function<void(UISetLayerb&)>& change) {
        UISetLayerb* s = state();
        const std::vector<uint8_t> keep = GameRecord::encode(*s);
        change(*s);
        std::vector<uint8_t> out = GameRecord::encode(*s);
        GameRecord::decode(keep.data(), keep.size(), *s);
        return out;
    }
    bool signInByEmail(SignRecorder& rec, const std::string& email, const std::string& password) {
        const int before = rec.successes + rec.failures;
        const int successes = rec.successes;
        cloud()->LoginWithEmail(email, password);
        const bool ok = waitFor([&] { return rec.successes + rec.failures > before; });
        settle();
        return ok && rec.successes > successes;
    }
};

TEST_F(CloudHostile, ACopyCutOnAnItemBoundaryIsRefused) {
    bootState();
    SignRecorder rec;
    SyncRecorder screen;
    ASSERT_TRUE(signInByDevice(rec));
    const std::vector<uint8_t> cut = cutAfterItem11(recordWith([](UISetLayerb& s) { s.setCoinsValue(9000); }));
    uploadAs("dev-B", cut);
    const std::string before = saveBytes();
    const size_t sent = uploads();
    clearLog();
    pollNow();
    EXPECT_EQ(saveBytes(), before);
    EXPECT_EQ(screen.outdated, 0);
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 2000);
    EXPECT_TRUE(logContains("downloaded copy dropped, not a save record: cut short after item 11")) << logText();
    // Nothing was wiped, so nothing goes up.
    for (int i = 0; i < 3; ++i) {
        engine::Clock::advance(6);
        cloud()->update();
        settle();
    }
    EXPECT_EQ(uploads(), sent);
}

TEST_F(CloudHostile, ACutCopyAtAFreshInstallsSignInLeavesTheNewGame) {
    bootState();
    const std::vector<uint8_t> cut = cutAfterItem11(recordWith([](UISetLayerb& s) { s.setCoinsValue(9000); }));
    uploadAs("dev-B", cut);  // the account of this device already holds a cut copy
    SignRecorder rec;
    SyncRecorder screen;
    ASSERT_TRUE(signInByDevice(rec));
    EXPECT_TRUE(rec.lastChanged);
    EXPECT_EQ(screen.outdated, 0);
    EXPECT_EQ(state()->m_aStages[0][0][2].m_nUnClock, 1);  // level 3 still open
    EXPECT_EQ(state()->m_aDifficultUnClock[0], 1);
    EXPECT_TRUE(logContains("cut short after item 11"));
}

TEST_F(CloudHostile, AnotherAccountsCopyIsRefusedAndNothingOfItIsTaken) {
    bootState();
    SignRecorder rec;
    SyncRecorder screen;
    ASSERT_TRUE(signInByDevice(rec));
    const std::vector<uint8_t> theirs = recordWith([](UISetLayerb& s) {
        s.setCoinsValue(8888);
        s.m_sPlayerId = "SOMEONEELSE01";
        s.m_sEmail = "mallory@example.com";
        s.m_sLoginName = "mallory";
        s.m_bAccountRegistered = true;
    });
    uploadAs("dev-B", theirs);
    const std::string before = saveBytes();
    const size_t sent = uploads();
    clearLog();
    pollNow();
    EXPECT_EQ(saveBytes(), before);
    EXPECT_EQ(screen.outdated, 0);
    EXPECT_TRUE(state()->m_sEmail.empty());
    EXPECT_FALSE(state()->m_bAccountRegistered);
    EXPECT_EQ(logCount("belongs to another account"), 1) << logText();
    engine::Clock::advance(6);
    cloud()->update();
    settle();
    EXPECT_EQ(uploads(), sent);
}

TEST_F(CloudHostile, AnAppliedCopyKeepsThisDevicesIdentityAndIsNotSentBack) {
    bootState();
    SignRecorder rec;
    SyncRecorder screen;
    ASSERT_TRUE(signInByDevice(rec));
    state()->m_sLoginName = "walker";
    GameRecord::SaveGameProgress();
    engine::Clock::advance(6);
    cloud()->update();
    settle();
    const std::string me = cloud()->getPlayfabID();
    // A copy naming no account, but carrying identity items of its own.
    const std::vector<uint8_t> theirs = recordWith([](UISetLayerb& s) {
        s.setCoinsValue(7777);
        s.m_sPlayerId.clear();
        s.m_sEmail = "elsewhere@example.com";
        s.m_sLoginName = "stranger";
        s.m_bAccountRegistered = true;
    });
    const uint32_t version = uploadAs("dev-B", theirs);
    const size_t sent = uploads();
    pollNow();
    ASSERT_EQ(screen.outdated, 1);
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 7777);
    EXPECT_EQ(state()->m_sPlayerId, me);
    EXPECT_EQ(state()->m_sLoginName, "walker");
    EXPECT_TRUE(state()->m_sEmail.empty());
    EXPECT_FALSE(state()->m_bAccountRegistered);
    EXPECT_EQ(state()->m_uDataVersion, version);
    // The file says the same at once, and saving it again sends nothing.
    const std::vector<uint8_t> held = GameRecord::encode(*state());
    EXPECT_EQ(saveBytes(), std::string(held.begin(), held.end()));
    GameRecord::SaveGameProgress();
    for (int i = 0; i < 3; ++i) {
        engine::Clock::advance(12);
        cloud()->update();
        cloud()->CheckRemoteDataChanges();
        settle();
    }
    EXPECT_EQ(uploads(), sent);
    EXPECT_EQ(screen.outdated, 1);
    // Until the player changes something.
    changeAndSave(7800);
    settle();
    EXPECT_EQ(uploads(), sent + 1);
}

// Device A plays, device B signs in to the same account and takes A's copy, then A plays on
// offline and signs in again: A's later play survives and reaches B, and B's apply sent nothing.
TEST_F(CloudHostile, TwoDevicesTakingTurnsKeepTheLaterOfflinePlay) {
    const std::string email = "alice@example.com";
    const std::string password = "S3cret-Passw0rd";
    bootState();
    SignRecorder recA;
    ASSERT_TRUE(signInByDevice(recA));
    uint32_t got = 12345;
    cloud()->RegisterUserPassword(email, password, "alice", [&](uint32_t c) { got = c; });
    ASSERT_TRUE(waitFor([&] { return got == 0; }));
    state()->m_bAccountRegistered = true;
    engine::Clock::advance(10);
    changeAndSave(3000);
    settle();
    const uint32_t v1 = store().accountByDevice("dev-A")->dataVersion;

    // B takes A's copy at its e-mail sign-in; nothing goes back up.
    useDevice("dev-B");
    bootState();
    SignRecorder recB;
    const size_t beforeB = uploads();
    ASSERT_TRUE(signInByEmail(recB, email, password));
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 3000);
    EXPECT_EQ(state()->m_uDataVersion, v1);
    EXPECT_EQ(uploads(), beforeB);
    EXPECT_EQ(store().accountByDevice("dev-A")->dataVersion, v1);

    // A plays on offline, then signs in at its next start.
    useDevice("dev-A");
    bootState();
    changeAndSave(3600);
    SignRecorder recA2;
    SyncRecorder screenA;
    ASSERT_TRUE(signInByEmail(recA2, email, password));
    EXPECT_EQ(screenA.outdated, 0);
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 3600);
    ASSERT_GT(store().accountByDevice("dev-A")->dataVersion, v1);

    // And B gets it at its next start.
    useDevice("dev-B");
    bootState();
    SignRecorder recB2;
    ASSERT_TRUE(signInByEmail(recB2, email, password));
    EXPECT_EQ(UISetLayerb::decodeCurrency(state()->m_sCoins), 3600);
}

TEST_F(CloudHostile, FailedUploadsWaitLongerEachTimeUpToFiveMinutes) {
    bootState();
    SignRecorder rec;
    store().injectFailure("UpdateUserData", 500, platform::backend::kErrorInvalidParams);
    ASSERT_TRUE(signInByDevice(rec));
    ASSERT_EQ(uploads(), 1);
    // Each wait after a failure: 5 s, then doubling, at most 300 s.
    const uint32_t waits[] = {5, 10, 20, 40, 80, 160, 300, 300};
    size_t expected = 1;
    for (uint32_t wait : waits) {
        store().injectFailure("UpdateUserData", 500, platform::backend::kErrorInvalidParams);
        engine::Clock::advance(static_cast<int64_t>(wait) - 1);
        cloud()->update();
        settle();
        EXPECT_EQ(uploads(), expected) << "too early, wait " << wait;
        engine::Clock::advance(1);
        cloud()->update();
        settle();
        EXPECT_EQ(uploads(), ++expected) << "wait " << wait;
    }
    EXPECT_TRUE(cloud()->hasPendingCopy());
    // A success starts the wait over.
    engine::Clock::advance(300);
    cloud()->update();
    settle();
    EXPECT_EQ(uploads(), ++expected);
    EXPECT_FALSE(cloud()->hasPendingCopy());
    store().injectFailure("UpdateUserData", 500, platform::backend::kErrorInvalidParams);
    engine::Clock::advance(5);
    changeAndSave(2100);
    settle();
    EXPECT_EQ(uploads(), ++expected);
    engine::Clock::advance(5);
    cloud()->update();
    settle();
    EXPECT_EQ(uploads(), ++expected);
    // A sign-in starts it over as well.
    for (int i = 0; i < 3; ++i) {
        store().injectFailure("UpdateUserData", 500, platform::backend::kErrorInvalidParams);
        changeAndSave(2200 + i);
        engine::Clock::advance(400);
        cloud()->update();
        settle();
    }
    ASSERT_TRUE(cloud()->hasPendingCopy());
    expected = uploads();
    ASSERT_TRUE(signInByDevice(rec));
    store().injectFailure("UpdateUserData", 500, platform::backend::kErrorInvalidParams);
    engine::Clock::advance(5);  // three failures in a row before the sign-in would wait 20 s
    cloud()->update();
    settle();
    EXPECT_EQ(uploads(), ++expected);
    engine::Clock::advance(5);
    cloud()->update();
    settle();
    EXPECT_EQ(uploads(), ++expected);
    EXPECT_FALSE(cloud()->hasPendingCopy());
}

TEST_F(CloudHostile, EveryGetInstanceSetsTheTitleId) {
    const std::string title = PlayfabHelper::getInstance()->getTitleId();
    ASSERT_FALSE(title.empty());
    Settings::setTitleId("SOMETHINGELSE");
    PlayfabHelper::getInstance();
    EXPECT_EQ(Settings::titleId(), title);
    bootState();
    SignRecorder rec;
    Settings::setTitleId("SOMETHINGELSE");
    ASSERT_TRUE(signInByDevice(rec));
    const auto requests = store().requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(json::parse(requests.front().body)["TitleId"], title);
}

// A back-end of our own on 127.0.0.1 that answers the sign-in and the poll with what a test
// gives it, and counts the uploads it gets.
class ThrowawayServer {
public:
    ThrowawayServer() {
        m_http.Post(R"(/Client/([A-Za-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            const std::string call = req.matches[1];
            json data;
            if (call == "LoginWithAndroidDeviceID" || call == "LoginWithEmailAddress") {
                data = {{"SessionTicket", "T-1"},
                        {"PlayFabId", m_playerId},
                        {"NewlyCreated", false},
                        {"InfoResultPayload", {{"UserData", m_loginData}, {"UserDataVersion", m_loginVersion}}}};
            } else if (call == "GetUserData") {
                data = {{"PlayFabId", m_pollPlayerId}, {"DataVersion", m_pollVersion}, {"Data", m_pollData}};
            } else if (call == "UpdateUserData") {
                ++m_uploads;
                data = {{"DataVersion", ++m_pollVersion}};
            } else {
                data = json::object();
            }
            res.set_content(json{{"code", 200}, {"status", "OK"}, {"data", data}}.dump(), "application/json");
        });
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        while (!m_http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ThrowawayServer() {
        m_http.stop();
        m_thread.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    static json userData(const std::string& progress, const std::string& device) {
        return {{"progress", {{"Value", progress}}}, {"device", {{"Value", device}}}, {"level", {{"Value", "0"}}}};
    }
    void setLogin(const std::string& playerId, json data, uint32_t version) {
        std::lock_guard lock(m_mutex);
        m_playerId = playerId;
        m_loginData = std::move(data);
        m_loginVersion = version;
    }
    void setPoll(const std::string& playerId, json data, uint32_t version) {
        std::lock_guard lock(m_mutex);
        m_pollPlayerId = playerId;
        m_pollData = std::move(data);
        m_pollVersion = version;
    }
    int uploads() {
        std::lock_guard lock(m_mutex);
        return m_uploads;
    }

private:
    httplib::Server m_http;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::string m_playerId = "P-ME";
    json m_loginData = json::object();
    uint32_t m_loginVersion = 1;
    std::string m_pollPlayerId = "P-ME";
    json m_pollData = json::object();
    uint32_t m_pollVersion = 1;
    int m_uploads = 0;
};

TEST_F(CloudHostile, AMisbehavingServerLeavesTheSaveAsItWas) {
    ThrowawayServer bad;
    Settings::setBaseUrl(bad.baseUrl());
    UISetLayerb* s = bootState();
    s->setCoinsValue(4321);
    s->m_aStages[0][2][5].m_nUnClock = 1;
    s->m_sPlayerId = "P-ME";
    s->m_uDataVersion = 5;
    GameRecord::SaveGameProgress();
    const std::vector<uint8_t> mine = GameRecord::encode(*s);

    const std::vector<uint8_t> wiped = recordWith([](UISetLayerb& t) { t.setCoinsValue(1); });
    const std::vector<uint8_t> cut = cutAfterItem11(wiped);
    const std::vector<uint8_t> foreign = recordWith([](UISetLayerb& t) {
        t.setCoinsValue(2);
        t.m_sPlayerId = "P-OTHER";
        t.m_sEmail = "mallory@example.com";
    });
    auto encoded = [](const std::vector<uint8_t>& b) { return PlayfabHelper::EncodeProgress(b.data(), b.size()); };

    // At the sign-in: a cut copy of the account signed in.
    bad.setLogin("P-ME", ThrowawayServer::userData(encoded(cut), "dev-B"), 9);
    SignRecorder rec;
    SyncRecorder screen;
    clearLog();
    ASSERT_TRUE(signInByDevice(rec));
    EXPECT_EQ(saveBytes(), std::string(mine.begin(), mine.end()));
    EXPECT_EQ(logCount("cut short after item 11"), 1) << logText();
    // The sign-in's save sends the local progress over the broken copy; only its version changes,
    // in memory.
    const int sent = bad.uploads();
    const uint32_t localVersion = state()->m_uDataVersion;

    struct Case {
        const char* what;
        std::string replyPlayer;
        std::vector<uint8_t> copy;
        const char* logged;
    };
    const Case cases[] = {
        {"a cut copy", "P-ME", cut, "cut short after item 11"},
        {"another account's copy", "P-ME", foreign, "belongs to another account"},
        {"a reply naming another account", "P-OTHER", wiped, "poll reply for another account refused"},
    };
    uint32_t version = 10;
    for (const Case& c : cases) {
        bad.setPoll(c.replyPlayer, ThrowawayServer::userData(encoded(c.copy), "dev-B"), ++version);
        clearLog();
        pollNow();
        EXPECT_TRUE(logContains("RECEIVED!")) << c.what;
        EXPECT_EQ(saveBytes(), std::string(mine.begin(), mine.end())) << c.what;
        EXPECT_EQ(logCount(c.logged), 1) << c.what << "\n" << logText();
        EXPECT_EQ(screen.outdated, 0) << c.what;
        EXPECT_EQ(state()->m_uDataVersion, localVersion) << c.what;
        EXPECT_EQ(state()->getCoinsValue(), 4321) << c.what;
    }
    for (int i = 0; i < 3; ++i) {
        engine::Clock::advance(6);
        cloud()->update();
        settle();
    }
    EXPECT_EQ(bad.uploads(), sent);
}

}  // namespace
