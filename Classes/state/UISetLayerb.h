#pragma once
// The one process-wide game state: currencies, stock, guns and grades, progress, daily tasks,
// tutorials, account data, the loaded tables and the registry of open screens. A layer that is
// never added to a scene; reached only through shared().
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Value.h"
#include "state/DailyTaskSlot.h"
#include "state/EnemyInfoEntry.h"
#include "state/GunSlotAttributes.h"
#include "state/StageRecord.h"

namespace engine {
class Sprite;
}

class UIStoreDialog;
class UIStoreLayer;
class DialogLiBao;
class UINStoreDialog;
class BuyGunGiftReplaceGun;
class UIMainMenuLayer;

class UISetLayerb : public engine::Layer {
public:
    static constexpr int kDifficultNum = 3;
    static constexpr int kBigLevelNum = 6;
    static constexpr int kLittleLevelNum = 8;
    static constexpr int kGunTypeNum = 18;  // GunType 0-17
    static constexpr int kGunAttributeNum = 8;
    static constexpr int kSkillNum = 9;
    static constexpr int kGunSlotNum = 6;  // GunSlot 0-5
    static constexpr int kLoadoutSlotNum = 4;
    static constexpr int kTaskSlotNum = 5;
    static constexpr int kNoGun = 22;
    static constexpr int kGatling = 16;
    static constexpr int kRocketLauncher = 17;
    static constexpr int kWheelCounterNum = 10;
    static constexpr int kWeaponPackNum = 6;
    static constexpr int kOfferFlagNum = 4;
    static constexpr int32_t kCurrencyMax = 2147483647;
    // The next daily-bonus time counts the calendar seconds divided by 1000.
    static constexpr int32_t kDailyBonusUnitsPerDay = 86;

    static UISetLayerb* shared();
    static void purgeShared();
    // Without creating it (teardown paths and tests).
    static UISetLayerb* sharedIfExists();

    // Own virtual operations, in slot order.
    virtual UIStoreDialog* getm_pUIStoreDialog() const { return m_pUIStoreDialog; }
    virtual void setm_pUIStoreDialog(UIStoreDialog* p) { m_pUIStoreDialog = p; }
    virtual UIStoreLayer* getm_pUIStoreLayer() const { return m_pUIStoreLayer; }
    virtual void setm_pUIStoreLayer(UIStoreLayer* p) { m_pUIStoreLayer = p; }
    virtual DialogLiBao* getUIDialogLiBao() const { return m_pDialogLiBao; }
    virtual void setUIDialogLiBao(DialogLiBao* p) { m_pDialogLiBao = p; }
    virtual UINStoreDialog* getUINStoreDialo() const { return m_pUINStoreDialog; }
    virtual void setUINStoreDialo(UINStoreDialog* p) { m_pUINStoreDialog = p; }
    virtual BuyGunGiftReplaceGun* getm_pBuyGunGiftReplaceGun() const { return m_pBuyGunGiftReplaceGun; }
    virtual void setm_pBuyGunGiftReplaceGun(BuyGunGiftReplaceGun* p) { m_pBuyGunGiftReplaceGun = p; }
    virtual bool getm_bShowEquipJiaTL() const { return m_bShowEquipJiaTL; }
    virtual void setm_bShowEquipJiaTL(bool b) { m_bShowEquipJiaTL = b; }
    virtual bool getm_bIsShowGameTask() const { return m_bIsShowGameTask; }
    virtual void setm_bIsShowGameTask(bool b) { m_bIsShowGameTask = b; }
    virtual bool getm_bStoreBtnEnable() const { return m_bStoreBtnEnable; }
    virtual void setm_bStoreBtnEnable(bool b) { m_bStoreBtnEnable = b; }
    virtual double getLastStackTime() const { return m_dLastStackTime; }
    virtual void setLastStackTime(double t) { m_dLastStackTime = t; }
    virtual bool getStopSp01Move() const { return m_bStopSp01Move; }
    virtual void setStopSp01Move(bool b) { m_bStopSp01Move = b; }

    ~UISetLayerb() override;
    // Never scheduled.
    void update(float dt) override;

    void setUIMainMenuLayer(UIMainMenuLayer* layer) { m_pUIMainMenuLayer = layer; }
    UIMainMenuLayer* getUIMainMenuLayer() const { return m_pUIMainMenuLayer; }

    // --- currencies ---
    int32_t getCoinsValue() const;
    int32_t getGemsValue() const;
    void setCoinsValue(int32_t count);
    void setGemsValue(int32_t count);
    // New count = current + amount in 64 bits, clamped to [0, 2147483647]; saves when asked.
    void alterCoinsNum(int64_t amount, bool save);
    // The same for gems, always saved.
    void alterGemsNum(int64_t amount);
    void setFirstJiatelin(bool flag);
    // Reads a stored currency text: Base64 of a decimal count; past the int32 range it reads as
    // the clamp to [0, 2147483647]; text that does not decode to digits reads 0.
    static int32_t decodeCurrency(const std::string& text);
    static std::string encodeCurrency(int32_t count);

    // --- guns and tables ---
    static const char* gunKeyOfType(int gun);
    bool isGunHasBuy(int gun) const;
    int getBigestGunHasBuy() const;
    bool isGunHasUnClock(int gun) const;
    void unClockAGun(int gun);
    bool isGunHasEquip(int gun) const;
    int getGunTypeOfID(int slot) const;
    void equipAGun(int gun);
    void unloadAGun(int gun);
    void paddingGunAttribute();
    // The cached play values of a slot; slots outside 0-5 give a scratch entry.
    GunSlotAttributes& getGunSlotAttributes(int slot);

    int getGradeOfGunAttribute(int gun, int attribute) const;
    void updateGunAttributeOnce(int gun, int attribute);
    void updateGunAllAttribute(int gun);
    int getGradeOfSkillUpdate(int skill) const;
    void updateGradeOfSkillUpdate(int skill);
    // The nearest grade the tables hold: skills run 1 to "gradeNum", graded gun attributes 0 to
    // their "gradeNum"; without a table range only the low end holds. A skill grade of 0 (what a
    // save cut short reads as) stays 0, and attributes without grades keep any value. The save
    // reader passes every stored grade through these.
    int nearestSkillGrade(int skill, int grade) const;
    int nearestGunAttributeGrade(int gun, int attribute, int grade) const;
    bool isSkillUnLocked(int /*skill*/) const { return true; }

    float getValueOfGunAttribute(int gun, int attribute, int kind) const;
    std::string getValueOfGunAttributeCString(int gun, int attribute, int kind) const;
    float getSkillUpdateInfo(int skill, int kind, int grade) const;
    float getCurSkillUpdateValue(int skill) const;
    std::string getSkillUpdateInfoStrOfCURVALUE(int skill, int kind, int grade) const;

    // The enemy-table entry of a spawn or turret name (all zero when the name is missing).
    EnemyInfoEntry getEnemyInfoEntry(std::string_view name, bool turret = false) const;
    // Copies the entry into an enemy / a turret through its setEnemyInfo(const EnemyInfoEntry&).
    template <class Enemy>
    void setSp01Info(std::string_view name, Enemy* enemy) const {
        if (enemy) enemy->setEnemyInfo(getEnemyInfoEntry(name, false));
    }
    template <class TurretT>
    void setTurretInfo(std::string_view name, TurretT* turret) const {
        if (turret) turret->setEnemyInfo(getEnemyInfoEntry(name, true));
    }

    static int getUnClockGunFromLevel(int difficulty, int chapter, int level);
    static void unClockGunNeedLevelM(int gun, int* difficulty, int* chapter, int* level);

    // --- progress ---
    bool isDifficultLevelUnClock(int d) const;
    void unClockDifficultLevel(int d);
    bool isBigLevelUnClock(int d, int c) const;
    void unClockBigLevel(int d, int c);
    bool isLittleLevelUnClock(int d, int c, int l) const;
    void unClockLittleLevel(int d, int c, int l);
    void setLettleLevelHeroHurtNum(int d, int c, int l, int hits);
    int getHeroHurtNumOfLittleLevel(int d, int c, int l) const;
    bool isLittleLevelHasGiveJiangli(int d, int c, int l) const;
    void setLittleLevelHasGiveJiangli(int d, int c, int l);
    int getNearestDiffLevel() const;
    int getNearestBigLevelID(int d) const;
    int getNearestSmallLevelID(int d, int c) const;
    // The grade picture for a number of hero hits; null for a negative number (never won).
    static const char* getWinSpriteFrameName(int hits);
    // Shows the grade picture on the sprite; a negative number leaves it unchanged.
    static void setWinSpriteFromHeroHurt(engine::Sprite* sprite, int hits);

    // --- tutorials ---
    bool isThisTeachingComplete(int id) const;
    void doCompleteTeachingType(int id);

    // --- daily tasks ---
    void resetAllTask();
    void resetATask(int slot, bool hard);
    void fillTaskInfo(int slot, int id);

    // --- daily bonus ---
    // The current time in the next-payment field's unit.
    static int32_t dailyBonusTimeNow();
    bool isDailyBonusDue() const;
    // Pays +2000 coins, +15 gems, +1 lottery ticket, +1 revival bag at most once a day: only when
    // due, then the next time becomes now + one day and the game is saved once. True when paid.
    bool grantDailyBonus();

    // --- purchases (shop/UISetLayerbGrants.cpp) ---
    // Applies one grant by shop index (store products 100-1300, weapon gift packs 1500-2000) at
    // once and completely, saves, and asks an open shop dialog to refresh.
    void iapResultSuccess(int32_t shopIndex);

    // ---- data (read and changed in place by the screens that own each piece) ----
    // Registry of open screens: plain pointers, not owned.
    UIStoreDialog* m_pUIStoreDialog = nullptr;
    UIStoreLayer* m_pUIStoreLayer = nullptr;
    DialogLiBao* m_pDialogLiBao = nullptr;
    UINStoreDialog* m_pUINStoreDialog = nullptr;
    BuyGunGiftReplaceGun* m_pBuyGunGiftReplaceGun = nullptr;
    UIMainMenuLayer* m_pUIMainMenuLayer = nullptr;

    // Run-time values, not saved.
    bool m_bShowEquipJiaTL = false;
    bool m_bIsShowGameTask = false;
    bool m_bStoreBtnEnable = true;
    double m_dLastStackTime = 0.0;
    bool m_bStopSp01Move = false;
    int32_t m_nKillCount = 0;
    bool m_bPurchaseGranted = false;
    int32_t m_nSceneId = 0;
    int32_t m_nRouterSubState = 0;
    int32_t m_nControlMode = 0;  // 0 automatic aim, 1 twin sticks
    int32_t m_nCurBigLevel = 0;
    int32_t m_nCurLittleLevel = 0;
    int32_t m_nCurDifficult = 0;
    int32_t m_nSkillButtonUseCount = 0;
    int32_t m_nLastShopIndex = 0;

    // Currencies and stock.
    std::string m_sCoins;
    std::string m_sGems;
    int32_t m_nFuhuoNum = 0;      // revival bags
    int32_t m_nChoujiangNum = 0;  // lottery tickets
    int32_t m_nBombNum = 0;       // full-screen bombs
    int32_t m_nFrozenNum = 0;     // full-screen freezes
    bool m_bHasXijin = false;     // coin magnet
    bool m_bFirstJiatelin = false;
    bool m_bSpareFlag = false;

    // Guns, grades, heroes, tables.
    std::map<int, int> m_mEquipGuns;  // GunSlot -> GunType
    std::array<GunSlotAttributes, kGunSlotNum> m_aGunSlotAttributes{};
    int32_t m_nCurGunSlot = 0;
    int32_t m_nCurGunType = 0;
    int32_t m_aGunGrades[kGunTypeNum][kGunAttributeNum] = {};
    std::vector<int32_t> m_vBoughtGuns;
    std::vector<int32_t> m_vUnClockGuns;
    int32_t m_aSkillGrades[kSkillNum] = {};
    int32_t m_nFirstHeroState = 0;   // 1 owned, 2 in use
    int32_t m_nSecondHeroState = 0;  // 0 locked, 1 owned, 2 in use
    engine::ValueMap m_dWeaponTable;
    engine::ValueMap m_dSkillTable;
    engine::ValueMap m_dEnemyTable;
    engine::ValueMap m_dTextTable;
    engine::ValueMap m_dDialogTable;

    // Progress, tasks, tutorials.
    int32_t m_aBigLevels[kDifficultNum][kBigLevelNum][2] = {};
    int32_t m_aDifficultUnClock[kDifficultNum] = {};
    StageRecord m_aStages[kDifficultNum][kBigLevelNum][kLittleLevelNum];
    int64_t m_lDayNum = 0;
    std::array<DailyTaskSlot, kTaskSlotNum> m_aTasks{};
    std::vector<int32_t> m_vTeachingComplete;
    bool m_bFirstPlay = false;
    bool m_bStoreTeachingDone = false;

    // Purchases and offers.
    int32_t m_aWheelCounters[kWheelCounterNum] = {};
    int32_t m_aWeaponPackStates[kWeaponPackNum] = {};
    int32_t m_aOfferFlags[kOfferFlagNum] = {};
    int32_t m_nNextDailyBonusTime = 0;
    // Remote-switched free offers: the switch that lets screens open the free-claim popups (off;
    // nothing turns it on) and the three popup requests the battle HUD reads and clears each frame.
    // Nothing raises the requests either: the hero's damage handling leaves them alone.
    bool m_bFreeOfferSwitch = false;
    bool m_bOfferRequestBomb = false;    // first request: the bomb offer
    bool m_bOfferRequestFrozen = false;  // second request: the freeze offer
    bool m_bOfferRequestGems = false;    // third request: the gem offer
    // The offer timer the chapter and level screens run down while the switch is on.
    static constexpr float kOfferTimerSeconds = 15.0f;
    float m_fOfferTimer = kOfferTimerSeconds;
    // One frame of the offer timer: only while the switch is on, down to 0 and no further.
    void countDownOfferTimer(float dt);

    // Account (the password lives in the credential store, never here).
    std::string m_sPlayerId;
    uint32_t m_uDataVersion = 0;
    bool m_bAccountRegistered = false;
    std::string m_sLoginName;
    std::string m_sEmail;

    // Other saved values.
    uint8_t m_cSpareByte = 0;
    int32_t m_nCreateDay = 0;
    bool m_bNewSave = false;
    // Carried unchanged from the file read to the next save.
    uint8_t m_cReserved1 = 0;
    int32_t m_nReserved2 = 0;
    uint8_t m_cReserved3 = 0;

protected:
    UISetLayerb();
    bool init() override;

private:
    void initGameData();
    // A weapon gift pack granted in a running battle: the notice over the HUD, and the next
    // gun-slot press takes the gun.
    void showGunGiftPrompt(int32_t shopIndex, int32_t gun);
    static bool validLevel(int d, int c, int l);
    static bool validChapter(int d, int c);
    static bool validGun(int gun) { return gun >= 0 && gun < kGunTypeNum; }
    const engine::ValueMap& gunDictionary(int gun) const;

    static UISetLayerb* s_pShared;

    // ---- scene router and sprite-sheet residency (UISetLayerbRouter.cpp) ----------------------
public:
    // Each builds the screen, cross-fades to it in 0.4 s and records m_nSceneId.
    void replaceToMainMenu();       // 0
    void replaceToBigLevelUI();     // 3
    void replaceToLittleLevelUI();  // 2
    // 4; level loading instead while the store tutorial is undone and gun 1 is still locked.
    void replaceToUIStore();
    void replaceToLoading();  // 5
    // Drop unused frames and textures, then load the menu set / the battle set.
    void releaseAndRetainCCSpriteFrameCache_Game2UI();
    void releaseAndRetainCCSpriteFrameCache_UI2Game();
    // Class names of the screens the router built, oldest first (tests and the host read it).
    static const std::vector<std::string>& routerBuiltScreens();
    static void clearRouterBuiltScreens();
    // ---- end of the scene router -----------------------------------------------------------------
};
