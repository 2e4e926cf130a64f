#pragma once
// The defeat dialog: revive with a revival bag or 12 gems (the revival-bag offer when neither is
// there), retry, the shop, or back to the level screen. It shows every frame what a revival
// would cost, so a bag bought meanwhile appears at once.
#include "ui/DiTranslation.h"

namespace engine {
class Sprite;
}
class UILoadingi;

class GameFailedLayer : public DiTranslation {
public:
    static constexpr int32_t kRevivalGems = 12;
    static constexpr int32_t kRevivalBagOfferKind = 1;
    static constexpr int kOfferDepth = 20000;
    static constexpr int kShopDepth = 100;

    ENGINE_CREATE_FUNC(GameFailedLayer)
    bool init() override;
    void update(float dt) override;

    void onRebirthPressed(engine::Ref* sender);
    void onReStartPressed(engine::Ref* sender);
    void onEnterStorePressed(engine::Ref* sender);
    void onReturnPressed(engine::Ref* sender);

    engine::Sprite* getRevivePicture() const { return m_pRevivePicture; }
    UILoadingi* getCountLabel() const { return m_pCountLabel; }

protected:
    GameFailedLayer() = default;

private:
    engine::Sprite* m_pRevivePicture = nullptr;
    UILoadingi* m_pCountLabel = nullptr;
};
