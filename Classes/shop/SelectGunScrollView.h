#pragma once
// The weapons tab's column of gun cards. Each card stands for one GunType and shows whether the gun
// is locked, for sale, owned or in the loadout; a tap selects it for the upgrade panel and a tap on
// its button explains the lock, offers the gun, equips it or unloads it. The list scrolls by drag
// and fling inside its touch rectangle.
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/system/Clock.h"

namespace engine {
class Array;
class LabelTTF;
class Sprite;
class Touch;
}  // namespace engine
class SelectGunScrollView;

enum GunCardState {
    GunCard_Locked = 0,    // not in the unlocked-guns list
    GunCard_Buyable = 1,   // unlocked, not bought
    GunCard_Owned = 2,     // bought, in no loadout slot
    GunCard_Equipped = 3,  // bought and in a loadout slot
};

class SelectGunItem : public engine::LayerColor {
public:
    static constexpr float kWidth = 129.0f;
    static constexpr float kHeight = 109.0f;
    static constexpr int kBuyDialogTag = 10000;
    static constexpr int kDialogDepth = 100;
    static constexpr engine::Color3B kLockedTint{120, 120, 120};

    ENGINE_CREATE_FUNC(SelectGunItem)
    ~SelectGunItem() override;

    // Own operations, in slot order. The setter holds the new sprite and lets go of the old one.
    virtual engine::Sprite* getm_pBtnBg() const { return m_pBtnBg; }
    virtual void setm_pBtnBg(engine::Sprite* sprite);

    bool init() override;
    // The tag is the card's gun: setting it also sets the gun, its state and its picture.
    void setTag(int tag) override;

    // Recomputes the state from the game state and shows its pictures.
    void updateCurShow(int gun);
    // A tap at card-local (x, y).
    void onClicked(float x, float y);
    void unClicked();
    // Handlers of the stock dialogs; the sender is the dialog.
    void onWetherBuyDialogPressYes(engine::Ref* dialog);
    void onWetherBuyDialogPressNo(engine::Ref* dialog);
    void onWetherBuyJiaYes(engine::Ref* dialog);

    // Frame of the card's gun picture ("shouqiang1.png" ... "juji4.png", "jiatl.png", "rpg.png");
    // empty for a value that is no gun.
    static std::string gunPictureFrame(int gun);
    // The item name of a gun in the purchase log line.
    static const char* purchaseItemName(int gun);
    // The weapon gift pack a purchase of the gun marks bought; -1 for none.
    static int weaponPackOfGun(int gun);
    // The table prices as whole numbers (truncated, held in the 32-bit range).
    static int32_t coinPriceOf(int gun);
    static int32_t gemPriceOf(int gun);
    static GunCardState stateOfGun(int gun);

    // For the list and tests.
    int getGun() const { return m_nGun; }
    GunCardState getState() const { return m_eState; }
    engine::Sprite* getGunSprite() const { return m_pGunSprite; }
    engine::Sprite* getFrameSprite() const { return m_pFrameSprite; }
    engine::Sprite* getBtnLabel() const { return m_pBtnLabel; }
    engine::Sprite* getGlow() const { return m_pGlow; }
    void showGlow() const;

protected:
    SelectGunItem() = default;

private:
    SelectGunScrollView* list() const;
    void closeDialog(engine::Ref* dialog) const;
    void redrawLoadout() const;

    engine::Sprite* m_pBtnBg = nullptr;       // retained
    engine::Sprite* m_pBtnLabel = nullptr;    // a child
    engine::Sprite* m_pGunSprite = nullptr;   // a child
    engine::LabelTTF* m_pTagLabel = nullptr;  // retained, never shown
    engine::Sprite* m_pGlow = nullptr;        // a child
    GunCardState m_eState = GunCard_Locked;
    engine::Sprite* m_pFrameSprite = nullptr;  // a child
    int m_nGun = 0;
};

class SelectGunScrollView : public engine::Layer {
public:
    static constexpr int kTouchPriority = 3;
    static constexpr float kCardPitch = 114.0f;
    static constexpr float kTapSquaredDistance = 25.0f;
    // A fling: h = |v| / kFlingSpeedUnit, distance kFlingDistanceUnit * h^2.
    static constexpr double kFlingSpeedUnit = 600.0;
    static constexpr double kFlingDistanceUnit = 300.0;
    static constexpr double kFlingMaxDistance = 800.0;
    static constexpr float kFlingMaxSeconds = 1.4f;
    // Card-local coordinates of a tap assume the list's origin at this screen height.
    static constexpr float kListTop = 412.0f;
    static constexpr float kListLeft = 10.0f;
    static constexpr int kLastCardIndex = 17;

    // The gun of the selected card, for the upgrade panel; kept for the whole run.
    static int32_t m_nCurSelectItemGunType;

    ENGINE_CREATE_FUNC(SelectGunScrollView)
    ~SelectGunScrollView() override;

    // Own operations. The setter holds the new array and lets go of the old one.
    virtual engine::Array* getm_pPageLayer() const { return m_pPageLayer; }
    virtual void setm_pPageLayer(engine::Array* cards);

    bool init() override;
    void update(float dt) override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    // Adds a card below the ones already there.
    void addPage(SelectGunItem* card);
    // Puts a gatling card bought since the list was built above the rocket launcher's, then has
    // every card show its state.
    void updateItemView();
    // Hides every card's glow.
    void removePressClickAffect();
    // The touch, in the node's parent space, lies in the node's box.
    bool isTouchInsideNode(const engine::Node* node, const engine::Touch* touch) const;

    // For the tab and tests.
    int getItemCount() const { return m_nCount; }
    float getScrollMin() const { return m_fMinY; }
    float getScrollMax() const { return m_fMaxY; }
    SelectGunItem* cardOfGun(int gun) const;
    SelectGunItem* getItem(int index) const;
    void requestRefresh() { m_bRefresh = true; }

protected:
    SelectGunScrollView() = default;

private:
    bool dragLocked() const;
    void fling();

    engine::Vec2 m_tStartPoint{};
    engine::Vec2 m_tEndPoint{};
    engine::Vec2 m_tLastPoint{};
    [[maybe_unused]] int m_nPage = 0;       // kept for the record layout; nothing pages the list
    engine::Array* m_pPageLayer = nullptr;  // retained
    engine::TimeOfDay m_tBeginTime{};
    engine::TimeOfDay m_tEndTime{};
    bool m_bRefresh = false;
    float m_fMinY = 0.0f;
    float m_fMaxY = 0.0f;
    int m_nCount = 0;
};
