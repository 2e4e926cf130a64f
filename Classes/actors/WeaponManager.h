#pragma once
// The battle's weapon manager: the live bullets. Firing and guns fill in here. Owned (deleted)
// by the battle layer.
#include "engine/core/Array.h"

class Bullet;

class WeaponManager {
public:
    WeaponManager();
    virtual ~WeaponManager();
    WeaponManager(const WeaponManager&) = delete;
    WeaponManager& operator=(const WeaponManager&) = delete;

    engine::Array* getBullets() const { return m_pBullets; }
    void addBullet(Bullet* bullet);
    void removeBulletFromList(Bullet* bullet);
    // The battle layer's W step: moves bullets and hands finished ones to removeABullet.
    void update(float dt);

private:
    engine::Array* m_pBullets = nullptr;
};
