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

uint64_t g_nextArrival = 1;

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}

// Two decimals at most, trailing zeros dropped: "400", "12.5", "-3.25".
std::string formatNumber(float v) {
    if (v == 0.0f) return "0";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string text = buf;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    if (Director* director = Director::existingInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getActionManager()->forgetTarget(this);
    }
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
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
    if (child == this || child->isAncestorOf(this)) {
        ENGINE_ASSERT(false, "addChild: a node cannot contain itself");
        return;
    }
    child->retain();
    child->m_tag = tag;
    insertChild(child, zOrder);
    child->m_parent = this;
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    // Appending at the top depth keeps the list sorted; only an insertion below marks it dirty.
    if (!m_children.empty() && !m_childrenDirty && m_children.back()->m_zOrder > zOrder)
        m_childrenDirty = true;
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = g_nextArrival++;
    m_children.push_back(child);
}

void Node::sortChildrenIfDirty() const {
    if (!m_childrenDirty) return;
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_zOrder != b->m_zOrder) return a->m_zOrder < b->m_zOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

void Node::sortAllChildren() const {
    sortChildrenIfDirty();
}

std::vector<Node*> Node::getChildren() const {
    sortChildrenIfDirty();
    return m_children;
}

Node* Node::getChildByTag(int tag) const {
    sortChildrenIfDirty();
    for (Node* child : m_children) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

bool Node::isAncestorOf(const Node* node) const {
    for (const Node* p = node ? node->m_parent : nullptr; p; p = p->m_parent) {
        if (p == this) return true;
    }
    return false;
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit callbacks may have changed the list; find the child again.
    if (index >= m_children.size() || m_children[index] != child) {
        auto it = std::find(m_children.begin(), m_children.end(), child);
        if (it == m_children.end()) return;
        index = static_cast<size_t>(it - m_children.begin());
    }
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->m_parent = nullptr;
    // Released at the pool drain, so a node removed during a frame lives until the frame ends.
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        logf(LogLevel::Debug, "Node", "removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    children.swap(m_children);
    m_childrenDirty = false;
    for (Node* child : children) {
        if (m_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->m_parent = nullptr;
        child->autorelease();
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) {
        ENGINE_ASSERT(false, "reorderChild: not a child of this node");
        return;
    }
    if (child->m_zOrder == zOrder) return;
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = g_nextArrival++;
    m_childrenDirty = true;
}

void Node::setZOrder(int zOrder) {
    if (m_parent) {
        m_parent->reorderChild(this, zOrder);
    } else {
        m_zOrder = zOrder;
    }
}

// ---- transform --------------------------------------------------------------------------------

void Node::getPosition(float* x, float* y) const {
    if (x) *x = m_position.x;
    if (y) *y = m_position.y;
}

float Node::getScale() const {
    return m_scaleX;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

AffineTransform Node::nodeToParentTransform() const {
    float c = 1.0f;
    float s = 0.0f;
    if (m_rotation != 0.0f) {
        const float rad = degreesToRadians(m_rotation);
        c = std::cos(rad);
        s = std::sin(rad);
    }
    // Scale, then turn clockwise (y up), about the anchor.
    AffineTransform t;
    t.a = c * m_scaleX;
    t.b = -s * m_scaleX;
    t.c = s * m_scaleY;
    t.d = c * m_scaleY;
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 base = m_position;
    if (m_ignoreAnchorPointForPosition) base += anchor;
    t.tx = base.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = base.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform().concat(t);
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect{0.0f, 0.0f, m_contentSize.width, m_contentSize.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2{};
}

// ---- life -------------------------------------------------------------------------------------

void Node::onEnter() {
    m_running = true;
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this && !child->m_running) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this && child->m_running) child->onExit();
    }
    m_running = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    const std::vector<Node*> children = m_children;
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
    scheduler()->scheduleUpdate(this, priority, [this](float dt) { update(dt); });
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
    m_paused = true;
}

void Node::resumeSchedulerAndActions() {
    m_paused = false;
}

void Node::pauseSchedulerAndActionsRecursive() {
    pauseSchedulerAndActions();
    const std::vector<Node*> children = m_children;
    for (Node* child : children) child->pauseSchedulerAndActionsRecursive();
}

void Node::resumeSchedulerAndActionsRecursive() {
    resumeSchedulerAndActions();
    const std::vector<Node*> children = m_children;
    for (Node* child : children) child->resumeSchedulerAndActionsRecursive();
}

// ---- inspection -------------------------------------------------------------------------------

std::string Node::getClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    const std::string full = (status == 0 && demangled) ? demangled.get() : mangled;
    // The last name outside template arguments and scopes: "engine::Sprite" -> "Sprite".
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        const char ch = full[i];
        if (ch == '<' || ch == '(') ++depth;
        if (ch == '>' || ch == ')') --depth;
        if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

std::string Node::describe() const {
    std::string line = getClassName();
    line += " tag=" + std::to_string(m_tag);
    line += " z=" + std::to_string(m_zOrder);
    line += " pos=" + formatNumber(m_position.x) + "," + formatNumber(m_position.y);
    line += m_visible ? " visible=1" : " visible=0";
    // What animations and fades change, only where it differs from the default, so still trees read short.
    if (m_scaleX != 1.0f || m_scaleY != 1.0f) line += " scale=" + formatNumber(m_scaleX) + "," + formatNumber(m_scaleY);
    if (m_rotation != 0.0f) line += " rot=" + formatNumber(m_rotation);
    if (const auto* rgba = dynamic_cast<const RGBAProtocol*>(this)) {
        if (rgba->getOpacity() != 255) line += " opacity=" + std::to_string(rgba->getOpacity());
        const Color3B c = rgba->getColor();
        if (c.r != 255 || c.g != 255 || c.b != 255) {
            line += " color=" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
        }
    }
    const std::string extra = describeExtra();
    if (!extra.empty()) line += " " + extra;
    return line;
}

}  // namespace engine
