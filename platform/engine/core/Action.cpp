/*
 * Counts the time of actions and turns it into progress. Starting an interval action zeroes its
 * clock; each step() then adds dt and hands progress() to update(). An instant action passes 1 to
 * update() on its step and is done.
 */
#include "engine/core/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(0.0f, duration);
    m_elapsed = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
}

float ActionInterval::progress() const {
    // A duration of nearly zero is complete at once, which also keeps zero out of the division
    // below.
    if (m_duration <= kTimeTolerance) return 1.0f;
    // Uses the same test as isDone(), so the last update gets exactly 1: with a duration of 0.5,
    // an elapsed 0.499995 already counts as the end.
    if (m_elapsed + kTimeTolerance >= m_duration) return 1.0f;
    return std::clamp(static_cast<float>(m_elapsed / m_duration), 0.0f, 1.0f);
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    update(progress());
}

bool ActionInterval::isDone() const {
    return m_elapsed + kTimeTolerance >= m_duration;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    update(1.0f);
    m_done = true;
}

}  // namespace engine
