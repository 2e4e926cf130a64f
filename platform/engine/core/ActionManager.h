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
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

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
    struct Slot {
        Action* action = nullptr;
        uint64_t pass = 0;  // the pass it was run during (0: outside any), not stepped in that pass
    };
    struct Element {
        Node* target = nullptr;  // null once retired: waiting for compaction
        std::vector<Slot> actions;
        size_t live = 0;  // slots holding an action
    };

    void clearSlot(Element& element, size_t index);
    // A target whose last action went is forgotten, so its next action queues it last again.
    // Inside the pass or a removal it waits until that ends: an action run meanwhile keeps its place.
    void noteEmptied(Element& element);
    void retire(Element& element);
    void retireEmptied();
    void prefetchAhead(size_t e, size_t count) const;
    // Compacts when the empty slots and forgotten targets outweigh the live part.
    void compactIfWorthwhile();
    void compact();

    std::vector<std::unique_ptr<Element>> m_elements;
    std::unordered_map<const Node*, Element*> m_byTarget;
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
