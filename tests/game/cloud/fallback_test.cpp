// A registered player on a second phone whose e-mail sign-in does not happen at boot: the device
// id signs in instead and lands on the phone's own account. That session must neither move the
// save to that account nor mix the two accounts' progress, and the next e-mail sign-in must keep
// and upload what was played meanwhile.
#include <optional>

#include "CloudFixture.h"
#include "backend/Errors.h"

using namespace cloudtest;
using nlohmann::json;
using platform::backend::Settings;

namespace {

const std::string kEmail = "alice@example.com";
const std::string kPassword = "S3cret-Passw0rd";
const char* const kHeldLog = "cloud sync held until its e-mail sign-in";

// The boot's sign-in: the e-mail account first, the device id once when that fails.
struct BootSignIn : PlayfabHelper::PlayfabSignListener {
    bool emailAttempt = false;
    int successes = 0;
    int failures = 0;
    bool OnLoginSuccess(bool) override {
        ++successes;
        return false;
    }
    void OnLoginFail(uint32_t) override {
        ++failures;
        if (emailAttempt) {
            emailAttempt = false;
            PlayfabHelper::getInstance()->LoginWithDeviceID();
        }
    }
};

// How the registered account fails to sign in at boot.
enum class Miss { EmailRefused, NoPasswordKept };

class CloudFallback : public CloudTest, public ::testing::WithParamInterface<Miss> {
protected:
    int32_t coins() { return UISetLayerb::decodeCurrency(state()->m_sCoins); }
    std::vector<uint8_t> decoded(const std::optional<platform::backend::Account>& acc) {
        std::vector<uint8_t> out;
        if (acc && acc->data.count("progress"))
            PlayfabHelper::DecodeProgress(acc->data.at("progress").value, out, nullptr);
        return out;
    }
    // Minutes of play: saves, upload ticks and polls well past both throttles.
    void playFor(int32_t endCoins) {
        for (int i = 0; i < 4; ++i) {
            engine::Clock::advance(12);
            changeAndSave(endCoins - 3 + i);
            cloud()->update();
            cloud()->CheckRemoteDataChanges();
            settle();
        }
    }
    // Restarts the app on dev-B: same folder, new game state and helper.
    void restart() {
        useDevice("dev-B");
        bootState();
        clearLog();
    }

    // The e-mail account lives on dev-A; dev-B was played as a guest first (its own account holds
    // 111 coins), then signed in by e-mail, played to 4000 (uploaded) and 4500 (still waiting when
    // the app was killed).
    void registeredOnSecondPhone() {
        auto login = store().handle(
            "LoginWithAndroidDeviceID",
            json{
                {"TitleId", Settings::kDefaultTitleId}, {"AndroidDeviceId", "dev-A"}, {"CreateAccount", true}}
                .dump(),
            "");
        const std::string ticketA = login.body["data"]["SessionTicket"];
        store().handle("AddUsernamePassword",
                       json{{"Username", "alice"}, {"Email", kEmail}, {"Password", kPassword}}.dump(),
                       ticketA);
        bootState();
        const std::vector<uint8_t> onA = bytesWithCoins(3000);
        store().handle("UpdateUserData",
                       json{{"Data",
                             {{"progress", PlayfabHelper::EncodeProgress(onA.data(), onA.size())},
                              {"level", "0"},
                              {"device", "dev-A"}}}}
                           .dump(),
                       ticketA);
        m_idA = store().accountByEmail(kEmail)->playFabId;

        useDevice("dev-B");
        bootState();
        SignRecorder guest;
        ASSERT_TRUE(signInByDevice(guest));
        engine::Clock::advance(10);
        changeAndSave(111);
        settle();
        ASSERT_EQ(decoded(store().accountByDevice("dev-B")).size(), saveBytes().size());

        SignRecorder byEmail;
        PlayfabHelper::StorePassword(kEmail, kPassword);
        cloud()->LoginWithEmail(kEmail, kPassword);
        ASSERT_TRUE(waitFor([&] { return byEmail.successes == 1; }));
        settle();
        ASSERT_EQ(coins(), 3000);
        ASSERT_EQ(state()->m_sPlayerId, m_idA);
        ASSERT_TRUE(state()->m_bAccountRegistered);
        engine::Clock::advance(10);
        changeAndSave(4000);
        settle();
        const std::vector<uint8_t> uploaded = decoded(store().accountById(m_idA));
        ASSERT_EQ(std::string(uploaded.begin(), uploaded.end()), saveBytes());
        changeAndSave(4500);  // inside the throttle
        ASSERT_TRUE(cloud()->hasPendingCopy());
        m_idB = store().accountByDevice("dev-B")->playFabId;
        ASSERT_NE(m_idA, m_idB);
    }

    // The boot's sign-in on dev-B with the e-mail account missed the given way.
    void bootMissingTheEmailAccount(Miss miss, BootSignIn& boot) {
        if (miss == Miss::NoPasswordKept) {
            platform::CredentialStore::setShared(std::make_unique<platform::MemoryCredentialStore>());
            ASSERT_TRUE(PlayfabHelper::ReadStoredPassword(kEmail).empty());
            cloud()->LoginWithDeviceID();
        } else {
            store().injectFailure("LoginWithEmailAddress", 400,
                                  platform::backend::kErrorInvalidEmailOrPassword);
            boot.emailAttempt = true;
            cloud()->LoginWithEmail(kEmail, PlayfabHelper::ReadStoredPassword(kEmail));
        }
        ASSERT_TRUE(waitFor([&] { return boot.successes == 1; })) << logText();
        settle();
        EXPECT_EQ(boot.failures, miss == Miss::EmailRefused ? 1 : 0);
    }

    std::string m_idA;
    std::string m_idB;
};

TEST_P(CloudFallback, TheDeviceIdSessionKeepsTheSaveAndSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(registeredOnSecondPhone());
    const auto accountA = store().accountById(m_idA);
    const auto accountB = store().accountById(m_idB);
    const size_t uploadsBefore = uploads();
    const size_t pollsBefore = store().countRequests("GetUserData");

    restart();
    const std::string saved = saveBytes();
    ASSERT_EQ(coins(), 4500);
    BootSignIn boot;
    SyncRecorder screen;
    ASSERT_NO_FATAL_FAILURE(bootMissingTheEmailAccount(GetParam(), boot));

    // Signed in (the boot goes on, the account dialog is reachable), but the save is as it was.
    EXPECT_TRUE(cloud()->getm_bSignedIn());
    EXPECT_EQ(cloud()->getPlayfabID(), m_idB);
    EXPECT_TRUE(cloud()->isSyncHeld());
    EXPECT_EQ(screen.outdated, 0);
    EXPECT_EQ(saveBytes(), saved);
    EXPECT_EQ(coins(), 4500);
    EXPECT_EQ(state()->m_sPlayerId, m_idA);
    EXPECT_EQ(state()->m_sEmail, kEmail);
    EXPECT_TRUE(state()->m_bAccountRegistered);

    // Playing on: saved locally, waiting, never sent; nothing is polled or applied.
    playFor(5000);
    EXPECT_EQ(coins(), 5000);
    EXPECT_TRUE(cloud()->hasPendingCopy());
    EXPECT_EQ(uploads(), uploadsBefore);
    EXPECT_EQ(store().countRequests("GetUserData"), pollsBefore);
    EXPECT_EQ(screen.outdated, 0);
    EXPECT_EQ(logCount(kHeldLog), 1);

    // Neither account's copy moved.
    EXPECT_EQ(store().accountById(m_idB)->dataVersion, accountB->dataVersion);
    EXPECT_EQ(decoded(store().accountById(m_idB)), decoded(accountB));
    EXPECT_EQ(store().accountById(m_idA)->dataVersion, accountA->dataVersion);
    EXPECT_EQ(decoded(store().accountById(m_idA)), decoded(accountA));

    // The file still belongs to the e-mail account.
    UISetLayerb::purgeShared();
    GameRecord::LoadGameProgress();
    EXPECT_EQ(state()->m_sPlayerId, m_idA);
    EXPECT_EQ(state()->m_sEmail, kEmail);
    EXPECT_TRUE(state()->m_bAccountRegistered);
    EXPECT_EQ(coins(), 5000);
}

TEST_P(CloudFallback, TheNextEmailSignInKeepsWhatWasPlayedAndUploadsIt) {
    ASSERT_NO_FATAL_FAILURE(registeredOnSecondPhone());
    const auto accountB = store().accountById(m_idB);
    restart();
    {
        BootSignIn boot;
        ASSERT_NO_FATAL_FAILURE(bootMissingTheEmailAccount(GetParam(), boot));
        playFor(5000);
    }
    PlayfabHelper::StorePassword(kEmail, kPassword);  // typed again in the account dialog, or kept

    restart();
    ASSERT_EQ(coins(), 5000);
    SignRecorder rec;
    SyncRecorder screen;
    cloud()->LoginWithEmail(kEmail, PlayfabHelper::ReadStoredPassword(kEmail));
    ASSERT_TRUE(waitFor([&] { return rec.successes == 1; })) << logText();
    settle();
    EXPECT_FALSE(rec.lastChanged);
    EXPECT_FALSE(cloud()->isSyncHeld());
    EXPECT_EQ(screen.outdated, 0);
    EXPECT_EQ(coins(), 5000);  // not the e-mail account's older 4000
    EXPECT_EQ(state()->m_sPlayerId, m_idA);

    const auto accountA = store().accountById(m_idA);
    const std::vector<uint8_t> inCloud = decoded(accountA);
    EXPECT_EQ(std::string(inCloud.begin(), inCloud.end()), saveBytes());
    EXPECT_EQ(state()->m_uDataVersion, accountA->dataVersion);
    EXPECT_FALSE(cloud()->hasPendingCopy());
    EXPECT_EQ(store().accountById(m_idB)->dataVersion, accountB->dataVersion);

    // And the sync runs as usual from here on.
    engine::Clock::advance(10);
    changeAndSave(6000);
    settle();
    const std::vector<uint8_t> later = decoded(store().accountById(m_idA));
    EXPECT_EQ(std::string(later.begin(), later.end()), saveBytes());
    EXPECT_EQ(coins(), 6000);
}

INSTANTIATE_TEST_SUITE_P(Boot, CloudFallback, ::testing::Values(Miss::EmailRefused, Miss::NoPasswordKept),
                         [](const ::testing::TestParamInfo<Miss>& info) {
                             return info.param == Miss::EmailRefused ? std::string("EmailRefused")
                                                                     : std::string("NoPasswordKept");
                         });

// The e-mail was linked to this phone's own account: the device id reaches the same account, so
// the fallback session syncs as usual.
TEST_F(CloudTest, AFallbackThatReachesTheSavesOwnAccountSyncsAsUsual) {
    bootState();
    SignRecorder rec;
    ASSERT_TRUE(signInByDevice(rec));
    uint32_t linked = 12345;
    cloud()->RegisterUserPassword(kEmail, kPassword, "alice", [&](uint32_t c) { linked = c; });
    ASSERT_TRUE(waitFor([&] { return linked == 0; }));
    state()->m_bAccountRegistered = true;
    GameRecord::SaveGameProgress();
    settle();
    const std::string id = state()->m_sPlayerId;

    useDevice("dev-A");
    bootState();
    clearLog();
    store().injectFailure("LoginWithEmailAddress", 400, platform::backend::kErrorInvalidEmailOrPassword);
    BootSignIn boot;
    boot.emailAttempt = true;
    cloud()->LoginWithEmail(kEmail, kPassword);
    ASSERT_TRUE(waitFor([&] { return boot.successes == 1; }));
    settle();
    EXPECT_FALSE(cloud()->isSyncHeld());
    EXPECT_FALSE(logContains(kHeldLog));
    EXPECT_EQ(cloud()->getPlayfabID(), id);
    const size_t before = uploads();
    engine::Clock::advance(10);
    state()->setCoinsValue(2345);
    GameRecord::SaveGameProgress();
    settle();
    EXPECT_EQ(uploads(), before + 1);
    std::vector<uint8_t> inCloud;
    PlayfabHelper::DecodeProgress(store().accountById(id)->data.at("progress").value, inCloud, nullptr);
    EXPECT_EQ(std::string(inCloud.begin(), inCloud.end()), saveBytes());
}

}  // namespace
