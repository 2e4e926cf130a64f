/*
 * Shakes a node by placing it at a random offset from where it stood when the action started. The
 * reach grows with the action's progress, and stop puts the node back.
 */
#include "battle/ShakeAction.h"

#include <new>

#include "engine/core/Node.h"
#include "engine/system/Random.h"

namespace {
// A value in [0, 1) from the shared generator.
float unitRandom() {
    return static_cast<float>(static_cast<double>(engine::Random::next()) / 2147483648.0);
}
}  // namespace

ShakeAction* ShakeAction::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

ShakeAction* ShakeAction::createWithStrength(float duration, float strengthX, float strengthY) {
    ShakeAction* action = new (std::nothrow) ShakeAction();
    if (action && action->initWithDuration(duration, strengthX, strengthY)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ShakeAction::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!engine::ActionInterval::initWithDuration(duration)) return false;
    m_fStrengthX = strengthX;
    m_fStrengthY = strengthY;
    return true;
}

// Every later position is computed from this one, so offsets don't add up, but other movement of
// the node during the shake is overwritten.
void ShakeAction::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    m_fStartX = target->getPositionX();
    m_fStartY = target->getPositionY();
}

void ShakeAction::update(float t) {
    if (!m_target) return;
    const float r1 = unitRandom();
    const float r2 = unitRandom();
    // Each axis spans plus or minus t * strength: strength 10, r1 0.75 and t 0.5 give 0.5 * (15 -
    // 10) = 2.5.
    m_target->setPosition(m_fStartX + t * (2.0f * m_fStrengthX * r1 - m_fStrengthX),
                          m_fStartY + t * (2.0f * m_fStrengthY * r2 - m_fStrengthY));
}

void ShakeAction::stop() {
    // Restored ahead of the base stop, while m_target is still available.
    if (m_target) m_target->setPosition(m_fStartX, m_fStartY);
    engine::ActionInterval::stop();
}
