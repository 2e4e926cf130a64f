#pragma once
// The weapon upgrade panel beside the gun list: four attributes of the selected gun, each raised
// one grade for gems. This form holds the panel's background and the attack upgrade button (the
// store tutorial points at it); the rows, prices and upgrades fill in here.
#include "engine/core/Layer.h"

class SpriteButton;

class GunUpdateLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(GunUpdateLayer)

    // Own operations, in slot order (a plain store).
    virtual SpriteButton* getm_pBtnHurtUpdate() const { return m_pBtnHurtUpdate; }
    virtual void setm_pBtnHurtUpdate(SpriteButton* button) { m_pBtnHurtUpdate = button; }

    bool init() override;

protected:
    GunUpdateLayer() = default;

private:
    SpriteButton* m_pBtnHurtUpdate = nullptr;  // a child; the tree holds it
};
