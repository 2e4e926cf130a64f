/*
 * Delivers touch points to registered delegates and remembers which delegate claimed which touch.
 * dispatch() turns a beginning point into a Touch, held in m_touches until it ends or is
 * cancelled, and dispatchOne() offers it to the handlers in sorted order. A delegate that returns
 * true from onTouchBegan() has the id stored in its handler, and later phases go only to such
 * claimants. Delegates may be added, removed or reprioritised from inside a callback:
 * m_dispatchDepth holds back sorting and erasing until the outermost delivery is done.
 */
#include "engine/core/Touch.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/system/Log.h"

namespace engine {

namespace {

// Lets a dying delegate reach the dispatchers that exist without holding a pointer to them. The
// vector is built on first use.
std::vector<TouchDispatcher*>& liveDispatchers() {
    static std::vector<TouchDispatcher*> live;
    return live;
}

// Keeps a delegate alive through its callback when it is also a Ref; for any other delegate the
// cast gives null and the guard does nothing.
class RefGuard {
public:
    explicit RefGuard(TouchDelegate* delegate) : m_ref(dynamic_cast<Ref*>(delegate)) {
        if (m_ref) m_ref->retain();
    }
    ~RefGuard() {
        if (m_ref) m_ref->release();
    }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;

private:
    Ref* m_ref;
};

}  // namespace

Touch* Touch::create(int id, const Vec2& designLocation) {
    Touch* touch = new (std::nothrow) Touch();
    if (!touch) return nullptr;
    touch->m_id = id;
    touch->m_location = designLocation;
    touch->m_previousLocation = designLocation;
    touch->m_startLocation = designLocation;
    touch->m_locationInView = designLocation;
    touch->autorelease();
    return touch;
}

void Touch::setTouchInfo(const Vec2& designLocation, const Vec2& viewLocation) {
    m_previousLocation = m_location;
    m_location = designLocation;
    m_locationInView = viewLocation;
}

TouchDelegate::~TouchDelegate() {
    TouchDispatcher::forgetDelegate(this);
}

TouchDispatcher::TouchDispatcher() {
    liveDispatchers().push_back(this);
}

TouchDispatcher::~TouchDispatcher() {
    auto& live = liveDispatchers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    for (auto& entry : m_touches) entry.second->release();
    m_touches.clear();
}

void TouchDispatcher::forgetDelegate(TouchDelegate* delegate) {
    for (TouchDispatcher* dispatcher : liveDispatchers()) dispatcher->removeDelegate(delegate);
}

TouchDispatcher::Handler* TouchDispatcher::findHandler(const TouchDelegate* delegate) const {
    for (const auto& handler : m_handlers) {
        if (handler->delegate == delegate) return handler.get();
    }
    return nullptr;
}

// Registering again updates the existing handler and gives it a fresh order, which moves it ahead
// of others with equal priority; touches it has claimed stay claimed.
void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    Handler* handler = findHandler(delegate);
    if (!handler) {
        m_handlers.push_back(std::make_unique<Handler>());
        handler = m_handlers.back().get();
        handler->delegate = delegate;
    }
    handler->priority = priority;
    handler->swallows = swallowsTouches;
    handler->order = m_nextOrder++;
    m_needsSort = true;
    if (m_dispatchDepth == 0) sortHandlers();
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    Handler* handler = findHandler(delegate);
    if (!handler) return;
    // A null delegate makes dispatchOne() pass over the handler, whose erasure may have to wait
    // for the end of a delivery.
    handler->delegate = nullptr;
    handler->claimed.clear();
    m_needsCompact = true;
    compact();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& handler : m_handlers) {
        handler->delegate = nullptr;
        handler->claimed.clear();
    }
    m_needsCompact = true;
    compact();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    // Removed handlers keep a null delegate until compact(), so without the null test a null
    // argument could match one.
    return delegate && findHandler(delegate) != nullptr;
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    Handler* handler = findHandler(delegate);
    if (!handler) return;
    handler->priority = priority;
    m_needsSort = true;
    if (m_dispatchDepth == 0) sortHandlers();
}

size_t TouchDispatcher::delegateCount() const {
    return static_cast<size_t>(std::count_if(m_handlers.begin(), m_handlers.end(),
                                             [](const auto& h) { return h->delegate != nullptr; }));
}

void TouchDispatcher::sortHandlers() {
    if (!m_needsSort || m_dispatchDepth > 0) return;
    m_needsSort = false;
    std::sort(m_handlers.begin(), m_handlers.end(), [](const auto& a, const auto& b) {
        // Priority -10 comes before 0; of two handlers at 0 with orders 3 and 7, the one with 7
        // goes first.
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->order > b->order;  // the later registration first
    });
}

void TouchDispatcher::compact() {
    if (!m_needsCompact || m_dispatchDepth > 0) return;
    m_needsCompact = false;
    std::erase_if(m_handlers, [](const auto& h) { return h->delegate == nullptr; });
}

Touch* TouchDispatcher::getTouch(int id) const {
    auto found = m_touches.find(id);
    return found == m_touches.end() ? nullptr : found->second;
}

void TouchDispatcher::touchesBegan(const std::vector<TouchPoint>& points, TouchSpace space) {
    dispatch(Phase::Began, points, space);
}
void TouchDispatcher::touchesMoved(const std::vector<TouchPoint>& points, TouchSpace space) {
    dispatch(Phase::Moved, points, space);
}
void TouchDispatcher::touchesEnded(const std::vector<TouchPoint>& points, TouchSpace space) {
    dispatch(Phase::Ended, points, space);
}
void TouchDispatcher::touchesCancelled(const std::vector<TouchPoint>& points, TouchSpace space) {
    dispatch(Phase::Cancelled, points, space);
}

void TouchDispatcher::cancelAllTouches() {
    // The points are copied out because dispatch() erases from m_touches as it goes. Locations are
    // already in design space, so they must not be converted again.
    std::vector<TouchPoint> points;
    for (const auto& entry : m_touches) {
        points.push_back({entry.first, entry.second->getLocation().x, entry.second->getLocation().y});
    }
    dispatch(Phase::Cancelled, points, TouchSpace::Design);
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<TouchPoint>& points, TouchSpace space) {
    for (const TouchPoint& point : points) {
        const Vec2 view{point.x, point.y};
        const Vec2 design =
            space == TouchSpace::Surface ? Director::getInstance()->convertToDesign(view) : view;
        auto found = m_touches.find(point.id);
        if (phase == Phase::Began) {
            if (found != m_touches.end()) {
                // A begin for an id that is still down: the platform lost the end; cancel the old one.
                Touch* old = found->second;
                // Out of the map before the callback, so getTouch() no longer finds it and no
                // iterator is needed if the callback changes the map.
                m_touches.erase(found);
                dispatchOne(Phase::Cancelled, old);
                old->release();
            }
            // Only begins are held back; a touch already down still gets its moves and its end.
            if (!m_dispatchEvents) continue;
            Touch* touch = Touch::create(point.id, design);
            if (!touch) continue;
            // create() left its reference to the pool; this one belongs to m_touches and is
            // released on end, cancel or destruction.
            touch->retain();
            touch->setTouchInfo(design, view);  // previous == current at the start
            m_touches[point.id] = touch;
            dispatchOne(Phase::Began, touch);
            continue;
        }
        if (found == m_touches.end()) continue;  // never began (or began while dispatch was off)
        Touch* touch = found->second;
        touch->setTouchInfo(design, view);
        if (phase == Phase::Moved) {
            dispatchOne(Phase::Moved, touch);
            continue;
        }
        m_touches.erase(found);
        dispatchOne(phase, touch);
        touch->release();
    }
}

void TouchDispatcher::dispatchOne(Phase phase, Touch* touch) {
    if (m_dispatchDepth == 0) sortHandlers();
    ++m_dispatchDepth;
    const int id = touch->getId();
    const size_t count = m_handlers.size();  // delegates added meanwhile wait for the next touch
    for (size_t i = 0; i < count; ++i) {
        Handler* handler = m_handlers[i].get();
        if (!handler->delegate) continue;
        TouchDelegate* delegate = handler->delegate;
        if (phase == Phase::Began) {
            RefGuard guard(delegate);
            const bool claimed = delegate->onTouchBegan(touch);
            // The delegate may have removed itself in the callback. Its claim is then not
            // recorded, and the touch goes on to the next handler.
            if (claimed && handler->delegate == delegate) {
                handler->claimed.push_back(id);
                // With handlers A, B and C in that order, A claiming without swallowing and B
                // claiming and swallowing, the begin stops at B and C never sees this touch.
                if (handler->swallows) break;
            }
            continue;
        }
        auto it = std::find(handler->claimed.begin(), handler->claimed.end(), id);
        if (it == handler->claimed.end()) continue;
        // Erased before the callback, which may remove the delegate and clear the list the
        // iterator points into.
        if (phase != Phase::Moved) handler->claimed.erase(it);
        {
            RefGuard guard(delegate);
            switch (phase) {
                case Phase::Moved:
                    delegate->onTouchMoved(touch);
                    break;
                case Phase::Ended:
                    delegate->onTouchEnded(touch);
                    break;
                case Phase::Cancelled:
                    delegate->onTouchCancelled(touch);
                    break;
                case Phase::Began:
                    break;
            }
        }
        if (handler->swallows) break;
    }
    --m_dispatchDepth;
    if (m_dispatchDepth == 0) {
        // Changes held back during the delivery take effect here, once no loop is indexing
        // m_handlers.
        compact();
        sortHandlers();
    }
}

}  // namespace engine
