#pragma once
// Steps the actions of running, unpaused nodes once per frame.
//
// Order: targets in the order they got their first action, each target's actions in the order
// they were run. An action run during the action pass is first stepped in the next frame; an
// action removed during the pass is not stepped again. A finished action is stopped and dropped
// in the step that finished it.
#include <cstddef>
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
    size_t targetCount() const { return m_byTarget.size(); }

    void update(float dt);

private:
    struct Slot {
        Action* action = nullptr;
        bool fresh = false;  // run during the current pass
    };
    struct Element {
        Node* target = nullptr;
        std::vector<Slot> actions;
    };

    void clearSlot(Element& element, size_t index);
    void compact();

    std::vector<std::unique_ptr<Element>> m_elements;
    std::unordered_map<const Node*, Element*> m_byTarget;
    bool m_inPass = false;
    bool m_needsCompact = false;
    // Releasing an action can free its target, whose destructor calls back into forgetTarget; compaction
    // waits until the outermost removal loop is done so no loop walks a vector that shrank under it.
    int m_removing = 0;
};

}  // namespace engine
