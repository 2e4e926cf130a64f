#pragma once
// The deferred-release pool. The director drains it at the end of every frame, which is what
// keeps an object that was removed (or removed itself) during a frame alive until the frame ends.
#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* object);
    // Releases everything queued, including what the releases themselves queue.
    void drain();
    size_t size() const { return m_objects.size(); }
    // How many pending releases this object has queued.
    size_t count(const Ref* object) const;
    bool contains(const Ref* object) const { return count(object) > 0; }
    bool isDraining() const { return m_draining; }

private:
    std::vector<Ref*> m_objects;
    bool m_draining = false;
};

}  // namespace engine
