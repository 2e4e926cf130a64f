#pragma once
// The local stand-in for the back-end: the calls of the client API over HTTP on 127.0.0.1, for
// tests (in-process, ephemeral port) and for a two-device demonstration (emberfold-backend).
#include <memory>
#include <string>
#include <thread>

#include "backend/AccountStore.h"

namespace httplib {
class Server;
}

namespace platform::backend {

class LocalServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: any free port
        std::string dataDir;
        std::string titleId;  // empty: Settings::titleId() at construction
        uint32_t passwordIterations = 100000;
        bool logRequests = false;  // one line per request (call and status, never the body)
    };

    explicit LocalServer(Options options);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Loads the data folder, binds and serves on a thread of its own. False (logged) on failure.
    bool start();
    void stop();
    bool running() const;
    int port() const { return m_port; }
    // "http://127.0.0.1:{port}"
    std::string baseUrl() const;

    AccountStore& store() { return *m_store; }
    const AccountStore& store() const { return *m_store; }

private:
    Options m_options;
    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;
};

}  // namespace platform::backend
