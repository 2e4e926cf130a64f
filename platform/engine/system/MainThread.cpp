#include "engine/system/MainThread.h"

#include <deque>
#include <mutex>
#include <utility>

namespace engine {

namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> items;
};

Queue& queue() {
    static Queue q;
    return q;
}

}  // namespace

void MainThread::post(std::function<void()> fn) {
    if (!fn) return;
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.items.push_back(std::move(fn));
}

size_t MainThread::drain() {
    std::deque<std::function<void()>> batch;
    {
        Queue& q = queue();
        std::lock_guard<std::mutex> lock(q.mutex);
        batch.swap(q.items);
    }
    // Run outside the lock so callbacks may post (for the next drain) without deadlocking.
    for (auto& fn : batch) fn();
    return batch.size();
}

size_t MainThread::pending() {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.items.size();
}

void MainThread::clear() {
    std::deque<std::function<void()>> dropped;
    {
        Queue& q = queue();
        std::lock_guard<std::mutex> lock(q.mutex);
        dropped.swap(q.items);
    }
    // Destroyed outside the lock: a captured object's destructor may post.
}

}  // namespace engine
