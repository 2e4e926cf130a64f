#pragma once
// The battle's weapon manager: the hero's current gun slot, the fire gate, each gun family's
// firing pattern with its flash and sound, the magazine with the hand-off to the HUD's reload,
// the map turrets' shots, and the live bullets, which it moves, re-layers and removes every
// frame. Bullets and flashes are children of the map layer. Owned (deleted) by the battle layer.
#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

class Bullet;
class Hero;
class IOBuiledLay;
namespace engine {
class Node;
}

class WeaponManager : public engine::Ref {
public:
    WeaponManager();
    ~WeaponManager() override;

    static constexpr float kStartInterval = 0.05f;
    static constexpr size_t kBulletCapacity = 10;
    static constexpr const char* kFlashFrame = "kaihuo1.png";
    static constexpr const char* kBigFlashFrame = "kaihuo2.png";

    // The per-frame step: fire, then every live bullet once.
    virtual void update(float dt);

    // ---- accessors, in slot order ----
    virtual engine::Array* getm_pBullets() const { return m_pBullets; }
    virtual void setm_pBullets(engine::Array* a) { engine::assignRetained(m_pBullets, a); }
    virtual int32_t getm_nPreGun() const { return m_nPreGun; }
    virtual void setm_nPreGun(int32_t slot) { m_nPreGun = slot; }
    // The current GunSlot (0-5).
    virtual int32_t getm_nCurGun() const { return m_nCurGun; }
    virtual void setm_nCurGun(int32_t slot) { m_nCurGun = slot; }
    // Shots since the fire stick was last pressed; the HUD zeroes it on a fresh press.
    virtual int32_t getm_nCurHasShootNum() const { return m_nCurHasShootNum; }
    virtual void setm_nCurHasShootNum(int32_t n) { m_nCurHasShootNum = n; }
    virtual float getm_fTimeBulletInterval() const { return m_fTimeBulletInterval; }
    virtual void setm_fTimeBulletInterval(float seconds) { m_fTimeBulletInterval = seconds; }
    // A pool nothing fills: every shot makes a new bullet.
    virtual engine::Array* getm_pBulletPool() const { return m_pBulletPool; }
    virtual void setm_pBulletPool(engine::Array* a) { engine::assignRetained(m_pBulletPool, a); }
    virtual int32_t getm_nGetIndex() const { return m_nGetIndex; }
    virtual void setm_nGetIndex(int32_t i) { m_nGetIndex = i; }

    // The fire gate; one shot when it opens.
    void bulletLogic(float dt);
    // One shot of the current gun: flash, sound, bullets. `gun` is looked up again.
    void createABullet(int32_t gun, Hero* hero, IOBuiledLay* map);
    void createAShouQiangB(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map);
    void createAJiQiangB(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map);
    void createASanDanQiangB(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map);
    void createAJuJiQiangB(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map);
    void createAJiaTeLingB(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map);
    void createAHuoJianB(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map);
    // A turret's shot: no sound, flash or ammunition.
    void createAPaoTaB(const engine::Vec2& point, IOBuiledLay* map, float hurt, float angle, float speed);

    void minusCurGunBulletOnce();
    void topUpCurGunBullet();
    bool isCurIdBulletIsNULL();
    // After every gun change: the current gun's interval less the fire-rate upgrade.
    void changeCurGunShootAttribute();
    // Value `index` (0-8) of a slot's attributes; 0 (logged) for a slot outside 0-5 or an index
    // outside 0-8.
    float getAttributeOfCurGunByID(int32_t slot, int32_t index);
    // The game state's gun in the current slot; a missing entry of a valid slot is created
    // holding GunType 0. A slot outside 0-5 answers 22 (no gun) and adds nothing.
    int32_t getCurGunType();
    Bullet* getABulletFP();
    // Every live bullet off the map, last first.
    void rebirth();
    // The end of a flash.
    void juJiDanDaoCallBack(engine::Node* node);

    // Kept for the battle layer's removal.
    void addBullet(Bullet* bullet);
    void removeBulletFromList(Bullet* bullet);

    // Where the machine-gun and gatling barrels stand.
    int32_t getAutoShotCount() const { return m_nAutoShotCount; }
    int32_t getBarrelIndex() const { return m_nBarrelIndex; }

private:
    static bool slotInRange(int32_t slot);
    // One bullet of `kind` on the map at `start`, flying at `angle`.
    Bullet* placeBullet(int32_t kind, const engine::Vec2& start, float angle, float speed, float hurtToHero,
                        IOBuiledLay* map);
    // The shared barrel cursor of the machine guns and the gatling: one bullet from a row of
    // `barrels` points `spacing` apart.
    void fireFromBarrels(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map, int32_t barrels, float spacing);

    engine::Array* m_pBullets = nullptr;
    int32_t m_nPreGun = 0;
    int32_t m_nCurGun = 0;
    int32_t m_nCurHasShootNum = 0;
    int32_t m_nAutoShotCount = 0;
    int32_t m_nBarrelIndex = 0;
    float m_fTimeSinceShot = 0.0f;
    int64_t m_lLastShotMicros = 0;
    int64_t m_lTestMicros = 0;
    float m_fTimeBulletInterval = kStartInterval;
    engine::Array* m_pBulletPool = nullptr;
    int32_t m_nGetIndex = -1;
};
