#pragma once
// The progress timer: a sprite drawn partly, radially (a clock sweep) or as a bar, by percentage.
// The sprite is held, not a child, as it is drawn through the timer.
#include <string>

#include "engine/core/Action.h"
#include "engine/core/NodeRGBA.h"
#include "engine/draw/Sprite.h"

namespace engine {

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public NodeRGBA {
public:
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer() = default;
    ~ProgressTimer() override;

    bool initWithSprite(Sprite* sprite);

    void setType(ProgressTimerType type) { m_type = type; }
    ProgressTimerType getType() const { return m_type; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    Sprite* getSprite() const { return m_sprite; }
    void setSprite(Sprite* sprite);
    void setReverseProgress(bool reverse) { m_reverse = reverse; }
    bool isReverseProgress() const { return m_reverse; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    void setMidpoint(const Vec2& midpoint) { m_midpoint = midpoint; }
    const Vec2& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Vec2& rate) { m_barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }

    std::string describeExtra() const override;

private:
    Sprite* m_sprite = nullptr;
    ProgressTimerType m_type = ProgressTimerType::Radial;
    float m_percentage = 0.0f;
    bool m_reverse = false;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.0f, 1.0f};
};

// Moves a progress timer's percentage to a value over a duration. A timer that is already full when
// the action starts sweeps again from 0, so the same "to 100 %" can run after every cool-down.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;
    float m_to = 0;
    float m_from = 0;
    ProgressTimer* m_timer = nullptr;
};

// The same from a given start.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    ProgressFromTo() = default;
    float m_from = 0;
    float m_to = 0;
    ProgressTimer* m_timer = nullptr;
};

}  // namespace engine
