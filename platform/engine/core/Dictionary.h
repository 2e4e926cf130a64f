#pragma once
// The engine's string-keyed dictionary of objects, in insertion order. It holds a reference to
// each member. A walk goes over the entries as they were when it began, so entries may be set or
// removed during it; a removed member is released at the next pool drain.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Dictionary : public Ref {
public:
    using Entry = std::pair<std::string, Ref*>;

    static Dictionary* create();
    ~Dictionary() override;

    size_t count() const { return m_entries->size(); }
    bool empty() const { return m_entries->empty(); }
    Ref* objectForKey(const std::string& key) const;  // nullptr when absent
    bool containsKey(const std::string& key) const { return m_index.count(key) > 0; }
    // Keys in insertion order.
    std::vector<std::string> allKeys() const;

    // Replacing keeps the key's place in the order.
    void setObject(Ref* object, const std::string& key);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();

    class const_iterator {
    public:
        const_iterator(std::shared_ptr<const std::vector<Entry>> entries, size_t index)
            : m_entries(std::move(entries)), m_index(index) {}
        const Entry& operator*() const { return (*m_entries)[m_index]; }
        const Entry* operator->() const { return &(*m_entries)[m_index]; }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }

    private:
        std::shared_ptr<const std::vector<Entry>> m_entries;
        size_t m_index;
    };
    const_iterator begin() const { return const_iterator(m_entries, 0); }
    const_iterator end() const { return const_iterator(m_entries, m_entries->size()); }

private:
    Dictionary();
    std::vector<Entry>& mutableEntries();
    void reindex();

    std::shared_ptr<std::vector<Entry>> m_entries;
    std::unordered_map<std::string, size_t> m_index;
};

}  // namespace engine
