#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/system/Log.h"
#include "engine/core/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        ENGINE_ASSERT(false, "addAction needs an action and a target");
        return;
    }
    Element*& element = m_byTarget[target];
    if (!element) {
        m_elements.push_back(std::make_unique<Element>());
        element = m_elements.back().get();
        element->target = target;
    }
    for (const Slot& slot : element->actions) {
        if (slot.action == action) {
            ENGINE_ASSERT(false, "action already running on this target");
            return;
        }
    }
    target->m_registered = true;
    action->retain();
    element->actions.push_back(Slot{action, m_inPass ? m_pass : 0});
    ++element->live;
    action->startWithTarget(target);
}

void ActionManager::clearSlot(Element& element, size_t index) {
    Action* action = element.actions[index].action;
    if (!action) return;
    element.actions[index].action = nullptr;
    ++m_garbage;
    --element.live;
    ++m_removing;
    action->release();
    --m_removing;
    if (element.live == 0) noteEmptied(element);
}

void ActionManager::noteEmptied(Element& element) {
    if (m_inPass || m_removing > 0) {
        m_emptied.push_back(&element);
    } else {
        retire(element);
    }
}

void ActionManager::retire(Element& element) {
    if (element.live != 0 || element.target == nullptr) return;
    auto found = m_byTarget.find(element.target);
    if (found != m_byTarget.end() && found->second == &element) m_byTarget.erase(found);
    element.target = nullptr;
    ++m_garbage;
}

void ActionManager::retireEmptied() {
    if (m_inPass || m_removing > 0) return;
    // By index: retiring releases nothing, but stay safe if it ever did.
    for (size_t i = 0; i < m_emptied.size(); ++i) retire(*m_emptied[i]);
    m_emptied.clear();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    auto found = m_byTarget.find(target);
    if (found == m_byTarget.end()) return;
    Element& element = *found->second;
    for (size_t i = 0; i < element.actions.size(); ++i) {
        if (element.actions[i].action == action) {
            clearSlot(element, i);
            break;
        }
    }
    retireEmptied();
    compactIfWorthwhile();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto found = m_byTarget.find(target);
    if (found == m_byTarget.end()) return;
    Element& element = *found->second;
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
    auto found = m_byTarget.find(target);
    if (found == m_byTarget.end()) return;
    Element& element = *found->second;
    ++m_removing;
    for (size_t i = 0; i < element.actions.size(); ++i) clearSlot(element, i);
    --m_removing;
    retireEmptied();
    compactIfWorthwhile();
}

void ActionManager::forgetTarget(Node* target) {
    auto found = m_byTarget.find(target);
    if (found == m_byTarget.end()) return;
    Element* element = found->second;
    m_byTarget.erase(found);
    ++m_removing;
    for (size_t i = 0; i < element->actions.size(); ++i) clearSlot(*element, i);
    --m_removing;
    element->target = nullptr;
    ++m_garbage;
    retireEmptied();
    compactIfWorthwhile();
}

void ActionManager::removeAllActions() {
    ++m_removing;
    // By index: a freed target may add or forget elements while this walks.
    for (size_t e = 0; e < m_elements.size(); ++e) {
        for (size_t i = 0; i < m_elements[e]->actions.size(); ++i) clearSlot(*m_elements[e], i);
    }
    --m_removing;
    retireEmptied();
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto found = m_byTarget.find(target);
    if (found == m_byTarget.end()) return nullptr;
    for (const Slot& slot : found->second->actions) {
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

size_t ActionManager::targetCount() const {
    size_t count = 0;
    for (const auto& [target, element] : m_byTarget) count += element->live > 0 ? 1 : 0;
    return count;
}

unsigned ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto found = m_byTarget.find(target);
    if (found == m_byTarget.end()) return 0;
    unsigned count = 0;
    for (const Slot& slot : found->second->actions) {
        if (slot.action) ++count;
    }
    return count;
}

void ActionManager::update(float dt) {
    m_inPass = true;
    const uint64_t pass = ++m_pass;
    const size_t elementCount = m_elements.size();
    for (size_t e = 0; e < elementCount; ++e) {
        prefetchAhead(e, elementCount);
        Element* element = m_elements[e].get();
        Node* target = element->target;
        if (!target || element->actions.empty() || !target->isActive()) continue;
        target->retain();  // an action may drop the target's last other reference
        for (size_t i = 0; i < element->actions.size(); ++i) {
            const Slot slot = element->actions[i];
            if (!slot.action || slot.pass == pass) continue;
            Action* action = slot.action;
            action->retain();
            action->step(dt);
            if (action->isDone() && element->actions[i].action == action) {
                action->stop();
                if (element->actions[i].action == action) clearSlot(*element, i);
            }
            action->release();
            if (!element->target || !target->isActive()) break;
        }
        target->release();
    }
    m_inPass = false;
    retireEmptied();
    compactIfWorthwhile();
}

void ActionManager::prefetchAhead(size_t e, size_t count) const {
    // With many targets the walk waits on memory: ask for what the next few steps read, each
    // level a little nearer, since each is only known once the one before it has arrived.
    constexpr size_t kAhead = 4;
    if (e + 2 * kAhead < count) __builtin_prefetch(m_elements[e + 2 * kAhead].get());
    if (e + kAhead < count) {
        const Element* next = m_elements[e + kAhead].get();
        __builtin_prefetch(next->target);
        if (!next->actions.empty()) __builtin_prefetch(next->actions.data());
    }
    if (e + 1 < count) {
        const Element* next = m_elements[e + 1].get();
        if (!next->actions.empty()) __builtin_prefetch(next->actions.front().action);
    }
}

void ActionManager::compactIfWorthwhile() {
    if (m_garbage * 2 > m_elements.size() + 16) compact();
}

void ActionManager::compact() {
    if (m_inPass || m_removing > 0 || m_garbage == 0) return;
    m_garbage = 0;
    m_compactedEntries += m_elements.size();
    for (auto& element : m_elements) {
        m_compactedEntries += element->actions.size();
        std::erase_if(element->actions, [](const Slot& s) { return s.action == nullptr; });
    }
    std::erase_if(m_elements, [this](const std::unique_ptr<Element>& element) {
        if (element->live > 0 && element->target) return false;
        if (element->target) {
            auto found = m_byTarget.find(element->target);
            if (found != m_byTarget.end() && found->second == element.get()) m_byTarget.erase(found);
        }
        return true;
    });
}

}  // namespace engine
