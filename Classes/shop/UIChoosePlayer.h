#pragma once
// The character tab of the store hub: the two heroes' placards and a button for each that shows
// whether the hero is locked, owned or chosen. Pressing an owned hero chooses it; pressing the
// locked second hero offers it for 100 gems. The choice reaches the save file with the next save.
#include "engine/core/Layer.h"

class SpriteButton;

class UIChoosePlayer : public engine::Layer {
public:
    static constexpr int kBuyDialogTag = 999;
    static constexpr int kBuyDialogDepth = 100;
    static constexpr int kSecondHeroPrice = 100;

    ENGINE_CREATE_FUNC(UIChoosePlayer)

    bool init() override;
    // Each button's picture follows its hero's state.
    void updateLayer();

    void onBtnBg1Pressed(engine::Ref* sender);
    void onBtnBg2Pressed(engine::Ref* sender);
    void onBuyYesPressed(engine::Ref* sender);
    void onBuyNoPressed(engine::Ref* sender);

    // For tests and the host.
    SpriteButton* getFirstButton() const { return m_pFirstButton; }
    SpriteButton* getSecondButton() const { return m_pSecondButton; }

protected:
    UIChoosePlayer() = default;

private:
    SpriteButton* m_pFirstButton = nullptr;   // a child; the tree holds it
    SpriteButton* m_pSecondButton = nullptr;  // a child
};
