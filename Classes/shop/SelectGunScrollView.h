#pragma once
// The gun list of the weapons tab: a column of gun cards, one per GunType, each showing whether its
// gun is locked, buyable, owned or equipped. This form lays the cards out and keeps their state;
// scrolling, selection and buying fill in here.
#include <cstdint>

#include "engine/core/Layer.h"

namespace engine {
class Array;
class Sprite;
}  // namespace engine

class SelectGunItem : public engine::LayerColor {
public:
    static constexpr float kWidth = 129.0f;
    static constexpr float kHeight = 109.0f;

    ENGINE_CREATE_FUNC(SelectGunItem)
    ~SelectGunItem() override;

    // Own operations, in slot order. The setter holds the new sprite and lets go of the old one.
    virtual engine::Sprite* getm_pBtnBg() const { return m_pBtnBg; }
    virtual void setm_pBtnBg(engine::Sprite* sprite);

    bool init() override;
    // The tag is the card's gun.
    void setTag(int tag) override;
    // Recomputes the state of the gun from the game state: 0 locked, 1 buyable, 2 owned, 3 equipped.
    void updateCurShow(int gun);

    int getGun() const { return m_nGun; }
    int getState() const { return m_nState; }

protected:
    SelectGunItem() = default;

private:
    engine::Sprite* m_pBtnBg = nullptr;
    int32_t m_nState = 0;
    int32_t m_nGun = 0;
};

class SelectGunScrollView : public engine::Layer {
public:
    static constexpr float kCardPitch = 114.0f;
    // The GunType of the selected card, read by the upgrade panel.
    static int32_t m_nCurSelectItemGunType;

    ENGINE_CREATE_FUNC(SelectGunScrollView)
    ~SelectGunScrollView() override;

    // Own operations, in slot order. The setter holds the new array and lets go of the old one.
    virtual engine::Array* getm_pPageLayer() const { return m_pPageLayer; }
    virtual void setm_pPageLayer(engine::Array* cards);

    bool init() override;
    // Places the card under the ones before it and adds it.
    void addPage(SelectGunItem* card);
    // Every card shows its gun's state again.
    void updateItemView();

    int getItemCount() const { return m_nItemCount; }
    SelectGunItem* getItem(int index) const;
    float getScrollMin() const { return m_fScrollMin; }
    float getScrollMax() const { return m_fScrollMax; }

protected:
    SelectGunScrollView() = default;

private:
    engine::Array* m_pPageLayer = nullptr;
    float m_fScrollMin = 0.0f;
    float m_fScrollMax = 0.0f;
    int32_t m_nItemCount = 0;
};
