#pragma once
// A stand-in server on 127.0.0.1 with an ephemeral port, and raw JSON calls to it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "backend/LocalServer.h"
#include "backend/Settings.h"

namespace backendtest {

using nlohmann::json;

struct Reply {
    int status = 0;
    json body;
    uint32_t errorCode() const { return body.is_object() ? body.value("errorCode", 0u) : 0u; }
    json data() const { return body.is_object() && body.contains("data") ? body.at("data") : json(); }
};

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override { startServer(""); }
    void TearDown() override { m_server.reset(); }

    void startServer(const std::string& dataDir,
                     const std::function<void(platform::backend::LocalServer::Options&)>& adjust = {}) {
        m_server.reset();
        platform::backend::LocalServer::Options o;
        o.dataDir = dataDir;
        o.titleId = platform::backend::Settings::kDefaultTitleId;
        o.passwordIterations = 1000;  // cheap in tests; the format keeps the count per account
        if (adjust) adjust(o);
        m_server = std::make_unique<platform::backend::LocalServer>(o);
        ASSERT_TRUE(m_server->start());
    }

    Reply post(const std::string& call, const json& body, const std::string& ticket = "") {
        return postRaw(call, body.dump(), ticket);
    }

    Reply postRaw(const std::string& call, const std::string& body, const std::string& ticket = "") {
        httplib::Client cli("127.0.0.1", m_server->port());
        httplib::Headers headers;
        if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
        auto res = cli.Post(("/Client/" + call).c_str(), headers, body, "application/json");
        Reply r;
        if (!res) return r;
        r.status = res->status;
        r.body = json::parse(res->body, nullptr, false);
        return r;
    }

    json deviceLogin(const std::string& device, bool create = true) {
        return json{{"TitleId", platform::backend::Settings::kDefaultTitleId},
                    {"AndroidDeviceId", device},
                    {"AndroidDevice", "Desk"},
                    {"OS", "1"},
                    {"CreateAccount", create},
                    {"InfoRequestParameters", {{"GetUserData", true}}}};
    }

    // Signs a device in and returns its session ticket.
    std::string ticketFor(const std::string& device) {
        Reply r = post("LoginWithAndroidDeviceID", deviceLogin(device));
        EXPECT_EQ(r.status, 200);
        return r.data().value("SessionTicket", "");
    }

    std::unique_ptr<platform::backend::LocalServer> m_server;
};

}  // namespace backendtest
