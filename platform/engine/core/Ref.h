#pragma once
// Reference-counted engine objects. A new object starts with one reference owned by its creator;
// autorelease() hands that reference to the release pool, which drops it at the end of the frame.
#include <cstdint>
#include <new>

namespace engine {

class Node;

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Queues one release for the next pool drain; returns this for chaining.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    uint32_t m_referenceCount = 1;
};

// Member-function callbacks on engine objects ("target + selector"). A derived member is turned
// into one of these with the ENGINE_*_SELECTOR macros below.
using SelSchedule = void (Ref::*)(float);
using SelCallFunc = void (Ref::*)();
using SelCallFuncN = void (Ref::*)(Node*);
using SelCallFuncND = void (Ref::*)(Node*, void*);
using SelCallFuncO = void (Ref::*)(Ref*);
using SelMenuHandler = void (Ref::*)(Ref*);

// Releases p if set and clears it.
template <class T>
inline void safeRelease(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}
template <class T>
inline void safeRetain(T* p) {
    if (p) p->retain();
}
// Retains the new object, then releases the old one (safe when they are the same).
template <class T>
inline void assignRetained(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

}  // namespace engine

#define ENGINE_SCHEDULE_SELECTOR(fn) static_cast<::engine::SelSchedule>(&fn)
#define ENGINE_CALLFUNC_SELECTOR(fn) static_cast<::engine::SelCallFunc>(&fn)
#define ENGINE_CALLFUNCN_SELECTOR(fn) static_cast<::engine::SelCallFuncN>(&fn)
#define ENGINE_CALLFUNCND_SELECTOR(fn) static_cast<::engine::SelCallFuncND>(&fn)
#define ENGINE_CALLFUNCO_SELECTOR(fn) static_cast<::engine::SelCallFuncO>(&fn)
#define ENGINE_MENU_SELECTOR(fn) static_cast<::engine::SelMenuHandler>(&fn)

// static T* create(): allocate, init(), hand to the pool; a failed init() deletes and gives nullptr.
#define ENGINE_CREATE_FUNC(T)            \
    static T* create() {                 \
        T* obj = new (std::nothrow) T(); \
        if (obj && obj->init()) {        \
            obj->autorelease();          \
            return obj;                  \
        }                                \
        delete obj;                      \
        return nullptr;                  \
    }
