/*
 * Makes the action through the release pool; its update ignores the time value and does nothing
 * without a target.
 */
#include "animation/RemoveSelfAndClean.h"

#include <new>

#include "engine/core/Node.h"

RemoveSelfAndClean* RemoveSelfAndClean::create() {
    RemoveSelfAndClean* action = new (std::nothrow) RemoveSelfAndClean();
    if (action) action->autorelease();
    return action;
}

void RemoveSelfAndClean::update(float) {
    if (m_target) m_target->removeFromParentAndCleanup(true);
}
