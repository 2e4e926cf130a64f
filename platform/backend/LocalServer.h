#pragma once
// The local stand-in for the back-end: the calls of the client API over HTTP on 127.0.0.1, for
// tests (in-process, ephemeral port) and for a two-device demonstration (emberfold-backend).
//
// It faces whatever connects to it, so every connection is bounded: a request's headers must
// arrive within a deadline and its body within another, a body is refused (413) once it passes the
// size limit however it is framed, one address holds at most so many connections, and workers are
// added as connections wait, so idle slow clients never starve a normal one.
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "backend/AccountStore.h"

namespace platform::backend {

class GuardedHttpServer;

class LocalServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: any free port
        std::string dataDir;
        std::string titleId;  // empty: Settings::titleId() at construction
        uint32_t passwordIterations = 100000;
        bool logRequests = false;  // one line per request (call and status, never the body)

        size_t maxBodyBytes = 1024 * 1024;
        // From a connection's first byte (or the end of its previous reply) to its last header line.
        int headerDeadlineMs = 3000;
        // From the last header line to the body's last byte.
        int bodyDeadlineMs = 10000;
        // How long a kept-alive connection may wait for its next request.
        int idleTimeoutMs = 5000;
        size_t maxConnectionsPerAddress = 100;
        size_t maxWorkers = 256;
        // What the store keeps of recent requests (see AccountStore::Options).
        size_t requestLogSize = 256;
        size_t requestLogBodyBytes = 16 * 1024;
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

    // Connections refused for their address, and connections cut at a deadline, since start.
    size_t refusedConnections() const;
    size_t timedOutConnections() const;

private:
    Options m_options;
    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<GuardedHttpServer> m_http;
    std::thread m_thread;
    int m_port = 0;
};

}  // namespace platform::backend
