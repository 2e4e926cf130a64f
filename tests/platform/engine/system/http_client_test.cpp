/*
 * Runs the HTTP client against a real server on the loopback interface and checks how replies
 * travel back. A request goes out through send(), its reply is queued on MainThread, and the
 * callback runs when the test thread drains that queue. Tests that need a reply use pumpUntil(),
 * while those about queued replies poll pending() without draining. Callbacks therefore write
 * plain locals, whereas flags shared with the server's handlers are atomic. Handlers must be
 * registered before the request that needs them is sent.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/system/HttpClient.h"
#include "engine/system/MainThread.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

// A local server on 127.0.0.1 with an ephemeral port, stopped and joined at the end of the test.
class LocalServer {
public:
    LocalServer() {
        // Bound before the thread starts, so m_port is already known when the constructor returns
        // and url() can be used at once.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // The socket already listens once bound, so early requests wait in its backlog.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~LocalServer() {
        // stop() makes the listening call return; without it the join would wait forever. The join
        // must come before the members go, since the thread uses m_server.
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    httplib::Server& server() { return m_server; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int port() const { return m_port; }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The client goes first and the queue second, so replies it had posted by then are swept
        // away too. This also runs before a test has made a client, so destroyInstance() has to
        // accept that.
        HttpClient::destroyInstance();
        engine::MainThread::clear();
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        engine::MainThread::clear();
    }

    // Runs frames (main-thread drains) until the flag is set; the deadline only guards a hang.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The flag is looked at before the clock, so a callback run by the last drain still counts
        // even if the deadline has just passed. The short sleep leaves time for the client and
        // server threads.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::MainThread::drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // A port nothing listens on: bind one without listening, note it, close it.
    static int closedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Port 1 is the fallback when no socket can be made or bound.
        if (fd < 0) return 1;
        // Zeroed, so sin_port is 0 and bind() lets the system pick a free port.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        int port = 1;
        // getsockname() writes the chosen port back into addr in network byte order, hence the
        // ntohs().
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        ::close(fd);
        return port;
    }
};

TEST_F(HttpClientTest, PostReplyArrivesOnlyWhenTheMainThreadDrains) {
    LocalServer local;
    // Set on a server thread and read here, so it must be atomic; reply needs no such care because
    // its callback runs in a drain on this thread.
    std::atomic<bool> served{false};
    local.server().Post("/Client/LoginWithEmailAddress",
                        [&](const httplib::Request& req, httplib::Response& res) {
                            // Sends the request's own header back in the reply, so one exchange
                            // shows that headers travel both ways.
                            res.set_header("X-Seen-Auth", req.get_header_value("X-Authentication"));
                            res.set_content("{\"echo\":" + req.body + "}", "application/json");
                            served = true;
                        });
    std::optional<HttpResponse> reply;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id callbackThread;
    HttpRequest req;
    req.method = "POST";
    req.url = local.url("/Client/LoginWithEmailAddress");
    req.headers = {{"Content-Type", "application/json"}, {"X-Authentication", "ticket-1"}};
    req.body = "{\"a\":1}";
    const uint64_t id = HttpClient::getInstance()->send(req, [&](const HttpResponse& r) {
        reply = r;
        callbackThread = std::this_thread::get_id();
    });
    EXPECT_NE(id, 0u);
    // Wait for the server side without draining: the reply must not arrive by itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!served && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(served);
    // served is set before the reply has left the server, so a second wait is needed until the
    // reply sits in the queue. Only then does the empty reply below mean something.
    while (engine::MainThread::pending() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(reply.has_value()) << "the callback runs only inside a drain";
    ASSERT_TRUE(pumpUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(callbackThread, mainThread);
    EXPECT_EQ(reply->status, 200);
    EXPECT_TRUE(reply->succeeded);
    EXPECT_TRUE(reply->error.empty());
    // The handler wraps the body it received, {"a":1}, so this also proves that the request body
    // arrived intact.
    EXPECT_EQ(reply->body, "{\"echo\":{\"a\":1}}");
    bool sawHeader = false;
    for (const auto& [name, value] : reply->headers)
        if (name == "X-Seen-Auth" && value == "ticket-1") sawHeader = true;
    EXPECT_TRUE(sawHeader);
}

TEST_F(HttpClientTest, ErrorStatusKeepsStatusAndBody) {
    LocalServer local;
    local.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("{\"code\":404}", "application/json");
    });
    std::optional<HttpResponse> reply;
    // The fields are method, URL, headers, body and timeout, in that order.
    HttpClient::getInstance()->send(HttpRequest{"GET", local.url("/missing"), {}, "", 10},
                                    [&](const HttpResponse& r) { reply = r; });
    ASSERT_TRUE(pumpUntil([&] { return reply.has_value(); }));
    // An answer from the server keeps its real status even when it counts as a failure. Status 0
    // is what the tests below expect when no usable answer came.
    EXPECT_EQ(reply->status, 404);
    EXPECT_FALSE(reply->succeeded);
    EXPECT_EQ(reply->body, "{\"code\":404}");
    EXPECT_FALSE(reply->error.empty());
}

TEST_F(HttpClientTest, RefusedConnectionIsAnError) {
    const int port = closedPort();
    std::optional<HttpResponse> reply;
    HttpClient::getInstance()->send(
        HttpRequest{"POST", "http://127.0.0.1:" + std::to_string(port) + "/x", {}, "{}", 10},
        [&](const HttpResponse& r) { reply = r; });
    // A failed connection still has to call back, or a caller would wait without end.
    ASSERT_TRUE(pumpUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->status, 0);
    EXPECT_FALSE(reply->succeeded);
    EXPECT_FALSE(reply->error.empty());
}

TEST_F(HttpClientTest, UnsupportedSchemeAndHeaderInjectionAreRefused) {
    // Both callbacks run in drains on this thread, so they can share the vector without a lock.
    // The checks are the same for both replies, so their order does not matter.
    std::vector<HttpResponse> replies;
    HttpClient::getInstance()->send(HttpRequest{"GET", "file:///etc/passwd", {}, "", 5},
                                    [&](const HttpResponse& r) { replies.push_back(r); });
    HttpClient::getInstance()->send(
        HttpRequest{"GET", "http://127.0.0.1:1/", {{"X-A", "v\r\nX-Injected: 1"}}, "", 5},
        [&](const HttpResponse& r) { replies.push_back(r); });
    // A refused request is reported through the callback like any other, so exactly two replies
    // are awaited.
    ASSERT_TRUE(pumpUntil([&] { return replies.size() == 2; }));
    for (const auto& r : replies) {
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.succeeded);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST_F(HttpClientTest, RedirectToAnotherSchemeIsNotFollowed) {
    LocalServer local;
    local.server().Get("/hop", [&](const httplib::Request&, httplib::Response& res) {
        // Stays on http, so the client is to follow it and report the final page: status 200 with
        // "landed", not the redirect itself.
        res.set_redirect(local.url("/land"));
    });
    local.server().Get("/land", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("landed", "text/plain");
    });
    local.server().Get("/escape", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("ftp://127.0.0.1/x");
    });
    std::optional<HttpResponse> same, other;
    HttpClient::getInstance()->send(HttpRequest{"GET", local.url("/hop"), {}, "", 10},
                                    [&](const HttpResponse& r) { same = r; });
    HttpClient::getInstance()->send(HttpRequest{"GET", local.url("/escape"), {}, "", 10},
                                    [&](const HttpResponse& r) { other = r; });
    ASSERT_TRUE(pumpUntil([&] { return same.has_value() && other.has_value(); }));
    EXPECT_EQ(same->status, 200);
    EXPECT_EQ(same->body, "landed");
    // The status is left unchecked here; what matters is that the request counts as failed.
    EXPECT_FALSE(other->succeeded);
    EXPECT_NE(other->body, "landed");
}

TEST_F(HttpClientTest, TimeoutIsHonoured) {
    LocalServer local;
    std::atomic<bool> release{false};
    local.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // Held until the test ends (bounded), far past the client's timeout.
        for (int i = 0; i < 3000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_content("late", "text/plain");
    });
    std::optional<HttpResponse> reply;
    HttpClient::getInstance()->send(HttpRequest{"GET", local.url("/slow"), {}, "", 0.2},
                                    [&](const HttpResponse& r) { reply = r; });
    const bool arrived = pumpUntil([&] { return reply.has_value(); });
    // Set before the assertion, which may leave the test early: the server's destructor waits for
    // the running handler, and this flag lets it finish at once.
    release = true;
    ASSERT_TRUE(arrived);
    EXPECT_EQ(reply->status, 0);
    EXPECT_FALSE(reply->succeeded);
    EXPECT_NE(reply->body, "late");
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    LocalServer local;
    std::atomic<int> hits{0};
    std::atomic<bool> release{false};
    local.server().Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        for (int i = 0; i < 3000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_content("held", "text/plain");
    });
    local.server().Get("/quick", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("quick", "text/plain");
    });
    // Counters per request, so a failure shows which kind of cancel let a callback through: in
    // flight, still queued, or already answered.
    int heldCalls = 0, queuedCalls = 0, deliveredCalls = 0;
    std::optional<HttpResponse> last;
    auto* http = HttpClient::getInstance();
    // The first occupies the worker; the second waits in the queue; both are cancelled.
    const uint64_t held = http->send(HttpRequest{"GET", local.url("/hold"), {}, "", 30},
                                     [&](const HttpResponse&) { ++heldCalls; });
    const uint64_t queued = http->send(HttpRequest{"GET", local.url("/quick"), {}, "", 30},
                                       [&](const HttpResponse&) { ++queuedCalls; });
    // One hit means that the first request has reached its handler, so the second is cancelled
    // while the worker is still busy.
    ASSERT_TRUE(pumpUntil([&] { return hits.load() == 1; }));
    // Cancelled ahead of the held request, so it is gone before that cancel can free the worker to
    // take it up.
    http->cancel(queued);
    http->cancel(held);
    release = true;
    // A reply already waiting for the main thread is dropped too.
    const uint64_t delivered = http->send(HttpRequest{"GET", local.url("/quick"), {}, "", 30},
                                          [&](const HttpResponse&) { ++deliveredCalls; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits without draining, so no callback can run before the cancel below.
    while (engine::MainThread::pending() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    http->cancel(delivered);
    // A later request proves the worker moved past the cancelled ones.
    http->send(HttpRequest{"GET", local.url("/quick"), {}, "", 30}, [&](const HttpResponse& r) { last = r; });
    ASSERT_TRUE(pumpUntil([&] { return last.has_value(); }));
    // One more drain, so that a callback queued behind the last reply would still run and be
    // counted.
    engine::MainThread::drain();
    EXPECT_EQ(last->body, "quick");
    EXPECT_EQ(heldCalls, 0);
    EXPECT_EQ(queuedCalls, 0);
    EXPECT_EQ(deliveredCalls, 0);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsPendingReplies) {
    LocalServer local;
    local.server().Get("/quick", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("quick", "text/plain");
    });
    int calls = 0;
    HttpClient::getInstance()->send(HttpRequest{"GET", local.url("/quick"), {}, "", 30},
                                    [&](const HttpResponse&) { ++calls; });
    // Polls without draining, so the reply is left in the queue for the destruction to deal with.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (engine::MainThread::pending() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Without a reply in the queue the rest would pass without proving anything, so the test stops
    // here if there is none.
    ASSERT_EQ(engine::MainThread::pending(), 1u);
    HttpClient::destroyInstance();
    // The queue is not cleared by the test in between, so a count of zero is owed to
    // destroyInstance() alone.
    engine::MainThread::drain();
    EXPECT_EQ(calls, 0);
}

}  // namespace
