#pragma once
// One enemy on the battle map. The director's pools build every enemy while the level loads;
// each spawn re-arms a pooled one with `rebirth` (stats by its spawn name, hidden for its entry
// wait of frames), the director updates it every frame and takes it off the map once its remove
// flag is set. Damage, death, steering and the bosses fill in here.
#include <cstdint>
#include <string>
#include <string_view>

#include "actors/ActionSprite.h"
#include "animation/KeyFrameEventProtocol.h"
#include "engine/core/Geometry.h"

struct EnemyInfoEntry;
class MigSpriteNode;
namespace engine {
class Sprite;
}  // namespace engine

// The enemy kinds, named by their animation files.
enum Sp01Kind : int32_t {
    kSp01KindNone = -1,
    kSp01Chef = 0,
    kSp01Dama = 1,
    kSp01Boy = 2,
    kSp01Girl = 3,
    kSp01Dog = 4,
    kSp01BoyMax = 5,
    kSp01Police = 6,
    kSp01PoliceMax = 7,
    kSp01Worker = 8,
    kSp01Zombie = 9,
    kSp01ZombieMax = 10,
    kSp01WorkerMax = 11,
    kSp01Boss01 = 12,
    kSp01Boss2 = 13,
    kSp01Zhizhu = 14,
    kSp01Boss03 = 15,
};
inline constexpr int32_t kSp01KindCount = 16;

// The enemy's states; the clip of each is chosen by the facing (4-7).
enum ActionState_Sp01 : int32_t {
    kSp01StateWaiting = 0,
    kSp01StateWalk = 1,
    kSp01StateAttack = 2,
    kSp01StateHurt = 3,
    kSp01StateDie = 4,
    kSp01StateDisappear = 5,
    kSp01StateGuardAttack1 = 6,
    kSp01StateGuardAttack2 = 7,
    kSp01StateShieldUp = 8,
    kSp01StateShieldWalk = 9,
    kSp01StateShieldAttack = 10,
    kSp01StateShieldDown = 11,
    kSp01StateTransform = 12,
    kSp01StateSummon = 13,
    kSp01StateSummonWait = 14,
    kSp01StateTransformBack = 15,
    kSp01StateLieDown = 16,
    kSp01StateEgg = 17,
    kSp01StateGetUp = 18,
    kSp01StateSplit = 19,
    kSp01StateUnarmed = 20,
};

class Sp01 : public ActionSprite, public KeyFrameEventProtocol {
public:
    // A new enemy of the kind in the release pool; null when init fails.
    static Sp01* create(int32_t kind, float delay);
    ~Sp01() override;

    // The freeze look: blue and standing still.
    static constexpr engine::Color3B kFrozenTint{41, 133, 209};
    static constexpr engine::Color3B kNoTint{255, 255, 255};
    static constexpr engine::Color3B kRedTint{255, 0, 0};
    // Points closer than this to a map edge cannot be hurt.
    static constexpr float kEdgeMargin = 5.0f;
    // A per-hit freeze, in frames.
    static constexpr int32_t kFreezeFrames = 100;
    static constexpr const char* kRingFrame = "quan_xuanzhong.png";
    static constexpr const char* kHPBackFrame = "image-2656.png";
    static constexpr const char* kHPFillFrame = "image-2661.png";
    static constexpr const char* kHPSheet = "pic/picInGameBlood.png";

    // ---- accessors, in slot order ----
    virtual int32_t getm_ePreActionState() const { return m_ePreActionState; }
    virtual void setm_ePreActionState(int32_t state) { m_ePreActionState = state; }
    virtual int32_t getm_eCurActionState() const { return m_eCurActionState; }
    virtual void setm_eCurActionState(int32_t state) { m_eCurActionState = state; }
    virtual int32_t getm_eDirection() const { return m_eDirection; }
    virtual void setm_eDirection(int32_t direction) { m_eDirection = direction; }
    virtual MigSpriteNode* getm_pAnim() const { return m_pAnim; }
    virtual void setm_pAnim(MigSpriteNode* anim);
    virtual bool getm_bRemove() const { return m_bRemove; }
    virtual void setm_bRemove(bool remove) { m_bRemove = remove; }
    virtual engine::Vec2 getm_pPrePosition() const { return m_pPrePosition; }
    virtual void setm_pPrePosition(const engine::Vec2& p) { m_pPrePosition = p; }
    virtual engine::Vec2 getm_pNextPoint() const { return m_pNextPoint; }
    virtual void setm_pNextPoint(const engine::Vec2& p) { m_pNextPoint = p; }
    virtual bool getm_bStopMoveTemp() const { return m_bStopMoveTemp; }
    virtual void setm_bStopMoveTemp(bool b) { m_bStopMoveTemp = b; }
    virtual float getm_fRadians() const { return m_fRadians; }
    virtual void setm_fRadians(float r) { m_fRadians = r; }
    virtual float getm_fRadiansSin() const { return m_fRadiansSin; }
    virtual void setm_fRadiansSin(float v) { m_fRadiansSin = v; }
    virtual float getm_fRadiansCos() const { return m_fRadiansCos; }
    virtual void setm_fRadiansCos(float v) { m_fRadiansCos = v; }
    virtual engine::Rect getm_rRedRect() const { return m_rRedRect; }
    virtual void setm_rRedRect(const engine::Rect& r) { m_rRedRect = r; }
    // The body box on the map, where bullets hit.
    virtual engine::Rect getm_rGreenRect() const { return m_rGreenRect; }
    virtual void setm_rGreenRect(const engine::Rect& r) { m_rGreenRect = r; }
    virtual engine::Sprite* getm_pHP_red() const { return m_pHP_red; }
    virtual void setm_pHP_red(engine::Sprite* sprite);
    virtual engine::Sprite* getm_pHP_green() const { return m_pHP_green; }
    virtual void setm_pHP_green(engine::Sprite* sprite);
    virtual engine::Sprite* getm_pLightCircle() const { return m_pLightCircle; }
    virtual void setm_pLightCircle(engine::Sprite* sprite);
    virtual float getm_fGreenRectWidth() const { return m_fGreenRectWidth; }
    virtual void setm_fGreenRectWidth(float w) { m_fGreenRectWidth = w; }
    virtual float getm_fHPHeight() const { return m_fHPHeight; }
    virtual void setm_fHPHeight(float h) { m_fHPHeight = h; }
    virtual int32_t getm_nSp01PauseCount() const { return m_nSp01PauseCount; }
    virtual void setm_nSp01PauseCount(int32_t n) { m_nSp01PauseCount = n; }
    // A shotgun pellet's knock-back: direction, frames and step per frame.
    virtual bool getm_bMoveBackFromGun() const { return m_bMoveBackFromGun; }
    virtual void setm_bMoveBackFromGun(bool b) { m_bMoveBackFromGun = b; }
    virtual float getm_fMoveBackRadians() const { return m_fMoveBackRadians; }
    virtual void setm_fMoveBackRadians(float r) { m_fMoveBackRadians = r; }
    virtual float getm_fMoveBackAllCount() const { return m_fMoveBackAllCount; }
    virtual void setm_fMoveBackAllCount(float frames) { m_fMoveBackAllCount = frames; }
    virtual float getm_fMoveBackSpeed() const { return m_fMoveBackSpeed; }
    virtual void setm_fMoveBackSpeed(float v) { m_fMoveBackSpeed = v; }
    virtual bool init(int32_t kind, float delay);
    void KeyFrameEvent(MigSpriteNode* node, KeyFrameEventParameter* parameter) override;
    void animationDone(MigSpriteNode* node) override;
    virtual int32_t getm_nHP() const { return m_nHP; }
    virtual void setm_nHP(int32_t hp) { m_nHP = hp; }
    virtual int32_t getm_nIDInSp01Info() const { return m_nIDInSp01Info; }
    virtual void setm_nIDInSp01Info(int32_t id) { m_nIDInSp01Info = id; }
    virtual int32_t getm_nVariationCount() const { return m_nVariationCount; }
    virtual void setm_nVariationCount(int32_t n) { m_nVariationCount = n; }
    virtual int32_t getm_nSleepWalkingCount() const { return m_nSleepWalkingCount; }
    virtual void setm_nSleepWalkingCount(int32_t n) { m_nSleepWalkingCount = n; }

    // Re-arms a pooled enemy for a spawn: the stats of `spawnName` raised by the difficulty,
    // hidden in state 0 until `entryFrames` frames have passed.
    virtual void rebirth(float entryFrames, std::string_view spawnName);
    // The stats of an enemy-table entry (UISetLayerb::setSp01Info).
    virtual void setEnemyInfo(const EnemyInfoEntry& info);
    // The director's per-frame call.
    void update(float dt) override;
    // Without force, refused while attacking or dying and when nothing changes.
    virtual void changeAction(int32_t state, int32_t direction, bool force);
    // The hero is closer than the kind's attack reach.
    bool bHurtHero() const;
    // The body box of the current frame, in map coordinates.
    void updateTwoBoundingBox();
    // Waiting, dying, finished, or at a map edge.
    virtual bool bCanNotHurt() const;
    // One hit with a DamageSourceId.
    virtual void changeToHurt(int32_t source);
    // Starts a knock-back of `frames` frames of `speed` pixels along `radians`.
    void initMoveBackFromGun(float radians, float frames, float speed);
    // HP + delta, kept within 0 and the maximum.
    void alter_m_nHP(int32_t delta);
    // The last hit took HP from above to at most 70 / 40 / 10 % of the maximum.
    bool isHpFromPass70() const;
    bool isHpFromPass40() const;
    bool isHpFromPass10() const;
    // The coin and gem drops of a death.
    void randomCreateProp() { createProp(); }
    void createProp();
    // The kill streak on the HUD, then the die clip.
    void changeTo_Die();

    // The freeze look on one enemy, and back.
    static void pauseASp01(Sp01* enemy);
    static void resumeASp01(Sp01* enemy);

    int32_t getKind() const { return m_nClass_Id; }
    bool isBoss() const { return m_nClass_Id == 12 || m_nClass_Id == 13 || m_nClass_Id == 15; }
    float getAttackReach() const;
    // The spawn name of the last re-arm.
    const std::string& getSpawnName() const { return m_sSpawnName; }
    int32_t getMaxHP() const { return m_nMaxHP; }
    float getHurtToHero() const { return m_fHurtToHero; }
    float getMoveSpeed() const { return m_fMoveSpeed; }
    int32_t getElite() const { return m_nElite; }
    // Drop values: chance in percent, most, fewest.
    int32_t getCoinChance() const { return m_nCoinChance; }
    int32_t getCoinMax() const { return m_nCoinMax; }
    int32_t getCoinMin() const { return m_nCoinMin; }
    int32_t getSunshineChance() const { return m_nSunshineChance; }
    int32_t getSunshineMax() const { return m_nSunshineMax; }
    int32_t getSunshineMin() const { return m_nSunshineMin; }
    int32_t getHPBeforeHurt() const { return m_nHPBeforeHurt; }
    float getBossTimer() const { return m_fBossTimer; }
    void setBossTimer(float t) { m_fBossTimer = t; }
    float getBossElapsed() const { return m_fBossElapsed; }
    float getRedTimeLeft() const { return m_fRedTimeLeft; }
    bool getTurnSide() const { return m_bTurnSide; }

protected:
    Sp01() = default;
    using ActionSprite::init;
    // Within kEdgeMargin of the map's edges, where nothing is hurt.
    bool isNearMapEdge() const;
    void initHPRect();
    // The clip of a state for a facing; states without one change nothing.
    void playStateClip(int32_t state, int32_t direction);
    // The fill's scale for the HP left (0 when the maximum is 0).
    void updateHPFill();
    void dieNormally(int32_t source);
    void dieAsBoss();

    // The per-frame behaviour by kind.
    virtual void findHero(bool blocked);
    virtual void checkMoveBack(float dt);
    virtual void ai_normal(float dt);
    virtual void ai_big_guard(float dt);
    virtual void ai_big_teacher(float dt);
    virtual void ai_big_spTeacher(float dt);

public:
    void do_walk(float dt);
    void do_attack();
    // One step toward the target or along a wander; walls and map edges are never entered.
    void moveToNext(float dt);
    void initMove(const engine::Vec2& point);
    void changeActionToNext(const engine::Vec2& target);
    // The facing (4-7) of a heading, then the current state's clip for it.
    void changeDir(float radians);
    // The heading back into [-pi, pi].
    void checkRadians();
    // Wanders `frames` frames (-1 keeps the count), turning by up to `spread` to the turn side.
    void initSleepWalking(int32_t frames, float spread);
    bool isCollideWall(const engine::Vec2& point) const;
    bool isGoOut(const engine::Vec2& point) const;
    // A point 10 to 10 + spread px from `centre` outside the people walls, within 500 tries.
    bool getARandomPointArroundSp01NotInCollides(const engine::Vec2& centre, engine::Vec2* out, float spread) const;

protected:
    void setHeading(float radians);
    bool isHeldStill() const;
    // Makes overlapping enemies skip a step or turn a little.
    void pushCrowd();
    void refreshAttackBox();
    std::string nameWithId(const char* format) const;
    void splitThirdBoss();
    void wanderAfterSplit();

    int32_t m_ePreActionState = kSp01StateUnarmed;
    int32_t m_eCurActionState = kSp01StateUnarmed;
    int32_t m_eDirection = 5;
    MigSpriteNode* m_pAnim = nullptr;
    bool m_bRemove = false;
    engine::Vec2 m_pPrePosition;
    engine::Vec2 m_pNextPoint;
    bool m_bStopMoveTemp = false;
    float m_fRadians = 0.0f;
    float m_fRadiansSin = 0.1f;
    float m_fRadiansCos = 0.1f;
    engine::Rect m_rRedRect;
    engine::Rect m_rGreenRect;
    engine::Sprite* m_pHP_red = nullptr;
    engine::Sprite* m_pHP_green = nullptr;
    engine::Sprite* m_pLightCircle = nullptr;
    float m_fGreenRectWidth = 0.0f;
    float m_fHPHeight = 0.0f;
    int32_t m_nSp01PauseCount = -1;
    bool m_bMoveBackFromGun = false;
    float m_fMoveBackRadians = 0.0f;
    float m_fMoveBackAllCount = 0.0f;
    float m_fMoveBackSpeed = 0.0f;
    int32_t m_nCoinChance = 0;
    int32_t m_nCoinMax = 0;
    int32_t m_nCoinMin = 0;
    int32_t m_nHuojiantong = 0;
    int32_t m_nJiatelin = 0;
    int32_t m_nSunshineChance = 0;
    int32_t m_nSunshineMax = 0;
    int32_t m_nSunshineMin = 0;
    float m_fHurtToHero = 0.0f;
    int32_t m_nElite = 0;
    float m_fMoveSpeed = 0.0f;
    int32_t m_nHP = 0;
    int32_t m_nMaxHP = 0;
    int32_t m_nHPBeforeHurt = 0;
    int32_t m_nIDInSp01Info = 0;
    int32_t m_nVariationCount = 0;
    int32_t m_nSleepWalkingCount = 0;
    bool m_bRetargeted = false;
    bool m_bStuck = false;
    int32_t m_nDistanceToHero = 0;
    bool m_bTurnSide = false;
    int32_t m_nBlockedSteps = 0;
    float m_fBossTimer = 0.0f;
    float m_fBossElapsed = 0.0f;
    float m_fRedTimeLeft = 0.0f;
    std::string m_sSpawnName;
};
