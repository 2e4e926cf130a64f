/*
 * Keeps a percentage for a held sprite and animates it with two interval actions. Each action
 * looks up its timer when it starts and then, on every update, sets a value between its two ends
 * in proportion to t; the timer clamps what it is given. When the target is no progress timer, the
 * updates do nothing.
 */
#include "engine/draw/ProgressTimer.h"

#include <algorithm>
#include <cstdio>

#include "engine/system/Log.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* t = new (std::nothrow) ProgressTimer();
    if (t && t->initWithSprite(sprite)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

ProgressTimer::~ProgressTimer() { safeRelease(m_sprite); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!NodeRGBA::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // The timer holds a reference that the destructor gives back. The content size is taken once
    // here, so it doesn't follow a later resize of the sprite.
    assignRetained(m_sprite, sprite);
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) { m_percentage = std::clamp(percentage, 0.0f, 100.0f); }

std::string ProgressTimer::describeExtra() const {
    char percent[32];
    std::snprintf(percent, sizeof percent, "percent=%g", static_cast<double>(m_percentage));
    std::string out;
    if (m_sprite) out = m_sprite->describeExtra();
    return out.empty() ? std::string(percent) : out + " " + percent;
}

namespace {

ProgressTimer* timerOf(Node* target) {
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    if (timer == nullptr && target != nullptr) {
        logf(LogLevel::Warn, "action", "progress action on %s, which is no progress timer",
             target->getClassName().c_str());
    }
    return timer;
}

}  // namespace

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* a = new (std::nothrow) ProgressTo();
    if (a && a->initWithDuration(duration)) {
        a->m_to = percentage;
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_timer = timerOf(target);
    m_from = m_timer ? m_timer->getPercentage() : 0.0f;
    // With a full timer and a goal of 50, the sweep starts at 0 and stands at 25 when t is 0.5.
    if (m_from >= 100.0f) m_from = 0.0f;
}

void ProgressTo::update(float t) {
    if (m_timer) m_timer->setPercentage(m_from + (m_to - m_from) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* a = new (std::nothrow) ProgressFromTo();
    if (a && a->initWithDuration(duration)) {
        a->m_from = fromPercentage;
        a->m_to = toPercentage;
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike ProgressTo, the given start is kept even when it is 100, so a run from 100 down to 0
    // sweeps the whole way.
    m_timer = timerOf(target);
}

void ProgressFromTo::update(float t) {
    // The ends are not clamped themselves: going from 0 to 200, the timer is full at t = 0.5 and
    // stays full.
    if (m_timer) m_timer->setPercentage(m_from + (m_to - m_from) * t);
}

Action* ProgressFromTo::reverse() const { return create(getDuration(), m_to, m_from); }

}  // namespace engine
