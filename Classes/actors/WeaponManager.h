#pragma once
// The battle's weapon manager: the live bullets, the current gun slot and the shots of the
// current burst. Firing fills in here. Owned (deleted) by the battle layer.
#include <cstdint>

#include "engine/core/Array.h"

class Bullet;

class WeaponManager {
public:
    WeaponManager();
    virtual ~WeaponManager();
    WeaponManager(const WeaponManager&) = delete;
    WeaponManager& operator=(const WeaponManager&) = delete;

    // The current GunSlot (0-5); the starting slot is chosen when the HUD's gun slots exist.
    virtual int32_t getm_nCurGun() const { return m_nCurGun; }
    virtual void setm_nCurGun(int32_t slot) { m_nCurGun = slot; }
    // Shots since the fire stick was last pressed; the HUD zeroes it on a fresh press.
    virtual int32_t getm_nCurHasShootNum() const { return m_nCurHasShootNum; }
    virtual void setm_nCurHasShootNum(int32_t n) { m_nCurHasShootNum = n; }
    // The game state's gun in the current slot; a missing entry is created holding GunType 0.
    int32_t getCurGunType();

    engine::Array* getBullets() const { return m_pBullets; }
    void addBullet(Bullet* bullet);
    void removeBulletFromList(Bullet* bullet);
    // The battle layer's W step: moves bullets and hands finished ones to removeABullet.
    void update(float dt);

private:
    engine::Array* m_pBullets = nullptr;
    int32_t m_nCurGun = 0;
    int32_t m_nCurHasShootNum = 0;
};
