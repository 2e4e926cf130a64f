#pragma once
// The instant action that ends fire-and-forget effect sequences: it takes its target off its
// parent with cleanup, so the target's actions and schedules stop.
#include "engine/core/Action.h"

class RemoveSelfAndClean : public engine::ActionInstant {
public:
    static RemoveSelfAndClean* create();
    static RemoveSelfAndClean* action() { return create(); }

    void update(float t) override;
    // There is nothing to undo a removal with.
    engine::Action* reverse() const override { return nullptr; }

protected:
    RemoveSelfAndClean() = default;
};
