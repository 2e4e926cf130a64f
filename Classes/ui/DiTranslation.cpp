#include "ui/DiTranslation.h"

#include "engine/core/Actions.h"
#include "engine/core/Array.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "ui/SpriteButton.h"

namespace {

engine::TouchDelegate* asTouchHandler(engine::Ref* control) {
    return dynamic_cast<engine::TouchDelegate*>(control);
}

// Fades the topmost nodes of each branch that take opacity; a node that passes its opacity on
// carries its descendants with it, any other is looked through. A button is looked through too:
// its own opacity starts at 0 and would be copied onto its face and labels at once.
void fadeShown(engine::Node* node, float seconds) {
    for (engine::Node* child : node->getChildren()) {
        auto* rgba = dynamic_cast<engine::RGBAProtocol*>(child);
        const bool button = dynamic_cast<SpriteButton*>(child) != nullptr;
        if (rgba && !button) child->runAction(engine::FadeOut::create(seconds));
        if (!rgba || button || !rgba->isCascadeOpacityEnabled()) fadeShown(child, seconds);
    }
}

}  // namespace

DiTranslation::DiTranslation() {
    m_pDelegates = engine::Array::create();
    engine::safeRetain(m_pDelegates);
}

DiTranslation::~DiTranslation() {
    engine::safeRelease(m_pDelegates);
    for (auto& entry : m_mTouched) engine::safeRelease(entry.second);
    m_mTouched.clear();
}

bool DiTranslation::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void DiTranslation::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void DiTranslation::addDelegateList(const std::vector<engine::Ref*>& controls) {
    if (!m_pDelegates) return;
    for (engine::Ref* control : controls) {
        if (!control) break;  // the list's end
        if (m_pDelegates->containsObject(control) || !asTouchHandler(control)) continue;
        // The control keeps its own dispatcher registration: while the dialog claims and
        // swallows, that never fires; when the dialog is disabled, the control is reached
        // directly, like any other.
        m_pDelegates->addObject(control);
    }
}

void DiTranslation::removeDelegateList(const std::vector<engine::Ref*>& controls) {
    if (!m_pDelegates) return;
    for (engine::Ref* control : controls) {
        if (!control) break;
        m_pDelegates->removeObject(control);
    }
}

void DiTranslation::removeAllDelegate() {
    if (!m_pDelegates) return;
    m_pDelegates->removeAllObjects();
}

bool DiTranslation::isAllParentVisible() const {
    for (const engine::Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

bool DiTranslation::onTouchBegan(engine::Touch* touch) {
    if (!m_bEnable || !isAllParentVisible() || !touch) return false;
    engine::Array*& touched = m_mTouched[touch->getId()];
    if (!touched) {
        touched = engine::Array::create();
        engine::safeRetain(touched);
    }
    if (!touched || !m_pDelegates) return true;
    // A walk over a snapshot: a control's handler may change the list.
    for (engine::Ref* control : *m_pDelegates) {
        if (!control) break;
        engine::TouchDelegate* handler = asTouchHandler(control);
        if (handler && handler->onTouchBegan(touch)) touched->addObject(control);
    }
    return true;
}

void DiTranslation::onTouchMoved(engine::Touch* touch) {
    if (!touch) return;
    const auto it = m_mTouched.find(touch->getId());
    if (it == m_mTouched.end() || !it->second) return;
    for (engine::Ref* control : *it->second) {
        if (engine::TouchDelegate* handler = asTouchHandler(control)) handler->onTouchMoved(touch);
    }
}

template <class Deliver>
void DiTranslation::finishTouch(engine::Touch* touch, Deliver&& deliver) {
    if (!touch) return;
    const auto it = m_mTouched.find(touch->getId());
    if (it == m_mTouched.end()) return;
    engine::Array* touched = it->second;
    m_mTouched.erase(it);
    if (!touched) return;
    // Kept until the walk is over; a handler may close this dialog, whose end comes with the pool.
    retain();
    for (engine::Ref* control : *touched) {
        if (engine::TouchDelegate* handler = asTouchHandler(control)) deliver(handler);
    }
    touched->release();
    autorelease();
}

void DiTranslation::onTouchEnded(engine::Touch* touch) {
    finishTouch(touch, [touch](engine::TouchDelegate* handler) { handler->onTouchEnded(touch); });
}

void DiTranslation::onTouchCancelled(engine::Touch* touch) {
    finishTouch(touch, [touch](engine::TouchDelegate* handler) { handler->onTouchCancelled(touch); });
}

size_t DiTranslation::delegateCount() const {
    return m_pDelegates ? m_pDelegates->count() : 0;
}

bool DiTranslation::hasDelegate(const engine::Ref* control) const {
    return m_pDelegates && m_pDelegates->containsObject(control);
}

size_t DiTranslation::touchedCount(int touchId) const {
    const auto it = m_mTouched.find(touchId);
    return it == m_mTouched.end() || !it->second ? 0 : it->second->count();
}

void DiTranslation::fadeOutAndRemove(float seconds) {
    fadeShown(this, seconds);
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create(true)));
}
