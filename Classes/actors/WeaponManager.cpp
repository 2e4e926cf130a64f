#include "actors/WeaponManager.h"

#include "actors/Bullet.h"
#include "battle/StageScene.h"
#include "state/UISetLayerb.h"

WeaponManager::WeaponManager() {
    m_pBullets = engine::Array::create();
    engine::safeRetain(m_pBullets);
}

WeaponManager::~WeaponManager() {
    engine::safeRelease(m_pBullets);
}

void WeaponManager::addBullet(Bullet* bullet) {
    if (bullet && m_pBullets) m_pBullets->addObject(bullet);
}

void WeaponManager::removeBulletFromList(Bullet* bullet) {
    if (bullet && m_pBullets) m_pBullets->removeObject(bullet);
}

void WeaponManager::update(float dt) {
    if (!m_pBullets) return;
    for (engine::Ref* r : *m_pBullets) {
        auto* bullet = static_cast<Bullet*>(r);
        bullet->update(dt);
        if (bullet->getm_bRemove() && StageScene::stageScene) StageScene::stageScene->removeABullet(bullet);
    }
}

int32_t WeaponManager::getCurGunType() {
    return UISetLayerb::shared()->m_mEquipGuns[m_nCurGun];
}
