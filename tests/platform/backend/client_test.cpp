// Our back-end client against the stand-in server: requests as the API wants them, results only
// in a later main-thread drain, error codes passed through unchanged, our own codes for replies
// that never came or cannot be read.
#include "backend/Client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "ServerFixture.h"
#include "backend/Errors.h"
#include "engine/system/HttpClient.h"
#include "engine/system/MainThread.h"

using namespace platform::backend;
using backendtest::json;

namespace {

class BackendClient : public backendtest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        engine::MainThread::clear();
        Settings::reset();
        Settings::setBaseUrl(m_server->baseUrl());
    }
    void TearDown() override {
        Client::destroyInstance();
        engine::HttpClient::destroyInstance();
        engine::MainThread::clear();
        Settings::reset();
        ServerFixture::TearDown();
    }

    // Drains the main-thread queue until the condition holds; waits for the socket, times nothing.
    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i) {
            engine::MainThread::drain();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    LoginResult signIn(const std::string& device) {
        LoginResult got;
        bool done = false;
        LoginWithAndroidDeviceIdRequest req;
        req.androidDeviceId = device;
        req.androidDevice = "Desk";
        req.os = "14";
        req.infoRequestParameters.getUserData = true;
        Client::getInstance()->loginWithAndroidDeviceId(
            req,
            [&](const LoginResult& r) {
                got = r;
                done = true;
            },
            [&](const ApiError& e) {
                ADD_FAILURE() << e.report();
                done = true;
            });
        EXPECT_TRUE(pumpUntil([&] { return done; }));
        return got;
    }

    Client* client() { return Client::getInstance(); }
};

TEST_F(BackendClient, DeviceSignInSendsTheApiFieldsAndKeepsTheSession) {
    bool done = false;
    LoginResult got;
    LoginWithAndroidDeviceIdRequest req;
    req.androidDeviceId = "dev-A";
    req.androidDevice = "Desk";
    req.os = "14";
    req.infoRequestParameters.getUserData = true;
    client()->loginWithAndroidDeviceId(
        req,
        [&](const LoginResult& r) {
            got = r;
            done = true;
        },
        [&](const ApiError&) { done = true; });
    // Never inside the call, always in a later drain on this thread.
    EXPECT_FALSE(done);
    EXPECT_EQ(client()->pendingCalls(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_TRUE(got.newlyCreated);
    EXPECT_TRUE(got.hasInfoResultPayload);
    EXPECT_EQ(got.userDataVersion, 0u);
    EXPECT_TRUE(client()->hasSession());
    EXPECT_EQ(client()->pendingCalls(), 0u);

    const auto requests = m_server->store().requests();
    ASSERT_EQ(requests.size(), 1u);
    const json body = json::parse(requests[0].body);
    EXPECT_EQ(body["TitleId"], Settings::kDefaultTitleId);
    EXPECT_EQ(body["AndroidDeviceId"], "dev-A");
    EXPECT_EQ(body["AndroidDevice"], "Desk");
    EXPECT_EQ(body["OS"], "14");
    EXPECT_EQ(body["CreateAccount"], true);
    EXPECT_EQ(body["InfoRequestParameters"]["GetUserData"], true);
    EXPECT_EQ(body["InfoRequestParameters"]["GetTitleData"], false);
}

TEST_F(BackendClient, UserDataRoundTripsWithVersions) {
    const LoginResult me = signIn("dev-A");
    uint32_t version = 0;
    bool done = false;
    client()->updateUserData(
        {{{"level", "9"}, {"device", "dev-A"}}, ""},
        [&](uint32_t v) {
            version = v;
            done = true;
        },
        [&](const ApiError& e) {
            ADD_FAILURE() << e.report();
            done = true;
        });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_EQ(version, 1u);

    for (const auto& [since, expectData] : {std::pair<uint32_t, bool>{0, true}, {1, false}}) {
        GetUserDataResult r;
        done = false;
        GetUserDataRequest req;
        req.playFabId = me.playFabId;
        req.ifChangedFromDataVersion = since;
        client()->getUserData(
            req,
            [&](const GetUserDataResult& g) {
                r = g;
                done = true;
            },
            [&](const ApiError& e) {
                ADD_FAILURE() << e.report();
                done = true;
            });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        EXPECT_EQ(r.dataVersion, 1u);
        EXPECT_EQ(r.playFabId, me.playFabId);
        EXPECT_EQ(r.data.count("level") == 1, expectData) << since;
        if (expectData) {
            EXPECT_EQ(r.data["level"].value, "9");
        }
    }
}

TEST_F(BackendClient, ServiceErrorCodesReachTheCallerUnchanged) {
    signIn("dev-A");
    for (uint32_t code : {kErrorInvalidParams, kErrorAccountNotFound, kErrorInvalidEmailAddress,
                          kErrorEmailAddressNotAvailable, kErrorInvalidUsername, kErrorInvalidPassword,
                          kErrorUsernameNotAvailable, kErrorInvalidEmailOrPassword, kErrorNoContactEmail}) {
        m_server->store().injectFailure("AddUsernamePassword", 400, code);
        ApiError got;
        bool done = false;
        client()->addUsernamePassword(
            {"alice", "alice@example.com", "hunter22"}, [&](const std::string&) { done = true; },
            [&](const ApiError& e) {
                got = e;
                done = true;
            });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        EXPECT_EQ(got.errorCode, code);
        EXPECT_EQ(got.httpStatus, 400);
        EXPECT_EQ(got.error, errorName(code));
    }
}

TEST_F(BackendClient, RealValidationFailuresCarryTheirCodes) {
    signIn("dev-A");
    ApiError got;
    bool done = false;
    client()->addUsernamePassword(
        {"alice", "alice@example.com", "123"}, [&](const std::string&) { done = true; },
        [&](const ApiError& e) {
            got = e;
            done = true;
        });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_EQ(got.errorCode, kErrorInvalidPassword);
    // The report is for the log: the service's words, never the request.
    EXPECT_EQ(got.report().find("123"), std::string::npos);
}

TEST_F(BackendClient, AuthenticatedCallsBeforeASignInSendNothing) {
    ApiError got;
    bool done = false;
    client()->getUserData(
        {}, [&](const GetUserDataResult&) { done = true; },
        [&](const ApiError& e) {
            got = e;
            done = true;
        });
    EXPECT_FALSE(done);
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_EQ(got.errorCode, kErrorNotSignedIn);
    EXPECT_EQ(m_server->store().requests().size(), 0u);
}

TEST_F(BackendClient, OfflineAndUnreachableFailWithOurOwnNonZeroCodes) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        uint32_t code;
    };
    const int deadPort = [] {
        // A port that was free a moment ago: nothing listens there.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return static_cast<int>(ntohs(addr.sin_port));
    }();
    const Case cases[] = {
        {"offline", [] { Settings::setOffline(true); }, kErrorOffline},
        {"nothing listening",
         [deadPort] { Settings::setBaseUrl("http://127.0.0.1:" + std::to_string(deadPort)); },
         kErrorConnection},
    };
    for (const auto& c : cases) {
        Settings::reset();
        c.arrange();
        ApiError got;
        bool done = false;
        LoginWithAndroidDeviceIdRequest req;
        req.androidDeviceId = "dev-A";
        client()->loginWithAndroidDeviceId(
            req, [&](const LoginResult&) { done = true; },
            [&](const ApiError& e) {
                got = e;
                done = true;
            });
        ASSERT_TRUE(pumpUntil([&] { return done; })) << c.what;
        EXPECT_EQ(got.errorCode, c.code) << c.what;
        EXPECT_NE(got.errorCode, 0u) << c.what;
        EXPECT_FALSE(client()->hasSession()) << c.what;
    }
    EXPECT_EQ(m_server->store().requests().size(), 0u);
}

TEST(BackendSettings, DefaultsAreTheShippedTitleAndTheEnvironmentOverridesThem) {
    Settings::reset();
    EXPECT_EQ(Settings::titleId(), Settings::kDefaultTitleId);
    EXPECT_EQ(Settings::baseUrl(), std::string("https://") + Settings::kDefaultTitleId + ".playfabapi.com");
    const std::string tpl = Settings::recoveryTemplateId();
    EXPECT_EQ(tpl.size(), 16u);
    EXPECT_EQ(tpl.find_first_not_of("0123456789ABCDEFabcdef"), std::string::npos) << tpl;
    EXPECT_FALSE(Settings::offline());

    Settings::setTitleId("AB12");
    EXPECT_EQ(Settings::baseUrl(), "https://AB12.playfabapi.com");  // the address follows the title
    Settings::setBaseUrl("http://127.0.0.1:9/");
    EXPECT_EQ(Settings::baseUrl(), "http://127.0.0.1:9");
    Settings::setBaseUrl("");
    EXPECT_EQ(Settings::baseUrl(), "https://AB12.playfabapi.com");

    Settings::reset();
    ::setenv("EMBERFOLD_BACKEND_URL", "http://127.0.0.1:7/", 1);
    ::setenv("EMBERFOLD_BACKEND_TITLE_ID", "CD34", 1);
    ::setenv("EMBERFOLD_BACKEND_RECOVERY_TEMPLATE", "00112233AABBCCDD", 1);
    Settings::loadFromEnvironment();
    EXPECT_EQ(Settings::baseUrl(), "http://127.0.0.1:7");
    EXPECT_EQ(Settings::titleId(), "CD34");
    EXPECT_EQ(Settings::recoveryTemplateId(), "00112233AABBCCDD");
    // Empty variables leave the values alone.
    ::setenv("EMBERFOLD_BACKEND_TITLE_ID", "", 1);
    Settings::loadFromEnvironment();
    EXPECT_EQ(Settings::titleId(), "CD34");
    ::unsetenv("EMBERFOLD_BACKEND_URL");
    ::unsetenv("EMBERFOLD_BACKEND_TITLE_ID");
    ::unsetenv("EMBERFOLD_BACKEND_RECOVERY_TEMPLATE");
    Settings::reset();
    EXPECT_EQ(Settings::titleId(), Settings::kDefaultTitleId);
}

TEST(BackendReplies, UnreadableRepliesAreBadRepliesNeverSuccess) {
    struct Case {
        long status;
        const char* body;
        uint32_t code;
    };
    const Case cases[] = {
        {500, "<html>oops</html>", kErrorBadReply},
        {400, "{\"code\":400}", kErrorBadReply},
        {400, "{\"errorCode\":0}", kErrorBadReply},
        {400, "{\"errorCode\":\"1000\"}", kErrorBadReply},
        {400, "[1,2]", kErrorBadReply},
        {0, "", kErrorConnection},
        {401, "{\"errorCode\":1074,\"error\":\"NotAuthenticated\",\"errorMessage\":\"m\"}",
         kErrorNotAuthenticated},
    };
    for (const auto& c : cases) {
        const ApiError e = parseError(c.status, c.body, "refused");
        EXPECT_EQ(e.errorCode, c.code) << c.body;
    }
    LoginResult r;
    EXPECT_FALSE(parseLoginResult(json{{"PlayFabId", "X"}}, r));
    EXPECT_FALSE(parseLoginResult(json{{"SessionTicket", ""}, {"PlayFabId", "X"}}, r));
    EXPECT_FALSE(parseLoginResult(json::array(), r));
    EXPECT_TRUE(parseLoginResult(json{{"SessionTicket", "t"}, {"PlayFabId", "X"}}, r));
    EXPECT_FALSE(r.hasInfoResultPayload);
    UserDataMap m;
    EXPECT_TRUE(parseUserData(json{{"a", {{"Value", "1"}}}, {"b", {{"Value", 2}}}, {"c", 3}}, m));
    EXPECT_EQ(m.size(), 1u);
    EXPECT_FALSE(parseUserData(json("text"), m));
}

TEST_F(BackendClient, ADestroyedClientDropsRepliesInFlight) {
    bool called = false;
    LoginWithAndroidDeviceIdRequest req;
    req.androidDeviceId = "dev-A";
    client()->loginWithAndroidDeviceId(
        req, [&](const LoginResult&) { called = true; }, [&](const ApiError&) { called = true; });
    Client::destroyInstance();
    for (int i = 0; i < 50; ++i) {
        engine::MainThread::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(called);
}

}  // namespace
