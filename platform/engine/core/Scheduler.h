#pragma once
// The scheduler: per-frame updates and timers, run once per frame by the director.
//
// Order inside one update(dt):
//   1. per-frame updates, by priority (lower first), equal priorities in the order they were
//      scheduled;
//   2. timers, in the order they were scheduled.
// A node target is skipped while it is not running or is paused; any other target while
// pauseTarget() holds it. What is scheduled during the pass first runs in the next frame; what
// is unscheduled during the pass does not run again, even later in the same pass.
//
// Timer timing: a timer counts the dt of every pass it takes part in, starting with the first;
// it fires when its count reaches the delay (first run) or the interval (later runs), at most
// once per pass, and gets the time counted since its previous run. Counts are compared with a
// tolerance of 10 microseconds so that whole numbers of fixed frames fire on the expected frame.
//
// Unscheduling only marks an entry dead; the lists are compacted outside the pass once the dead
// outweigh the living, so unscheduling every node of a scene costs O(N), not O(N^2).
//
// Entries sit in pooled blocks in the order they were made, and a node finds its own entry through
// a pointer it carries, so the per-frame pass reads memory in order and a node's update is called
// directly instead of through a stored callable.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SlabPool.h"

namespace engine {

class Node;

// One per-frame update. Public only so that a node can point at its own.
struct ScheduledUpdate {
    Ref* target = nullptr;
    Node* node = nullptr;  // the target when it is a node
    uint64_t order = 0;
    int priority = 0;
    bool dead = false;
    // Empty when the node's own update(dt) is called.
    std::function<void(float)> callback;
};

class Scheduler {
public:
    static constexpr float kTimeTolerance = 1e-5f;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void update(float dt);

    // Per-frame update of a target; scheduling it again changes nothing but the priority.
    void scheduleUpdate(Ref* target, int priority, std::function<void(float)> callback);
    // The node's own update(dt).
    void scheduleUpdate(Node* node, int priority);
    void unscheduleUpdate(Ref* target);
    void unscheduleUpdate(Node* node);
    bool isUpdateScheduled(const Ref* target) const;

    // Timer named by a member selector (called as (target->*selector)(dt)) or by a key.
    // Scheduling an existing timer again only changes its interval.
    void schedule(Ref* target, SelSchedule selector, float interval, unsigned repeat, float delay);
    void schedule(Ref* target, std::function<void(float)> callback, const std::string& key, float interval,
                  unsigned repeat, float delay);
    void unschedule(Ref* target, SelSchedule selector);
    void unschedule(Ref* target, const std::string& key);
    bool isScheduled(const Ref* target, SelSchedule selector) const;
    bool isScheduled(const Ref* target, const std::string& key) const;
    void unscheduleAllTimersForTarget(Ref* target);
    // Timers and update.
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAllForTarget(Node* node);
    void unscheduleAll();

    // For targets that are not nodes (nodes pause through their own state).
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    size_t updateCount() const;
    size_t timerCount() const;
    // Entries walked by compaction so far: what removals have cost, for tests and benchmarks.
    size_t compactedEntries() const { return m_compactedEntries; }

    // Time scale applied to every dt (1 = real time).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

private:
    struct TimerEntry {
        Ref* target = nullptr;
        Node* node = nullptr;
        SelSchedule selector = nullptr;
        std::string key;
        std::function<void(float)> callback;
        float interval = 0.0f;
        unsigned repeat = 0;
        float delay = 0.0f;
        double elapsed = 0.0;
        unsigned timesRun = 0;
        bool waitingForDelay = false;
        bool dead = false;
    };

    bool skipped(const Ref* target, const Node* node) const;
    TimerEntry* findTimer(const Ref* target, SelSchedule selector, const std::string* key) const;
    void addTimer(std::unique_ptr<TimerEntry> entry);
    ScheduledUpdate* findUpdate(const Ref* target) const;
    void addUpdate(Ref* target, Node* node, int priority, std::function<void(float)> callback);
    void dropUpdate(ScheduledUpdate* entry);
    void mergePending();
    void markDead(bool* dead);
    void compactIfWorthwhile();
    void compact();
    static Node* asNode(Ref* target);

    SlabPool<ScheduledUpdate> m_updatePool;
    std::vector<ScheduledUpdate*> m_updates;  // sorted by (priority, order)
    std::vector<ScheduledUpdate*> m_pendingUpdates;
    // Targets that are not nodes; a node carries its own entry.
    std::unordered_map<const Ref*, ScheduledUpdate*> m_updateByTarget;
    size_t m_liveUpdates = 0;
    std::vector<std::unique_ptr<TimerEntry>> m_timers;
    std::vector<std::unique_ptr<TimerEntry>> m_pendingTimers;
    std::unordered_multimap<const Ref*, TimerEntry*> m_timersByTarget;
    std::unordered_set<const Ref*> m_pausedTargets;
    uint64_t m_nextOrder = 1;
    bool m_inPass = false;
    size_t m_compactedEntries = 0;
    size_t m_dead = 0;  // entries marked dead since the last compaction
    float m_timeScale = 1.0f;
};

}  // namespace engine
