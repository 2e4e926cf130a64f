#pragma once
// Base classes of actions. An action is started on a target node, stepped once per frame by the
// action manager while the target runs unpaused, and stopped when done or removed.
//
// Timing: every step, including the first, adds the frame's dt; an interval action of duration D
// reaches t = 1 on the first step whose counted time comes within 10 microseconds of D. At 1/60 s
// a 0.5 s action therefore ends on its 30th step. Instant actions act on their first step.
#include "engine/core/Ref.h"

namespace engine {

class Node;
struct ActionTarget;

inline constexpr int kActionTagInvalid = -1;

class Action : public Ref {
public:
    static constexpr float kTimeTolerance = 1e-5f;

    virtual bool isDone() const { return true; }
    // Remembers the target; subclasses capture their start values here.
    virtual void startWithTarget(Node* target);
    // Called once the action is done or removed; the target is forgotten.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies progress t: 0 at the start, 1 at the end (eased actions may pass outside 0..1).
    virtual void update(float t);
    // A new action that undoes this one, or nullptr when there is none.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kActionTagInvalid;
    // The action this one steps next (its inner action, or a sequence's current child), which it
    // holds a reference to: the action manager fetches it ahead while it walks many targets.
    Action* m_stepsNext = nullptr;

private:
    // The action manager's list it was last run in while it is still there, so removing it never
    // needs its original target (which may be gone) to find it.
    ActionTarget* m_runningIn = nullptr;
    friend class ActionManager;
};

// An action with a length in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    // Seconds counted since the start (what step() has added).
    virtual double getElapsed() const { return 0.0; }

protected:
    FiniteTimeAction() = default;
    float m_duration = 0.0f;
};

// Base of timed actions, and of custom ones: override startWithTarget (call this one first),
// update(t) and, if needed, stop().
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const override { return m_elapsed; }
    // Progress the next update would get for the time counted so far.
    float progress() const;

protected:
    ActionInterval() = default;
    double m_elapsed = 0.0;
};

// Base of actions that act at once.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }

protected:
    ActionInstant() = default;
    bool m_done = false;
};

}  // namespace engine
