#pragma once
// The battle's HUD: a child of the battle scene over the battle layer. Its input side is the two
// virtual sticks (move at the bottom left, fire at the bottom right), the two process-wide flags
// that tell the actors whether a stick is held, and the stick events handed to the battle layer
// through its SimpleDPadDelegate. It also holds the hero's green health bar and the battle's end
// hand-offs; counters, buttons, gun slots and the win and defeat dialogs fill in here.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"

namespace engine {
class Array;
class Ref;
class Sprite;
class SpriteBatchNode;
class Touch;
}  // namespace engine
class SimpleDPadDelegate;
class SpriteButton;
class UILoadingi;

class HudLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(HudLayer)
    ~HudLayer() override;

    // At least one touch is held on the move stick / on the fire stick. Written only by the
    // touch handlers, and cleared when a HUD is built and when it leaves the scene.
    static bool m_bIsHeld;
    static bool m_bIsShooting;

    // Image buttons (2) and dialogs (-99) see a touch before the sticks do.
    static constexpr int kTouchPriority = 3;
    static constexpr float kStickRadius = 78.0f;
    static constexpr float kStickRadiusSquared = 6084.0f;
    static constexpr engine::Vec2 kMoveCentre{95.0f, 95.0f};
    static constexpr engine::Vec2 kFireCentre{722.0f, 78.0f};
    // A drag of the move stick in automatic aim turns the hero toward a target this close.
    static constexpr float kAutoAimRange = 447.0f;
    static constexpr float kKnobMoveSeconds = 0.02f;
    static constexpr unsigned kTouchListCapacity = 5;
    static constexpr unsigned kGameUIBatchCapacity = 29;
    static constexpr int kStickBaseDepth = 0;
    static constexpr int kStickKnobDepth = 1;
    // The kill-one lesson's pointer to the fire stick.
    static constexpr int kFireLessonArrowTag = 1114;
    static constexpr int kFireLessonHintTag = 1115;

    // ---- accessors, in slot order ----
    virtual engine::Sprite* getm_pHP_red() const { return m_pHP_red; }
    virtual void setm_pHP_red(engine::Sprite* sprite);
    virtual engine::Sprite* getm_pHP_green() const { return m_pHP_green; }
    virtual void setm_pHP_green(engine::Sprite* sprite);
    virtual float getm_fGreenRectWidth() const { return m_fGreenRectWidth; }
    virtual void setm_fGreenRectWidth(float width) { m_fGreenRectWidth = width; }
    virtual float getm_fMoveRadians() const { return m_fMoveRadians; }
    virtual void setm_fMoveRadians(float radians) { m_fMoveRadians = radians; }
    virtual float getm_fMoveRadiansCos() const { return m_fMoveRadiansCos; }
    virtual void setm_fMoveRadiansCos(float v) { m_fMoveRadiansCos = v; }
    virtual float getm_fMoveRadiansSin() const { return m_fMoveRadiansSin; }
    virtual void setm_fMoveRadiansSin(float v) { m_fMoveRadiansSin = v; }
    virtual float getm_fShootRadians() const { return m_fShootRadians; }
    virtual void setm_fShootRadians(float radians) { m_fShootRadians = radians; }
    virtual float getm_fShootRadiansCos() const { return m_fShootRadiansCos; }
    virtual void setm_fShootRadiansCos(float v) { m_fShootRadiansCos = v; }
    virtual float getm_fShootRadiansSin() const { return m_fShootRadiansSin; }
    virtual void setm_fShootRadiansSin(float v) { m_fShootRadiansSin = v; }
    virtual long getm_lStartShootTime() const { return m_lStartShootTime; }
    virtual void setm_lStartShootTime(long t) { m_lStartShootTime = t; }
    virtual int32_t getm_eDir() const { return m_eDir; }
    virtual void setm_eDir(int32_t dir) { m_eDir = dir; }
    virtual SimpleDPadDelegate* getm_pDelegate() const { return m_pDelegate; }
    virtual void setm_pDelegate(SimpleDPadDelegate* delegate) { m_pDelegate = delegate; }
    virtual engine::Array* getm_pDirTouch() const { return m_pDirTouch; }
    virtual void setm_pDirTouch(engine::Array* touches);
    virtual engine::Array* getm_pFireTouch() const { return m_pFireTouch; }
    virtual void setm_pFireTouch(engine::Array* touches);
    virtual engine::Sprite* getm_pLeftTouchSprite() const { return m_pLeftTouchSprite; }
    virtual void setm_pLeftTouchSprite(engine::Sprite* sprite);
    virtual engine::Sprite* getm_pRightTouchSprite() const { return m_pRightTouchSprite; }
    virtual void setm_pRightTouchSprite(engine::Sprite* sprite);
    virtual engine::SpriteBatchNode* getm_pGameUIBatch() const { return m_pGameUIBatch; }
    virtual void setm_pGameUIBatch(engine::SpriteBatchNode* batch);
    virtual engine::Array* getm_pAutoSkillIcons() const { return m_pAutoSkillIcons; }
    virtual void setm_pAutoSkillIcons(engine::Array* icons);
    virtual bool getm_bNextPressGunIsReplace() const { return m_bNextPressGunIsReplace; }
    virtual void setm_bNextPressGunIsReplace(bool b) { m_bNextPressGunIsReplace = b; }
    virtual int32_t getm_eWillReplaceGunType() const { return m_eWillReplaceGunType; }
    virtual void setm_eWillReplaceGunType(int32_t gun) { m_eWillReplaceGunType = gun; }
    virtual engine::Sprite* getSkillBg() const { return SkillBg; }
    virtual void setSkillBg(engine::Sprite* sprite) { SkillBg = sprite; }
    virtual engine::Sprite* getSkillText() const { return SkillText; }
    virtual void setSkillText(engine::Sprite* sprite) { SkillText = sprite; }
    virtual engine::Sprite* getTouchScreenToContinue() const { return TouchScreenToContinue; }
    virtual void setTouchScreenToContinue(engine::Sprite* sprite) { TouchScreenToContinue = sprite; }
    virtual UILoadingi* getSkillNum() const { return SkillNum; }
    virtual void setSkillNum(UILoadingi* label) { SkillNum = label; }
    virtual engine::Sprite* getm_pAndBulletProgressSprite() const { return m_pAndBulletProgressSprite; }
    virtual void setm_pAndBulletProgressSprite(engine::Sprite* sprite);
    virtual float getm_fAndBulletProgressSpriteHeight() const { return m_fAndBulletProgressSpriteHeight; }
    virtual void setm_fAndBulletProgressSpriteHeight(float h) { m_fAndBulletProgressSpriteHeight = h; }
    virtual UILoadingi* getm_pNBCurBulletResidue() const { return m_pNBCurBulletResidue; }
    virtual void setm_pNBCurBulletResidue(UILoadingi* label);
    virtual UILoadingi* getm_pNBCurBulletAll() const { return m_pNBCurBulletAll; }
    virtual void setm_pNBCurBulletAll(UILoadingi* label);
    virtual UILoadingi* getm_pNBCurCoinsNum() const { return m_pNBCurCoinsNum; }
    virtual void setm_pNBCurCoinsNum(UILoadingi* label);
    virtual UILoadingi* getm_pNBCurZuanNum() const { return m_pNBCurZuanNum; }
    virtual void setm_pNBCurZuanNum(UILoadingi* label);
    virtual SpriteButton* getm_pFirstGun() const { return m_pFirstGun; }
    virtual void setm_pFirstGun(SpriteButton* button);
    virtual SpriteButton* getm_pSecondGun() const { return m_pSecondGun; }
    virtual void setm_pSecondGun(SpriteButton* button);
    virtual SpriteButton* getm_pThirdGun() const { return m_pThirdGun; }
    virtual void setm_pThirdGun(SpriteButton* button);
    virtual SpriteButton* getm_pFourGun() const { return m_pFourGun; }
    virtual void setm_pFourGun(SpriteButton* button);

    bool init() override;
    // The battle layer's U step.
    void update(float dt) override;
    // The sticks take touches from the end of the battle scene's fade-in until the HUD leaves.
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    // End and cancel alike: the last touch off a stick releases it.
    void doCancelTouch(engine::Touch* touch);

    // The move angle and m_eDir from a move-stick point.
    void updateDirectionForTouchLocation(const engine::Vec2& p);
    void setMoveRadians(const engine::Vec2& p);
    void setShootRadians(const engine::Vec2& p);
    // Knobs follow the finger, held on the rim when the finger goes past it.
    void setLeftTouchSpritePos(const engine::Vec2& p, bool animated);
    void setRightTouchSpritePos(const engine::Vec2& p, bool animated);
    // The fire stick let go in the twin-stick mode; removes `node` when one is given.
    void cancelTouchCallBack(engine::Node* node);
    // The stick direction of move degrees (clockwise on screen); at the exact 33.75, 56.25, 123.75
    // and 146.25 boundaries (either sign) no sector applies and `previous` stays.
    static int32_t moveDirForDegrees(float degrees, int32_t previous);
    // The move angle in degrees, positive clockwise on screen.
    float getMoveDegrees() const { return m_fMoveDegrees; }

    // ---- gun slots and ammunition ----
    // The starting slot of a slot map (GunSlot -> GunType): the game state's current gun if a
    // loadout slot holds it, else the current slot if it holds a gun, else the first slot with
    // one; the choice is stored in the game state. -1 when no slot holds a gun.
    static int32_t getDefaultGunID(std::map<int, int> slots);
    // The hero takes the slot's gun; a picked-up gun (4, 5) comes full; the weapon manager
    // takes the gun's fire rate. A slot outside 0-5 holds no gun and changes nothing.
    void changeGun(int32_t slot);
    // Buys the current slot's missing bullets with coins and starts its reload. Also the weapon
    // manager's call when a magazine runs dry.
    void onAndBulletBtnPressed(engine::Ref* sender);
    void updateCurAndBulletSpriteShow();
    void updateGunCapacityValue(int32_t slot);
    void updateAllShow();
    // 1 while that slot's magazine is being refilled.
    int32_t getReloadFlag(int32_t slot) const;
    void setReloadFlag(int32_t slot, int32_t flag);
    // How often the ammunition was asked for.
    int32_t getAmmoAskCount() const { return m_nAmmoAsks; }


    // ---- display ----
    static constexpr int kCoinMagnetTag = 1128;
    static constexpr int kFailedDialogTag = 10000;
    static constexpr int kDialogDepth = 100;
    static constexpr int kWinDialogDepth = 1000;
    static constexpr int kOfferDepth = 2000;
    static constexpr int32_t kAmmoOfferKind = 2;
    static constexpr int32_t kCoinMagnetOfferKind = 7;
    static constexpr int32_t kRateOfferKind = 14;
    static constexpr int32_t kVideoOfferKind = 15;
    // The four loadout slots' places; the selection frame moves between them.
    static constexpr float kGunSlotX[4] = {300.0f, 370.0f, 440.0f, 510.0f};
    static constexpr float kGunSlotY = 40.0f;

    // Everything of the layout after the top row, in drawing order.
    void initUI();
    // The small picture of a gun (0-17); empty for any other value.
    static std::string getBtnAsGunType(int32_t gun);
    // A new button shows the empty-slot frame for a value without a picture; an existing one
    // keeps its picture then.
    static SpriteButton* giveGunBtnSprite(int32_t gun);
    static void giveGunBtnSprite(SpriteButton* button, int32_t gun);
    void setGunZheDangPos(int32_t slot);
    // Gun-slot presses (slots 0-3): a pending bought gun goes into the slot first; a slot
    // holding a gun becomes the current one.
    void onm_pFirstGunPressed(engine::Ref* sender);
    void onm_pSecondGunPressed(engine::Ref* sender);
    void onm_pThirdGunPressed(engine::Ref* sender);
    void onm_pFourGunPressed(engine::Ref* sender);
    // The bought gun into slot n: its attributes, its picture, the prompt gone, the battle
    // resumed, the game saved.
    void replaceAGun(int32_t slot);
    engine::Sprite* getSelectionFrame() const { return m_pSelectionFrame; }
    UILoadingi* getBombCount() const { return m_pBombCount; }
    UILoadingi* getFreezeCount() const { return m_pFreezeCount; }
    // The counters follow the coins, gems and the two skill stocks.
    void refreshCounters();

    // Top row: refused in the tutorial states 4-8.
    void onPauseGamePressed(engine::Ref* sender);
    void onStorePressed(engine::Ref* sender);
    void onXiJinPressedCallBack(engine::Ref* sender);
    // The quit confirmation of the pause dialog; the HUD outlasts that dialog, so it answers.
    void onExitGameYes(engine::Ref* sender);
    void onExitGameNo(engine::Ref* sender);

    // Stops the enemies until the next touch on the HUD and shows the prompt saying so.
    void pauseSp01Move();
    // Clears the enemy-stop flag a HUD purchase button set, and hides its prompt.
    void resumeSp01Move();

    // The wave banner at the start of every wave after the first.
    void showManySSCome();
    int32_t getWaveBannerCount() const { return m_nWaveBannerShown; }
    void showDropGoodsTishi();
    void showHasGotAZuanShi(const engine::Vec2& mapPoint);
    void showGamewinDialog();
    void showGameFailedDialog();
    void onGameFailedDialogChongShiPressed(engine::Ref* sender);
    void onGameWinDialogNextLevelPressed(engine::Ref* sender);

    // The move lesson: its conversation opens as the HUD is built; its end puts up the pointers.
    void openLessonDialog();
    void onExitDialogHandler_ShowMOFENG1(engine::Ref* sender);
    // The kill-one step is over: the pointers to the ammunition button.
    void showReloadLessonPointers();
    // The bomb lesson: its conversation and its ring of eight enemies; its end points at the bomb.
    void onExitDialogHandler_ShowMOFENG2(engine::Ref* sender);
    // The bomb did its work: the spotlight over gun slot 1.
    void showGunLessonShield();

protected:
    HudLayer() = default;

private:
    // A touch list and the flag it drives start empty and clear with every battle.
    void releaseSticks();
    void placeKnob(engine::Sprite* knob, const engine::Vec2& centre, const engine::Vec2& p, float cos, float sin,
                   bool animated);
    void buildSticks();
    // The current slot's reload, one frame.
    void reloadStep(float dt);
    // The kill-streak plate, caption and number, hidden until a streak.
    void buildStreak();
    // A picture of the game UI sheet in the batch (or on the HUD when there is no batch).
    engine::Sprite* placeInBatch(const char* frame, const engine::Vec2& at, int depth);
    engine::Sprite* placeOnHud(const char* frame, const engine::Vec2& at, int depth);
    void buildTopRow();
    void buildGunSlots();
    void onGunSlotPressed(int32_t slot);
    SpriteButton* gunButton(int32_t slot) const;
    // Top-row buttons do nothing in the tutorial states.
    static bool topRowRefused();

    engine::Sprite* m_pHP_red = nullptr;
    engine::Sprite* m_pHP_green = nullptr;
    float m_fGreenRectWidth = 0.0f;
    float m_fMoveRadians = 0.0f;
    float m_fMoveRadiansCos = 0.0f;
    float m_fMoveRadiansSin = 0.0f;
    float m_fShootRadians = 0.0f;
    float m_fShootRadiansCos = 0.0f;
    float m_fShootRadiansSin = 0.0f;
    long m_lStartShootTime = 0;  // nothing reads or writes it
    int32_t m_eDir = 1;          // down, until the first move-stick touch
    SimpleDPadDelegate* m_pDelegate = nullptr;
    engine::Array* m_pDirTouch = nullptr;
    engine::Array* m_pFireTouch = nullptr;
    engine::Sprite* m_pLeftTouchSprite = nullptr;
    engine::Sprite* m_pRightTouchSprite = nullptr;
    engine::SpriteBatchNode* m_pGameUIBatch = nullptr;
    engine::Array* m_pAutoSkillIcons = nullptr;
    bool m_bNextPressGunIsReplace = false;
    int32_t m_eWillReplaceGunType = 22;
    engine::Sprite* SkillBg = nullptr;
    engine::Sprite* SkillText = nullptr;
    engine::Sprite* TouchScreenToContinue = nullptr;
    UILoadingi* SkillNum = nullptr;
    float m_fMoveDegrees = 0.0f;
    engine::Sprite* m_pAndBulletProgressSprite = nullptr;
    float m_fAndBulletProgressSpriteHeight = 0.0f;
    UILoadingi* m_pNBCurBulletResidue = nullptr;
    UILoadingi* m_pNBCurBulletAll = nullptr;
    UILoadingi* m_pNBCurCoinsNum = nullptr;
    UILoadingi* m_pNBCurZuanNum = nullptr;
    SpriteButton* m_pFirstGun = nullptr;
    SpriteButton* m_pSecondGun = nullptr;
    SpriteButton* m_pThirdGun = nullptr;
    SpriteButton* m_pFourGun = nullptr;
    std::array<int32_t, 6> m_aReloadFlags{};
    int32_t m_nAmmoAsks = 0;
    engine::Size m_tWinSize;
    engine::Sprite* m_pSelectionFrame = nullptr;
    UILoadingi* m_pBombCount = nullptr;
    UILoadingi* m_pFreezeCount = nullptr;
    int32_t m_nWaveBannerShown = 0;
};
