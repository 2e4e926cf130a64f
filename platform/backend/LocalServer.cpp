#include "backend/LocalServer.h"

#include <httplib.h>

#include <chrono>

#include "backend/Settings.h"
#include "engine/system/Log.h"

namespace platform::backend {
namespace {
constexpr const char* kTag = "backend";
constexpr size_t kMaxBody = 1024 * 1024;
}  // namespace

LocalServer::LocalServer(Options options) : m_options(std::move(options)) {
    if (m_options.titleId.empty()) m_options.titleId = Settings::titleId();
    m_store = std::make_unique<AccountStore>(
        AccountStore::Options{m_options.titleId, m_options.dataDir, m_options.passwordIterations});
}

LocalServer::~LocalServer() {
    stop();
}

bool LocalServer::start() {
    if (m_http) return true;
    if (!m_store->load()) return false;
    auto http = std::make_unique<httplib::Server>();
    http->set_payload_max_length(kMaxBody);
    const bool logRequests = m_options.logRequests;
    AccountStore* store = m_store.get();
    http->Post(
        R"(/Client/([A-Za-z]+))", [store, logRequests](const httplib::Request& req, httplib::Response& res) {
            const std::string call = req.matches[1];
            const CallResult r = store->handle(call, req.body, req.get_header_value("X-Authorization"));
            res.status = r.httpStatus;
            res.set_content(r.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                            "application/json");
            if (logRequests)
                engine::logf(engine::LogLevel::Info, kTag, "POST /Client/%s %d%s%s", call.c_str(),
                             r.httpStatus, r.errorCode ? " errorCode " : "",
                             r.errorCode ? std::to_string(r.errorCode).c_str() : "");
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
    httplib::Server* raw = http.get();
    m_http = std::move(http);
    m_thread = std::thread([raw] { raw->listen_after_bind(); });
    // Callers send requests right after start(); wait until the accept loop runs.
    for (int i = 0; i < 5000 && !raw->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void LocalServer::stop() {
    if (!m_http) return;
    m_http->stop();
    if (m_thread.joinable()) m_thread.join();
    m_http.reset();
}

bool LocalServer::running() const {
    return m_http != nullptr;
}

std::string LocalServer::baseUrl() const {
    return "http://" + m_options.host + ":" + std::to_string(m_port);
}

}  // namespace platform::backend
