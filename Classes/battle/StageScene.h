#pragma once
// The battle layer: the one layer a level is played on. It holds every object of a battle,
// keeps the battle's state, and is the only battle object the engine updates: its per-frame
// update drives the managers and actors in a fixed order that depends on the state. It records
// a won level and unlocks the next step, hands the win and the loss to the HUD, revives the
// hero, and tears the battle down.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "cloud/PlayfabHelper.h"
#include "battle/SimpleDPadDelegate.h"
#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"

class Bullet;
class Hero;
class HudLayer;
class IOBuiledLay;
class Sp01Boss;
class WeaponManager;
class ppavger;

// The battle's state.
enum GameState : int32_t {
    kGameStateNotStarted = 0,
    kGameStateRunning = 1,
    kGameStateWin = 2,
    kGameStateFailed = 3,
    kGameStateTeaching = 4,
    kGameStateTeachingMove = 5,
    kGameStateTeachingKillASp01 = 6,
    kGameStateTeachingFillDanJia = 7,
    kGameStateTeachingBombKill = 8,
    kGameStateTeachingUseJiQiang = 9,
};

class GameLevelData {
public:
    virtual ~GameLevelData() = default;
    // Touch area of the weapon shop's gun-select list.
    static const engine::Rect buyGunSelect_Size;
};

// One timed-boost slot: its DropGoodsType (7 empty) and the seconds left.
struct AutoSkill {
    int32_t m_eType = 7;
    float m_fTime = 0.0f;
};

class StageScene : public engine::Layer,
                   public SimpleDPadDelegate,
                   public GameLevelData,
                   public PlayfabHelper::PlayfabSyncListener {
public:
    ENGINE_CREATE_FUNC(StageScene)
    ~StageScene() override;

    // The live battle layer; cleared when that layer goes away.
    static StageScene* stageScene;
    static engine::Size winSize;
    static float m_FMapWidth;
    static float m_FMapHeight;

    static constexpr int32_t kEmptyBoost = 7;
    static constexpr int kTeachingSp01Tag = 10000;
    static constexpr int kTeachingBombSp01FirstTag = 1120;
    static constexpr int kTeachingBombSp01LastTag = 1127;
    // The bomb lesson's pointer on the HUD (two tags).
    static constexpr int kTeachingBombPointerTag = 1118;

    virtual Hero* getm_pHero() const { return m_pHero; }
    virtual void setm_pHero(Hero* hero);
    virtual IOBuiledLay* getm_pIOBuiledLay() const { return m_pIOBuiledLay; }
    virtual void setm_pIOBuiledLay(IOBuiledLay* map);
    virtual HudLayer* getm_pHud() const { return m_pHud; }
    virtual void setm_pHud(HudLayer* hud);
    virtual ppavger* getm_pSp01PP() const { return m_pSp01PP; }
    virtual void setm_pSp01PP(ppavger* pp) { m_pSp01PP = pp; }
    virtual Sp01Boss* getm_pSp01Boss() const { return m_pSp01Boss; }
    virtual void setm_pSp01Boss(Sp01Boss* boss) { m_pSp01Boss = boss; }
    virtual int32_t getm_nDoZhengPing() const { return m_nDoZhengPing; }
    virtual void setm_nDoZhengPing(int32_t n) { m_nDoZhengPing = n; }
    virtual WeaponManager* getm_pWeaponManager() const { return m_pWeaponManager; }
    virtual void setm_pWeaponManager(WeaponManager* wm) { m_pWeaponManager = wm; }
    virtual bool getm_bIsZhengPing() const { return m_bIsZhengPing; }
    virtual void setm_bIsZhengPing(bool b) { m_bIsZhengPing = b; }
    virtual int32_t getm_nGameState() const { return m_nGameState; }
    virtual void setm_nGameState(int32_t state) { m_nGameState = state; }
    virtual bool getm_bHasTellPlayerBulletMoneyNotEnoughGoToStore() const {
        return m_bHasTellPlayerBulletMoneyNotEnoughGoToStore;
    }
    virtual void setm_bHasTellPlayerBulletMoneyNotEnoughGoToStore(bool b) {
        m_bHasTellPlayerBulletMoneyNotEnoughGoToStore = b;
    }

    // The stick callbacks: they turn stick events into hero actions.
    void didChangeDirectionTo(HudLayer* hud, int32_t direction, float radians) override;
    void isHoldingDirection(HudLayer* hud, int32_t direction, float radians) override;
    void simpleDPadTouchEnded(HudLayer* hud) override;
    void didChangeShootingDir(HudLayer* hud, const engine::Vec2& point) override;
    void isHoldingShooting(HudLayer* hud, const engine::Vec2& point) override;
    void stopShooting(HudLayer* hud) override;
    void didChangeShootingDir(HudLayer* hud, float radians) override;
    void isHoldingShooting(HudLayer* hud, float radians) override;

    // A cloud copy replaced the local progress: a message whose closing ends the process.
    void OnCurrentProgressOutdated() override;

    bool init() override;
    void update(float dt) override;

    // Frame work of the states.
    void do_GameRunning(float dt);
    void do_GameTeaching(float dt);
    void do_GameTeachingMove(float dt);
    void do_GameTeachingKillASp01(float dt);
    void do_GameTeachingFillDanJia(float dt);
    void do_GameTeachingBombKill(float dt);
    void do_GameTeachingUseJiQiang(float dt);

    // Re-sorts one actor among the map layer's children by the depth rule.
    void resetZOrder(engine::Node* map, engine::Node* actor);
    void removeABullet(Bullet* bullet);
    void do_GameWin();
    void do_GameFailed();
    void rebirthHero();
    void doSmtFromGameToUI();
    // Places the good of drop point `number` (from 1) after `waitFrames`.
    void initDropPoint(int32_t number, int32_t waitFrames);
    // A story dialog over the keys `keys` ("," between them); `pause` holds the battle meanwhile.
    // Conversations never overlap: one asked for while another shows waits for it to close.
    void showTextDialog(const std::string& keys, bool pause);
    static constexpr int kSkillOfferDepth = 2000000;
    // Pause and resume the battle scene around a conversation; the NOCotext pair does nothing.
    void onEnterDialogHandler(engine::Ref* sender);
    void onExitDialogHandler(engine::Ref* sender);
    void onEnterDialogHandlerNOCotext(engine::Ref* sender);
    void onExitDialogHandlerNOCotext(engine::Ref* sender);
    // Told by every conversation once it has gone: the next waiting one opens.
    void onStoryDialogClosed();
    size_t pendingDialogCount() const { return m_qPendingDialogs.size(); }

    // ---- skills and effects ----
    // A skill button's use was counted: 0 the bomb, 1 the freeze.
    void skillButtonPressed(int32_t id);
    // A skill button found its stock empty: the director pauses and the offer of that kind (8
    // bombs, 9 freezes) opens over the battle layer; closing the offer resumes the director.
    void addBoomAndBing(int32_t offerKind);
    void doFullScreenBomb();
    void doFullScreenFrozen();
    // The sequencer's first ring follows once `timer` passes `interval`, then one per interval.
    void startBombSequence(int32_t rings, float interval, float timer);
    void playOneFullBomb();
    void hurtSp01FromBombCallBack();
    void fullScreenBombCallBack(engine::Node* node);
    void playBombEffect();
    // The screen shake when the hero is hurt; a shake never overlaps another.
    void doZhengPing();
    void zhengpingCallBack();
    void addAutoSkill(int32_t type);
    void updateAutoSkillAI(float dt);
    void updateAutoSkillShow();
    bool isHasAutoSkill(int32_t type) const;
    const std::map<int32_t, AutoSkill>& getAutoSkills() const { return m_mAutoSkills; }
    void updateNearestSp01Dir();
    // The screen's rectangle on the map, the camera's clamp included.
    engine::Rect getHeroInMapRect() const;
    void setDirPos(const engine::Vec2& arrowPoint, const engine::Vec2& enemyPoint);
    void randomPlayCorpseYell(engine::Node* node);
    int32_t getBombRingsPlayed() const { return m_bomb.ringsPlayed; }
    int32_t getBombRingCount() const { return m_bomb.ringCount; }
    bool isBombSequenceActive() const { return m_bomb.active; }

    static constexpr int32_t kBombOverlayDepth = 2147483647;
    static constexpr int32_t kBombRadius = 500;
    static constexpr float kShakeSeconds = 0.6f;

    // The start state for a selection: the move and bomb lessons on the first two levels.
    static int32_t startStateFor(int difficulty, int chapter, int level, bool teaching111Done,
                                 bool teaching112Done);

    // Sees every frame step as it runs: B H U A W E V P Z N T, and C for the cloud poll.
    void setFrameStepProbe(std::function<void(char)> probe) { m_fStepProbe = std::move(probe); }
    engine::Node* getCorpseYellNode() const { return m_pCorpseYellNode; }

protected:
    StageScene() = default;

private:
    struct BombSequence {
        bool active = false;
        int32_t ringsPlayed = 0;
        float timer = 0.0f;
        int32_t ringCount = 0;
        float interval = 0.0f;
    };

    void step(char letter);
    void stepBomb(float dt);
    void stepHero(float dt);
    void stepHud(float dt);
    void stepBoosts(float dt);
    void stepWeapons(float dt);
    void stepSp01Boss(float dt);
    void stepCamera();
    void stepProps(float dt);
    void stepHeroDepth();
    void stepArrow();
    void stepTeachingSp01s(float dt);
    void openTextDialog(const std::string& keys, bool pause);

    Hero* m_pHero = nullptr;
    IOBuiledLay* m_pIOBuiledLay = nullptr;
    HudLayer* m_pHud = nullptr;
    ppavger* m_pSp01PP = nullptr;
    Sp01Boss* m_pSp01Boss = nullptr;
    int32_t m_nDoZhengPing = -1;
    WeaponManager* m_pWeaponManager = nullptr;
    bool m_bIsZhengPing = false;
    int32_t m_nGameState = kGameStateNotStarted;
    bool m_bHasTellPlayerBulletMoneyNotEnoughGoToStore = false;
    engine::Node* m_pCorpseYellNode = nullptr;
    BombSequence m_bomb;
    std::map<int32_t, AutoSkill> m_mAutoSkills{{0, {}}, {1, {}}, {2, {}}};
    std::function<void(char)> m_fStepProbe;
    struct PendingDialog {
        std::string keys;
        bool pause = false;
    };
    std::deque<PendingDialog> m_qPendingDialogs;
    bool m_bPausedForDialog = false;
};
