#pragma once
// The scene-graph node: a tree of reference-counted objects with a 2D transform, depth order,
// running state, and the actions and timers that the director steps while the node runs.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class ActionManager;
class Scheduler;
struct ActionTarget;
struct ScheduledUpdate;
class Touch;

inline constexpr int kNodeTagInvalid = -1;
// Repeat count for timers that never stop.
inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max() - 1;

class Node : public Ref {
public:
    ENGINE_CREATE_FUNC(Node)
    ~Node() override;

    virtual bool init() { return true; }

    // ---- tree -------------------------------------------------------------------------------
    // The node keeps a reference to each child. Depth (z) ties are drawn in order of arrival.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getParent() const { return m_parent; }
    // Children sorted by depth, then arrival. A copy, so the caller may change the tree meanwhile.
    std::vector<Node*> getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    // First child with the tag, in depth order.
    Node* getChildByTag(int tag) const;
    // Removed nodes are released at the next pool drain, so they outlive the current frame.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // A changed depth also counts as a new arrival among equal depths. Sorting waits until the
    // children are next read (or the frame ends), so reordering every actor every frame costs one
    // pass over a nearly sorted list.
    virtual void reorderChild(Node* child, int zOrder);
    // Sorts the children now if a change left them unsorted.
    void sortAllChildren() const;
    // Sorts every node whose children a change left unsorted (the director does it once a frame);
    // only those nodes are visited.
    static void sortAllPendingChildren();
    bool isAncestorOf(const Node* node) const;

    virtual void setZOrder(int zOrder);
    int getZOrder() const { return m_zOrder; }
    uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

    virtual void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

    // ---- transform --------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position) { m_position = position; }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return m_position; }
    void getPosition(float* x, float* y) const;
    void setPositionX(float x) { setPosition(Vec2{x, m_position.y}); }
    void setPositionY(float y) { setPosition(Vec2{m_position.x, y}); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    virtual void setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the node's lower-left corner instead of its anchor point;
    // scale and rotation still turn about the anchor.
    virtual void ignoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size) { m_contentSize = size; }
    const Size& getContentSize() const { return m_contentSize; }

    virtual void setScale(float scale) {
        m_scaleX = scale;
        m_scaleY = scale;
    }
    void setScale(float scaleX, float scaleY) {
        setScaleX(scaleX);
        setScaleY(scaleY);
    }
    // A negative scale mirrors.
    virtual void setScaleX(float scaleX) { m_scaleX = scaleX; }
    virtual void setScaleY(float scaleY) { m_scaleY = scaleY; }
    // The x scale; meaningful as "the" scale when both are equal.
    float getScale() const;
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees) { m_rotation = degrees; }
    float getRotation() const { return m_rotation; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    // Node space to parent space.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    // The content rectangle (0, 0, width, height) in the parent's space.
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // ---- life -------------------------------------------------------------------------------
    // Entered when the node joins a running scene; children follow their parent.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops the actions and timers of this node and its subtree.
    virtual void cleanup();

    // ---- actions ----------------------------------------------------------------------------
    // Starts the action on this node and returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;
    unsigned getNumberOfRunningActions() const { return numberOfRunningActions(); }

    // ---- schedules --------------------------------------------------------------------------
    // Calls update(dt) every frame while the node runs unpaused. Lower priorities run first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt);

    // Timers: interval 0 means every frame; repeat counts the runs after the first, so a timer
    // runs repeat + 1 times (kRepeatForever never stops); the first run waits for delay.
    void schedule(SelSchedule selector, float interval = 0.0f, unsigned repeat = kRepeatForever,
                  float delay = 0.0f);
    void scheduleOnce(SelSchedule selector, float delay);
    void unschedule(SelSchedule selector);
    bool isScheduled(SelSchedule selector) const;
    // The same with a callable, named by key for unscheduling.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0.0f,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Timers only; the per-frame update stays.
    void unscheduleAllSelectors();
    // Timers and the per-frame update.
    void unscheduleAll();

    // Pauses this node's timers, update and actions (not its children's).
    virtual void pauseSchedulerAndActions();
    virtual void resumeSchedulerAndActions();
    // The same over the subtree as it stands now; children added later are not paused.
    void pauseSchedulerAndActionsRecursive();
    void resumeSchedulerAndActionsRecursive();
    bool isPaused() const { return m_paused; }
    // Running and not paused: what the scheduler and the action manager step.
    bool isActive() const { return m_running && !m_paused; }

    // ---- user data --------------------------------------------------------------------------
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    // Held with a reference.
    void setUserObject(Ref* object) { assignRetained(m_userObject, object); }
    Ref* getUserObject() const { return m_userObject; }

    // ---- inspection -------------------------------------------------------------------------
    // The class name of the most derived type, without namespace ("Sprite", "HeroNode").
    std::string getClassName() const;
    // Extra text of the tree dump line ("frame=NAME", "file=NAME", "text=\"...\""), empty if none.
    virtual std::string describeExtra() const { return std::string(); }
    // One dump line: "ClassName tag=T z=Z pos=X,Y visible=0|1", scale, rotation, opacity and colour
    // where they differ from the defaults, and the extra text.
    virtual std::string describe() const;

protected:
    Node();

    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, size_t index, bool cleanup);

private:
    // A child with its sort key beside it, so sorting reads one contiguous array.
    struct ChildEntry {
        int zOrder;
        uint64_t arrival;
        Node* node;
        bool operator<(const ChildEntry& other) const {
            return zOrder != other.zOrder ? zOrder < other.zOrder : arrival < other.arrival;
        }
    };

    void sortChildrenIfDirty() const;
    void markChildrenDirty() const;
    // The children as they stand, for walks that may change the tree meanwhile.
    std::vector<Node*> childSnapshot() const;
    void eraseChildAt(size_t index);

    // What every frame reads (running state, parent, position, depth) comes first, so that it
    // shares the object's first cache line with the reference count.
    Node* m_parent = nullptr;
    Vec2 m_position;
    bool m_running = false;
    bool m_paused = false;
    mutable bool m_childrenDirty = false;
    // Set whenever the scheduler or the action manager takes something for this node, cleared by a
    // cleanup (which takes it all back): a node that was cleaned up dies without looking itself up.
    bool m_registered = false;
    // Where this node stands in its parent's list (kept exact through inserts, removals and sorts).
    mutable uint32_t m_indexInParent = 0;
    int m_zOrder = 0;
    // Where this node stands in the list of nodes waiting for a sort; -1 when not in it.
    mutable int32_t m_pendingSortIndex = -1;
    uint64_t m_orderOfArrival = 0;
    mutable std::vector<ChildEntry> m_children;
    // This node's entries there, so neither looks the node up in a table.
    ScheduledUpdate* m_updateEntry = nullptr;
    ActionTarget* m_actionTarget = nullptr;
    friend class ActionManager;
    friend class Scheduler;

    int m_tag = kNodeTagInvalid;

    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_visible = true;

    void* m_userData = nullptr;
    Ref* m_userObject = nullptr;
};

}  // namespace engine
