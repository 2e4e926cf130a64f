/*
 * Runs actions on nodes, with one list per target that the node points at through m_actionTarget.
 * addAction() finds or makes the list, update() steps the slots of active targets, and removal
 * only empties slots. Empty slots and retired lists are counted as garbage and swept later by
 * compact(), because the loops here walk by index and entries must not move under them. m_inPass
 * and m_removing mark such walks; while either is set, retiring and compacting wait.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/system/Log.h"
#include "engine/core/Node.h"

namespace engine {

void ActionSlotList::push_back(const ActionSlot& slot) {
    if (m_size == m_capacity) {
        const uint32_t capacity = m_capacity * 2;
        auto grown = std::make_unique<ActionSlot[]>(capacity);
        // Copied before m_heap is assigned, since the assignment frees the block the old slots may
        // be in.
        std::copy(data(), data() + m_size, grown.get());
        m_heap = std::move(grown);
        m_capacity = capacity;
    }
    data()[m_size++] = slot;
}

// Closes gaps in place and keeps the order. The write position never passes the read position, so
// no slot is overwritten before it is read.
void ActionSlotList::compact() {
    ActionSlot* slots = data();
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_size; ++i) {
        if (slots[i].action) slots[kept++] = slots[i];
    }
    m_size = kept;
}

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    // Whatever compaction left (nothing, normally) goes back to the pool, and no node points at it.
    for (Element* element : m_elements) {
        if (element->target && element->target->m_actionTarget == element) element->target->m_actionTarget = nullptr;
        m_pool.destroy(element);
    }
    m_elements.clear();
}

ActionManager::Element* ActionManager::listOf(const Node* target) {
    return target ? target->m_actionTarget : nullptr;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        ENGINE_ASSERT(false, "addAction needs an action and a target");
        return;
    }
    Element* element = target->m_actionTarget;
    if (!element) {
        element = m_pool.make();
        element->target = target;
        target->m_actionTarget = element;
        m_elements.push_back(element);
    }
    // A second slot for the same action would step it twice per frame.
    for (const ActionSlot& slot : element->actions) {
        if (slot.action == action) {
            ENGINE_ASSERT(false, "action already running on this target");
            return;
        }
    }
    target->m_registered = true;
    // The manager's own reference, given back in clearSlot().
    action->retain();
    action->m_runningIn = element;
    // An action added during a pass carries that pass's number, so update() skips it until the
    // next frame. Outside a pass the stamp is 0 and the next update() steps it.
    element->actions.push_back(ActionSlot{action, m_inPass ? m_pass : 0});
    ++element->live;
    // Started last, when slot and counts are in place, so start code that removes the action again
    // can find it.
    action->startWithTarget(target);
}

// Empties one slot without moving the others; a slot already empty is left alone. The slot and the
// counts are settled before release(), because that may destroy the action and run code that calls
// back into the manager.
void ActionManager::clearSlot(Element& element, size_t index) {
    Action* action = element.actions[index].action;
    if (!action) return;
    element.actions[index].action = nullptr;
    // An action since started on another target names that target's list, and that link must stay.
    if (action->m_runningIn == &element) action->m_runningIn = nullptr;
    ++m_garbage;
    --element.live;
    ++m_removing;
    action->release();
    --m_removing;
    // Tested after the release, which may have led to a new action in this list.
    if (element.live == 0) noteEmptied(element);
}

void ActionManager::noteEmptied(Element& element) {
    if (m_inPass || m_removing > 0) {
        // A walk may still be using the list, so it is only queued. It stays attached to its node
        // and can take new actions until retireEmptied() runs.
        m_emptied.push_back(&element);
    } else {
        retire(element);
    }
}

void ActionManager::retire(Element& element) {
    // Passes over queued lists that no longer qualify: one that gained an action has live above 0,
    // and one queued twice has no target the second time.
    if (element.live != 0 || element.target == nullptr) return;
    // A list's target is alive while the list names it: a dying node forgets its list first.
    if (element.target->m_actionTarget == &element) element.target->m_actionTarget = nullptr;
    element.target = nullptr;
    ++m_garbage;
}

void ActionManager::retireEmptied() {
    if (m_inPass || m_removing > 0) return;
    // By index: retiring releases nothing, but stay safe if it ever did.
    for (size_t i = 0; i < m_emptied.size(); ++i) retire(*m_emptied[i]);
    // The queue must be empty before compact() destroys lists it could point at, so callers retire
    // first and compact second.
    m_emptied.clear();
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->m_runningIn || !action->m_runningIn->target) return;
    Element& element = *action->m_runningIn;
    for (size_t i = 0; i < element.actions.size(); ++i) {
        if (element.actions[i].action == action) {
            clearSlot(element, i);
            break;
        }
    }
    retireEmptied();
    compactIfWorthwhile();
}

// Removes the first match in the order added; others with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* found = listOf(target);
    if (!found) return;
    Element& element = *found;
    for (size_t i = 0; i < element.actions.size(); ++i) {
        if (element.actions[i].action && element.actions[i].action->getTag() == tag) {
            clearSlot(element, i);
            break;
        }
    }
    retireEmptied();
    compactIfWorthwhile();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* found = listOf(target);
    if (!found) return;
    Element& element = *found;
    // Held over the whole loop so that code run by a release cannot retire or compact the list
    // being walked. Actions added to it meanwhile go too, as the size is read anew each time.
    ++m_removing;
    for (size_t i = 0; i < element.actions.size(); ++i) clearSlot(element, i);
    --m_removing;
    retireEmptied();
    compactIfWorthwhile();
}

void ActionManager::forgetTarget(Node* target) {
    Element* element = listOf(target);
    if (!element) return;
    // Detached first, so code run by the releases below finds no list on this node.
    target->m_actionTarget = nullptr;
    ++m_removing;
    for (size_t i = 0; i < element->actions.size(); ++i) clearSlot(*element, i);
    --m_removing;
    // With the target gone, retire() skips this list if it was queued above, so it is counted as
    // garbage once.
    element->target = nullptr;
    ++m_garbage;
    retireEmptied();
    compactIfWorthwhile();
}

void ActionManager::removeAllActions() {
    ++m_removing;
    // By index: a freed target may add or forget elements while this walks.
    for (size_t e = 0; e < m_elements.size(); ++e) {
        Element* element = m_elements[e];
        for (size_t i = 0; i < element->actions.size(); ++i) clearSlot(*element, i);
    }
    --m_removing;
    retireEmptied();
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* found = listOf(target);
    if (!found) return nullptr;
    for (const ActionSlot& slot : found->actions) {
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

// Leaves out retired lists and those that are empty but still waiting to be retired.
size_t ActionManager::targetCount() const {
    size_t count = 0;
    for (const Element* element : m_elements) count += element->target && element->live > 0 ? 1 : 0;
    return count;
}

unsigned ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Element* found = listOf(target);
    if (!found) return 0;
    unsigned count = 0;
    for (const ActionSlot& slot : found->actions) {
        if (slot.action) ++count;
    }
    return count;
}

void ActionManager::update(float dt) {
    m_inPass = true;
    const uint64_t pass = ++m_pass;
    // Fixed before the walk, so lists created during this pass wait for the next one.
    const size_t elementCount = m_elements.size();
    for (size_t e = 0; e < elementCount; ++e) {
        prefetchAhead(e, elementCount);
        Element* element = m_elements[e];
        Node* target = element->target;
        if (!target || element->actions.empty() || !target->isActive()) continue;
        target->retain();  // an action may drop the target's last other reference
        for (size_t i = 0; i < element->actions.size(); ++i) {
            // A copy, because a step may add actions to this list and growing it would invalidate
            // a reference.
            const ActionSlot slot = element->actions[i];
            if (!slot.action || slot.pass == pass) continue;
            Action* action = slot.action;
            // step() may remove the action and so drop the manager's reference; this one keeps it
            // alive until the checks below are done.
            action->retain();
            action->step(dt);
            // The slot is read again because step() may have removed the action, in which case
            // stop() is not called. The same test follows stop(), which may also remove it.
            if (action->isDone() && element->actions[i].action == action) {
                action->stop();
                if (element->actions[i].action == action) clearSlot(*element, i);
            }
            action->release();
            if (!element->target || !target->isActive()) break;
        }
        noteAhead(*element);
        target->release();
    }
    m_inPass = false;
    retireEmptied();
    compactIfWorthwhile();
}

void ActionManager::prefetchAhead(size_t e, size_t count) const {
    // With many targets the walk waits on memory: ask early for the lists coming up, then for what
    // a list names (its target, its first action and what that stepped into last time), so that
    // none of it is a chain of loads each waiting for the one before. Objects span two lines.
    const auto fetch = [](const void* p) {
        if (!p) return;
        __builtin_prefetch(p);
        __builtin_prefetch(static_cast<const char*>(p) + 64);
    };
    // At e = 8 this asks for list 24, while the block below reads list 16, which was asked for at
    // e = 0.
    if (e + 16 < count) fetch(m_elements[e + 16]);
    if (e + 8 < count) {
        const Element* next = m_elements[e + 8];
        fetch(next->target);
        if (!next->actions.empty()) fetch(next->actions[0].action);
        fetch(next->ahead[0]);
        fetch(next->ahead[1]);
    }
}

void ActionManager::noteAhead(Element& element) {
    const Action* first = element.actions.empty() ? nullptr : element.actions[0].action;
    // Both are held: the first by its slot, the inner one by the first.
    const Action* inner = first ? first->m_stepsNext : nullptr;
    // These may be stale by the next pass; prefetchAhead() only uses them as prefetch addresses
    // and never reads through them.
    element.ahead[0] = inner;
    element.ahead[1] = inner ? inner->m_stepsNext : nullptr;
}

void ActionManager::compactIfWorthwhile() {
    // Garbage counts slots and lists, while the size counts lists alone. With 100 lists the limit
    // is 116, so 58 pieces are left and 59 trigger a sweep; the 16 spares short lists frequent
    // sweeps.
    if (m_garbage * 2 > m_elements.size() + 16) compact();
}

void ActionManager::compact() {
    if (m_inPass || m_removing > 0 || m_garbage == 0) return;
    m_garbage = 0;
    m_compactedEntries += m_elements.size();
    for (Element* element : m_elements) {
        m_compactedEntries += element->actions.size();
        element->actions.compact();
    }
    std::erase_if(m_elements, [this](Element* element) {
        // A list without live actions goes even if it was never retired, so the node's pointer to
        // it is cleared before the pool takes it back.
        if (element->live > 0 && element->target) return false;
        if (element->target && element->target->m_actionTarget == element) element->target->m_actionTarget = nullptr;
        for (const ActionSlot& slot : element->actions) {
            if (slot.action && slot.action->m_runningIn == element) slot.action->m_runningIn = nullptr;
        }
        m_pool.destroy(element);
        return true;
    });
}

}  // namespace engine
