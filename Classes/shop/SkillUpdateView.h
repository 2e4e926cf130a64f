#pragma once
// The skills tab of the store hub: nine skills, each raised one grade for coins and gems. This form
// holds the tab's place and its upgrade button (the store tutorial points at it); the grid, the
// detail area and the upgrade fill in here.
#include "engine/core/Layer.h"

class SpriteButton;

class SkillUpdateView : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(SkillUpdateView)

    // Own operations, in slot order (a plain store).
    virtual SpriteButton* getm_pBtnUpdate() const { return m_pBtnUpdate; }
    virtual void setm_pBtnUpdate(SpriteButton* button) { m_pBtnUpdate = button; }

    bool init() override;

protected:
    SkillUpdateView() = default;

private:
    SpriteButton* m_pBtnUpdate = nullptr;  // a child; the tree holds it
};
