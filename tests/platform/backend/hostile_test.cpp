// The stand-in server against hostile clients: bodies nested without end, bodies past the size
// limit however they are framed, floods of requests, and connections that trickle their headers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "ServerFixture.h"
#include "backend/AccountStore.h"
#include "backend/Errors.h"

using namespace platform::backend;
using backendtest::json;
using backendtest::Reply;

namespace {

using SteadyClock = std::chrono::steady_clock;

// A plain TCP connection to the server, for requests no well-behaved client would send.
class RawConnection {
public:
    explicit RawConnection(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawConnection() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }

    // False once the server has closed the connection.
    bool send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Everything the server sends until it closes the connection or the wait runs out.
    std::string readUntilClosed(int waitMs) {
        std::string got;
        const auto until = SteadyClock::now() + std::chrono::milliseconds(waitMs);
        char buf[4096];
        while (SteadyClock::now() < until) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0) {
                m_closed = true;
                break;
            }
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }
    bool closedByServer() const { return m_closed; }

private:
    int m_fd = -1;
    bool m_closed = false;
};

std::string postHeaders(const std::string& call, const std::string& extra) {
    return "POST /Client/" + call + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           extra + "\r\n";
}

int statusOf(const std::string& reply) {
    if (reply.rfind("HTTP/1.1 ", 0) != 0 || reply.size() < 12) return 0;
    return std::atoi(reply.substr(9, 3).c_str());
}

std::string nested(size_t depth, char open, char close) {
    std::string s;
    s.reserve(depth * (open == '{' ? 6 : 2));
    for (size_t i = 0; i < depth; ++i) s += open == '{' ? std::string("{\"\":") : std::string(1, open);
    if (open == '{') s += "1";
    s.append(depth, close);
    return s;
}

class HostileClients : public backendtest::ServerFixture {
protected:
    // The server still signs a device in: it is up and serving.
    void expectStillServing() {
        const Reply r = post("LoginWithAndroidDeviceID", deviceLogin("still-here"));
        EXPECT_EQ(r.status, 200);
    }
};

TEST_F(HostileClients, NestingPastTheBoundIsRefusedOnEveryCallWithoutATicket) {
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // A sign-in body with one field nested n deep: the body itself is one level.
    auto loginNested = [&](size_t n) {
        std::string b = deviceLogin("dev-N").dump();
        b.pop_back();
        return b + ",\"Extra\":" + nested(n, '[', ']') + "}";
    };
    const Case cases[] = {
        {"arrays at the bound", loginNested(kMaxJsonDepth - 1), 200},
        {"arrays one past the bound", loginNested(kMaxJsonDepth), 400},
        {"arrays 200,000 deep", nested(200000, '[', ']'), 400},
        {"objects 150,000 deep", nested(150000, '{', '}'), 400},
        {"unclosed arrays 200,000 deep", std::string(200000, '['), 400},
        {"brackets inside a text do not count", "{\"a\":\"" + std::string(100000, '[') + "\"}", 400},
    };
    for (const char* call : {"LoginWithAndroidDeviceID", "GetUserData", "NoSuchCall"}) {
        for (const Case& k : cases) {
            const Reply r = postRaw(call, k.body);
            const bool deep = r.body.is_object() &&
                              r.body.value("errorMessage", "").find("nests deeper") != std::string::npos;
            if (std::string(call) == "LoginWithAndroidDeviceID") {
                EXPECT_EQ(r.status, k.status) << k.name;
            }
            EXPECT_EQ(deep, k.status == 400 && std::string(k.name).find("text") == std::string::npos)
                << call << ": " << k.name;
        }
    }
    expectStillServing();
    // The log keeps no trace of the nesting either.
    for (const auto& rec : m_server->store().requests())
        EXPECT_LE(rec.body.size(), 16u * 1024 + 3) << rec.call;
}

TEST_F(HostileClients, SecretRedactionStopsAtTheDepthBound) {
    json deep = json::object({{"Password", "hunter22"}});
    for (size_t i = 0; i < kMaxJsonDepth + 10; ++i) deep = json::array({deep});
    const json out = redactSecrets(deep);
    EXPECT_EQ(out.dump().find("hunter22"), std::string::npos);
    json shallow = {{"a", {{"Password", "hunter22"}, {"b", 2}}}};
    EXPECT_EQ(redactSecrets(shallow), (json{{"a", {{"Password", "***"}, {"b", 2}}}}));
}

TEST_F(HostileClients, BodiesPastTheLimitAre413HoweverFramed) {
    startServer("", [](LocalServer::Options& o) { o.maxBodyBytes = 64 * 1024; });
    const std::string chunk(16 * 1024, ' ');
    auto chunked = [&](size_t chunks) {
        std::string s;
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        for (size_t i = 0; i < chunks; ++i) s += size + chunk + "\r\n";
        return s;
    };
    {
        // Chunked, far past the limit: refused after at most the limit, connection closed.
        RawConnection c(m_server->port());
        ASSERT_TRUE(c.ok());
        c.send(postHeaders("LoginWithAndroidDeviceID", "Transfer-Encoding: chunked\r\n"));
        for (int i = 0; i < 320 && c.send(chunked(1)); ++i) {
        }
        const std::string reply = c.readUntilClosed(3000);
        EXPECT_EQ(statusOf(reply), 413) << reply.substr(0, 200);
        EXPECT_NE(reply.find("RequestEntityTooLarge"), std::string::npos);
        EXPECT_TRUE(c.closedByServer());
    }
    {
        // A declared length past the limit is answered before any of the body is sent.
        RawConnection c(m_server->port());
        c.send(postHeaders("LoginWithAndroidDeviceID", "Content-Length: 20971520\r\n"));
        const std::string reply = c.readUntilClosed(2000);
        EXPECT_EQ(statusOf(reply), 413);
        EXPECT_TRUE(c.closedByServer());
    }
    {
        // Chunked under the limit is an ordinary request.
        const std::string body = deviceLogin("dev-C").dump();
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", body.size());
        RawConnection c(m_server->port());
        c.send(
            postHeaders("LoginWithAndroidDeviceID", "Transfer-Encoding: chunked\r\nConnection: close\r\n") +
            size + body + "\r\n0\r\n\r\n");
        EXPECT_EQ(statusOf(c.readUntilClosed(3000)), 200);
    }
    EXPECT_EQ(m_server->store().countRequests("LoginWithAndroidDeviceID"), 1u);
    expectStillServing();
}

TEST_F(HostileClients, TheRequestLogKeepsRecentRequestsWithCutBodies) {
    startServer("", [](LocalServer::Options& o) {
        o.requestLogSize = 8;
        o.requestLogBodyBytes = 1024;
    });
    const std::string big(300 * 1024, 'x');
    for (int i = 0; i < 20; ++i) {
        json body = deviceLogin("dev-" + std::to_string(i));
        body["Padding"] = big;
        body["Password"] = "hunter22";
        post("LoginWithAndroidDeviceID", body);
    }
    const auto log = m_server->store().requests();
    ASSERT_EQ(log.size(), 8u);
    EXPECT_NE(log.back().body.find("dev-19"), std::string::npos);  // the most recent, in order
    EXPECT_NE(log.front().body.find("dev-12"), std::string::npos);
    for (const auto& rec : log) {
        EXPECT_LE(rec.body.size(), 1024u + 3);
        EXPECT_EQ(rec.body.find("hunter22"), std::string::npos);
    }
    EXPECT_EQ(m_server->store().countRequests("LoginWithAndroidDeviceID"), 20u);
}

TEST_F(HostileClients, SlowClientsAreCutAtTheHeaderDeadlineAndStarveNoOne) {
    startServer("", [](LocalServer::Options& o) { o.headerDeadlineMs = 1500; });
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 60; ++i) {
        slow.push_back(std::make_unique<RawConnection>(m_server->port()));
        ASSERT_TRUE(slow.back()->ok());
        slow.back()->send("POST /Client/LoginWithAndroidDeviceID HTTP/1.1\r\nHost: 1");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (auto& c : slow) c->send("2");  // still trickling

    // A normal sign-in beside them is answered while they are all still held.
    httplib::Client cli("127.0.0.1", m_server->port());
    cli.set_read_timeout(1, 0);
    auto res =
        cli.Post("/Client/LoginWithAndroidDeviceID", deviceLogin("dev-normal").dump(), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(m_server->timedOutConnections(), 0u);

    // Then every trickling connection is closed at its deadline.
    for (auto& c : slow) {
        c->readUntilClosed(4000);
        EXPECT_TRUE(c->closedByServer());
    }
    EXPECT_EQ(m_server->timedOutConnections(), 60u);
    expectStillServing();
}

TEST_F(HostileClients, OneAddressHoldsAtMostItsShareOfConnections) {
    startServer("", [](LocalServer::Options& o) { o.maxConnectionsPerAddress = 4; });
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(m_server->port()));
        held.back()->send("POST /Client/GetUserData HTTP/1.1\r\n");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    RawConnection extra(m_server->port());
    EXPECT_EQ(statusOf(extra.readUntilClosed(2000)), 503);
    EXPECT_TRUE(extra.closedByServer());
    EXPECT_EQ(m_server->refusedConnections(), 1u);
    held.clear();  // closing them frees the address's share
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    expectStillServing();
}

}  // namespace
