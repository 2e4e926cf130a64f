#pragma once
// The busy overlay over a dialog while a sign-up or sign-in request is under way: a modal shade
// with a turning picture that swallows every touch.
#include "ui/DiTranslation.h"

class ActivityView : public DiTranslation {
public:
    ENGINE_CREATE_FUNC(ActivityView)
    bool init() override;

    // Added to parent at depth 1000, at the parent's centre.
    void show(engine::Node* parent);
    // A 0.3 s fade-out, then it removes itself.
    void hide();
};
