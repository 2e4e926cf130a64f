#pragma once
// Named notifications (the observer pattern). A post walks a snapshot of the observers, so an
// observer may remove itself or others, or add new ones, while it runs: a removed observer is
// not called any more, one added during the post is called from the next post on.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();
    static void destroyInstance();

    // One registration per (target, name); a repeated one is ignored and returns false.
    bool addObserver(void* target, std::string_view name, Callback callback);
    void removeObserver(void* target, std::string_view name);
    // Returns how many registrations were removed.
    size_t removeAllObservers(void* target);
    void postNotification(std::string_view name, Ref* object = nullptr);

    size_t observerCount(std::string_view name) const;

private:
    struct Observer {
        void* target;
        std::string name;
        Callback callback;
        bool alive = true;
    };

    NotificationCenter() = default;

    std::vector<std::shared_ptr<Observer>> m_observers;

    static std::unique_ptr<NotificationCenter> s_instance;
};

}  // namespace engine
