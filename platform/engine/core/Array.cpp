/*
 * Keeps an ordered list of retained objects in a vector held by shared pointer. Reads use the
 * current vector directly, while edits obtain it through mutableItems, which detaches it from a
 * walk still holding it. Each slot owns one reference, taken on entry and given up through the
 * autorelease pool on removal, or directly when the array is destroyed.
 */
#include "engine/core/Array.h"

#include <algorithm>

#include "engine/system/Log.h"
#include "engine/system/Random.h"

namespace engine {

Array::Array() : m_items(std::make_shared<std::vector<Ref*>>()) {}

Array::~Array() {
    for (Ref* object : *m_items) object->release();
}

Array* Array::create() {
    Array* array = new (std::nothrow) Array();
    if (array) array->autorelease();
    return array;
}

Array* Array::createWithCapacity(size_t capacity) {
    Array* array = create();
    if (array) array->m_items->reserve(capacity);
    return array;
}

Array* Array::createWithObjects(const std::vector<Ref*>& objects) {
    Array* array = create();
    if (!array) return nullptr;
    for (Ref* object : objects) {
        if (object) array->addObject(object);
    }
    return array;
}

// Iterators share ownership of the vector, so a use count above one means a walk is open. In a
// range-for the first edit copies the list; later edits work in place unless another walk starts.
// The copy retains nothing, because the references belong to the array's slots.
std::vector<Ref*>& Array::mutableItems() {
    // Copy on write: a walk in progress keeps the old list.
    if (m_items.use_count() > 1) m_items = std::make_shared<std::vector<Ref*>>(*m_items);
    return *m_items;
}

Ref* Array::objectAtIndex(size_t index) const {
    return index < m_items->size() ? (*m_items)[index] : nullptr;
}

Ref* Array::lastObject() const {
    return m_items->empty() ? nullptr : m_items->back();
}

Ref* Array::randomObject() const {
    if (m_items->empty()) return nullptr;
    // The remainder keeps the index below the size; the empty check must come first to avoid
    // dividing by zero.
    return (*m_items)[static_cast<size_t>(Random::next()) % m_items->size()];
}

size_t Array::indexOfObject(const Ref* object) const {
    auto it = std::find(m_items->begin(), m_items->end(), object);
    return it == m_items->end() ? kNotFound : static_cast<size_t>(it - m_items->begin());
}

void Array::addObject(Ref* object) {
    if (!object) {
        ENGINE_ASSERT(false, "Array::addObject: object is null");
        return;
    }
    object->retain();
    mutableItems().push_back(object);
}

void Array::addObjectsFromArray(const Array* other) {
    if (!other) return;
    // Without the copy, addObject could grow the very list being walked. Adding [a, b] to itself
    // gives [a, b, a, b].
    const std::vector<Ref*> items = *other->m_items;  // other may be this
    for (Ref* object : items) addObject(object);
}

void Array::insertObject(Ref* object, size_t index) {
    if (!object || index > m_items->size()) {
        ENGINE_ASSERT(false, "Array::insertObject: null object or index out of range");
        return;
    }
    object->retain();
    auto& items = mutableItems();
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), object);
}

void Array::removeObject(Ref* object) {
    const size_t index = indexOfObject(object);
    if (index != kNotFound) removeObjectAtIndex(index);
}

void Array::removeObjectAtIndex(size_t index) {
    if (index >= m_items->size()) return;
    auto& items = mutableItems();
    Ref* object = items[index];
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    // Queued rather than released at once, because a walk's snapshot holds bare pointers and may
    // still reach this object.
    object->autorelease();
}

void Array::removeLastObject() {
    if (!m_items->empty()) removeObjectAtIndex(m_items->size() - 1);
}

void Array::removeAllObjects() {
    if (m_items->empty()) return;
    std::vector<Ref*> old;
    old.swap(mutableItems());
    for (Ref* object : old) object->autorelease();
}

void Array::replaceObjectAtIndex(size_t index, Ref* object) {
    if (!object || index >= m_items->size()) {
        ENGINE_ASSERT(false, "Array::replaceObjectAtIndex: null object or index out of range");
        return;
    }
    // Retaining before the old member is queued keeps the count balanced when the same object is
    // put back.
    object->retain();
    auto& items = mutableItems();
    Ref* old = items[index];
    items[index] = object;
    old->autorelease();
}

void Array::exchangeObjectAtIndex(size_t a, size_t b) {
    if (a >= m_items->size() || b >= m_items->size()) return;
    auto& items = mutableItems();
    std::swap(items[a], items[b]);
}

}  // namespace engine
