#pragma once
// HTTP over libcurl on one worker thread owned by the client. Replies come back on the main
// thread through MainThread::post, so a callback runs inside a later frame, never inside send().
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    double timeoutSeconds = 30.0;
};

struct HttpResponse {
    long status = 0;  // 0 when no reply arrived
    HttpHeaders headers;
    std::string body;
    // A reply arrived and its status is 2xx. Other replies keep their status and body.
    bool succeeded = false;
    std::string error;  // why it did not succeed; empty when it did
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Replies larger than this are cut off and reported as an error.
    static constexpr size_t kMaxResponseBytes = 32u * 1024 * 1024;

    static HttpClient* getInstance();
    // Aborts what is running, drops what is queued (their callbacks never run) and joins the worker.
    static void destroyInstance();

    // Queues the request; the callback runs on the main thread in a later MainThread::drain().
    // Only http and https are sent; a redirect may only keep the request's scheme.
    uint64_t send(HttpRequest request, Callback callback);
    // The request's callback will never run; a running transfer is aborted.
    void cancel(uint64_t id);

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Job {
        uint64_t id;
        HttpRequest request;
        Callback callback;
    };
    // Shared with posted replies, which may run after the client is gone.
    struct Shared {
        std::mutex mutex;
        std::unordered_set<uint64_t> cancelled;
        bool closed = false;
    };

    HttpClient();
    void run();
    HttpResponse perform(const Job& job);
    bool isCancelled(uint64_t id);

    std::shared_ptr<Shared> m_shared;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    uint64_t m_nextId = 1;
    std::atomic<uint64_t> m_running{0};
    std::atomic<bool> m_stopping{false};
    std::thread m_worker;

    static std::unique_ptr<HttpClient> s_instance;
};

}  // namespace engine
