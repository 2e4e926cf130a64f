#pragma once
// The player's hero on the map: a body animation and a gun animation drawn on one actor, a state
// machine of six states, sixteen facings, walking at a fixed speed with sliding along walls and,
// in the automatic-aim control mode, turning by itself toward the nearest enemy. The battle
// layer drives it; the HUD's sticks reach it through the battle layer's stick callbacks.
// Health keeps the protection countdown and the low-health warning.
#include <cstdint>

#include "actors/ActionSprite.h"
#include "animation/KeyFrameEventProtocol.h"
#include "engine/core/Geometry.h"

class MigSpriteNode;
namespace engine {
class ProgressTimer;
class Sprite;
}  // namespace engine

enum ActionState_Hero : int32_t {
    kHeroStand = 0,
    kHeroWalk = 1,
    kHeroStandFire = 2,
    kHeroWalkFire = 3,
    kHeroHurt = 4,
    kHeroDie = 5,
};

// Facing and stick direction in 22.5-degree sectors, clockwise on screen from the right. The
// hero uses the sixteen values 0-3 and 8-19.
enum EightDirection : int32_t {
    kDirUp = 0,
    kDirDown = 1,
    kDirLeft = 2,
    kDirRight = 3,
};

class Hero : public ActionSprite, public KeyFrameEventProtocol {
public:
    ENGINE_CREATE_FUNC(Hero)
    ~Hero() override;

    static constexpr float kProtectionSeconds = 3.0f;
    static constexpr float kBaseWalkSpeed = 125.0f;
    static constexpr float kWalkSpeedFactor = 1.1f;
    static constexpr float kSecondHeroHPFactor = 1.2f;
    static constexpr float kSpeedBoostFactor = 1.3f;
    // Walking stops this far from every map edge.
    static constexpr float kMapMargin = 20.0f;
    // The automatic aim looks for targets closer than this.
    static constexpr float kAutoAimRange = 447.0f;
    // Where the move lesson sends the hero, and how close counts as there.
    static constexpr float kMoveLessonTargetX = 1080.0f;
    static constexpr float kMoveLessonTargetY = 455.0f;
    static constexpr float kMoveLessonReach = 20.0f;
    static constexpr float kDegreesPerRadian = 57.29578f;

    // ---- accessors, in slot order ----
    virtual int32_t getm_ePreActionState() const { return m_ePreActionState; }
    virtual void setm_ePreActionState(int32_t state) { m_ePreActionState = state; }
    virtual int32_t getm_eCurActionState() const { return m_eCurActionState; }
    virtual void setm_eCurActionState(int32_t state) { m_eCurActionState = state; }
    virtual int32_t getm_eNextActionState() const { return m_eNextActionState; }
    virtual void setm_eNextActionState(int32_t state) { m_eNextActionState = state; }
    virtual int32_t getm_eDirection() const { return m_eDirection; }
    virtual void setm_eDirection(int32_t direction) { m_eDirection = direction; }
    virtual float getm_fWalkSpeed() const { return m_fWalkSpeed; }
    virtual void setm_fWalkSpeed(float speed) { m_fWalkSpeed = speed; }
    virtual float getm_fRadians() const { return m_fRadians; }
    virtual void setm_fRadians(float radians) { m_fRadians = radians; }
    virtual float getm_fAimRadians() const { return m_fAimRadians; }
    virtual void setm_fAimRadians(float radians) { m_fAimRadians = radians; }
    virtual engine::Rect getm_rBodyRedRect() const { return m_rBodyRedRect; }
    virtual void setm_rBodyRedRect(const engine::Rect& r) { m_rBodyRedRect = r; }
    virtual engine::Rect getm_rBodyGreenRect() const { return m_rBodyGreenRect; }
    virtual void setm_rBodyGreenRect(const engine::Rect& r) { m_rBodyGreenRect = r; }
    virtual engine::Rect getm_rGunRedRect() const { return m_rGunRedRect; }
    virtual void setm_rGunRedRect(const engine::Rect& r) { m_rGunRedRect = r; }
    virtual float getm_fHP() const { return m_fHP; }
    virtual void setm_fHP(float hp) { m_fHP = hp; }
    virtual float getm_fMaxHP() const { return m_fMaxHP; }
    virtual void setm_fMaxHP(float hp) { m_fMaxHP = hp; }
    virtual MigSpriteNode* getm_pBodyAnim() const { return m_pBodyAnim; }
    virtual void setm_pBodyAnim(MigSpriteNode* anim);
    virtual MigSpriteNode* getm_pGunAnim() const { return m_pGunAnim; }
    virtual void setm_pGunAnim(MigSpriteNode* anim);
    virtual engine::ProgressTimer* getm_pAndBulletProgressTimer() const { return m_pAndBulletProgressTimer; }
    virtual void setm_pAndBulletProgressTimer(engine::ProgressTimer* timer);
    virtual engine::Sprite* getm_pInvincibleSprite() const { return m_pInvincibleSprite; }
    virtual void setm_pInvincibleSprite(engine::Sprite* sprite);
    virtual int32_t getm_nHasGetHurtNum() const { return m_nHasGetHurtNum; }
    virtual void setm_nHasGetHurtNum(int32_t n) { m_nHasGetHurtNum = n; }
    // The hero's own key frames mean nothing.
    void KeyFrameEvent(MigSpriteNode* node, KeyFrameEventParameter* parameter) override;
    // Only the gun's firing clip ends: back to walking or standing.
    void animationDone(MigSpriteNode* node) override;

    bool init() override;
    // The battle layer's H step.
    void update(float dt) override;

    // The only way states and facings change. Without force nothing happens when both are the
    // current ones; states 4 and 5 keep the clips that were playing.
    void changeAction(int32_t state, int32_t direction, bool force);

    // The facing of a screen angle in degrees, clockwise from the right; a NaN keeps `fallback`.
    static int32_t dirForDegrees(float degrees, int32_t fallback);
    // The facing of an angle (radians, counter-clockwise, y up).
    int32_t getDir_From_To_Point(float radians) const;
    // Stores the angle of (to - from) as the hero's radians and returns its facing.
    int32_t getDir_From_To_Point(const engine::Vec2& from, const engine::Vec2& to);

    // Mounts the gun at the top-left corner of the body's attack box.
    void rightGunAndBodyPosition();
    void updateBodyTwoBoundingBox();
    // The weapon manager calls this before placing a new bullet at the muzzle.
    void updateGunBoundingBox();
    // The reload ring at fraction x 100 percent.
    void updateAndBulletProgress(float fraction);

    // One step with the map's margins and the walls for people, sliding along x or y.
    void checkCollidesToAddPos(const engine::Vec2& step);
    // Walks along the HUD's move direction for dt.
    void changeHeroPos(float dt);
    // Walking; also the move lesson's arrival.
    void do_ActionMove(float dt);
    void do_ActionMoveFire(float dt);
    // Hurt: moves while the move stick is held.
    void do_ActionHurt(float dt);
    void do_ActionStand() {}
    void do_ActionStandFire() {}
    void do_ActionDie() {}

    // This frame's movement vector.
    const engine::Vec2& getStep() const { return m_pStep; }

    // Only state 0 (the 3-second protection) exists.
    void initAllHeroState() { m_fHeroState0 = -1.0f; }
    void addOneHeroState(int32_t index);
    void updateHeroState(float dt);
    // Active only while time is left: a countdown that lands on exactly 0 protects no more.
    bool isHeroHasAHeroState(int32_t index) const { return index == 0 && m_fHeroState0 > 0.0f; }
    float getHeroStateLeft(int32_t index) const { return index == 0 ? m_fHeroState0 : -1.0f; }
    // The HUD's green bar blinks while HP is at most 70 % of the maximum.
    void doHPAction();
    bool isLowHealthWarningOn() const { return m_bLowHealthBlink; }

    // One hit: dodged by chance, halved by the defence boost; at 0 HP the battle is lost.
    void do_Hurt(float damage);
    // HP + delta, kept between 0 and the maximum.
    void alter_m_nHP(float delta);
    // The effect of a collected pickup of that PropKind.
    void hitProps(int32_t kind, int32_t value);
    // The pickup sparkle, moving with the hero.
    void add_Particle_1();
    // Makes a GunSlot current; a loadout slot is remembered before a temporary gun.
    void changeGunType(int32_t slot);

    static constexpr int kHurtFlashZ = 2147483647;
    static constexpr const char* kHurtFlashFrame = "fullScreen01.png";
    static constexpr const char* kPickupParticle = "particle/heroAddDropGoods.plist";

protected:
    Hero() = default;

private:
    // The gun the weapon manager holds now (the game state's when there is none).
    static int32_t currentGunType();
    void playClips(int32_t state, int32_t direction);
    // The move lesson's arrival: the lesson's pictures go, its enemy comes, shooting is next.
    void startShootingLesson();
    void showHurtFlash();
    // The HUD's green bar at HP / max HP (0 when the maximum is 0).
    void scaleHUDBar();

    int32_t m_ePreActionState = kHeroStand;
    int32_t m_eCurActionState = kHeroStand;
    int32_t m_eNextActionState = kHeroStand;
    int32_t m_eDirection = kDirDown;
    float m_fWalkSpeed = 5.0f;
    float m_fRadians = 0.0f;
    float m_fAimRadians = 0.0f;
    engine::Rect m_rBodyRedRect;
    engine::Rect m_rBodyGreenRect;
    engine::Rect m_rGunRedRect;
    float m_fHP = 0.0f;
    float m_fMaxHP = 0.0f;
    MigSpriteNode* m_pBodyAnim = nullptr;
    MigSpriteNode* m_pGunAnim = nullptr;
    engine::ProgressTimer* m_pAndBulletProgressTimer = nullptr;
    engine::Sprite* m_pInvincibleSprite = nullptr;
    int32_t m_nHasGetHurtNum = 0;
    float m_fHeroState0 = -1.0f;
    engine::Vec2 m_pStep;
    bool m_bLowHealthBlink = false;
};
