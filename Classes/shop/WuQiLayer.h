#pragma once
// The weapons tab of the store hub: the four loadout slots, the gun list, the upgrade panel of the
// selected gun, and the start, back and daily-missions buttons. A slot press slides up the equip
// strip; Start refuses to leave while all four slots are empty.
#include <cstdint>

#include "engine/core/Layer.h"

namespace engine {
class Sprite;
}
class GeneralDialog;
class GunUpdateLayer;
class SelectGunScrollView;
class SpriteButton;

class WuQiLayer : public engine::Layer {
public:
    static constexpr int kTaskButtonTag = 9999;
    static constexpr int kStripDepth = 100;
    static constexpr int kMissionsDepth = 101;
    static constexpr int kDialogDepth = 100;

    ENGINE_CREATE_FUNC(WuQiLayer)
    ~WuQiLayer() override;

    // Own operations, in slot order. The gun list is a plain store; the arrow setter holds the new
    // sprite and lets go of the old one.
    virtual SelectGunScrollView* getslectGunView() const { return slectGunView; }
    virtual void setslectGunView(SelectGunScrollView* view) { slectGunView = view; }
    virtual int getm_nCurPressBtn() const { return m_nCurPressBtn; }
    virtual void setm_nCurPressBtn(int slot) { m_nCurPressBtn = slot; }
    virtual engine::Sprite* getm_pEqupGunSelect() const { return m_pEqupGunSelect; }
    virtual void setm_pEqupGunSelect(engine::Sprite* sprite);

    bool init() override;
    // The missions button shows exactly while a daily task waits to be claimed.
    void update(float dt) override;

    // Each slot button shows its gun, or the empty frame.
    void updateFourButtonShow();
    // Puts the gun into the pressed slot, swapping when it already sits in another slot.
    void equipGun(int gun);
    // Empties the pressed slot; saves in every case.
    void unLoadPressedGun();
    bool isCurEquipGunIsNone() const;
    void showEquipGunDialog();
    // Refreshes every gun card and the list.
    void updateAllSelectGunItemView();

    void onOneBtnPressed(engine::Ref* sender);
    void onTwoBtnPressed(engine::Ref* sender);
    void onThreeBtnPressed(engine::Ref* sender);
    void onFourBtnPressed(engine::Ref* sender);
    void onStartGamePressed(engine::Ref* sender);
    void onReturnPressed(engine::Ref* sender);
    void onTaskPressed(engine::Ref* sender);
    void cannotGamingWithOutGunYesCallBack(engine::Ref* sender);
    void cannotGamingWithOutGunNoCallBack(engine::Ref* sender);
    void equipGunDialogShowCallBack();

    // The picture of a gun on slots and strip cells; empty for a value with none.
    static const char* gunPicture(int gun);

    // For the hub, tests and the host.
    SpriteButton* getSlotButton(int slot) const;
    SpriteButton* getStartButton() const { return m_pStartButton; }
    GunUpdateLayer* getGunUpdateLayer() const { return m_pGunUpdateLayer; }

protected:
    WuQiLayer() = default;

private:
    void pressSlot(int slot);
    void changeButtonSprite(SpriteButton* button, int gun);

    SpriteButton* m_pSlotButtons[4] = {};
    SelectGunScrollView* slectGunView = nullptr;  // a child; the tree holds it
    int32_t m_nCurPressBtn = 0;
    engine::Sprite* m_pEqupGunSelect = nullptr;
    GunUpdateLayer* m_pGunUpdateLayer = nullptr;  // a child
    engine::Sprite* m_pSlotRail = nullptr;        // a child
    SpriteButton* m_pStartButton = nullptr;       // a child
};
