#pragma once
// The base of every modal dialog: a full-screen layer that takes every touch while it is enabled
// and all its ancestors are shown (priority -99, swallowing), and hands each touch on to the
// controls it registered. It never tests its own area: while up, it blocks the whole screen.
#include <map>
#include <type_traits>
#include <vector>

#include "engine/core/Layer.h"

namespace engine {
class Array;
class Touch;
}  // namespace engine

class DiTranslation : public engine::Layer {
public:
    static constexpr int kTouchPriority = -99;

    ENGINE_CREATE_FUNC(DiTranslation)
    ~DiTranslation() override;

    // The list ends at the first empty pointer: addDelegate(okButton, cancelButton, nullptr).
    // Each control must be a touch handler; it is listed once. While the dialog is enabled it
    // hands the touches on; the control's own registration stays (a disabled dialog lets it be
    // reached directly).
    template <class... Controls>
    void addDelegate(Controls... controls) {
        addDelegateList({toRef(controls)...});
    }
    template <class... Controls>
    void removeDelegate(Controls... controls) {
        removeDelegateList({toRef(controls)...});
    }

    // ---- own operations ----
    virtual void addDelegateList(const std::vector<engine::Ref*>& controls);
    virtual void removeDelegateList(const std::vector<engine::Ref*>& controls);
    virtual void removeAllDelegate();
    virtual bool getEnable() const { return m_bEnable; }
    virtual void setEnable(bool enable) { m_bEnable = enable; }

    // Every ancestor up to the root is visible; the dialog's own visibility is not asked.
    bool isAllParentVisible() const;

    // The dialog's close: a layer takes no opacity, so what it shows (backdrop, pictures, texts)
    // fades over the given time, and the dialog then removes itself.
    void fadeOutAndRemove(float seconds);

    bool init() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    // For tests and subclasses.
    size_t delegateCount() const;
    bool hasDelegate(const engine::Ref* control) const;
    // Controls that accepted the touch with that id and have not seen its end yet.
    size_t touchedCount(int touchId) const;

protected:
    DiTranslation();

private:
    static engine::Ref* toRef(std::nullptr_t) { return nullptr; }
    template <class T>
    static engine::Ref* toRef(T* control) {
        if constexpr (std::is_base_of_v<engine::Ref, T>) {
            return static_cast<engine::Ref*>(control);
        } else {
            return dynamic_cast<engine::Ref*>(control);
        }
    }
    // Ends the touch at every control that accepted it, then forgets them.
    template <class Deliver>
    void finishTouch(engine::Touch* touch, Deliver&& deliver);

    bool m_bEnable = true;
    engine::Array* m_pDelegates = nullptr;
    // Per touch id, so two fingers on two controls each end only their own press.
    std::map<int, engine::Array*> m_mTouched;
};
