#pragma once
// The offer page the right-hand button of every stock dialog opens over it: five real-money packs,
// one selected at a time, a button that opens the purchase confirmation for the selected pack, and
// a close that carries on with the stock dialog's second action.
#include <array>
#include <cstdint>

#include "ui/DiTranslation.h"

namespace engine {
class Sprite;
}
class GeneralDialog;
class SpriteButton;
class UILoadingi;

class Libao : public DiTranslation {
public:
    static constexpr int kPackNum = 5;
    static constexpr int kConfirmDepth = 20000;
    static constexpr int kConfirmTag = 8787;

    // The owner adds the page to itself; closing the page calls owner->onNextLive().
    static Libao* create(GeneralDialog* owner);
    // The offer a selection buys: tags 2 to 5 give 10 to 13, anything else (none yet, tag 1) 0.
    static int32_t offerKindOfSelection(int selection);
    // The picture shown for a selection of 1 to 5; null for any other.
    static const char* selectedPictureOf(int selection);

    bool init() override;
    void update(float dt) override;

    void onSelectPressed(engine::Ref* sender);
    void onBuyPressed(engine::Ref* sender);
    void onReturnPressed(engine::Ref* sender);

    int getSelected() const { return m_nSelected; }
    GeneralDialog* getOwner() const { return m_pOwner; }
    SpriteButton* getPackButton(int tag) const;
    SpriteButton* getBuyButton() const { return m_pBuyButton; }
    SpriteButton* getCloseButton() const { return m_pCloseButton; }
    engine::Sprite* getSelectedPicture() const { return m_pSelectedPicture; }

protected:
    Libao();

private:
    using DiTranslation::init;
    UILoadingi* addCounter(const char* atlas, float x, float y);

    UILoadingi* m_pCoins = nullptr;
    UILoadingi* m_pGems = nullptr;
    int m_nSelected = 0;
    GeneralDialog* m_pOwner = nullptr;  // the stock dialog under the page; not retained
    std::array<SpriteButton*, kPackNum> m_aPackButtons{};
    engine::Sprite* m_pSelectedPicture = nullptr;
    SpriteButton* m_pBuyButton = nullptr;
    SpriteButton* m_pCloseButton = nullptr;
};
