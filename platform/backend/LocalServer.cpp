/*
 * Serves the client API over HTTP by giving cpp-httplib its own thread pool, socket stream and
 * connection loop. LocalServer::start binds the port and runs the accept loop on m_thread;
 * accepted sockets are queued on GrowingPool, whose workers run process_and_close_socket. That
 * counts the connection against its address, then serve takes requests from it through a
 * DeadlineStream. headersDone moves the stream from its header limits to its body limits, and the
 * Post handler passes the finished body to AccountStore::handle. stop clears m_serving first,
 * since waits in the stream poll that flag.
 */
#include "backend/LocalServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "backend/Errors.h"
#include "backend/Settings.h"
#include "engine/system/Log.h"

namespace platform::backend {
namespace {

constexpr const char* kTag = "backend";
using Clock = std::chrono::steady_clock;
// Header lines beyond this many bytes end the connection: no call of this API needs them.
constexpr size_t kMaxHeaderBytes = 64 * 1024;
// Chunk-size lines and the final CRLFs of a chunked body, over the body limit itself.
constexpr size_t kChunkFramingSlack = 64 * 1024;
constexpr int kWriteTimeoutMs = 5000;
// Reads wake this often to notice a stopping server.
constexpr int kPollSliceMs = 100;
constexpr size_t kMaxRequestsPerConnection = 100;

// Workers are added while connections wait for one, up to a bound; a slow client holds a worker
// only until its deadline.
class GrowingPool : public httplib::TaskQueue {
public:
    // Zero is raised to one: with no thread allowed, enqueue would only notify and no job would
    // ever run.
    explicit GrowingPool(size_t maxThreads) : m_max(maxThreads == 0 ? 1 : maxThreads) {}

    void enqueue(std::function<void()> fn) override {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(fn));
        // m_idle still counts a worker that was notified but has not yet taken its job, so the
        // queue length is compared with it rather than with zero. With one idle worker, a first
        // job gives 1 > 1, false, and wakes it; a second job arriving before it wakes gives 2 > 1
        // and starts a thread. At m_max the job stays queued until a worker comes free.
        if (m_jobs.size() > m_idle && m_threads.size() < m_max)
            m_threads.emplace_back([this] { work(); });
        else
            m_wake.notify_one();
    }

    // Jobs already queued are still run, because work() leaves only when the queue is empty.
    // Nothing may be enqueued once this has begun: m_threads is walked without the lock.
    void shutdown() override {
        {
            std::lock_guard lock(m_mutex);
            m_shutdown = true;
        }
        m_wake.notify_all();
        // The lock is released by now; workers need it to wake and drain the queue, so joining
        // while holding it would deadlock.
        for (auto& t : m_threads) t.join();
        m_threads.clear();
    }

private:
    void work() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(m_mutex);
                ++m_idle;
                m_wake.wait(lock, [&] { return !m_jobs.empty() || m_shutdown; });
                --m_idle;
                if (m_jobs.empty()) return;  // shutting down with nothing left
                fn = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            fn();
        }
    }

    const size_t m_max;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    bool m_shutdown = false;
};

std::string addressOf(const sockaddr_storage& addr) {
    char buf[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(addr).sin_addr, buf, sizeof buf);
    else if (addr.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(addr).sin6_addr, buf, sizeof buf);
    return buf;
}

int portOf(const sockaddr_storage& addr) {
    if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
    if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(addr).sin6_port);
    return 0;
}

// A connection's reads and writes against one deadline per request phase, with byte budgets for
// the header lines and the body, so no client holds a worker or memory for longer than it may.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(int sock, const std::atomic<bool>& running) : m_sock(sock), m_running(running) {}

    // m_buf must be kept here: it may already hold the start of this request, received along with
    // the end of the last one.
    void startRequest(Clock::time_point headerDeadline) {
        m_deadline = headerDeadline;
        m_budget = kMaxHeaderBytes;
        m_closeAfter = false;
    }
    // With the default 1 MiB limit the budget is 1048576 + 65536 = 1114112 bytes, framing
    // included; the Post handler applies the exact limit to the decoded body.
    void startBody(Clock::time_point bodyDeadline, size_t maxBody) {
        m_deadline = bodyDeadline;
        m_budget = maxBody + kChunkFramingSlack;
    }
    void closeAfterReply() { m_closeAfter = true; }
    bool closeRequested() const { return m_closeAfter; }
    bool timedOut() const { return m_timedOut; }

    // Waits for the next request's first byte; false when none came in time or the peer left.
    bool waitForRequest(Clock::time_point until) {
        if (m_pos < m_len) return true;
        return waitFor(POLLIN, until) && fill() > 0;
    }

    bool is_readable() const override { return m_pos < m_len || pollNow(POLLIN); }
    bool is_writable() const override { return pollNow(POLLOUT); }

    // Gives at most what is buffered, so callers may get fewer bytes than they asked for. The
    // budget is charged as bytes are handed out, not as they arrive: if one recv brings 4096 bytes
    // and the headers take 300, the header budget falls to 65236 and the other 3796 are charged to
    // the body. An exhausted budget, a deadline, a stop and a closed peer all read as -1.
    ssize_t read(char* ptr, size_t size) override {
        if (m_budget == 0) return -1;
        if (m_pos >= m_len && fill() <= 0) return -1;
        const size_t n = std::min({size, m_len - m_pos, m_budget});
        std::memcpy(ptr, m_buf + m_pos, n);
        m_pos += n;
        m_budget -= n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        const auto until = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
        size_t done = 0;
        while (done < size) {
            if (!waitFor(POLLOUT, until)) return done ? static_cast<ssize_t>(done) : -1;
            // MSG_NOSIGNAL makes a peer that has gone away an error here instead of a SIGPIPE,
            // which by default would end the process.
            const ssize_t n = ::send(m_sock, ptr + done, size - done, MSG_NOSIGNAL);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) return done ? static_cast<ssize_t>(done) : -1;
            done += static_cast<size_t>(n);
        }
        return static_cast<ssize_t>(done);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        endpoint(getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override { endpoint(getsockname, ip, port); }
    socket_t socket() const override { return m_sock; }

private:
    void endpoint(int (*name)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (name(m_sock, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
        ip = addressOf(addr);
        port = portOf(addr);
    }

    bool pollNow(short events) const {
        pollfd p{m_sock, events, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (events | POLLHUP | POLLERR));
    }

    // Waits in short slices so that a stopping server is noticed; false at the deadline.
    bool waitFor(short events, Clock::time_point until) {
        for (;;) {
            // A stop does not set m_timedOut, so serve does not count it as a connection cut at a
            // deadline.
            if (!m_running) return false;
            const auto now = Clock::now();
            if (now >= until) {
                m_timedOut = true;
                return false;
            }
            // The cast drops fractions of a millisecond, so one is added below: with 0.4 ms to go,
            // left is 0 and poll would return at once, spinning until the deadline. With 3000 ms
            // to go the wait is cut to 100.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
            pollfd p{m_sock, events, 0};
            const int r = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left + 1, kPollSliceMs)));
            if (r < 0 && errno != EINTR) return false;
            if (r > 0) return true;
        }
    }

    // Overwrites m_buf from its start, so it may be called only when every buffered byte has been
    // consumed. An orderly close by the peer and a socket error both come back as -1.
    ssize_t fill() {
        if (!waitFor(POLLIN, m_deadline)) return -1;
        for (;;) {
            const ssize_t n = ::recv(m_sock, m_buf, sizeof m_buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return -1;
            m_pos = 0;
            m_len = static_cast<size_t>(n);
            return n;
        }
    }

    const int m_sock;
    const std::atomic<bool>& m_running;
    char m_buf[4096];
    size_t m_pos = 0, m_len = 0;
    Clock::time_point m_deadline = Clock::now();
    size_t m_budget = kMaxHeaderBytes;
    bool m_closeAfter = false;
    bool m_timedOut = false;
};

// The request being served on this worker, for the routing hooks.
thread_local DeadlineStream* t_stream = nullptr;

}  // namespace

class GuardedHttpServer : public httplib::Server {
public:
    explicit GuardedHttpServer(const LocalServer::Options& o) : m_options(o) {
        new_task_queue = [max = o.maxWorkers] { return new GrowingPool(max); };
    }

    // Called by the routing hook once the header lines are in: the body gets its own deadline and
    // budget, and a declared length over the limit is refused before a byte of it is read.
    bool headersDone(const httplib::Request& req, httplib::Response& res) {
        if (!t_stream) return false;
        t_stream->startBody(Clock::now() + std::chrono::milliseconds(m_options.bodyDeadlineMs),
                            m_options.maxBodyBytes);
        if (req.has_header("Content-Length")) {
            const std::string v = req.get_header_value("Content-Length");
            char* end = nullptr;
            errno = 0;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps the value, and it reports overflow through
            // errno, hence the separate checks. Text after the digits is refused too, so "12abc"
            // gets the same 413 as a length that is too large.
            if (v.empty() || *end != '\0' || errno == ERANGE || v[0] == '-' || n > m_options.maxBodyBytes) {
                refuse(
                    res, 413,
                    "The request body is larger than " + std::to_string(m_options.maxBodyBytes) + " bytes");
                return true;
            }
        }
        if (req.is_multipart_form_data()) {
            refuse(res, 400, "The request body must be JSON");
            return true;
        }
        return false;
    }

    // A reply after which the rest of the request is not read: the connection closes with it.
    static void refuse(httplib::Response& res, int status, const std::string& message) {
        const CallResult r = errorResult(kErrorInvalidParams, message, status);
        res.status = r.httpStatus;
        res.set_content(r.body.dump(), "application/json");
        // Unread body bytes would otherwise be taken for the next request on a kept-alive
        // connection.
        if (t_stream) t_stream->closeAfterReply();
    }

    // The library listens with a backlog of 5; a burst of connections (a page of slow clients)
    // would then drop the handshakes of the ones after it, normal clients among them.
    void widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

    size_t refused() const { return m_refused; }
    size_t timedOut() const { return m_timedOut; }

private:
    // Each success must be paired with one release(). With the default limit of 100, the 100th
    // open connection finds n at 99 and is let in; the next finds 100 and is refused.
    bool admit(const std::string& address) {
        std::lock_guard lock(m_mutex);
        size_t& n = m_perAddress[address];
        if (n >= m_options.maxConnectionsPerAddress) return false;
        ++n;
        return true;
    }
    void release(const std::string& address) {
        std::lock_guard lock(m_mutex);
        auto it = m_perAddress.find(address);
        if (it != m_perAddress.end() && --it->second == 0) m_perAddress.erase(it);
    }

    bool process_and_close_socket(socket_t sock) override {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        const std::string address = getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0
                                        ? addressOf(addr)
                                        : std::string();
        if (!admit(address)) {
            ++m_refused;
            // Sent straight to the socket without reading the request. MSG_DONTWAIT keeps a full
            // send buffer from holding this worker, and the - 1 leaves out the array's closing
            // NUL.
            static const char kBusy[] =
                "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
            (void)::send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            ::shutdown(sock, SHUT_RDWR);
            ::close(sock);
            return true;
        }
        serve(sock);
        release(address);
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return true;
    }

    void serve(int sock) {
        DeadlineStream strm(sock, m_serving);
        auto headerDeadline = [&] {
            return Clock::now() + std::chrono::milliseconds(m_options.headerDeadlineMs);
        };
        strm.startRequest(headerDeadline());
        for (size_t count = kMaxRequestsPerConnection; count > 0 && m_serving; --count) {
            if (count != kMaxRequestsPerConnection) {
                // A kept-alive connection: idle until its next request, then the header deadline.
                if (!strm.waitForRequest(Clock::now() + std::chrono::milliseconds(m_options.idleTimeoutMs)))
                    break;
                strm.startRequest(headerDeadline());
            }
            bool closed = false;
            t_stream = &strm;
            // On the last allowed request count is 1, which tells the library to close after the
            // reply. t_stream is set only during this call, on this thread, which is where the
            // hooks run.
            const bool ok = process_request(strm, count == 1, closed, [](httplib::Request&) {});
            t_stream = nullptr;
            // Checked before ok, which may be false because of the same timeout; otherwise the cut
            // would go uncounted. A connection that merely idles out has already left the loop
            // above and is not counted.
            if (strm.timedOut()) {
                ++m_timedOut;
                break;
            }
            if (!ok || closed || strm.closeRequested()) break;
        }
    }

public:
    // Cleared by stop() before the library's own stop, so that waiting reads end at once.
    std::atomic<bool> m_serving{true};

private:
    const LocalServer::Options m_options;
    std::mutex m_mutex;
    std::map<std::string, size_t> m_perAddress;
    std::atomic<size_t> m_refused{0};
    std::atomic<size_t> m_timedOut{0};
};

LocalServer::LocalServer(Options options) : m_options(std::move(options)) {
    if (m_options.titleId.empty()) m_options.titleId = Settings::titleId();
    AccountStore::Options so;
    so.titleId = m_options.titleId;
    so.dataDir = m_options.dataDir;
    so.passwordIterations = m_options.passwordIterations;
    so.requestLogSize = m_options.requestLogSize;
    so.requestLogBodyBytes = m_options.requestLogBodyBytes;
    // Created once here and kept until destruction, so it outlives each HTTP server that start()
    // builds and stop() drops; the Post handler's raw store pointer depends on that.
    m_store = std::make_unique<AccountStore>(so);
}

LocalServer::~LocalServer() {
    stop();
}

// m_http is set only after the bind succeeds, so a failed start leaves running() false and can be
// tried again. A start after stop() loads the store anew.
bool LocalServer::start() {
    if (m_http) return true;
    if (!m_store->load()) return false;
    auto http = std::make_unique<GuardedHttpServer>(m_options);
    http->set_payload_max_length(m_options.maxBodyBytes);
    GuardedHttpServer* guard = http.get();
    http->set_pre_routing_handler([guard](const httplib::Request& req, httplib::Response& res) {
        return guard->headersDone(req, res) ? httplib::Server::HandlerResponse::Handled
                                            : httplib::Server::HandlerResponse::Unhandled;
    });
    const bool logRequests = m_options.logRequests;
    const size_t maxBody = m_options.maxBodyBytes;
    AccountStore* store = m_store.get();
    http->Post(R"(/Client/([A-Za-z]+))", [store, logRequests, maxBody](const httplib::Request& req,
                                                                       httplib::Response& res,
                                                                       const httplib::ContentReader& reader) {
        const std::string call = req.matches[1];
        // The body is read here, so that one framed in chunks meets the same limit as a declared one.
        std::string body;
        bool tooLong = false;
        const bool whole = reader([&](const char* data, size_t n) {
            // body never exceeds maxBody, so the subtraction cannot wrap. With maxBody 1048576 and
            // 1048000 bytes held, 576 more are accepted and 577 are not.
            if (n > maxBody - body.size()) {
                tooLong = true;
                return false;
            }
            body.append(data, n);
            return true;
        });
        // Stopping the reader from the callback also makes whole false, so tooLong is what decides
        // between 413 and 400.
        if (tooLong || !whole) {
            GuardedHttpServer::refuse(
                res, tooLong ? 413 : 400,
                tooLong ? "The request body is larger than " + std::to_string(maxBody) + " bytes"
                        : "The request body could not be read");
        } else {
            const CallResult r = store->handle(call, body, req.get_header_value("X-Authorization"));
            res.status = r.httpStatus;
            // With the replace handler, invalid UTF-8 in a string becomes U+FFFD; the default
            // handler would throw.
            res.set_content(r.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                            "application/json");
        }
        if (logRequests)
            engine::logf(engine::LogLevel::Info, kTag, "POST /Client/%s %d", call.c_str(), res.status);
    });
    int port = m_options.port;
    if (port == 0) {
        port = http->bind_to_any_port(m_options.host);
        if (port <= 0) {
            engine::logError(kTag, "cannot bind " + m_options.host);
            return false;
        }
    } else if (!http->bind_to_port(m_options.host, port)) {
        engine::logError(kTag, "cannot bind " + m_options.host + ":" + std::to_string(port));
        return false;
    }
    m_port = port;
    http->widenBacklog();
    GuardedHttpServer* raw = http.get();
    m_http = std::move(http);
    m_thread = std::thread([raw] { raw->listen_after_bind(); });
    // Callers send requests right after start(); wait until the accept loop runs.
    for (int i = 0; i < 5000 && !raw->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void LocalServer::stop() {
    if (!m_http) return;
    m_http->m_serving = false;
    m_http->stop();
    // listen_after_bind shuts the pool down before it returns, so this also waits for the workers;
    // only then may the server they use be freed.
    if (m_thread.joinable()) m_thread.join();
    m_http.reset();
}

bool LocalServer::running() const {
    return m_http != nullptr;
}

std::string LocalServer::baseUrl() const {
    return "http://" + m_options.host + ":" + std::to_string(m_port);
}

// The counters belong to m_http, so they read 0 after stop() and begin again from 0 with the next
// start().
size_t LocalServer::refusedConnections() const {
    return m_http ? m_http->refused() : 0;
}

size_t LocalServer::timedOutConnections() const {
    return m_http ? m_http->timedOut() : 0;
}

}  // namespace platform::backend
