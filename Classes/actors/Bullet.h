#pragma once
// One projectile on the battle map: a shot of the hero's guns or of a map turret. It flies a
// fixed distance per frame along its angle (the rocket steers), draws a trail, stops at bullet
// walls and the map's margin, hurts enemies, turrets or (turret shots) the hero through their
// damage operations, and ends with sparks, blood or an explosion. The weapon manager updates it
// and takes it off once its remove flag is set.
#include <cstdint>

#include "actors/ActionSprite.h"
#include "animation/KeyFrameEventProtocol.h"
#include "engine/core/Array.h"
#include "engine/core/Geometry.h"

namespace engine {
class Sprite;
}

// The actor's kind number of a bullet, which is also its damage source.
enum BulletKind : int32_t {
    kBulletPistol = 20,
    kBulletUnused = 21,
    kBulletSniper = 22,
    kBulletPellet = 23,
    kBulletRocket = 24,
    kBulletAuto = 25,  // machine guns and the gatling
    kBulletTurret = 27,
};

enum ActionState_Bullet : int32_t {
    kBulletFlying = 0,
    kBulletHitWall = 2,
    kBulletHitBody = 3,
    kBulletExploding = 4,
};

class Bullet : public ActionSprite, public KeyFrameEventProtocol {
public:
    ENGINE_CREATE_FUNC(Bullet)
    ~Bullet() override;

    static constexpr float kMargin = 50.0f;
    static constexpr float kTrailLimit = 350.0f;
    static constexpr float kRocketTurnDegrees = 11.0f;
    static constexpr float kRocketSearchRange = 600.0f;
    static constexpr float kRocketRetargetReach = 30.0f;
    static constexpr int32_t kBlastRadius = 150;
    static constexpr float kBlastDelay = 0.1f;
    static constexpr int kExhaustTag = 100;
    static constexpr const char* kTrailFrame = "tuowei.png";
    static constexpr const char* kExhaustFile = "particle/huojiantong.plist";
    static constexpr const char* kBlastSound = "raw/zadan.mp3";

    // ---- accessors, in slot order ----
    virtual int32_t getm_eCurActionState() const { return m_eCurActionState; }
    virtual void setm_eCurActionState(int32_t state) { m_eCurActionState = state; }
    virtual engine::Vec2 getm_pInitPos() const { return m_pInitPos; }
    virtual void setm_pInitPos(const engine::Vec2& p) { m_pInitPos = p; }
    virtual engine::Vec2 getm_pPrePos() const { return m_pPrePos; }
    virtual void setm_pPrePos(const engine::Vec2& p) { m_pPrePos = p; }
    virtual float getm_fSpeed() const { return m_fSpeed; }
    virtual void setm_fSpeed(float speed) { m_fSpeed = speed; }
    virtual bool getm_bRemove() const { return m_bRemove; }
    virtual void setm_bRemove(bool remove) { m_bRemove = remove; }
    virtual int32_t getm_nSleeptime() const { return m_nSleeptime; }
    virtual void setm_nSleeptime(int32_t frames) { m_nSleeptime = frames; }
    virtual int32_t getm_nLifeLength() const { return m_nLifeLength; }
    virtual void setm_nLifeLength(int32_t n) { m_nLifeLength = n; }
    virtual float getm_fHasMoveLengthToUseStreak() const { return m_fHasMoveLengthToUseStreak; }
    virtual void setm_fHasMoveLengthToUseStreak(float length) { m_fHasMoveLengthToUseStreak = length; }
    virtual int32_t getIndex() const { return m_nIndex; }
    virtual void setIndex(int32_t index) { m_nIndex = index; }
    virtual engine::Array* getm_pJuJiHasHurtSp01() const { return m_pJuJiHasHurtSp01; }
    virtual void setm_pJuJiHasHurtSp01(engine::Array* a) { engine::assignRetained(m_pJuJiHasHurtSp01, a); }
    virtual float getm_fHurtToHero() const { return m_fHurtToHero; }
    virtual void setm_fHurtToHero(float hurt) { m_fHurtToHero = hurt; }
    virtual engine::Vec2 getm_pWillGoToPos() const { return m_pWillGoToPos; }
    virtual void setm_pWillGoToPos(const engine::Vec2& p) { m_pWillGoToPos = p; }
    virtual float getm_fRotate() const { return m_fRotate; }
    virtual void setm_fRotate(float radians) { m_fRotate = radians; }
    virtual float getm_fRadiansSin() const { return m_fRadiansSin; }
    virtual void setm_fRadiansSin(float v) { m_fRadiansSin = v; }
    virtual float getm_fRadiansCos() const { return m_fRadiansCos; }
    virtual void setm_fRadiansCos(float v) { m_fRadiansCos = v; }
    // The kind's picture, trail and first target; always true.
    virtual bool init(int32_t kind, const engine::Vec2& start, float angle, int32_t sleep, float speed,
                      float hurtToHero);
    void KeyFrameEvent(MigSpriteNode* node, KeyFrameEventParameter* parameter) override;
    void animationDone(MigSpriteNode* node) override;

    bool init() override;
    void initData();
    // The weapon manager's per-frame call.
    void update();
    void update(float /*dt*/) override { update(); }
    void changeState(int32_t state);
    // Children and actions gone; the battle layer calls it before taking the bullet off.
    void destroy();
    void do_Die() { m_bRemove = true; }
    // Past the map's 50-pixel margin (strictly).
    bool isGoOut() const;
    bool isHitWall() const;
    // The rocket's next target: the nearest enemy within reach, else straight ahead.
    void findSp01();
    void huojiantongHurtCallBack();
    void actionDoneCallBack();

    engine::Sprite* getPicture() const { return m_pPicture; }
    engine::Sprite* getTrail() const { return m_pTrail; }

protected:
    Bullet() = default;

private:
    void straightFlight();
    void rocketFlight();
    void turretFlight();
    // Enemies and turrets at the bullet's point; false when the step ends there.
    bool hitTargets();
    // The picture child of a frame; an empty sprite when the frame is missing.
    static engine::Sprite* frameSprite(const char* frame);
    void addPicture(const char* frame, const engine::Vec2& anchor);
    void addTrail();
    void hidePictureAndTrail();
    void showSparks();
    void showBlood();
    void explode();
    bool alreadyHurt(engine::Ref* target) const;

    int32_t m_eCurActionState = kBulletFlying;
    engine::Vec2 m_pInitPos;
    engine::Vec2 m_pPrePos;
    float m_fSpeed = 0.0f;
    bool m_bRemove = false;
    int32_t m_nSleeptime = 0;
    engine::Sprite* m_pPicture = nullptr;
    engine::Sprite* m_pTrail = nullptr;
    int32_t m_nLifeLength = 0;
    float m_fHasMoveLengthToUseStreak = 0.0f;
    int32_t m_nIndex = 0;
    engine::Array* m_pJuJiHasHurtSp01 = nullptr;
    float m_fHurtToHero = 0.0f;
    engine::Vec2 m_pWillGoToPos;
    float m_fRotate = 0.0f;
    float m_fRadiansSin = 0.0f;
    float m_fRadiansCos = 0.0f;
};
