#pragma once
// The weapons tab's upgrade panel: four attribute rows (attack, fire rate, capacity, reload speed)
// of the selected card's gun, each with its grade pips, value, gem price and upgrade button. It
// keeps no state of its own: every redraw reads the selected gun and the game state again.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Layer.h"

namespace engine {
class Array;
class LabelBMFont;
class Sprite;
}  // namespace engine
class SpriteButton;
class UILoadingi;

class GunUpdateLayer : public engine::Layer {
public:
    static constexpr int kRows = 4;
    static constexpr int kPipsPerRow = 7;
    static constexpr engine::Color3B kGreyTint{166, 166, 166};
    // Weapon-table attribute number of each row, top to bottom.
    static constexpr std::array<int, kRows> kRowAttributes{0, 5, 1, 2};

    ENGINE_CREATE_FUNC(GunUpdateLayer)
    ~GunUpdateLayer() override;

    // Own operations, in slot order (a plain store).
    virtual SpriteButton* getm_pBtnHurtUpdate() const { return m_pBtnHurtUpdate; }
    virtual void setm_pBtnHurtUpdate(SpriteButton* button) { m_pBtnHurtUpdate = button; }

    bool init() override;
    // Redraws every row for the selected gun.
    void updateFourLinePointUI();
    void updateGunNameSprite();
    void initFourLinePointUI();

    void onHurtUpdatePressed(engine::Ref* sender);
    void onShootSpeedUpdatePressed(engine::Ref* sender);
    void onGunCapacityPressed(engine::Ref* sender);
    void onLoadSpeedPressed(engine::Ref* sender);

    // The gem price of the next grade of a row's attribute, as a whole number.
    static int32_t priceOf(int gun, int attribute);

    // For tests.
    SpriteButton* getButton(int row) const;
    engine::Sprite* getPip(int row, int index) const;
    engine::Sprite* getGemIcon(int row) const { return inRow(row) ? m_aGemIcons[row] : nullptr; }
    UILoadingi* getPriceCounter(int row) const { return inRow(row) ? m_aPrices[row] : nullptr; }
    engine::LabelBMFont* getValueLabel(int row) const { return inRow(row) ? m_aValues[row] : nullptr; }
    engine::Sprite* getGunNameSprite() const { return m_pGunName; }

protected:
    GunUpdateLayer() = default;

private:
    static bool inRow(int row) { return row >= 0 && row < kRows; }
    void upgradeRow(int row);

    std::array<engine::Array*, kRows> m_aPips{};  // retained, seven sprites each
    std::array<engine::LabelBMFont*, kRows> m_aValues{};
    std::array<UILoadingi*, kRows> m_aPrices{};
    std::array<SpriteButton*, kRows> m_aButtons{};  // the first is m_pBtnHurtUpdate
    std::array<engine::Sprite*, kRows> m_aGemIcons{};
    engine::Sprite* m_pGunName = nullptr;
    SpriteButton* m_pBtnHurtUpdate = nullptr;
};
