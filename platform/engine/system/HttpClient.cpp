/*
 * Runs requests one at a time with libcurl and hands each reply on as a posted closure. A job goes
 * from the queue to run, then perform, then the closure that calls back. Two locks split the
 * state: m_mutex guards the queue and the ids, while the mutex in Shared guards the cancel marks
 * and the closed flag. Cancelling is checked before the transfer, during it through the progress
 * callback, and once more just before the callback would run.
 */
#include "engine/system/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>

#include "engine/system/Log.h"
#include "engine/system/MainThread.h"

namespace engine {

namespace {

constexpr const char* kTag = "HttpClient";

// curl_global_init has to run before other libcurl use; the once flag keeps it to a single call
// even when the client is destroyed and created again.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool hasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

// Lower-cased so that HTTPS compares equal to https; a URL without a scheme separator gives an
// empty string, which perform refuses.
std::string schemeOf(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return std::string();
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

struct Transfer {
    HttpResponse* response;
    const std::atomic<bool>* stopping;
    std::function<bool()> cancelled;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The test comes before the append, so the body never exceeds 33554432 bytes: filling it
    // exactly passes, one byte more aborts. The flag lets perform tell this from an ordinary write
    // error.
    if (t->response->body.size() + n > HttpClient::kMaxResponseBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->response->body.append(data, n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        t->response->headers.clear();  // a new response (after a redirect or a 100 Continue)
        return n;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return n;
    std::string value = line.substr(colon + 1);
    const size_t first = value.find_first_not_of(" \t");
    value = first == std::string::npos ? std::string() : value.substr(first);
    if (t->response->headers.size() < 256) t->response->headers.emplace_back(line.substr(0, colon), value);
    return n;
}

// A non-zero result makes libcurl abort. It also calls this while no data flows, so a stalled
// transfer can be stopped too.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return (t->stopping->load() || t->cancelled()) ? 1 : 0;
}

// Frees the easy handle and the header list on every path.
struct CurlHandles {
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    ~CurlHandles() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

}  // namespace

std::unique_ptr<HttpClient> HttpClient::s_instance;

HttpClient* HttpClient::getInstance() {
    if (!s_instance) s_instance.reset(new HttpClient());
    return s_instance.get();
}

void HttpClient::destroyInstance() {
    s_instance.reset();
}

HttpClient::HttpClient() : m_shared(std::make_shared<Shared>()) {
    globalInit();
    m_worker = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->closed = true;  // replies already posted are dropped
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock the worker waits with; otherwise the change could fall between its
        // test of the condition and its sleep, and the wake-up would be lost.
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    // The worker uses this object's members until run returns, so they must not be destroyed
    // before the join.
    if (m_worker.joinable()) m_worker.join();
}

uint64_t HttpClient::send(HttpRequest request, Callback callback) {
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        id = m_nextId++;
        m_queue.push_back(Job{id, std::move(request), std::move(callback)});
    }
    m_wake.notify_one();
    return id;
}

void HttpClient::cancel(uint64_t id) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only a job still in the queue can be removed outright; once run has popped it, the mark
        // in Shared is what reaches it. The two locks are taken one after the other, never nested.
        const auto it =
            std::find_if(m_queue.begin(), m_queue.end(), [id](const Job& j) { return j.id == id; });
        if (it != m_queue.end()) {
            m_queue.erase(it);  // never started: nothing else to stop
            return;
        }
    }
    // Running, or its reply is already waiting for the main thread: the mark stops both.
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->cancelled.insert(id);
}

bool HttpClient::isCancelled(uint64_t id) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->closed || m_shared->cancelled.count(id) != 0;
}

void HttpClient::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Catches a cancel that arrived after the pop, before any network work starts.
        if (isCancelled(job.id)) continue;
        m_running = job.id;
        HttpResponse response = perform(job);
        m_running = 0;
        if (m_stopping) return;
        std::shared_ptr<Shared> shared = m_shared;
        MainThread::post(
            [shared, id = job.id, callback = std::move(job.callback), response = std::move(response)]() {
                {
                    // The lock is released before the callback, which may therefore call send or
                    // cancel without deadlock. Erasing the id tests the mark and removes it in one
                    // step.
                    std::lock_guard<std::mutex> lock(shared->mutex);
                    if (shared->closed) return;
                    if (shared->cancelled.erase(id) != 0) return;
                }
                if (callback) callback(response);
            });
    }
}

// Requests refused by the checks below return with status 0 and an error text, and reach the
// caller through the same posted callback as a network reply.
HttpResponse HttpClient::perform(const Job& job) {
    HttpResponse response;
    const HttpRequest& req = job.request;
    const std::string scheme = schemeOf(req.url);
    if (scheme != "http" && scheme != "https") {
        response.error = "unsupported URL: " + req.url;
        logf(LogLevel::Error, kTag, "%s", response.error.c_str());
        return response;
    }
    if (hasLineBreak(req.method) || req.method.empty()) {
        response.error = "bad request method";
        return response;
    }
    CurlHandles h;
    if (!h.easy) {
        response.error = "cannot start a transfer";
        return response;
    }
    for (const auto& [name, value] : req.headers) {
        // A line break would let a header value smuggle in more headers.
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) ||
            name.find(':') != std::string::npos) {
            response.error = "bad header: " + name;
            logf(LogLevel::Error, kTag, "refusing request to %s: %s", req.url.c_str(),
                 response.error.c_str());
            return response;
        }
        // libcurl takes a name and colon with nothing after them as an order to remove that
        // header; a name followed by a semicolon is sent with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* next = curl_slist_append(h.headers, line.c_str());
        if (!next) {
            response.error = "out of memory";
            return response;
        }
        // The append returns the list's head. h.headers changes only on success, so after a
        // failure CurlHandles still frees the old list.
        h.headers = next;
    }

    Transfer transfer{&response, &m_stopping, [this, id = job.id] { return isCancelled(id); }};
    CURL* c = h.easy;
    curl_easy_setopt(c, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Redirects keep the scheme: an https request is never sent on over plain http, nor the reverse.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    double timeout = req.timeoutSeconds;
    // Written as a negated comparison so that NaN also falls back to 30 seconds, as do zero,
    // negative and infinite values.
    if (!(timeout > 0.0) || !std::isfinite(timeout)) timeout = 30.0;
    // A result of 0 would switch off libcurl's overall limit, so at least 1 ms is passed: 0.0004 s
    // truncates to 0 and becomes 1, while two hours are capped at 3600000 ms.
    const long timeoutMs = static_cast<long>(std::min(timeout, 3600.0) * 1000.0);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, std::max(timeoutMs, 1L));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::max(timeoutMs, 1L));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    // libcurl leaves progress calls off by default; stopping a running transfer depends on this
    // line.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    if (h.headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, h.headers);

    if (req.method == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (req.method == "HEAD") {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else {
        if (req.method == "POST") {
            curl_easy_setopt(c, CURLOPT_POST, 1L);
        } else {
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, req.method.c_str());
        }
        // The explicit size lets a body with null bytes go out whole. libcurl does not copy the
        // data, so job must stay alive until curl_easy_perform returns.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, req.body.data());
    }

    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (rc != CURLE_OK) {
        response.succeeded = false;
        if (transfer.tooLarge) {
            response.error = "reply too large";
        } else {
            response.error = curl_easy_strerror(rc);
        }
        // A transfer cut short is no reply; the status of a half-read one would mislead.
        response.status = 0;
        response.body.clear();
        response.headers.clear();
        if (!m_stopping && !isCancelled(job.id))
            logf(LogLevel::Warn, kTag, "%s %s failed: %s", req.method.c_str(), req.url.c_str(),
                 response.error.c_str());
        return response;
    }
    response.status = status;
    response.succeeded = status >= 200 && status < 300;
    if (!response.succeeded) response.error = "HTTP status " + std::to_string(status);
    return response;
}

}  // namespace engine
