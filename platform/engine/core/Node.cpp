/*
 * Implements the scene tree: ownership and draw order of children, the transform chain, the enter
 * and exit calls, and the forwards to the scheduler and action manager. A parent holds one
 * reference to each child and a ChildEntry that copies its depth and arrival; the child's
 * m_indexInParent mirrors the entry's place, so code that moves entries must update both. Depth
 * changes only mark the list dirty, and it is sorted when read through a getter or once a frame.
 * Schedules and actions survive onExit and go at cleanup or death.
 */
#include "engine/core/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/RGBAProtocol.h"
#include "engine/system/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

namespace engine {

namespace {

// Shared by all nodes and raised at each insertion or depth change, so of two siblings the larger
// number was placed later.
uint64_t g_nextArrival = 1;
// Nodes whose children await a sort; a slot is cleared when its node dies first.
std::vector<const Node*> g_pendingSort;

Scheduler* scheduler() {
    // Creates a director if there is none, which is why ~Node asks existingInstance() instead.
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}

// Two decimals at most, trailing zeros dropped: "400", "12.5", "-3.25".
std::string formatNumber(float v) {
    if (v == 0.0f) return "0";
    // Room for the longest finite float: sign, 39 digits, point, two decimals and the terminator
    // make 44.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string text = buf;
    while (text.back() == '0') text.pop_back();
    // The point stops the loop above from eating whole digits: "400.00" becomes "400." and then
    // "400".
    if (text.back() == '.') text.pop_back();
    // Small negatives round to this: -0.001 prints as "-0.00", is trimmed to "-0" and ends as "0".
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // The director is looked up only if a manager may know this node, and it is never created just
    // for a dying one.
    Director* director =
        (m_registered || m_updateEntry || m_actionTarget) ? Director::existingInstance() : nullptr;
    if (director) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getActionManager()->forgetTarget(this);
    } else {
        // The director is being taken down with its managers still there: they must not reach this node.
        if (m_updateEntry) {
            m_updateEntry->dead = true;
            m_updateEntry->node = nullptr;
            m_updateEntry->target = nullptr;
        }
        if (m_actionTarget) m_actionTarget->target = nullptr;
    }
    // The slot is blanked and not erased, because the other waiting nodes remember their own
    // positions in the list.
    if (m_pendingSortIndex >= 0 && static_cast<size_t>(m_pendingSortIndex) < g_pendingSort.size() &&
        g_pendingSort[static_cast<size_t>(m_pendingSortIndex)] == this) {
        g_pendingSort[static_cast<size_t>(m_pendingSortIndex)] = nullptr;
    }
    std::vector<ChildEntry> children;
    // Taken out of the member first, so nothing that runs during the releases can find a
    // half-released list. The children get no exit or cleanup call from here.
    children.swap(m_children);
    for (const ChildEntry& entry : children) {
        entry.node->m_parent = nullptr;
        entry.node->release();
    }
    safeRelease(m_userObject);
}

// ---- tree -------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kNodeTagInvalid);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->m_tag : kNodeTagInvalid);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        ENGINE_ASSERT(false, "addChild: child is null");
        return;
    }
    if (child->m_parent) {
        ENGINE_ASSERT(false, "addChild: child already has a parent");
        return;
    }
    // A cycle would make every walk up the parents, such as nodeToWorldTransform, run for ever.
    if (child == this || child->isAncestorOf(this)) {
        ENGINE_ASSERT(false, "addChild: a node cannot contain itself");
        return;
    }
    child->retain();
    child->m_tag = tag;
    insertChild(child, zOrder);
    // Set before the enter calls, so the child can already use its parent in them.
    child->m_parent = this;
    // A child joining a running parent gets both calls at once; otherwise it waits for the
    // parent's own onEnter.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::markChildrenDirty() const {
    m_childrenDirty = true;
    // Still queued from an earlier change, even if a getter has sorted the list since; one slot
    // for each node is enough.
    if (m_pendingSortIndex >= 0) return;
    m_pendingSortIndex = static_cast<int32_t>(g_pendingSort.size());
    g_pendingSort.push_back(this);
}

// Appends even when the depth belongs further down: adding 3 to depths 0, 5 leaves 0, 5, 3 and
// marks the list for sorting. An equal depth stays in order, since the new arrival number is the
// highest.
void Node::insertChild(Node* child, int zOrder) {
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = g_nextArrival++;
    // Appending at the top depth keeps the list sorted; only an insertion below the last (the
    // deepest-drawn) child marks it dirty.
    if (!m_children.empty() && !m_childrenDirty && m_children.back().zOrder > zOrder) markChildrenDirty();
    child->m_indexInParent = static_cast<uint32_t>(m_children.size());
    m_children.push_back(ChildEntry{zOrder, child->m_orderOfArrival, child});
}

void Node::sortChildrenIfDirty() const {
    if (!m_childrenDirty) return;
    m_childrenDirty = false;
    // Insertion: between frames only the children that moved are out of place, usually by a little.
    // A list that turns out badly shuffled is sorted outright instead.
    const size_t n = m_children.size();
    size_t shifts = 0;
    // Ten children allow 144 shifts. A list of 22 needs at most 231 against a budget of 240, so
    // only longer lists can reach the fallback.
    const size_t budget = 8 * n + 64;
    for (size_t i = 1; i < n; ++i) {
        // An entry already in place costs one comparison.
        if (!(m_children[i] < m_children[i - 1])) continue;
        const ChildEntry moving = m_children[i];
        size_t j = i;
        while (j > 0 && moving < m_children[j - 1]) {
            m_children[j] = m_children[j - 1];
            m_children[j].node->m_indexInParent = static_cast<uint32_t>(j);
            --j;
            ++shifts;
        }
        m_children[j] = moving;
        moving.node->m_indexInParent = static_cast<uint32_t>(j);
        // Tested only after the moving entry is back in its slot, so std::sort gets a list with no
        // entry doubled or lost.
        if (shifts > budget) {
            std::sort(m_children.begin(), m_children.end());
            // std::sort moves entries without telling the children, so each index is written
            // again.
            for (size_t k = 0; k < n; ++k) m_children[k].node->m_indexInParent = static_cast<uint32_t>(k);
            return;
        }
    }
}

void Node::sortAllChildren() const {
    sortChildrenIfDirty();
}

void Node::sortAllPendingChildren() {
    // By index: a sort never adds to the list, but stay safe if it ever did.
    for (size_t i = 0; i < g_pendingSort.size(); ++i) {
        const Node* node = g_pendingSort[i];
        if (node == nullptr) continue;
        // Reset before sorting, so that the node can queue itself again later.
        node->m_pendingSortIndex = -1;
        // Does nothing if a getter has sorted the list since it was queued.
        node->sortChildrenIfDirty();
    }
    g_pendingSort.clear();
}

// The lifecycle calls walk this copy because callbacks may add or remove children. The pointers
// carry no reference: a child detached meanwhile stays alive only because its release waits for
// the pool drain. The order is the list's current one, sorted or not.
std::vector<Node*> Node::childSnapshot() const {
    std::vector<Node*> nodes;
    nodes.reserve(m_children.size());
    for (const ChildEntry& entry : m_children) nodes.push_back(entry.node);
    return nodes;
}

// Callers get draw order, in a copy whose changes do not reach the tree.
std::vector<Node*> Node::getChildren() const {
    sortChildrenIfDirty();
    return childSnapshot();
}

// Looks at direct children only. If several share the tag, the first in draw order wins.
Node* Node::getChildByTag(int tag) const {
    sortChildrenIfDirty();
    for (const ChildEntry& entry : m_children) {
        if (entry.node->m_tag == tag) return entry.node;
    }
    return nullptr;
}

void Node::eraseChildAt(size_t index) {
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    // Those behind the gap moved down by one: erasing B from A, B, C takes C from index 2 to 1.
    for (size_t k = index; k < m_children.size(); ++k) {
        m_children[k].node->m_indexInParent = static_cast<uint32_t>(k);
    }
}

// Starts at the node's parent, so a node is not its own ancestor; null gives false.
bool Node::isAncestorOf(const Node* node) const {
    for (const Node* p = node ? node->m_parent : nullptr; p; p = p->m_parent) {
        if (p == this) return true;
    }
    return false;
}

// The exit and cleanup calls come first, while the child still has its parent and its place in the
// list. Only then is the entry taken out, which leaves the others in order and needs no new sort.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit callbacks may have changed the list; find the child again.
    if (child->m_parent != this) return;
    // The index passed in may be stale by now, while the child's own one is kept current by each
    // move.
    index = child->m_indexInParent;
    if (index >= m_children.size() || m_children[index].node != child) return;  // taken out meanwhile
    eraseChildAt(index);
    child->m_parent = nullptr;
    // Released at the pool drain, so a node removed during a frame lives until the frame ends.
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    detachChild(child, child->m_indexInParent, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        logf(LogLevel::Debug, "Node", "removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The node outlives this call until the pool drains, so it may remove itself from within its
    // own callback.
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    const std::vector<Node*> children = childSnapshot();
    // Emptied before the callbacks, so a child that one of them adds lands in the new list and is
    // kept.
    m_children.clear();
    m_childrenDirty = false;
    for (Node* child : children) {
        if (m_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        // Cleared only after the exit and cleanup calls, so they still see the parent.
        child->m_parent = nullptr;
        child->autorelease();
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) {
        ENGINE_ASSERT(false, "reorderChild: not a child of this node");
        return;
    }
    // The same depth keeps the old arrival number, so the child does not move among its equals.
    if (child->m_zOrder == zOrder) return;
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = g_nextArrival++;
    // The sort reads the entry and not the child, so both copies must change together. The kept
    // index saves a search.
    ChildEntry& entry = m_children[child->m_indexInParent];
    entry.zOrder = zOrder;
    entry.arrival = child->m_orderOfArrival;
    if (!m_childrenDirty) markChildrenDirty();
}

void Node::setZOrder(int zOrder) {
    if (m_parent) {
        m_parent->reorderChild(this, zOrder);
    } else {
        // Without a parent the depth is only stored; addChild(child) uses it later.
        m_zOrder = zOrder;
    }
}

// ---- transform --------------------------------------------------------------------------------

void Node::getPosition(float* x, float* y) const {
    if (x) *x = m_position.x;
    if (y) *y = m_position.y;
}

float Node::getScale() const {
    // Reports the x scale alone, so it describes the node fully only while both scales are equal.
    return m_scaleX;
}

Vec2 Node::getAnchorPointInPoints() const {
    // Turns the fraction into points: (0.5, 0.5) of an 800 x 480 node is (400, 240).
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

AffineTransform Node::nodeToParentTransform() const {
    float c = 1.0f;
    float s = 0.0f;
    // Unturned nodes skip the trigonometry and keep exact values.
    if (m_rotation != 0.0f) {
        const float rad = degreesToRadians(m_rotation);
        c = std::cos(rad);
        s = std::sin(rad);
    }
    // Scale, then turn clockwise (y up), about the anchor.
    AffineTransform t;
    // At 90 degrees c is 0 and s is 1, so the x axis maps to (0, -1): it points down, a clockwise
    // turn.
    t.a = c * m_scaleX;
    t.b = -s * m_scaleX;
    t.c = s * m_scaleY;
    t.d = c * m_scaleY;
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 base = m_position;
    if (m_ignoreAnchorPointForPosition) base += anchor;
    // Chosen so that the anchor lands exactly on base. With position x 100, anchor x 10 and scale
    // 2, tx is 100 - 20 = 80 and the anchor maps to 2 * 10 + 80 = 100. When the anchor is ignored
    // for position, base is 110 and tx is 90.
    t.tx = base.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = base.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each parent's transform goes on the left, because it applies after everything below it.
    // Nothing is cached, so each call walks up to the root.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform().concat(t);
    return t;
}

Rect Node::boundingBox() const {
    // In the parent's coordinates and from this node's own size; children that stick out are not
    // counted.
    return nodeToParentTransform().applyToRect(Rect{0.0f, 0.0f, m_contentSize.width, m_contentSize.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor: a point exactly on it gives (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The anchor is added before mapping, since it is in the node's own unscaled points.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch gives (0, 0), the same as a touch at the node's origin.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2{};
}

// ---- life -------------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added from one of their callbacks is entered by
    // addChild at once.
    m_running = true;
    const std::vector<Node*> children = childSnapshot();
    for (Node* child : children) {
        // Skips a child that an earlier sibling's callback took away, or removed and added again
        // so that it is already running.
        if (child->m_parent == this && !child->m_running) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Node*> children = childSnapshot();
    for (Node* child : children) {
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    const std::vector<Node*> children = childSnapshot();
    for (Node* child : children) {
        if (child->m_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    const std::vector<Node*> children = childSnapshot();
    for (Node* child : children) {
        if (child->m_parent == this && child->m_running) child->onExit();
    }
    // Cleared last, the reverse of onEnter, so the children still see a running parent while they
    // leave.
    m_running = false;
}

// Drops the actions and schedules of the whole subtree but leaves the tree as it is, so the nodes
// can be added again, with nothing scheduled.
void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    // Tells ~Node that it need not look up the director on this account.
    m_registered = false;
    const std::vector<Node*> children = childSnapshot();
    for (Node* child : children) {
        if (child->m_parent == this) child->cleanup();
    }
}

// ---- actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        ENGINE_ASSERT(false, "runAction: action is null");
        return nullptr;
    }
    actionManager()->addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // This node is not passed along, so the action is picked by its pointer alone.
    actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}

unsigned Node::numberOfRunningActions() const {
    return actionManager()->numberOfRunningActionsInTarget(this);
}

// ---- schedules --------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler()->scheduleUpdate(this, priority);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

bool Node::isUpdateScheduled() const {
    return scheduler()->isUpdateScheduled(this);
}

void Node::update(float) {}

void Node::schedule(SelSchedule selector, float interval, unsigned repeat, float delay) {
    scheduler()->schedule(this, selector, interval, repeat, delay);
}

void Node::scheduleOnce(SelSchedule selector, float delay) {
    // A one-shot is an ordinary timer with interval and repeat at zero, so the delay alone sets
    // its time.
    schedule(selector, 0.0f, 0, delay);
}

void Node::unschedule(SelSchedule selector) {
    scheduler()->unschedule(this, selector);
}

bool Node::isScheduled(SelSchedule selector) const {
    return scheduler()->isScheduled(this, selector);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    scheduler()->schedule(this, std::move(callback), key, interval, repeat, delay);
}

void Node::scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay) {
    schedule(std::move(callback), key, 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(this, key);
}

void Node::unscheduleAllSelectors() {
    scheduler()->unscheduleAllTimersForTarget(this);
}

void Node::unscheduleAll() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    // Only a flag on this node: its schedules and actions stay registered, and its children are
    // not paused with it.
    m_paused = true;
}

void Node::resumeSchedulerAndActions() {
    m_paused = false;
}

void Node::pauseSchedulerAndActionsRecursive() {
    pauseSchedulerAndActions();
    const std::vector<Node*> children = childSnapshot();
    for (Node* child : children) child->pauseSchedulerAndActionsRecursive();
}

void Node::resumeSchedulerAndActionsRecursive() {
    // The flag keeps no count, so this also resumes descendants that had been paused on their own.
    resumeSchedulerAndActions();
    const std::vector<Node*> children = childSnapshot();
    for (Node* child : children) child->resumeSchedulerAndActionsRecursive();
}

// ---- inspection -------------------------------------------------------------------------------

std::string Node::getClassName() const {
    // Node has virtual methods, so this names the object's actual class and not Node.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw name is used, so there is still something to print.
    const std::string full = (status == 0 && demangled) ? demangled.get() : mangled;
    // The last name outside template arguments and scopes: "engine::Sprite" -> "Sprite".
    int depth = 0;
    // Moves past each "::" outside brackets: "game::Box<engine::Vec2>" gives "Box<engine::Vec2>",
    // because the inner scope is at depth 1.
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        const char ch = full[i];
        if (ch == '<' || ch == '(') ++depth;
        if (ch == '>' || ch == ')') --depth;
        if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

// Gives one line such as "Sprite tag=3 z=0 pos=400,12.5 visible=1", with the optional parts after
// it in a fixed order.
std::string Node::describe() const {
    std::string line = getClassName();
    line += " tag=" + std::to_string(m_tag);
    line += " z=" + std::to_string(m_zOrder);
    line += " pos=" + formatNumber(m_position.x) + "," + formatNumber(m_position.y);
    line += m_visible ? " visible=1" : " visible=0";
    // What animations and fades change, only where it differs from the default, so still trees read short.
    if (m_scaleX != 1.0f || m_scaleY != 1.0f) line += " scale=" + formatNumber(m_scaleX) + "," + formatNumber(m_scaleY);
    if (m_rotation != 0.0f) line += " rot=" + formatNumber(m_rotation);
    // Node itself has no colour, so the cast asks at run time whether this object's class adds
    // one; for others it gives null and the part is left out.
    if (const auto* rgba = dynamic_cast<const RGBAProtocol*>(this)) {
        if (rgba->getOpacity() != 255) line += " opacity=" + std::to_string(rgba->getOpacity());
        const Color3B c = rgba->getColor();
        if (c.r != 255 || c.g != 255 || c.b != 255) {
            line += " color=" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
        }
    }
    // The subclass's own part comes last; LayerColor puts its fill and alpha here.
    const std::string extra = describeExtra();
    if (!extra.empty()) line += " " + extra;
    return line;
}

}  // namespace engine
