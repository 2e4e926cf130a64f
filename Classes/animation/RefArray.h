#pragma once
// An owning list of engine objects: every entry holds one reference, dropped when the entry goes
// or the list dies. The records and clips use it as their "engine array".
#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"

template <class T>
class RefArray {
public:
    RefArray() = default;
    RefArray(const RefArray&) = delete;
    RefArray& operator=(const RefArray&) = delete;
    ~RefArray() { clear(); }

    // Null entries are refused, so every entry can be used without a check.
    void push_back(T* object) {
        if (!object) return;
        object->retain();
        m_items.push_back(object);
    }
    void removeAt(size_t index) {
        if (index >= m_items.size()) return;
        T* object = m_items[index];
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        object->release();
    }
    void clear() {
        // Detach first: a release may run code that looks at this list.
        std::vector<T*> items;
        items.swap(m_items);
        for (T* object : items) object->release();
    }
    void reserve(size_t n) { m_items.reserve(n); }

    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    // Null for an index outside the list.
    T* at(size_t index) const { return index < m_items.size() ? m_items[index] : nullptr; }
    T* operator[](size_t index) const { return m_items[index]; }
    // -1 when absent.
    long indexOf(const T* object) const {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == object) return static_cast<long>(i);
        return -1;
    }
    typename std::vector<T*>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<T*> m_items;
};
