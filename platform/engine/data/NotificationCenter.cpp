/*
 * Keeps a list of (target, name, callback) registrations and calls the matching ones in the order
 * they were added. The list and each post's snapshot share the same Observer objects, so clearing
 * alive on removal also reaches posts already under way. Targets are only compared as pointers,
 * and a target must be removed before it is destroyed if its callback uses it.
 */
#include "engine/data/NotificationCenter.h"

#include <algorithm>

namespace engine {

std::unique_ptr<NotificationCenter> NotificationCenter::s_instance;

NotificationCenter* NotificationCenter::getInstance() {
    if (!s_instance) s_instance.reset(new NotificationCenter());
    return s_instance.get();
}

void NotificationCenter::destroyInstance() {
    s_instance.reset();
}

bool NotificationCenter::addObserver(void* target, std::string_view name, Callback callback) {
    // Calling an empty std::function throws, so it is refused here and not at post time.
    if (!callback) return false;
    for (const auto& o : m_observers)
        if (o->target == target && o->name == name) return false;
    m_observers.push_back(
        std::make_shared<Observer>(Observer{target, std::string(name), std::move(callback)}));
    return true;
}

void NotificationCenter::removeObserver(void* target, std::string_view name) {
    for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->alive = false;
            // Erasing invalidates the iterator, so the loop must end here; addObserver allows one
            // entry per pair, so nothing is left to find.
            m_observers.erase(it);
            return;
        }
    }
}

size_t NotificationCenter::removeAllObservers(void* target) {
    size_t removed = 0;
    for (auto& o : m_observers) {
        if (o->target == target) {
            // Marked before erasing, both for running snapshots and because the erase below
            // selects by this flag.
            o->alive = false;
            ++removed;
        }
    }
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [](const std::shared_ptr<Observer>& o) { return !o->alive; }),
                      m_observers.end());
    return removed;
}

void NotificationCenter::postNotification(std::string_view name, Ref* object) {
    std::vector<std::shared_ptr<Observer>> snapshot;
    // Copied first, since a callback that adds or removes observers would invalidate iterators
    // into m_observers.
    for (const auto& o : m_observers)
        if (o->name == name) snapshot.push_back(o);
    for (const auto& o : snapshot) {
        // The snapshot keeps the callback alive even if its observer removes itself mid-call.
        if (o->alive) o->callback(object);
    }
}

size_t NotificationCenter::observerCount(std::string_view name) const {
    return static_cast<size_t>(std::count_if(m_observers.begin(), m_observers.end(),
                                             [&](const auto& o) { return o->name == name; }));
}

}  // namespace engine
