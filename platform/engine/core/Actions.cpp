/*
 * Turns a fraction of elapsed time into changes on a node: place, scale, angle, colour,
 * visibility, shown frame or a callback. A static create returns an autoreleased action;
 * startWithTarget records the node's state at that moment, update(t) works out the value for t
 * from that record, and stop ends the run. Sequence, Spawn, Repeat and the ease curves retain the
 * actions they wrap and drive them through the same start, update, stop order, converting their
 * own t on the way down. RepeatForever has no end to take a fraction of, so it hands raw time to
 * the inner action's step. reverse builds a new action, and gives null where an inner action
 * yields no usable reverse.
 */
#include "engine/core/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/system/Log.h"
#include "engine/core/Node.h"
#include "engine/core/RGBAProtocol.h"

namespace engine {

namespace {

// Slack in seconds for time comparisons: t * duration can round to just below a child's end, which
// would otherwise hold that child open for one more frame. Lengths at or below it count as
// instant, which also keeps them from being used as divisors.
constexpr double kTol = Action::kTimeTolerance;

// A failed allocation comes back as null instead of throwing, so callers test the result before
// they touch its fields. The object is autoreleased: whoever wants to keep it must retain it, as
// the containers further down do.
template <class T>
T* make() {
    T* action = new (std::nothrow) T();
    if (!action) return nullptr;
    action->autorelease();
    return action;
}

// Cubic Bernstein weights: at t = 0 only a counts, at t = 1 only d, and at t = 0.5 the weights are
// 1/8, 3/8, 3/8, 1/8. A t outside 0..1, as an overshooting ease produces, extends the curve past
// its ends.
float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

// Works in float so that a falling value does not wrap around in unsigned arithmetic, and rounds
// instead of truncating: 0 to 255 at t = 0.5 is 127.5 and becomes 128. The clamp comes before the
// cast because a result outside 0..255 would wrap.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Same rounding and clamp for a signed offset: 200 with delta 100 at t = 1 would be 300 and is
// stored as 255.
uint8_t addByte(uint8_t from, int16_t delta, float t) {
    const float v = static_cast<float>(from) + static_cast<float>(delta) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Null for a node without colour support, and also for a null node, since dynamic_cast passes null
// through. Callers can therefore hand in m_target without testing it first.
RGBAProtocol* rgbaOf(Node* node) {
    return dynamic_cast<RGBAProtocol*>(node);
}

}  // namespace

// ---- moves, scales, rotations -------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* a = make<MoveTo>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_endPosition = position;
    return a;
}

// The path is fixed when the action starts, not when it is created, so running it again from
// another place gives a new path to the same end point.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
    m_delta = m_endPosition - m_startPosition;
}

void MoveTo::update(float t) {
    if (!m_target) return;
    // Exactly at the end the target lands on the point; eased overshoot (t > 1) goes past it.
    m_target->setPosition(t == 1.0f ? m_endPosition : m_startPosition + m_delta * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    MoveBy* a = make<MoveBy>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_delta = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
}

// Writes start plus a share of the delta instead of adding a step, so no rounding piles up over
// the frames. It also means that a position set by other code during the move is overwritten at
// the next update.
void MoveBy::update(float t) {
    if (m_target) m_target->setPosition(m_startPosition + m_delta * t);
}

Action* MoveBy::reverse() const {
    return MoveBy::create(m_duration, -m_delta);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* a = make<ScaleTo>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_endX = scaleX;
    a->m_endY = scaleY;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    // start + (end - start) can miss the end value by a rounding error, so exactly 1 writes the
    // stored numbers. An eased t above 1 does not match and overshoots through the formula below.
    if (t == 1.0f) {
        m_target->setScaleX(m_endX);
        m_target->setScaleY(m_endY);
        return;
    }
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* a = make<ScaleBy>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_byX = scaleX;
    a->m_byY = scaleY;
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

// The factors multiply the scale found at the start: from 2 with factor 1.5 the end is 3, and t =
// 0.5 gives 2.5.
void ScaleBy::update(float t) {
    if (!m_target) return;
    const float endX = m_startX * m_byX;
    const float endY = m_startY * m_byY;
    m_target->setScaleX(m_startX + (endX - m_startX) * t);
    m_target->setScaleY(m_startY + (endY - m_startY) * t);
}

Action* ScaleBy::reverse() const {
    // A zero factor has no inverse, so there is no reverse; a container that asks for it then
    // returns null as well.
    if (m_byX == 0.0f || m_byY == 0.0f) return nullptr;
    return ScaleBy::create(m_duration, 1.0f / m_byX, 1.0f / m_byY);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* a = make<RotateTo>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_end = degrees;
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Picks the short way round. fmod leaves a difference between -360 and 360, and the two
    // corrections bring it into -180..180. From 350 to 10 the difference is -340, which becomes
    // 20, so the node turns on to 370 instead of back through 340 degrees. It ends at an angle
    // equivalent to m_end, not necessarily at that number.
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_diff = std::fmod(m_end - m_start, 360.0f);
    if (m_diff > 180.0f) m_diff -= 360.0f;
    if (m_diff < -180.0f) m_diff += 360.0f;
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_diff * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    RotateBy* a = make<RotateBy>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_delta = degrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

// No short way here: the delta is used as given, so 720 makes two full turns.
void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

Action* RotateBy::reverse() const {
    return RotateBy::create(m_duration, -m_delta);
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    BezierBy* a = make<BezierBy>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_config = config;
    return a;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
}

// The control points and the end are offsets from the start, so the curve itself runs from (0, 0)
// and the start position is added last.
void BezierBy::update(float t) {
    if (!m_target) return;
    const float x =
        bezierAt(0.0f, m_config.controlPoint1.x, m_config.controlPoint2.x, m_config.endPosition.x, t);
    const float y =
        bezierAt(0.0f, m_config.controlPoint1.y, m_config.controlPoint2.y, m_config.endPosition.y, t);
    m_target->setPosition(m_startPosition + Vec2{x, y});
}

// Walks the same curve backwards. Seen from the end point, the second control point comes first
// and the old start lies at minus the end. With controls (20, 50) and (80, 50) and end (100, 0),
// the result has controls (-20, 50) and (-80, 50) and end (-100, 0).
Action* BezierBy::reverse() const {
    BezierConfig r;
    r.endPosition = -m_config.endPosition;
    r.controlPoint1 = m_config.controlPoint2 - m_config.endPosition;
    r.controlPoint2 = m_config.controlPoint1 - m_config.endPosition;
    return BezierBy::create(m_duration, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    BezierTo* a = make<BezierTo>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_absolute = config;
    return a;
}

// Converts the absolute points into offsets, so that BezierBy::update can do the drawing of the
// path. The base call has to come first because it records m_startPosition. m_absolute is left as
// it was, so a later run from another place still reaches the same end.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    m_config.controlPoint1 = m_absolute.controlPoint1 - m_startPosition;
    m_config.controlPoint2 = m_absolute.controlPoint2 - m_startPosition;
    m_config.endPosition = m_absolute.endPosition - m_startPosition;
}

// ---- colour and opacity ---------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* a = make<FadeTo>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_to = opacity;
    return a;
}

// The fade begins at the opacity the node has now. A target without opacity takes the end value as
// its start, and update passes over it.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    RGBAProtocol* rgba = rgbaOf(target);
    m_from = rgba ? rgba->getOpacity() : m_to;
}

// t is clamped because opacity should not follow an overshooting ease: a fade to 128 holds at 128
// instead of going past it and coming back.
void FadeTo::update(float t) {
    if (RGBAProtocol* rgba = rgbaOf(m_target))
        rgba->setOpacity(lerpByte(m_from, m_to, std::clamp(t, 0.0f, 1.0f)));
}

FadeIn* FadeIn::create(float duration) {
    FadeIn* a = make<FadeIn>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_to = 255;
    return a;
}

Action* FadeIn::reverse() const {
    return FadeOut::create(m_duration);
}

FadeOut* FadeOut::create(float duration) {
    FadeOut* a = make<FadeOut>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_to = 0;
    return a;
}

Action* FadeOut::reverse() const {
    return FadeIn::create(m_duration);
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    TintTo* a = make<TintTo>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_to = Color3B{r, g, b};
    return a;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    RGBAProtocol* rgba = rgbaOf(target);
    m_from = rgba ? rgba->getColor() : m_to;
}

void TintTo::update(float t) {
    RGBAProtocol* rgba = rgbaOf(m_target);
    if (!rgba) return;
    // Clamped as in FadeTo, so each channel holds at its end value during an overshoot.
    t = std::clamp(t, 0.0f, 1.0f);
    rgba->setColor(
        Color3B{lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t), lerpByte(m_from.b, m_to.b, t)});
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    TintBy* a = make<TintBy>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_dr = dr;
    a->m_dg = dg;
    a->m_db = db;
    return a;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (RGBAProtocol* rgba = rgbaOf(target)) m_from = rgba->getColor();
}

// Unlike TintTo this leaves t unclamped: an overshoot goes beyond the delta, and addByte keeps
// each channel within 0..255.
void TintBy::update(float t) {
    RGBAProtocol* rgba = rgbaOf(m_target);
    if (!rgba) return;
    rgba->setColor(
        Color3B{addByte(m_from.r, m_dr, t), addByte(m_from.g, m_dg, t), addByte(m_from.b, m_db, t)});
}

// Undoes the tint exactly only if no channel ran into a limit: 200 plus 100 stops at 255, and
// taking 100 off again gives 155.
Action* TintBy::reverse() const {
    return TintBy::create(m_duration, static_cast<int16_t>(-m_dr), static_cast<int16_t>(-m_dg),
                          static_cast<int16_t>(-m_db));
}

Blink* Blink::create(float duration, unsigned times) {
    Blink* a = make<Blink>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    // At least one blink, because update divides by the count.
    a->m_times = std::max(1u, times);
    return a;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

// Cuts the run into m_times slices, hidden in the first half of each and shown in the second. With
// two blinks a slice is 0.5: t = 0.1 hides, 0.3 shows, 0.6 hides again. The end is handled apart,
// since the remainder at t = 1 falls on a slice border and could leave the node hidden.
void Blink::update(float t) {
    if (!m_target) return;
    if (t >= 1.0f) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    const float slice = 1.0f / static_cast<float>(m_times);
    const float m = std::fmod(t, slice);
    m_target->setVisible(m > slice / 2.0f);
}

// A run broken off in a hidden half would leave the node invisible, so the visibility found at the
// start is put back here too.
void Blink::stop() {
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) {
    DelayTime* a = make<DelayTime>();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    return a;
}

Action* DelayTime::reverse() const {
    return DelayTime::create(m_duration);
}

// ---- composition ----------------------------------------------------------------------------------

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* a = make<Sequence>();
    if (!a) return nullptr;
    // Summed in double and narrowed once at the end, so many short children do not lose time to
    // float rounding. Null entries are skipped, which lets createWithTwoActions take a null for
    // either side.
    double total = 0.0;
    a->m_actions.reserve(actions.size());
    for (FiniteTimeAction* child : actions) {
        if (!child) continue;
        child->retain();
        a->m_actions.push_back(child);
        total += child->getDuration();
    }
    a->setCurrent(0);
    a->initWithDuration(static_cast<float>(total));
    return a;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return createWithArray({first, second});
}

// Balances the retain taken for each child at creation; nulls were never stored, so no test is
// needed.
Sequence::~Sequence() {
    for (FiniteTimeAction* child : m_actions) child->release();
}

// Rewinds to the first child but does not start it. update starts each child when its turn comes,
// so that a child records the state its predecessor left behind.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    setCurrent(0);
    m_currentStart = 0.0;
    m_currentStarted = false;
}

// Keeps m_currentChild equal to m_actions[m_current], or null past the end, which is what ends the
// loop in update. Change the index only through here, so that the index, the child and m_stepsNext
// stay in step.
void Sequence::setCurrent(size_t index) {
    m_current = index;
    m_currentChild = index < m_actions.size() ? m_actions[index] : nullptr;
    m_stepsNext = m_currentChild;
}

// One call can finish several children. With children of 1 s and 2 s, t = 0.5 means now = 1.5: the
// first gets update(1) and stop, the second is started and gets (1.5 - 1) / 2 = 0.25. At t >= 1
// the remaining children are all run through to their ends, so a long frame skips none of them.
void Sequence::update(float t) {
    const double now = static_cast<double>(t) * m_duration;
    const bool finishing = t >= 1.0f;
    // m_target is tested in each round because a child may run outside code, such as a callback or
    // the removal of the node. Nothing more is started once it is null.
    while (m_currentChild && m_target) {
        FiniteTimeAction* child = m_currentChild;
        if (!m_currentStarted) {
            child->startWithTarget(m_target);
            m_currentStarted = true;
        }
        const double start = m_currentStart;
        const double length = child->getDuration();
        // A finished child first gets exactly 1, so that it lands on its end value whatever the
        // frame timing was. Instant children pass here as soon as they are reached, without using
        // up time.
        if (finishing || length <= kTol || now + kTol >= start + length) {
            child->update(1.0f);
            child->stop();
            setCurrent(m_current + 1);
            m_currentStart += length;
            m_currentStarted = false;
            continue;
        }
        // An eased t can fall back, even below zero. Finished children are not reopened then; the
        // current one is held at its own start.
        child->update(static_cast<float>(std::max(0.0, (now - start) / length)));
        break;
    }
}

// A child that was not started yet must not be stopped. Clearing the flag keeps a second stop from
// reaching the child again.
void Sequence::stop() {
    if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

// Reverses each child and their order. One child without a finite reverse makes the whole result
// null, since a partial sequence would not lead back. The vector only borrows the new children;
// createWithArray retains them.
Action* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        auto* r = dynamic_cast<FiniteTimeAction*>((*it)->reverse());
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return createWithArray(reversed);
}

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    Spawn* a = make<Spawn>();
    if (!a) return nullptr;
    float longest = 0.0f;
    for (FiniteTimeAction* child : actions) {
        if (!child) continue;
        child->retain();
        a->m_actions.push_back(child);
        // The longest child sets the length; shorter ones finish early and are marked in
        // m_finished.
        longest = std::max(longest, child->getDuration());
    }
    a->m_finished.assign(a->m_actions.size(), false);
    a->initWithDuration(longest);
    return a;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return createWithArray({first, second});
}

Spawn::~Spawn() {
    for (FiniteTimeAction* child : m_actions) child->release();
}

// All children start from the same node state, unlike in a Sequence. Two children that write the
// same property overwrite each other, and the later one in the list wins while both run.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    for (FiniteTimeAction* child : m_actions) child->startWithTarget(target);
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * m_duration;
    const bool finishing = t >= 1.0f;
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* child = m_actions[i];
        const double length = child->getDuration();
        if (finishing || length <= kTol || now + kTol >= length) {
            // Marked before the child runs: if its update leads back into stop() of this spawn,
            // that call passes over this child and leaves it to the stop just below.
            m_finished[i] = true;
            child->update(1.0f);
            child->stop();
        } else {
            child->update(static_cast<float>(now / length));
        }
    }
}

// Stops the children still running, then marks them, so a repeated stop does not reach them twice.
void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_finished[i]) m_actions[i]->stop();
        m_finished[i] = true;
    }
    ActionInterval::stop();
}

Action* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* child : m_actions) {
        auto* r = dynamic_cast<FiniteTimeAction*>(child->reverse());
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return createWithArray(reversed);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    Repeat* a = make<Repeat>();
    if (!a) return nullptr;
    action->retain();
    a->m_inner = action;
    a->m_stepsNext = action;
    a->m_times = times;
    // The product is narrowed to float here, which is why isDone and update work out the total
    // again in double from the inner length.
    a->initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
    return a;
}

Repeat::~Repeat() {
    if (m_inner) m_inner->release();
}

// With zero times the inner action is not started; isDone is true from the outset, and stop leaves
// the inner action alone.
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_times > 0) m_inner->startWithTarget(target);
}

// Ends by count or by time, whichever comes first. The count matters for an instant inner action,
// whose runs all take place in one update.
bool Repeat::isDone() const {
    if (m_completed >= m_times) return true;
    const double total = static_cast<double>(m_inner->getDuration()) * m_times;
    return m_elapsed + kTol >= total;
}

void Repeat::update(float t) {
    if (m_completed >= m_times || !m_target) return;
    const double length = m_inner->getDuration();
    const double total = length * m_times;
    // Work in seconds from the counted time: a float t loses whole loops on long repeats.
    const double now =
        (t >= 1.0f) ? total : std::min(total, std::max(m_elapsed, static_cast<double>(t) * total));
    // goal is the number of runs that should be complete by now. With an inner length of 2 s,
    // three runs and now = 5, it is floor(5 / 2) = 2; the third run then gets (5 - 4) / 2 = 0.5.
    // At the end, or with an instant inner action, goal stays at m_times and the remaining runs
    // are completed at once.
    unsigned goal = m_times;
    if (t < 1.0f && length > kTol) {
        const double loops = std::floor((now + kTol) / length);
        goal = static_cast<unsigned>(std::min<double>(loops, m_times));
    }
    // Each run is brought to exactly 1 and stopped before the next one starts, so the next records
    // the state this one left; that is how a repeated MoveBy adds up. After the last run nothing
    // is started, and stop relies on this: m_completed < m_times means that the inner action is
    // running.
    while (m_completed < goal && m_target) {
        m_inner->update(1.0f);
        m_inner->stop();
        ++m_completed;
        if (m_completed < m_times) m_inner->startWithTarget(m_target);
    }
    if (m_completed < m_times && m_target && length > kTol) {
        const double local = (now - static_cast<double>(m_completed) * length) / length;
        m_inner->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
    }
}

void Repeat::stop() {
    if (m_completed < m_times) m_inner->stop();
    ActionInterval::stop();
}

Action* Repeat::reverse() const {
    auto* r = dynamic_cast<FiniteTimeAction*>(m_inner->reverse());
    return r ? Repeat::create(r, m_times) : nullptr;
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    RepeatForever* a = make<RepeatForever>();
    if (!a) return nullptr;
    action->retain();
    a->m_inner = action;
    a->m_stepsNext = action;
    // The duration is that of a single run, not of the endless whole.
    a->initWithDuration(action->getDuration());
    return a;
}

RepeatForever::~RepeatForever() {
    if (m_inner) m_inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_loops = 0;
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!m_target) return;
    m_elapsed += dt;
    m_inner->step(dt);
    if (!m_target || !m_inner->isDone()) return;
    // Read before the stop and restart below, while it still describes the run that just ended.
    // With a 1 s inner action at 0.95 s, a step of 0.1 s leaves 0.05 s for the next run.
    const double over = m_inner->getElapsed() - m_inner->getDuration();
    m_inner->stop();
    ++m_loops;
    m_inner->startWithTarget(m_target);
    // Carry the rest of the step into the next run, so long runs do not drift.
    if (over > kTol && m_inner->getDuration() > kTol) m_inner->step(static_cast<float>(over));
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

Action* RepeatForever::reverse() const {
    auto* r = dynamic_cast<FiniteTimeAction*>(m_inner->reverse());
    return r ? RepeatForever::create(r) : nullptr;
}

// Retains the node as well as the action, so the forced target stays alive as long as this action
// does, even if it leaves the scene.
TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    if (!target || !action) return nullptr;
    TargetedAction* a = make<TargetedAction>();
    if (!a) return nullptr;
    target->retain();
    action->retain();
    a->m_forcedTarget = target;
    a->m_inner = action;
    a->initWithDuration(action->getDuration());
    return a;
}

TargetedAction::~TargetedAction() {
    if (m_forcedTarget) m_forcedTarget->release();
    if (m_inner) m_inner->release();
}

// The base gets the node the action was run on, the inner action gets the forced one. The two may
// differ, so the changes show on m_forcedTarget.
void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(m_forcedTarget);
}

void TargetedAction::update(float t) {
    m_inner->update(t);
}

void TargetedAction::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

// ---- instants -------------------------------------------------------------------------------------

Show* Show::create() {
    return make<Show>();
}
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}
Action* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return make<Hide>();
}
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}
Action* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    return make<ToggleVisibility>();
}
// Depends on a single update per run: a second one would flip the visibility back.
void ToggleVisibility::update(float) {
    if (m_target) m_target->setVisible(!m_target->isVisible());
}

Place* Place::create(const Vec2& position) {
    Place* a = make<Place>();
    if (a) a->m_position = position;
    return a;
}
void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

CallFunc* CallFunc::create(std::function<void()> callback) {
    CallFunc* a = make<CallFunc>();
    if (a) a->m_callback = std::move(callback);
    return a;
}

// The object is retained until the action is destroyed, so it cannot go away between creation and
// the call.
CallFunc* CallFunc::create(Ref* target, SelCallFunc selector) {
    CallFunc* a = make<CallFunc>();
    if (!a) return nullptr;
    safeRetain(target);
    a->m_selectorTarget = target;
    a->m_selector = selector;
    return a;
}

CallFunc::~CallFunc() {
    safeRelease(m_selectorTarget);
}

// The selector goes first, the function object is the alternative. An empty std::function is
// tested for because calling it would throw.
void CallFunc::update(float) {
    if (m_selectorTarget && m_selector) {
        (m_selectorTarget->*m_selector)();
    } else if (m_callback) {
        m_callback();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    CallFuncN* a = make<CallFuncN>();
    if (a) a->m_callback = std::move(callback);
    return a;
}

CallFuncN* CallFuncN::create(Ref* target, SelCallFuncN selector) {
    CallFuncN* a = make<CallFuncN>();
    if (!a) return nullptr;
    safeRetain(target);
    a->m_selectorTarget = target;
    a->m_selector = selector;
    return a;
}

CallFuncN::~CallFuncN() {
    safeRelease(m_selectorTarget);
}

// Like CallFunc, but passes on the node the action runs on.
void CallFuncN::update(float) {
    if (m_selectorTarget && m_selector) {
        (m_selectorTarget->*m_selector)(m_target);
    } else if (m_callback) {
        m_callback(m_target);
    }
}

// data is handed to the selector as it is, neither copied nor freed here, so the caller must keep
// what it points to alive until the action has run.
CallFuncND* CallFuncND::create(Ref* target, SelCallFuncND selector, void* data) {
    CallFuncND* a = make<CallFuncND>();
    if (!a) return nullptr;
    safeRetain(target);
    a->m_selectorTarget = target;
    a->m_selector = selector;
    a->m_data = data;
    return a;
}

CallFuncND::~CallFuncND() {
    safeRelease(m_selectorTarget);
}

void CallFuncND::update(float) {
    if (m_selectorTarget && m_selector) (m_selectorTarget->*m_selector)(m_target, m_data);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* a = make<RemoveSelf>();
    if (a) a->m_cleanup = cleanup;
    return a;
}

// The removal may drop the last reference to the node, so nothing here touches m_target after it.
void RemoveSelf::update(float) {
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

// ---- ease curves ----------------------------------------------------------------------------------

ActionEase::~ActionEase() {
    if (m_inner) m_inner->release();
}

// The ease lasts exactly as long as the action it wraps; it bends the course of time, not its
// length. A null action is refused before anything is stored or retained.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    m_stepsNext = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

// The ends are pinned because a curve may miss them: the exponential ease in gives 2^-10, about
// 0.001, at t = 0. MoveTo and ScaleTo also write their exact end values only when they receive
// exactly 1. In between, the eased value may leave 0..1, as it does with the back curves.
void ActionEase::update(float t) {
    float eased = t;
    if (t <= 0.0f) {
        eased = 0.0f;
    } else if (t >= 1.0f) {
        eased = 1.0f;
    } else {
        eased = ease(t);
    }
    m_inner->update(eased);
}

// The rate serves as the exponent: 1 gives a straight line, larger values a stronger bend. EaseOut
// divides by it, so it must not be zero.
bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    m_rate = rate;
    return ActionEase::initWithAction(action);
}

namespace {

// Sets how far the back curves swing past their ends: with this value EaseBackIn dips to about
// -0.1 near t = 0.42 before it rises.
constexpr float kOvershoot = 1.70158f;

}  // namespace

// The macros keep the twelve curves to one line of maths each.
#define ENGINE_DEFINE_EASE(Name, Reverse, expr)                          \
    Name* Name::create(ActionInterval* action) {                         \
        if (!action) return nullptr;                                     \
        Name* a = make<Name>();                                          \
        if (a) a->initWithAction(action);                                \
        return a;                                                        \
    }                                                                    \
    float Name::ease(float t) const {                                    \
        return (expr);                                                   \
    }                                                                    \
    Action* Name::reverse() const {                                      \
        auto* inner = dynamic_cast<ActionInterval*>(m_inner->reverse()); \
        return inner ? Reverse::create(inner) : nullptr;                 \
    }
// The same pattern with a rate, which reverse carries over. Reverse names the curve for the way
// back: a slow start becomes a slow end, so In is paired with Out, and InOut with itself. The
// inner reverse has to be an ActionInterval, otherwise the result is null. expr may use t and the
// members of the class.
#define ENGINE_DEFINE_RATE_EASE(Name, Reverse, expr)                     \
    Name* Name::create(ActionInterval* action, float rate) {             \
        if (!action) return nullptr;                                     \
        Name* a = make<Name>();                                          \
        if (a) a->initWithAction(action, rate);                          \
        return a;                                                        \
    }                                                                    \
    float Name::ease(float t) const {                                    \
        return (expr);                                                   \
    }                                                                    \
    Action* Name::reverse() const {                                      \
        auto* inner = dynamic_cast<ActionInterval*>(m_inner->reverse()); \
        return inner ? Reverse::create(inner, m_rate) : nullptr;         \
    }

namespace {
// Two half-size curves that meet at 0.5, the second being the first turned around. With rate 2, t
// = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float easeInOutRate(float t, float rate) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}
// The first half dips below 0, the second rises above 1. Subtracting 2 puts the second half on
// -1..0, so it begins at 0.5, where the first half ended, and settles at 1.
float easeBackInOut(float t) {
    const float o = kOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return (t * t * ((o + 1.0f) * t - o)) / 2.0f;
    t -= 2.0f;
    return (t * t * ((o + 1.0f) * t + o)) / 2.0f + 1.0f;
}
// EaseBackIn turned around: with t shifted to -1..0 the curve passes 1 and comes back to it. At t
// = 0.5 it is already at about 1.088.
float easeBackOut(float t) {
    t -= 1.0f;
    return t * t * ((kOvershoot + 1.0f) * t + kOvershoot) + 1.0f;
}
// Halves that meet at 0.5: t = 0.25 gives 0.5 * 2^-5, about 0.016, and t = 0.75 gives about 0.984.
// The tiny gaps at 0 and 1 are closed by ActionEase::update.
float easeExpInOut(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
}
}  // namespace

// EaseIn and EaseOut are inverse functions for the same rate: with rate 2, t = 0.5 gives 0.25 for
// the one and about 0.707 for the other.
ENGINE_DEFINE_RATE_EASE(EaseIn, EaseOut, std::pow(t, m_rate))
ENGINE_DEFINE_RATE_EASE(EaseOut, EaseIn, std::pow(t, 1.0f / m_rate))
ENGINE_DEFINE_RATE_EASE(EaseInOut, EaseInOut, easeInOutRate(t, m_rate))
ENGINE_DEFINE_EASE(EaseBackIn, EaseBackOut, t* t*((kOvershoot + 1.0f) * t - kOvershoot))
ENGINE_DEFINE_EASE(EaseBackOut, EaseBackIn, easeBackOut(t))
ENGINE_DEFINE_EASE(EaseBackInOut, EaseBackInOut, easeBackInOut(t))
ENGINE_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut, std::pow(2.0f, 10.0f * (t - 1.0f)))
ENGINE_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn, 1.0f - std::pow(2.0f, -10.0f * t))
ENGINE_DEFINE_EASE(EaseExponentialInOut, EaseExponentialInOut, easeExpInOut(t))
ENGINE_DEFINE_EASE(EaseSineIn, EaseSineOut, 1.0f - std::cos(t * kPi / 2.0f))
ENGINE_DEFINE_EASE(EaseSineOut, EaseSineIn, std::sin(t* kPi / 2.0f))
ENGINE_DEFINE_EASE(EaseSineInOut, EaseSineInOut, -0.5f * (std::cos(kPi * t) - 1.0f))

#undef ENGINE_DEFINE_EASE
#undef ENGINE_DEFINE_RATE_EASE

// ---- frame animation ------------------------------------------------------------------------------

Animation* Animation::create() {
    Animation* a = new (std::nothrow) Animation();
    if (a) a->autorelease();
    return a;
}

Animation* Animation::create(const std::vector<std::string>& frameNames, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    if (!a) return nullptr;
    for (const std::string& name : frameNames) a->addFrameName(name);
    a->m_delayPerUnit = delayPerUnit;
    a->m_loops = loops;
    return a;
}

// Negative delays become 0, so that a frame cannot shorten the total.
void Animation::addFrameName(const std::string& name, float delayUnits) {
    m_frames.push_back(AnimationFrame{name, std::max(0.0f, delayUnits)});
}

// A sum in units, not in seconds; the delay per unit is a separate factor.
float Animation::getTotalDelayUnits() const {
    float total = 0.0f;
    for (const AnimationFrame& frame : m_frames) total += frame.delayUnits;
    return total;
}

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    Animate* a = make<Animate>();
    if (!a) return nullptr;
    animation->retain();
    a->m_animation = animation;
    // A loop count of 0 plays once; update applies the same rule, and the two have to agree.
    const unsigned loops = std::max(1u, animation->getLoops());
    a->initWithDuration(animation->getDuration() * static_cast<float>(loops));
    // Notes when each frame begins within one loop, in seconds: delays of 1, 2 and 1 units at 0.1
    // s give 0, 0.1 and 0.3. This is worked out once, and update uses the positions as frame
    // indices, so the animation's frame list must not change while this action is in use.
    double start = 0.0;
    for (const AnimationFrame& frame : animation->getFrames()) {
        a->m_splits.push_back(start);
        start += static_cast<double>(frame.delayUnits) * animation->getDelayPerUnit();
    }
    return a;
}

Animate::~Animate() {
    if (m_animation) m_animation->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_display = dynamic_cast<FrameDisplayProtocol*>(target);
    // Matches no frame number, so the first update shows its frame in any case.
    m_shown = -1;
    // With an unsuitable target the action still runs out its time, so a sequence around it keeps
    // its timing; it just shows nothing.
    if (!m_display) {
        logWarn("Animate",
                "target cannot show frames: " + (target ? target->getClassName() : std::string("none")));
        return;
    }
    m_originalFrame = m_display->displayedFrameName();
}

void Animate::update(float t) {
    // The test for no frames also protects frames.size() - 1 below from wrapping around.
    if (!m_display || !m_target || m_splits.empty()) return;
    const auto& frames = m_animation->getFrames();
    const unsigned loops = std::max(1u, m_animation->getLoops());
    const double loopLength = m_animation->getDuration();
    size_t index = frames.size() - 1;
    unsigned loop = loops - 1;
    // With frame starts 0, 0.1 and 0.3, a loop of 0.4 s and two loops, t = 0.75 means now = 0.6:
    // loop 1, 0.2 s into it, hence index 1. The last start that is not later than the time wins,
    // so a frame without delay gives way to its successor. Otherwise the last frame of the last
    // loop stands.
    if (t < 1.0f && loopLength > kTol) {
        const double now = static_cast<double>(t) * loopLength * loops;
        loop = static_cast<unsigned>(std::min<double>(std::floor((now + kTol) / loopLength), loops - 1));
        const double inLoop = now - static_cast<double>(loop) * loopLength;
        index = 0;
        for (size_t i = 1; i < m_splits.size(); ++i) {
            if (m_splits[i] <= inLoop + kTol) index = i;
        }
    }
    // Numbers the frames across the loops: loop 1, index 1 of three frames is 4. Updates within
    // the same frame then cost no display call, while a new loop shows its frame afresh even if
    // the animation has just one.
    const long long shown =
        static_cast<long long>(loop) * static_cast<long long>(frames.size()) + static_cast<long long>(index);
    if (shown == m_shown) return;
    m_shown = shown;
    m_display->displayFrameNamed(frames[index].name);
}

// Puts the first frame back only if the animation asks for it and a name was recorded. Clearing
// m_display makes a later update or a second stop leave the node's frame alone.
void Animate::stop() {
    if (m_display && m_animation->getRestoreOriginalFrame() && !m_originalFrame.empty()) {
        m_display->displayFrameNamed(m_originalFrame);
    }
    m_display = nullptr;
    ActionInterval::stop();
}

// Copies the frames backwards into a new Animation, each with its own delay, and leaves the
// original as it is. create then works out fresh start times: delays of 1 and 3 units begin at 0
// and 1 forwards, at 0 and 3 in reverse.
Action* Animate::reverse() const {
    Animation* reversed = Animation::create();
    if (!reversed) return nullptr;
    const auto& frames = m_animation->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        reversed->addFrameName(it->name, it->delayUnits);
    reversed->setDelayPerUnit(m_animation->getDelayPerUnit());
    reversed->setLoops(m_animation->getLoops());
    reversed->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return Animate::create(reversed);
}

}  // namespace engine
