/*
 * Runs the per-frame updates and then the timers on each update(), and lets callbacks schedule and
 * unschedule while that pass walks the lists. New entries wait in the pending lists until
 * mergePending() at the start of the next pass; removed ones are marked dead and stay in place
 * until compact(), which does nothing during a pass. Lookup is separate from the lists: a node
 * points at its own update entry, other targets go through m_updateByTarget, and timers are
 * indexed in m_timersByTarget. Entries hold no reference to their target, so a target has to be
 * unscheduled before it is destroyed.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/system/Log.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

// Keeps a target alive while its callback runs: the callback may drop the last other reference.
class TargetGuard {
public:
    explicit TargetGuard(Ref* target) : m_target(target) {
        if (m_target) m_target->retain();
    }
    ~TargetGuard() {
        if (m_target) m_target->release();
    }
    TargetGuard(const TargetGuard&) = delete;
    TargetGuard& operator=(const TargetGuard&) = delete;

private:
    Ref* m_target;
};

}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Nodes that die from here on find no director and only let go of their entry (see ~Node).
    for (ScheduledUpdate* e : m_updates) {
        // A dead entry's node may be gone already, so only live entries write back to theirs. Dead
        // ones still hold a pool record and are destroyed too.
        if (!e->dead && e->node) e->node->m_updateEntry = nullptr;
        m_updatePool.destroy(e);
    }
    for (ScheduledUpdate* e : m_pendingUpdates) {
        if (!e->dead && e->node) e->node->m_updateEntry = nullptr;
        m_updatePool.destroy(e);
    }
}

Node* Scheduler::asNode(Ref* target) {
    return dynamic_cast<Node*>(target);
}

bool Scheduler::skipped(const Ref* target, const Node* node) const {
    // A node answers from its own state; the pause set counts for other targets, and the empty
    // check spares a hash lookup per entry.
    if (node) return !node->isActive();
    return !m_pausedTargets.empty() && m_pausedTargets.count(target) > 0;
}

void Scheduler::update(float dt) {
    dt *= m_timeScale;
    mergePending();
    // While this is set compact() returns at once, so entries that callbacks unschedule keep their
    // memory and index until the walk is over.
    m_inPass = true;

    const size_t updateCount = m_updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        // With many targets the pass waits on memory: ask for the next entries and their targets early.
        // A node's update reads its first lines and whatever its class adds after them.
        if (i + 8 < updateCount) __builtin_prefetch(m_updates[i + 8]);
        if (i + 4 < updateCount) {
            const char* target = reinterpret_cast<const char*>(m_updates[i + 4]->target);
            __builtin_prefetch(target);
            __builtin_prefetch(target + 64);
            __builtin_prefetch(target + 128);
        }
        ScheduledUpdate* entry = m_updates[i];
        // The dead flag is tested first because the target of a dead entry may no longer exist.
        if (entry->dead || skipped(entry->target, entry->node)) continue;
        TargetGuard guard(entry->target);
        if (entry->callback) {
            entry->callback(dt);
        } else {
            entry->node->update(dt);
        }
    }

    const size_t timerCount = m_timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        TimerEntry* timer = m_timers[i].get();
        // A skipped timer gains no time, so a pause freezes its count instead of letting it catch
        // up afterwards.
        if (timer->dead || skipped(timer->target, timer->node)) continue;
        timer->elapsed += dt;
        // With delay 1.0, interval 0.5 and passes of 0.4 s, the third pass reaches 1.2: the
        // callback gets 1.2 and 0.2 is carried over. The next pass reaches 0.6, hands that on and
        // leaves 0.1.
        const double need = timer->waitingForDelay ? timer->delay : timer->interval;
        if (timer->elapsed + kTimeTolerance < need) continue;

        const float passed = static_cast<float>(timer->elapsed);
        timer->elapsed = std::max(0.0, timer->elapsed - need);
        timer->waitingForDelay = false;
        ++timer->timesRun;
        // repeat counts the runs after the first: 0 fires once, 2 fires three times.
        const bool last = timer->repeat != kRepeatForever && timer->timesRun > timer->repeat;
        if (last) {
            // Gone before the call, so the callback may schedule the same timer afresh.
            markDead(&timer->dead);
            auto range = m_timersByTarget.equal_range(timer->target);
            for (auto it = range.first; it != range.second; ++it) {
                if (it->second == timer) {
                    m_timersByTarget.erase(it);
                    break;
                }
            }
        }
        Ref* target = timer->target;
        TargetGuard guard(target);
        if (timer->selector) {
            (target->*(timer->selector))(passed);
        } else if (timer->callback) {
            timer->callback(passed);
        }
    }

    m_inPass = false;
    compactIfWorthwhile();
}

void Scheduler::mergePending() {
    if (!m_pendingUpdates.empty()) {
        // The list is sorted already: sort the newcomers alone and merge them in, O(N) a frame.
        const auto byPriority = [](const auto& a, const auto& b) {
            if (a->priority != b->priority) return a->priority < b->priority;
            return a->order < b->order;
        };
        std::sort(m_pendingUpdates.begin(), m_pendingUpdates.end(), byPriority);
        // Kept as an offset, since push_back may reallocate and leave an iterator dangling.
        const auto middle = static_cast<std::ptrdiff_t>(m_updates.size());
        for (auto& entry : m_pendingUpdates) m_updates.push_back(std::move(entry));
        m_pendingUpdates.clear();
        std::inplace_merge(m_updates.begin(), m_updates.begin() + middle, m_updates.end(), byPriority);
    }
    if (!m_pendingTimers.empty()) {
        for (auto& entry : m_pendingTimers) m_timers.push_back(std::move(entry));
        m_pendingTimers.clear();
    }
}

void Scheduler::markDead(bool* dead) {
    // Counting an entry twice would make m_dead overstate what compact() can reclaim.
    if (*dead) return;
    *dead = true;
    ++m_dead;
}

void Scheduler::compactIfWorthwhile() {
    const size_t total = m_updates.size() + m_pendingUpdates.size() + m_timers.size() + m_pendingTimers.size();
    // total includes the dead. With 100 entries, 58 dead compare 116 with 116 and nothing happens,
    // while 59 trigger a compaction; with 16 entries or fewer the threshold cannot be reached.
    if (m_dead * 2 > total + 16) compact();
}

void Scheduler::compact() {
    if (m_inPass || m_dead == 0) return;
    m_dead = 0;
    m_compactedEntries += m_updates.size() + m_pendingUpdates.size() + m_timers.size() + m_pendingTimers.size();
    const auto dropDead = [this](ScheduledUpdate* e) {
        if (!e->dead) return false;
        m_updatePool.destroy(e);
        return true;
    };
    std::erase_if(m_updates, dropDead);
    std::erase_if(m_pendingUpdates, dropDead);
    std::erase_if(m_timers, [](const auto& e) { return e->dead; });
    std::erase_if(m_pendingTimers, [](const auto& e) { return e->dead; });
}

ScheduledUpdate* Scheduler::findUpdate(const Ref* target) const {
    if (!target) return nullptr;
    if (const Node* node = dynamic_cast<const Node*>(target)) return node->m_updateEntry;
    auto found = m_updateByTarget.find(target);
    return found == m_updateByTarget.end() ? nullptr : found->second;
}

void Scheduler::addUpdate(Ref* target, Node* node, int priority, std::function<void(float)> callback) {
    if (ScheduledUpdate* existing = node ? node->m_updateEntry : findUpdate(target)) {
        // The same priority keeps the existing entry, including its callback; the one passed in is
        // dropped.
        if (existing->priority == priority) return;
        // m_updates is sorted by priority, so a change in place would break the order. The old
        // entry is retired and a new one queued, which places it after its equals.
        dropUpdate(existing);
    }
    ScheduledUpdate* entry = m_updatePool.make();
    entry->target = target;
    entry->node = node;
    entry->priority = priority;
    entry->order = m_nextOrder++;
    entry->callback = std::move(callback);
    if (node) {
        node->m_registered = true;
        node->m_updateEntry = entry;
    } else {
        m_updateByTarget[target] = entry;
    }
    ++m_liveUpdates;
    m_pendingUpdates.push_back(entry);
}

// Breaks the link from target to entry, so findUpdate() reports nothing at once, while the record
// stays listed until compact().
void Scheduler::dropUpdate(ScheduledUpdate* entry) {
    if (!entry || entry->dead) return;
    markDead(&entry->dead);
    if (entry->node) {
        entry->node->m_updateEntry = nullptr;
    } else {
        m_updateByTarget.erase(entry->target);
    }
    --m_liveUpdates;
}

// A target that is not a node has to bring a callback: with an empty one update() would call
// through a null node pointer.
void Scheduler::scheduleUpdate(Ref* target, int priority, std::function<void(float)> callback) {
    if (!target) return;
    addUpdate(target, asNode(target), priority, std::move(callback));
}

void Scheduler::scheduleUpdate(Node* node, int priority) {
    if (!node) return;
    addUpdate(node, node, priority, nullptr);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    ScheduledUpdate* entry = findUpdate(target);
    if (!entry) return;
    dropUpdate(entry);
    compactIfWorthwhile();
}

void Scheduler::unscheduleUpdate(Node* node) {
    if (!node || !node->m_updateEntry) return;
    dropUpdate(node->m_updateEntry);
    compactIfWorthwhile();
}

bool Scheduler::isUpdateScheduled(const Ref* target) const {
    return findUpdate(target) != nullptr;
}

// With a selector given, key is ignored. Without one, only timers made with a callback are
// compared by key, so the two kinds cannot be mistaken for each other.
Scheduler::TimerEntry* Scheduler::findTimer(const Ref* target, SelSchedule selector,
                                            const std::string* key) const {
    auto range = m_timersByTarget.equal_range(target);
    for (auto it = range.first; it != range.second; ++it) {
        TimerEntry* timer = it->second;
        if (selector ? timer->selector == selector : (!timer->selector && key && timer->key == *key)) {
            return timer;
        }
    }
    return nullptr;
}

void Scheduler::addTimer(std::unique_ptr<TimerEntry> entry) {
    entry->waitingForDelay = entry->delay > 0.0f;
    // Indexed right away, so a second schedule() before the next pass finds this timer. The raw
    // pointer stays valid when the unique_ptr moves between lists.
    m_timersByTarget.emplace(entry->target, entry.get());
    m_pendingTimers.push_back(std::move(entry));
}

void Scheduler::schedule(Ref* target, SelSchedule selector, float interval, unsigned repeat, float delay) {
    if (!target || !selector) {
        ENGINE_ASSERT(false, "schedule needs a target and a selector");
        return;
    }
    if (TimerEntry* existing = findTimer(target, selector, nullptr)) {
        // Repeat count, delay and elapsed time stay as they were. update() reads the interval
        // afresh each pass, so the new value applies to the current wait, unless the timer is
        // still in its delay.
        existing->interval = std::max(0.0f, interval);
        return;
    }
    auto entry = std::make_unique<TimerEntry>();
    entry->target = target;
    entry->node = asNode(target);
    if (entry->node) entry->node->m_registered = true;
    entry->selector = selector;
    entry->interval = std::max(0.0f, interval);
    entry->repeat = repeat;
    entry->delay = std::max(0.0f, delay);
    addTimer(std::move(entry));
}

void Scheduler::schedule(Ref* target, std::function<void(float)> callback, const std::string& key,
                         float interval, unsigned repeat, float delay) {
    if (!target || !callback) {
        ENGINE_ASSERT(false, "schedule needs a target and a callback");
        return;
    }
    if (TimerEntry* existing = findTimer(target, nullptr, &key)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    auto entry = std::make_unique<TimerEntry>();
    entry->target = target;
    entry->node = asNode(target);
    if (entry->node) entry->node->m_registered = true;
    entry->key = key;
    entry->callback = std::move(callback);
    entry->interval = std::max(0.0f, interval);
    entry->repeat = repeat;
    entry->delay = std::max(0.0f, delay);
    addTimer(std::move(entry));
}

void Scheduler::unschedule(Ref* target, SelSchedule selector) {
    auto range = m_timersByTarget.equal_range(target);
    for (auto it = range.first; it != range.second; ++it) {
        if (selector && it->second->selector == selector) {
            markDead(&it->second->dead);
            // The iterator is invalid after the erase, so the loop has to stop here. m_timers or
            // m_pendingTimers still owns the entry.
            m_timersByTarget.erase(it);
            break;
        }
    }
    compactIfWorthwhile();
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    auto range = m_timersByTarget.equal_range(target);
    for (auto it = range.first; it != range.second; ++it) {
        if (!it->second->selector && it->second->key == key) {
            markDead(&it->second->dead);
            m_timersByTarget.erase(it);
            break;
        }
    }
    compactIfWorthwhile();
}

bool Scheduler::isScheduled(const Ref* target, SelSchedule selector) const {
    return selector && findTimer(target, selector, nullptr) != nullptr;
}

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
    return findTimer(target, nullptr, &key) != nullptr;
}

void Scheduler::unscheduleAllTimersForTarget(Ref* target) {
    if (m_timersByTarget.empty()) return;
    auto range = m_timersByTarget.equal_range(target);
    if (range.first == range.second) return;
    for (auto it = range.first; it != range.second; ++it) markDead(&it->second->dead);
    m_timersByTarget.erase(range.first, range.second);
    compactIfWorthwhile();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    unscheduleUpdate(target);
    unscheduleAllTimersForTarget(target);
    // The set stores bare addresses: a mark left behind would pause a later object created at the
    // same address.
    if (!m_pausedTargets.empty()) m_pausedTargets.erase(target);
}

void Scheduler::unscheduleAllForTarget(Node* node) {
    unscheduleUpdate(node);
    unscheduleAllTimersForTarget(node);
    if (!m_pausedTargets.empty()) m_pausedTargets.erase(node);
}

void Scheduler::unscheduleAll() {
    // dropUpdate() only marks, so the lists can be walked while their entries are dropped. During
    // a pass the compact() at the end does nothing, and the dead entries wait for a later
    // compaction.
    for (ScheduledUpdate* e : m_updates) dropUpdate(e);
    for (ScheduledUpdate* e : m_pendingUpdates) dropUpdate(e);
    for (auto& e : m_timers) markDead(&e->dead);
    for (auto& e : m_pendingTimers) markDead(&e->dead);
    m_updateByTarget.clear();
    m_timersByTarget.clear();
    m_pausedTargets.clear();
    compact();
}

void Scheduler::pauseTarget(Ref* target) {
    if (!target) return;
    if (Node* node = asNode(target)) node->m_registered = true;
    m_pausedTargets.insert(target);
}

void Scheduler::resumeTarget(Ref* target) {
    m_pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    if (const Node* node = dynamic_cast<const Node*>(target)) return node->isPaused();
    return m_pausedTargets.count(target) > 0;
}

size_t Scheduler::updateCount() const {
    return m_liveUpdates;
}

size_t Scheduler::timerCount() const {
    // Each timer leaves the index when it is marked dead, so the size is the number of live
    // timers.
    return m_timersByTarget.size();
}

}  // namespace engine
