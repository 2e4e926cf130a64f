/*
 * Stores retained objects in a shared vector of key and object pairs, which gives the order,
 * beside a hash map from key to position, which gives fast lookup. Every edit must leave the two
 * in step. Edits copy the vector first if a walk still holds it; the map is never shared with
 * walks.
 */
#include "engine/core/Dictionary.h"

#include "engine/system/Log.h"

namespace engine {

Dictionary::Dictionary() : m_entries(std::make_shared<std::vector<Entry>>()) {}

Dictionary::~Dictionary() {
    for (const Entry& entry : *m_entries) entry.second->release();
}

Dictionary* Dictionary::create() {
    Dictionary* dict = new (std::nothrow) Dictionary();
    if (dict) dict->autorelease();
    return dict;
}

std::vector<Dictionary::Entry>& Dictionary::mutableEntries() {
    if (m_entries.use_count() > 1) m_entries = std::make_shared<std::vector<Entry>>(*m_entries);
    return *m_entries;
}

// Erasing shifts every later entry down, so positions are rebuilt in full: removing a from {a:0,
// b:1, c:2} gives {b:0, c:1}. This makes a removal linear in the entry count.
void Dictionary::reindex() {
    m_index.clear();
    for (size_t i = 0; i < m_entries->size(); ++i) m_index[(*m_entries)[i].first] = i;
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto found = m_index.find(key);
    return found == m_index.end() ? nullptr : (*m_entries)[found->second].second;
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(m_entries->size());
    for (const Entry& entry : *m_entries) keys.push_back(entry.first);
    return keys;
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        ENGINE_ASSERT(false, "Dictionary::setObject: object is null");
        return;
    }
    object->retain();
    auto found = m_index.find(key);
    // A copy made here keeps the same order and leaves the map alone, so the position in found
    // still holds.
    auto& entries = mutableEntries();
    if (found != m_index.end()) {
        Ref* old = entries[found->second].second;
        entries[found->second].second = object;
        old->autorelease();
        return;
    }
    // The size before the append is the new entry's position.
    m_index[key] = entries.size();
    entries.emplace_back(key, object);
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto found = m_index.find(key);
    if (found == m_index.end()) return;
    auto& entries = mutableEntries();
    Ref* old = entries[found->second].second;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(found->second));
    reindex();
    old->autorelease();
}

void Dictionary::removeAllObjects() {
    if (m_entries->empty()) return;
    std::vector<Entry> old;
    old.swap(mutableEntries());
    m_index.clear();
    for (const Entry& entry : old) entry.second->autorelease();
}

}  // namespace engine
