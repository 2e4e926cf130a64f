/*
 * Holds back touches everywhere but on a set of highlighted nodes, and points at the first of
 * them. initLayer registers the node, works out its centre and adds the hint and the pulsing
 * pointer. The delegate list methods change the retained set m_pHighlighted, and onTouchBegan
 * checks a new touch against it: a hit is left unclaimed, anything else is claimed and then
 * ignored. While the set is empty, an enabled and visible shield claims every touch.
 */
#include "battle/HelpShieldLayer.h"

#include "engine/core/Actions.h"
#include "engine/core/Array.h"
#include "engine/core/Touch.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"

namespace {
constexpr const char* kPointerFile = "zhishi.png";
constexpr uint8_t kPointerOpacity = 150;
}  // namespace

HelpShieldLayer::HelpShieldLayer() {
    m_pHighlighted = engine::Array::create();
    // create returns an autoreleased array, so it has to be retained to last as long as the layer;
    // the destructor gives this reference back.
    engine::safeRetain(m_pHighlighted);
}

HelpShieldLayer::~HelpShieldLayer() {
    engine::safeRelease(m_pHighlighted);
}

void HelpShieldLayer::initLayer(engine::Node* node, const std::string& hintFrame,
                                const engine::Vec2& hintPosition) {
    if (!node) {
        engine::logError("HelpShieldLayer", "nothing to highlight: every touch is held");
        return;
    }
    addDelegate(node, nullptr);
    // The node's centre on screen, whatever its anchor.
    const engine::Vec2 at = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                              : node->getPosition();
    const engine::Size size = node->getContentSize();
    const engine::Vec2 anchor = node->getAnchorPoint();
    // The position marks the anchor point, so the anchor's share of the size is taken off and half
    // the size added. For x = 100 and width 40, an anchor of 0 gives 120, 0.5 gives 100 and 1
    // gives 80.
    m_tDelegateMidPos = engine::Vec2{at.x - size.width * anchor.x + size.width * 0.5f,
                                     at.y - size.height * anchor.y + size.height * 0.5f};
    if (!hintFrame.empty()) {
        if (engine::Sprite* hint = engine::Sprite::createWithSpriteFrameName(hintFrame)) {
            hint->setPosition(hintPosition);
            addChild(hint);
        }
    }
    if (engine::Sprite* pointer = engine::Sprite::create(kPointerFile)) {
        pointer->setPosition(m_tDelegateMidPos);
        pointer->setOpacity(kPointerOpacity);
        // One pulse lasts 1.1 seconds, growing to 1.6 times the size in 0.6 and shrinking back in
        // 0.5, and repeats as long as the pointer exists.
        pointer->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.6f, 1.6f), engine::ScaleTo::create(0.5f, 1.0f))));
        addChild(pointer);
    }
}

void HelpShieldLayer::addDelegateList(const std::vector<engine::Ref*>& nodes) {
    if (!m_pHighlighted) return;
    for (engine::Ref* node : nodes) {
        if (!node) break;  // the list's end
        // The cast keeps objects that are not nodes out of the set, and onTouchBegan relies on
        // that for its static_cast. Skipping a node already listed means that one removal is
        // enough to end its highlight.
        if (!dynamic_cast<engine::Node*>(node) || m_pHighlighted->containsObject(node)) continue;
        m_pHighlighted->addObject(node);
    }
}

void HelpShieldLayer::removeDelegateList(const std::vector<engine::Ref*>& nodes) {
    if (!m_pHighlighted) return;
    for (engine::Ref* node : nodes) {
        // A null ends the list here as well, so a list given to addDelegateList removes just the
        // nodes it added: {a, null, b} touches a and never b.
        if (!node) break;
        m_pHighlighted->removeObject(node);
    }
}

void HelpShieldLayer::removeAllDelegate() {
    if (m_pHighlighted) m_pHighlighted->removeAllObjects();
}

void HelpShieldLayer::addDarkness(const engine::Size&, const engine::Vec2&) {}

void HelpShieldLayer::removeDarkness() {
    if (m_pDarkness) removeChild(m_pDarkness, true);
    m_pDarkness = nullptr;
}

bool HelpShieldLayer::onTouchBegan(engine::Touch* touch) {
    // A disabled or hidden shield claims nothing, so it cannot block the screen while it is out of
    // sight.
    if (!getEnable() || !isAllParentVisible() || !touch) return false;
    if (m_pHighlighted) {
        for (engine::Ref* ref : *m_pHighlighted) {
            auto* node = static_cast<engine::Node*>(ref);
            engine::Vec2 point = touch->getLocation();
            // boundingBox is in the parent's coordinates, so the touch is converted to them first.
            // A node without a parent is compared with the touch location as it is.
            if (const engine::Node* parent = node->getParent()) point = parent->convertToNodeSpace(point);
            // Not claimed: the node's own handler, below the shield, gets it.
            if (node->boundingBox().containsPoint(point)) return false;
        }
    }
    return true;
}

// Claiming the touch was all that was needed to hold it back, so the later events have nothing to
// do.
void HelpShieldLayer::onTouchMoved(engine::Touch*) {}
void HelpShieldLayer::onTouchEnded(engine::Touch*) {}
void HelpShieldLayer::onTouchCancelled(engine::Touch*) {}

size_t HelpShieldLayer::highlightedCount() const {
    return m_pHighlighted ? m_pHighlighted->count() : 0;
}

bool HelpShieldLayer::isHighlighted(const engine::Node* node) const {
    return m_pHighlighted && m_pHighlighted->containsObject(node);
}
