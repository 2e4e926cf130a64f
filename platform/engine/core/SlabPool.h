#pragma once
// Storage for many small records of one kind (schedule entries, action lists): records live in
// large blocks at fixed addresses, so the per-frame walks read memory in order instead of chasing
// one heap allocation per record, and taking a scene down frees nothing record by record.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine {

template <class T, size_t kBlockSize = 1024>
class SlabPool {
public:
    SlabPool() = default;
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;
    // The owner gives every record back first: the pool cannot tell which slots still hold one.
    ~SlabPool() = default;

    template <class... Args>
    T* make(Args&&... args) {
        void* place = nullptr;
        if (!m_free.empty()) {
            if (m_freeUnsorted) {
                // Lowest addresses last, so records made one after another are handed out in memory order.
                std::sort(m_free.begin(), m_free.end(), std::greater<>());
                m_freeUnsorted = false;
            }
            place = m_free.back();
            m_free.pop_back();
        } else {
            if (m_blocks.empty() || m_usedInLast == kBlockSize) {
                m_blocks.push_back(std::make_unique<Slot[]>(kBlockSize));
                m_usedInLast = 0;
            }
            place = &m_blocks.back()[m_usedInLast++];
        }
        ++m_live;
        return ::new (place) T(std::forward<Args>(args)...);
    }

    void destroy(T* record) {
        if (!record) return;
        record->~T();
        if (!m_free.empty() && static_cast<void*>(record) > m_free.back()) m_freeUnsorted = true;
        m_free.push_back(record);
        --m_live;
    }

    size_t live() const { return m_live; }

private:
    struct alignas(T) Slot {
        std::byte bytes[sizeof(T)];
    };

    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    size_t m_usedInLast = 0;
    std::vector<void*> m_free;
    bool m_freeUnsorted = false;
    size_t m_live = 0;
};

}  // namespace engine
