#pragma once
// Touches: targeted delegates with priorities and swallowing.
//
// A touch begins at the delegates in priority order (lower first; at equal priority the later
// registration first). A delegate that returns true from onTouchBegan claims the touch; if it
// swallows, the delegates after it never see the touch. Moves, ends and cancels go only to the
// delegates that claimed the touch, in the same order. Touch ids stay stable from begin to end.
//
// Injection comes in surface coordinates (pixels of the phone's surface, origin top-left, y down),
// mapped to the 800 x 480 design space (origin bottom-left, y up) by the director's exact fit,
// or directly in design coordinates.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& designLocation);

    int getId() const { return m_id; }
    // Design coordinates.
    const Vec2& getLocation() const { return m_location; }
    const Vec2& getPreviousLocation() const { return m_previousLocation; }
    const Vec2& getStartLocation() const { return m_startLocation; }
    Vec2 getDelta() const { return m_location - m_previousLocation; }
    // Surface coordinates as injected (equal to the design location for design injection).
    const Vec2& getLocationInView() const { return m_locationInView; }

    void setTouchInfo(const Vec2& designLocation, const Vec2& viewLocation);

private:
    Touch() = default;
    int m_id = 0;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
    Vec2 m_locationInView;
};

class TouchDelegate {
public:
    // A delegate that dies is dropped from the dispatcher.
    virtual ~TouchDelegate();
    // True claims the touch.
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
};

struct TouchPoint {
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
};

enum class TouchSpace { Surface, Design };

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registering a delegate again replaces its priority and swallowing (and counts as a new
    // registration for the order among equal priorities).
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const TouchDelegate* delegate) const;
    // Changes the priority of a registered delegate.
    void setPriority(int priority, TouchDelegate* delegate);
    size_t delegateCount() const;

    // While disabled (during scene transitions) injected touches are dropped.
    void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    void touchesBegan(const std::vector<TouchPoint>& points, TouchSpace space = TouchSpace::Surface);
    void touchesMoved(const std::vector<TouchPoint>& points, TouchSpace space = TouchSpace::Surface);
    void touchesEnded(const std::vector<TouchPoint>& points, TouchSpace space = TouchSpace::Surface);
    void touchesCancelled(const std::vector<TouchPoint>& points, TouchSpace space = TouchSpace::Surface);
    // Design-space shorthands for one touch.
    void touchBegan(int id, float x, float y) { touchesBegan({{id, x, y}}, TouchSpace::Design); }
    void touchMoved(int id, float x, float y) { touchesMoved({{id, x, y}}, TouchSpace::Design); }
    void touchEnded(int id, float x, float y) { touchesEnded({{id, x, y}}, TouchSpace::Design); }
    void touchCancelled(int id, float x, float y) { touchesCancelled({{id, x, y}}, TouchSpace::Design); }
    // Ends every touch still down as cancelled (the app going to the background).
    void cancelAllTouches();

    // The touch with that id while it is down, else nullptr.
    Touch* getTouch(int id) const;
    size_t activeTouchCount() const { return m_touches.size(); }

    // Drops the delegate from whichever dispatcher exists (called by ~TouchDelegate).
    static void forgetDelegate(TouchDelegate* delegate);

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler {
        TouchDelegate* delegate = nullptr;  // null once removed
        int priority = 0;
        bool swallows = false;
        uint64_t order = 0;
        std::vector<int> claimed;  // touch ids
    };

    void dispatch(Phase phase, const std::vector<TouchPoint>& points, TouchSpace space);
    void dispatchOne(Phase phase, Touch* touch);
    void sortHandlers();
    void compact();
    Handler* findHandler(const TouchDelegate* delegate) const;

    std::vector<std::unique_ptr<Handler>> m_handlers;
    std::map<int, Touch*> m_touches;  // id -> touch, held with a reference
    uint64_t m_nextOrder = 1;
    int m_dispatchDepth = 0;
    bool m_needsSort = false;
    bool m_needsCompact = false;
    bool m_dispatchEvents = true;
};

}  // namespace engine
