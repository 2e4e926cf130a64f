#pragma once
// The stock actions: moves, scales, rotations, fades, tints, delays, composition (Sequence,
// Spawn, Repeat, RepeatForever), instants (Show, Hide, Place, CallFunc, CallFuncN, RemoveSelf),
// Bezier moves, ease curves and the frame animation (Animate over an Animation).
//
// Fades and tints start from the target's current opacity and colour; on a target that does
// not take colour and opacity they do nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// ---- moves, scales, rotations -------------------------------------------------------------------

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_endPosition;
    Vec2 m_startPosition;
    Vec2 m_delta;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    Vec2 m_delta;
    Vec2 m_startPosition;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_endX = 1.0f, m_endY = 1.0f;
    float m_startX = 1.0f, m_startY = 1.0f;
};

// Multiplies the scale at the start by the factors.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    float m_byX = 1.0f, m_byY = 1.0f;
    float m_startX = 1.0f, m_startY = 1.0f;
};

// Turns the shorter way round to the angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_end = 0.0f;
    float m_start = 0.0f;
    float m_diff = 0.0f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    float m_delta = 0.0f;
    float m_start = 0.0f;
};

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Cubic Bezier move relative to the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    BezierConfig m_config;  // relative to the start
    Vec2 m_startPosition;
};

// Cubic Bezier move through absolute control points.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;

protected:
    BezierConfig m_absolute;
};

// ---- colour and opacity ---------------------------------------------------------------------------

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t m_to = 255;
    uint8_t m_from = 255;
};

// Fades to 255 from the current opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    Action* reverse() const override;
};

// Fades to 0 from the current opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    Action* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color) {
        return create(duration, color.r, color.g, color.b);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B m_to;
    Color3B m_from;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    int16_t m_dr = 0, m_dg = 0, m_db = 0;
    Color3B m_from;
};

// Blinks the visibility times over the duration; leaves it as it was.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    unsigned m_times = 1;
    bool m_originalVisible = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    Action* reverse() const override;
};

// ---- composition ----------------------------------------------------------------------------------

namespace detail {
template <class T>
void collectActions(std::vector<T*>&) {}
template <class T, class First, class... Rest>
void collectActions(std::vector<T*>& out, First&& first, Rest&&... rest) {
    if constexpr (!std::is_same_v<std::decay_t<First>, std::nullptr_t>) {
        if (first) out.push_back(first);
    }
    collectActions(out, std::forward<Rest>(rest)...);
}
}  // namespace detail

// Runs its actions one after another. A child that ends within a step hands the rest of that
// step to the next child, so instants right after it act in the same frame.
class Sequence : public ActionInterval {
public:
    // Empty entries (and a closing nullptr) are skipped.
    template <class... Actions>
    static Sequence* create(Actions&&... actions) {
        std::vector<FiniteTimeAction*> list;
        detail::collectActions(list, std::forward<Actions>(actions)...);
        return createWithArray(list);
    }
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* reverse() const override;
    const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

protected:
    void setCurrent(size_t index);
    std::vector<FiniteTimeAction*> m_actions;
    double m_currentStart = 0.0;  // when the current child starts: the durations before it, added in order
    size_t m_current = 0;
    FiniteTimeAction* m_currentChild = nullptr;  // m_actions[m_current], or null past the end
    bool m_currentStarted = false;
};

// Runs its actions together; lasts as long as the longest. Shorter ones end (and stop) on time.
class Spawn : public ActionInterval {
public:
    template <class... Actions>
    static Spawn* create(Actions&&... actions) {
        std::vector<FiniteTimeAction*> list;
        detail::collectActions(list, std::forward<Actions>(actions)...);
        return createWithArray(list);
    }
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* reverse() const override;

protected:
    std::vector<FiniteTimeAction*> m_actions;
    std::vector<bool> m_finished;
};

// Runs an action a number of times (up to 2147483647 and beyond: the count is unsigned).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override;
    Action* reverse() const override;
    unsigned getTimes() const { return m_times; }
    unsigned getCompleted() const { return m_completed; }
    FiniteTimeAction* getInnerAction() const { return m_inner; }

protected:
    FiniteTimeAction* m_inner = nullptr;
    unsigned m_times = 1;
    unsigned m_completed = 0;
};

// Restarts its action whenever it ends; never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    Action* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return m_inner; }
    // How many times the inner action has ended.
    uint64_t getLoops() const { return m_loops; }

protected:
    FiniteTimeAction* m_inner = nullptr;
    uint64_t m_loops = 0;
};

// Runs an action on another node, whatever node it is run on.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Node* m_forcedTarget = nullptr;
    FiniteTimeAction* m_inner = nullptr;
};

// ---- instants -------------------------------------------------------------------------------------

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Action* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Action* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;

protected:
    Vec2 m_position;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    // The target is held with a reference until the action goes.
    static CallFunc* create(Ref* target, SelCallFunc selector);
    ~CallFunc() override;
    void update(float t) override;

protected:
    std::function<void()> m_callback;
    Ref* m_selectorTarget = nullptr;
    SelCallFunc m_selector = nullptr;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    static CallFuncN* create(Ref* target, SelCallFuncN selector);
    ~CallFuncN() override;
    void update(float t) override;

protected:
    std::function<void(Node*)> m_callback;
    Ref* m_selectorTarget = nullptr;
    SelCallFuncN m_selector = nullptr;
};

// Calls back with the node and a user pointer.
class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(Ref* target, SelCallFuncND selector, void* data);
    ~CallFuncND() override;
    void update(float t) override;

protected:
    Ref* m_selectorTarget = nullptr;
    SelCallFuncND m_selector = nullptr;
    void* m_data = nullptr;
};

// Removes the target from its parent (with cleanup unless told otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

protected:
    bool m_cleanup = true;
};

// ---- ease curves ----------------------------------------------------------------------------------

// Wraps an interval action and feeds it eased progress. Eased values are exact at 0 and 1.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner; }
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);
    ActionInterval* m_inner = nullptr;
};

class EaseRateAction : public ActionEase {
public:
    float getRate() const { return m_rate; }

protected:
    bool initWithAction(ActionInterval* action, float rate);
    float m_rate = 2.0f;
};

#define ENGINE_DECLARE_EASE(Name)                    \
    class Name : public ActionEase {                 \
    public:                                          \
        static Name* create(ActionInterval* action); \
        float ease(float t) const override;          \
        Action* reverse() const override;            \
    };
#define ENGINE_DECLARE_RATE_EASE(Name)                           \
    class Name : public EaseRateAction {                         \
    public:                                                      \
        static Name* create(ActionInterval* action, float rate); \
        float ease(float t) const override;                      \
        Action* reverse() const override;                        \
    };

ENGINE_DECLARE_RATE_EASE(EaseIn)     // t^rate
ENGINE_DECLARE_RATE_EASE(EaseOut)    // t^(1/rate)
ENGINE_DECLARE_RATE_EASE(EaseInOut)  // t^rate on each half
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)  // overshoots past 1, then settles
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)

#undef ENGINE_DECLARE_EASE
#undef ENGINE_DECLARE_RATE_EASE

// ---- frame animation ------------------------------------------------------------------------------

// What a node must offer to be animated by frame name. Sprites implement it.
class FrameDisplayProtocol {
public:
    virtual ~FrameDisplayProtocol() = default;
    // Shows the named frame; false when the name is unknown.
    virtual bool displayFrameNamed(const std::string& frameName) = 0;
    // The name of the frame shown now (empty if none), restored by Animate when asked.
    virtual std::string displayedFrameName() const = 0;
};

struct AnimationFrame {
    std::string name;
    float delayUnits = 1.0f;  // this frame lasts delayUnits * delayPerUnit seconds
};

// A list of named frames with a delay per unit and a loop count.
class Animation : public Ref {
public:
    static Animation* create();
    // Each frame lasts one unit of delayPerUnit seconds.
    static Animation* create(const std::vector<std::string>& frameNames, float delayPerUnit,
                             unsigned loops = 1);

    void addFrameName(const std::string& name, float delayUnits = 1.0f);
    const std::vector<AnimationFrame>& getFrames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    unsigned getLoops() const { return m_loops; }
    void setLoops(unsigned loops) { m_loops = loops; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    float getTotalDelayUnits() const;
    // One loop, in seconds.
    float getDuration() const { return getTotalDelayUnits() * m_delayPerUnit; }

private:
    Animation() = default;
    std::vector<AnimationFrame> m_frames;
    float m_delayPerUnit = 0.0f;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

// Shows the animation's frames on a target that implements FrameDisplayProtocol; each frame
// appears when the time reaches its start. Other targets are left alone (logged once per run).
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* reverse() const override;
    Animation* getAnimation() const { return m_animation; }
    // Index (over all loops) of the frame shown last, -1 before the first.
    long long getShownFrameIndex() const { return m_shown; }

protected:
    Animation* m_animation = nullptr;
    std::vector<double> m_splits;  // start of each frame within one loop, 0..1
    FrameDisplayProtocol* m_display = nullptr;
    std::string m_originalFrame;
    long long m_shown = -1;
};

}  // namespace engine
