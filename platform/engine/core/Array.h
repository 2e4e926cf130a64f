#pragma once
// The engine's ordered array of objects. It holds a reference to each member. A walk (range-for)
// goes over the array as it was when the walk began, so members may be added or removed during
// it; a removed member is released at the next pool drain, so it stays valid for the walk.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Array : public Ref {
public:
    static constexpr size_t kNotFound = static_cast<size_t>(-1);

    static Array* create();
    static Array* createWithCapacity(size_t capacity);
    // Members in order; empty entries are skipped.
    static Array* createWithObjects(const std::vector<Ref*>& objects);
    ~Array() override;

    size_t count() const { return m_items->size(); }
    bool empty() const { return m_items->empty(); }
    Ref* objectAtIndex(size_t index) const;  // nullptr when out of range
    Ref* lastObject() const;
    Ref* randomObject() const;  // through the engine's random source; nullptr when empty
    bool containsObject(const Ref* object) const { return indexOfObject(object) != kNotFound; }
    size_t indexOfObject(const Ref* object) const;

    void addObject(Ref* object);
    void addObjectsFromArray(const Array* other);
    // index == count() appends; a larger index is refused.
    void insertObject(Ref* object, size_t index);
    // Removes the first occurrence.
    void removeObject(Ref* object);
    void removeObjectAtIndex(size_t index);
    void removeLastObject();
    void removeAllObjects();
    void replaceObjectAtIndex(size_t index, Ref* object);
    void exchangeObjectAtIndex(size_t a, size_t b);

    // A walk over a snapshot of the members.
    class const_iterator {
    public:
        const_iterator(std::shared_ptr<const std::vector<Ref*>> items, size_t index)
            : m_items(std::move(items)), m_index(index) {}
        Ref* operator*() const { return (*m_items)[m_index]; }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }

    private:
        std::shared_ptr<const std::vector<Ref*>> m_items;
        size_t m_index;
    };
    const_iterator begin() const { return const_iterator(m_items, 0); }
    const_iterator end() const { return const_iterator(m_items, m_items->size()); }
    // A copy of the members (not held).
    std::vector<Ref*> toVector() const { return *m_items; }

private:
    Array();
    std::vector<Ref*>& mutableItems();
    std::shared_ptr<std::vector<Ref*>> m_items;
};

}  // namespace engine
