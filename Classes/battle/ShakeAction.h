#pragma once
// Shakes its target around the place it stood at the start, by an offset that grows with the
// action's progress up to the given strength; stopping puts the target back.
#include "engine/core/Action.h"

class ShakeAction : public engine::ActionInterval {
public:
    static ShakeAction* create(float duration, float strength);
    static ShakeAction* createWithStrength(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    ShakeAction() = default;

private:
    using engine::ActionInterval::initWithDuration;

    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    float m_fStrengthX = 0.0f;
    float m_fStrengthY = 0.0f;
};
