/*
 * Lays equal items on an invisible strip and slides that strip under a fixed centre line.
 * initLayer sets the geometry and must come before addNode, which places a node and recomputes the
 * strip's two end positions. A touch that begins inside the touch rectangle drags the strip and
 * ends either as a tap, which centres the touched item, or as a fling, which picks a destination.
 * Separately, update rescales the items from the strip's current position, so drags and glides
 * need no scaling of their own.
 */
#include "menus/BigLevelScroolView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/core/Array.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "ui/FlingTime.h"

namespace {

// Ease back out runs a little past its target before settling, so a glide to an end position
// briefly crosses the bound.
engine::Action* glide(float seconds, const engine::Vec2& to) {
    return engine::EaseBackOut::create(engine::MoveTo::create(seconds, to));
}

}  // namespace

BigLevelScroolView::~BigLevelScroolView() {
    unscheduleUpdate();
    engine::safeRelease(m_pAllNodes);
}

void BigLevelScroolView::setm_pAllNodes(engine::Array* nodes) {
    engine::assignRetained(m_pAllNodes, nodes);
}

bool BigLevelScroolView::init() {
    if (!engine::LayerColor::init()) return false;
    setTouchEnabled(true);
    scheduleUpdate();
    setm_pAllNodes(engine::Array::createWithCapacity(1));
    return m_pAllNodes != nullptr;
}

void BigLevelScroolView::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void BigLevelScroolView::initLayer(const engine::Rect& touchRect, float itemWidth, float itemHeight, float gap,
                                   bool snap, float minScale, engine::SelMenuHandler clickHandler,
                                   engine::SelMenuHandler selectHandler, engine::Ref* target) {
    m_tTouchRect = touchRect;
    m_fItemWidth = itemWidth;
    m_fItemHeight = itemHeight;
    m_fGap = gap;
    m_bSnap = snap;
    m_fMinScale = minScale;
    m_pClickHandler = clickHandler;
    m_pSelectHandler = selectHandler;
    m_pTarget = target;
    // With this and the anchor below, the widget's position means its top-left corner.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2{0.0f, 1.0f});

    if (m_pStrip) m_pStrip->removeFromParent();
    m_pStrip = engine::LayerColor::create(engine::Color4B{0, 255, 0, 0});
    if (!m_pStrip) return;
    m_pStrip->setAnchorPoint(engine::Vec2{0.0f, 0.0f});
    m_pStrip->setPosition(0.0f, 0.0f);
    m_pStrip->ignoreAnchorPointForPosition(false);
    addChild(m_pStrip);
}

int BigLevelScroolView::getItemCount() const {
    return m_pAllNodes ? static_cast<int>(m_pAllNodes->count()) : 0;
}

void BigLevelScroolView::addNode(engine::Node* node) {
    if (!node || !m_pStrip || !m_pAllNodes) return;
    const float pitch = getPitch();
    node->setPosition(m_fGap + m_fItemWidth / 2.0f + static_cast<float>(node->getTag()) * pitch,
                      m_fItemHeight / 2.0f);
    m_pAllNodes->addObject(node);
    m_pStrip->addChild(node);
    const float centre = getCentreLine();
    // The bounds are the strip positions that centre the first and the last item. With a touch
    // width of 800, items 200 wide and a gap of 10, the pitch is 220; three items give 290 on the
    // right and 400 + 110 - 660 = -150 on the left, the same as needMoveDisOfItem(0) and (2).
    m_fRightBound = centre - m_fItemWidth / 2.0f - m_fGap;
    m_fLeftBound = centre + m_fItemWidth / 2.0f + m_fGap - static_cast<float>(getItemCount()) * pitch;
}

float BigLevelScroolView::needMoveDisOfItem(int i) const {
    return getCentreLine() - (m_fGap + m_fItemWidth / 2.0f + static_cast<float>(i) * getPitch());
}

void BigLevelScroolView::goToShowItem(int i) {
    if (!m_pStrip) return;
    m_pStrip->runAction(glide(kShowItemSeconds, engine::Vec2{needMoveDisOfItem(i), m_pStrip->getPositionY()}));
}

int BigLevelScroolView::getNearestItem(float stripX) const {
    const int count = getItemCount();
    if (count == 0) return kNoItem;
    // Bounded in floating point first: only a value inside the item range is ever converted.
    const double slot = (static_cast<double>(getCentreLine()) - stripX) / getPitch();
    if (!(slot > 0.0)) return 0;  // negative, NaN, or a zero pitch's -inf
    if (slot >= static_cast<double>(count - 1)) return count - 1;
    return static_cast<int>(slot);
}

bool BigLevelScroolView::isTouchInsideNode(const engine::Node* node, const engine::Touch* touch) const {
    if (!node || !touch) return false;
    const engine::Node* parent = node->getParent();
    // A bounding box is in the parent's coordinates, so the touch must be converted to that space
    // and not to the node's own.
    const engine::Vec2 at = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return node->boundingBox().containsPoint(at);
}

float BigLevelScroolView::clampToBounds(float x, float margin) const {
    // max of min, not std::clamp: the bounds of an empty strip may not be ordered.
    return std::max(m_fLeftBound - margin, std::min(x, m_fRightBound + margin));
}

bool BigLevelScroolView::onTouchBegan(engine::Touch* touch) {
    m_tStartPoint = touch->getLocation();
    if (!m_tTouchRect.containsPoint(m_tStartPoint)) return false;
    m_tLastPoint = m_tStartPoint;
    m_tBeginTime = engine::Clock::timeOfDay();
    return true;
}

void BigLevelScroolView::onTouchMoved(engine::Touch* touch) {
    if (!m_pStrip) return;
    const engine::Vec2 at = touch->getLocation();
    // Each move adds only the step since the last one, so a strip held at its limit follows again
    // as soon as the finger turns back.
    const float x = clampToBounds(m_pStrip->getPositionX() + (at.x - m_tLastPoint.x), kDragOvershoot);
    m_pStrip->setPosition(x, m_pStrip->getPositionY());
    m_tLastPoint = at;
}

void BigLevelScroolView::onTouchEnded(engine::Touch* touch) {
    m_tEndTime = engine::Clock::timeOfDay();
    m_tEndPoint = touch->getLocation();
    const engine::Vec2 moved = m_tEndPoint - m_tStartPoint;
    // Only the distance between start and end counts: (3, 3) gives 18 and is a tap, (5, 0) gives
    // 25 and is a fling.
    if (moved.x * moved.x + moved.y * moved.y >= kTapSquaredDistance) {
        fling();
        return;
    }
    int index = 0;
    for (engine::Ref* object : *m_pAllNodes) {
        const auto* node = static_cast<const engine::Node*>(object);
        if (isTouchInsideNode(node, touch)) {
            goToShowItem(index);
            if (m_pTarget && m_pClickHandler) {
                // The handler receives just the widget, so the tag must hold the index before the
                // call.
                setTag(index);
                (m_pTarget->*m_pClickHandler)(this);
            }
        }
        ++index;
    }
}

void BigLevelScroolView::fling() {
    if (!m_pStrip) return;
    const double ms = FlingTime::milliseconds(m_tBeginTime, m_tEndTime);
    // Pixels per second, signed: -60 px in 200 ms is -300, so a = 0.2, the distance is 30 px and
    // the glide lasts 0.2 s.
    const double velocity = static_cast<double>(m_tEndPoint.x - m_tStartPoint.x) / ms * 1000.0;
    double a = std::abs(velocity) / kFlingSpeedUnit;
    double distance = kFlingDistanceUnit * a * a;
    // Written as a negation so that a NaN distance takes the cap too, as an infinite one does.
    if (!(distance <= kFlingMaxDistance)) {
        distance = kFlingMaxDistance;
        a = kFlingMaxA;
    }
    float destination = m_pStrip->getPositionX() + static_cast<float>(velocity < 0.0 ? -distance : distance);
    const int nearest = getNearestItem(destination);
    if (m_bSnap && nearest != kNoItem) destination = needMoveDisOfItem(nearest);
    destination = clampToBounds(destination, 0.0f);
    const float seconds = std::min(static_cast<float>(a), kFlingMaxSeconds);

    // Looked up again after the clamp, so the reported item matches where the strip will rest,
    // with or without snap. The handler runs before the glide starts, and the strip must still
    // exist when it returns.
    const int chosen = getNearestItem(destination);
    if (chosen != kNoItem && m_pTarget && m_pSelectHandler) {
        setTag(chosen);
        (m_pTarget->*m_pSelectHandler)(this);
    }
    m_pStrip->runAction(glide(seconds, engine::Vec2{destination, m_pStrip->getPositionY()}));
}

void BigLevelScroolView::onTouchCancelled(engine::Touch*) {
    // The strip stays where the drag left it.
}

void BigLevelScroolView::update(float) {
    if (!m_pStrip) return;
    const float stripX = m_pStrip->getPositionX();
    const int nearest = getNearestItem(stripX);
    if (nearest == kNoItem) return;
    const float halfPitch = getPitch() / 2.0f;
    const float centreInStrip = getCentreLine() - stripX;
    const float itemCentre = m_fGap + m_fItemWidth / 2.0f + static_cast<float>(nearest) * getPitch();
    // 0 with the item exactly on the centre line, 1 at the edge of its slot. A zero pitch counts
    // as the edge, which avoids dividing by zero.
    const float ratio = halfPitch > 0.0f ? std::abs(std::abs(centreInStrip) - itemCentre) / halfPitch : 1.0f;
    // Shrinking all items first also resets the one that was nearest in the previous frame.
    for (engine::Ref* object : *m_pAllNodes) static_cast<engine::Node*>(object)->setScale(m_fMinScale);
    auto* item = static_cast<engine::Node*>(m_pAllNodes->objectAtIndex(static_cast<size_t>(nearest)));
    // The inner min keeps the lower limit at or below 1, as std::clamp requires. With a minimum of
    // 0.8, a ratio of 0.1 gives 0.9, and from 0.2 on the item stays at 0.8.
    item->setScale(std::clamp(1.0f - ratio, std::min(m_fMinScale, 1.0f), 1.0f));
}
