/*
 * Deletes an object when its last reference is released, and lets a pool postpone releases.
 * autorelease() queues the object without changing its count; drain() later gives up one reference
 * per queued entry.
 */
#include "engine/core/Ref.h"

#include <algorithm>

#include "engine/core/AutoreleasePool.h"
#include "engine/system/Log.h"

namespace engine {

Ref::~Ref() {
    // Zero comes from release(), one from deleting a singly referenced object directly.
    ENGINE_ASSERT(m_referenceCount <= 1, "object deleted while still referenced");
}

void Ref::retain() {
    ENGINE_ASSERT(m_referenceCount > 0, "retain of a released object");
    ++m_referenceCount;
}

void Ref::release() {
    if (m_referenceCount == 0) {
        ENGINE_ASSERT(false, "release of an object with no references");
        return;
    }
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    // Duplicates stay: an object queued twice is released twice.
    if (object) m_objects.push_back(object);
}

void AutoreleasePool::drain() {
    // A nested call from a destructor returns here; the outer loop takes whatever was queued.
    if (m_draining) return;
    m_draining = true;
    // Releases can queue more objects (a node dropping its children); keep going until empty.
    while (!m_objects.empty()) {
        std::vector<Ref*> batch;
        // Releases may call add(), which would invalidate iterators if the loop walked m_objects
        // itself.
        batch.swap(m_objects);
        for (Ref* object : batch) object->release();
    }
    m_draining = false;
}

size_t AutoreleasePool::count(const Ref* object) const {
    return static_cast<size_t>(std::count(m_objects.begin(), m_objects.end(), object));
}

}  // namespace engine
