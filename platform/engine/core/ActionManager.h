#pragma once
// Steps the actions of running, unpaused nodes once per frame.
//
// Order: targets in the order they got their first action, each target's actions in the order
// they were run. An action run during the action pass is first stepped in the next frame; an
// action removed during the pass is not stepped again. A finished action is stopped and dropped
// in the step that finished it.
//
// Removing only marks a slot empty; the lists are compacted outside the loops once enough of them
// is empty, so taking down a scene of N nodes costs O(N), not O(N^2).
//
// Each target's list sits in pooled blocks in the order targets arrived, holds its first two
// actions inline, and is found through a pointer the node carries: the pass reads memory in order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SlabPool.h"

namespace engine {

class Action;
class Node;

struct ActionSlot {
    Action* action = nullptr;
    uint64_t pass = 0;  // the pass it was run during (0: outside any), not stepped in that pass
};

// A target's actions: most targets run one or two at a time, so those need no allocation.
class ActionSlotList {
public:
    ActionSlotList() = default;
    ActionSlotList(const ActionSlotList&) = delete;
    ActionSlotList& operator=(const ActionSlotList&) = delete;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    ActionSlot& operator[](size_t i) { return data()[i]; }
    const ActionSlot& operator[](size_t i) const { return data()[i]; }
    ActionSlot* data() { return m_heap ? m_heap.get() : m_inline; }
    const ActionSlot* data() const { return m_heap ? m_heap.get() : m_inline; }
    const ActionSlot* begin() const { return data(); }
    const ActionSlot* end() const { return data() + m_size; }
    void push_back(const ActionSlot& slot);
    // Drops the empty slots, keeping the order of the rest.
    void compact();

private:
    static constexpr uint32_t kInline = 2;
    ActionSlot m_inline[kInline];
    std::unique_ptr<ActionSlot[]> m_heap;
    uint32_t m_size = 0;
    uint32_t m_capacity = kInline;
};

// One target's list. Public only so that a node and an action can point at theirs.
struct ActionTarget {
    Node* target = nullptr;  // null once retired: waiting for compaction
    ActionSlotList actions;
    size_t live = 0;  // slots holding an action
    // What the first action stepped into last time (its inner action and that one's current child),
    // noted while they were in cache: only ever fetched ahead, never read, so it may be stale.
    const void* ahead[2] = {nullptr, nullptr};
};

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Holds a reference to the action and starts it on the target.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    // The target is going away: drop everything and forget it.
    void forgetTarget(Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    unsigned numberOfRunningActionsInTarget(const Node* target) const;
    // Targets with at least one running action.
    size_t targetCount() const;
    // Entries walked by compaction so far: what removals have cost, for tests and benchmarks.
    size_t compactedEntries() const { return m_compactedEntries; }

    void update(float dt);

private:
    using Element = ActionTarget;

    void clearSlot(Element& element, size_t index);
    static Element* listOf(const Node* target);
    // A target whose last action went is forgotten, so its next action queues it last again.
    // Inside the pass or a removal it waits until that ends: an action run meanwhile keeps its place.
    void noteEmptied(Element& element);
    void retire(Element& element);
    void retireEmptied();
    void prefetchAhead(size_t e, size_t count) const;
    void noteAhead(Element& element);
    // Compacts when the empty slots and forgotten targets outweigh the live part.
    void compactIfWorthwhile();
    void compact();

    SlabPool<Element> m_pool;
    std::vector<Element*> m_elements;
    bool m_inPass = false;
    size_t m_compactedEntries = 0;
    uint64_t m_pass = 0;
    // Empty slots and forgotten elements since the last compaction.
    size_t m_garbage = 0;
    std::vector<Element*> m_emptied;
    // Releasing an action can free its target, whose destructor calls back into forgetTarget; compaction
    // waits until the outermost removal loop is done so no loop walks a vector that shrank under it.
    int m_removing = 0;
};

}  // namespace engine
