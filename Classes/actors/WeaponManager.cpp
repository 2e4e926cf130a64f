/*
 * Turns a held fire stick into bullets and keeps those bullets moving. Each frame update asks the
 * HUD whether firing is possible, bulletLogic decides whether enough time has passed, and
 * createABullet matches the gun to a family whose function places the bullets and spends one
 * round. Hero and turret shots meet in placeBullet, which puts them in the list that update then
 * walks. The current slot index drives ammunition, speed and gun type lookups, so a change of slot
 * must be followed by changeCurGunShootAttribute, or the old gun's firing interval stays in force.
 */
#include "actors/WeaponManager.h"

#include <map>
#include <string>
#include <vector>

#include "actors/Bullet.h"
#include "actors/Hero.h"
#include "app/MusicHelper.h"
#include "battle/HudLayer.h"
#include "battle/IOBuiledLay.h"
#include "battle/MapDepth.h"
#include "battle/StageScene.h"
#include "engine/core/Actions.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Clock.h"
#include "engine/system/Log.h"
#include "state/GameRandom.h"
#include "state/GunSlotAttributes.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// Near the left edge and at mid-height, so the flash grows forward from the muzzle instead of
// around its own centre.
constexpr engine::Vec2 kFlashAnchor{0.04519774f, 0.5f};
constexpr float kFlashStartScale = 0.3f;

constexpr int32_t kShotgunPellets = 7;
constexpr float kShotgunSpacing = 2.0f;
// -15 ... +15 degrees, in radians.
constexpr double kShotgunOffsets[kShotgunPellets] = {-0.261799395, -0.17453293, -0.087266465, 0.0,
                                                      0.087266465,  0.17453293,  0.261799395};
constexpr double kShotgunJitter = 0.034906586;  // up to 2 degrees

// Both barrel counts are odd so that a true middle barrel exists: index 1 of 3, index 2 of 5.
constexpr int32_t kMachineGunBarrels = 3;
constexpr float kMachineGunSpacing = 5.0f;
constexpr int32_t kGatlingBarrels = 5;
constexpr float kGatlingSpacing = 8.0f;

// Seconds and microseconds joined into one number: 2 s and 500 us give 2000500.
int64_t wallMicros() {
    const engine::TimeOfDay t = engine::Clock::timeOfDay();
    return t.seconds * 1000000 + t.microseconds;
}

void removeFlash(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

// Null outside a battle or before the HUD exists, so callers test the result.
HudLayer* battleHud() {
    StageScene* stage = StageScene::stageScene;
    return stage ? stage->getm_pHud() : nullptr;
}

// One row per gun family: the test on the gun type, the sound and flash to use, and the member
// function that places the bullets.
struct Family {
    bool (*test)(int);
    const char* sound;
    const char* flash;
    void (WeaponManager::*fire)(const engine::Vec2&, Hero*, IOBuiledLay*);
};

// Tested in this order; the first match fires.
const Family kFamilies[] = {
    {&Tools::isShouQiang, "raw/shouqiang.mp3", WeaponManager::kFlashFrame, &WeaponManager::createAShouQiangB},
    {&Tools::isJujiQiang, "raw/baretter.mp3", WeaponManager::kBigFlashFrame, &WeaponManager::createAJuJiQiangB},
    {&Tools::isSanDanQiang, "raw/shotgun.mp3", WeaponManager::kFlashFrame, &WeaponManager::createASanDanQiangB},
    {&Tools::isJiaTeLing, "raw/m16.mp3", WeaponManager::kFlashFrame, &WeaponManager::createAJiaTeLingB},
    {&Tools::isHuojian, "raw/daodan.mp3", WeaponManager::kBigFlashFrame, &WeaponManager::createAHuoJianB},
    {&Tools::isJiQiang, "raw/m16.mp3", WeaponManager::kFlashFrame, &WeaponManager::createAJiQiangB},
};

}  // namespace

// Both arrays are retained here and released in the destructor. The slot map is a copy, so nothing
// done to the argument reaches m_mEquipGuns. The firing interval stays at kStartInterval until
// changeCurGunShootAttribute runs.
WeaponManager::WeaponManager() {
    m_pBullets = engine::Array::createWithCapacity(kBulletCapacity);
    engine::safeRetain(m_pBullets);
    m_pBulletPool = engine::Array::create();
    engine::safeRetain(m_pBulletPool);
    // The HUD is not built yet: the starting slot comes from the game state alone.
    std::map<int, int> slots = UISetLayerb::shared()->m_mEquipGuns;
    m_nCurGun = HudLayer::getDefaultGunID(slots);
}

WeaponManager::~WeaponManager() {
    engine::safeRelease(m_pBullets);
    engine::safeRelease(m_pBulletPool);
}

bool WeaponManager::slotInRange(int32_t slot) {
    return slot >= 0 && slot < UISetLayerb::kGunSlotNum;
}

void WeaponManager::addBullet(Bullet* bullet) {
    if (bullet && m_pBullets) m_pBullets->addObject(bullet);
}

void WeaponManager::removeBulletFromList(Bullet* bullet) {
    if (bullet && m_pBullets) m_pBullets->removeObject(bullet);
}

// ---- the per-frame step -------------------------------------------------------------------------

void WeaponManager::update(float dt) {
    // A slot outside 0-5 holds no gun: nothing is fired and nothing is asked of the HUD.
    if (HudLayer::m_bIsShooting && slotInRange(m_nCurGun)) {
        HudLayer* hud = battleHud();
        // Without a HUD nothing counts as reloading, so a loaded gun still fires.
        const bool reloading = hud && hud->getReloadFlag(m_nCurGun) != 0;
        const bool empty = isCurIdBulletIsNULL();
        if (!empty && !reloading) {
            bulletLogic(dt);
        } else if (empty && !reloading && hud) {
            // Covers a magazine found empty while the stick is held; the shot that spends the last
            // round asks for the reload itself in minusCurGunBulletOnce.
            hud->onAndBulletBtnPressed(nullptr);
        }
    }
    if (!m_pBullets) return;
    StageScene* stage = StageScene::stageScene;
    // The walk goes over the list as it was, so each bullet is updated once also when an
    // earlier one is removed in the same pass.
    for (engine::Ref* r : *m_pBullets) {
        // The cast is unchecked, so the list must hold nothing but Bullet objects.
        auto* bullet = static_cast<Bullet*>(r);
        bullet->update(dt);
        // Worked out after the bullet has moved, so the depth fits its new height on the map;
        // explosions are drawn above everything sorted by y.
        const int32_t depth = bullet->getm_eCurActionState() == kBulletExploding
                                  ? mapdepth::kTop
                                  : mapdepth::forY(bullet->getPositionY() - mapdepth::kBulletYOffset);
        if (engine::Node* parent = bullet->getParent()) parent->reorderChild(bullet, depth);
        // Kept as the last step, since the bullet may be gone once the stage has removed it.
        if (bullet->getm_bRemove() && stage) stage->removeABullet(bullet);
    }
}

// Opens on either of two clocks. The dt sum advances only while this method is called, so it
// stands still when the stick is released. The wall clock covers that gap for the first shot of a
// press: with an interval of 0.05, a press 200 ms after the last shot fires at once, while one
// after 30 ms must still wait.
void WeaponManager::bulletLogic(float dt) {
    m_fTimeSinceShot += dt;
    m_lTestMicros = wallMicros();
    const double millis = static_cast<double>(m_lTestMicros - m_lLastShotMicros) / 1000.0;
    const bool open = m_fTimeSinceShot > m_fTimeBulletInterval ||
                      (m_nCurHasShootNum == 0 && millis > static_cast<double>(m_fTimeBulletInterval * 1000.0f));
    if (!open) return;
    // The excess is dropped, not carried over: with an interval of 0.05 and frames of 0.02, shots
    // come every third frame, 0.06 s apart.
    m_fTimeSinceShot = 0.0f;
    StageScene* stage = StageScene::stageScene;
    Hero* hero = stage ? stage->getm_pHero() : nullptr;
    IOBuiledLay* map = stage ? stage->getm_pIOBuiledLay() : nullptr;
    if (hero) {
        // The firing pose is set before createABullet, which refreshes the gun box and takes the
        // muzzle from it.
        hero->changeAction(HudLayer::m_bIsHeld ? kHeroWalkFire : kHeroStandFire,
                           hero->getDir_From_To_Point(hero->getm_fRadians()), false);
    }
    createABullet(getCurGunType(), hero, map);
    // A count above 0 shuts the wall-clock path until the HUD zeroes it on the next press.
    ++m_nCurHasShootNum;
    m_lLastShotMicros = wallMicros();
}

// ---- one shot -----------------------------------------------------------------------------------

void WeaponManager::createABullet(int32_t /*gun*/, Hero* hero, IOBuiledLay* map) {
    if (!hero || !map) return;
    // Must come before the box is read, or the muzzle would be taken from an earlier pose.
    hero->updateGunBoundingBox();
    const engine::Rect box = hero->getm_rGunRedRect();
    const engine::Vec2 muzzle{box.origin.x, box.origin.y + box.size.height};
    const float aim = hero->getm_fRadians();

    // Remainders 0, 1 and 2 give a final width scale of 0.3, 0.4 or 0.5 and a height scale of 0.3,
    // 0.33 or 0.36, so that successive flashes differ.
    const float sx = 0.3f + 0.1f * static_cast<float>(gameRand() % 3);
    const float sy = 0.3f + 0.03f * static_cast<float>(gameRand() % 3);

    const int32_t gun = getCurGunType();
    for (const Family& family : kFamilies) {
        if (!family.test(gun)) continue;
        MusicHelper::shared()->playEffect(family.sound, false);
        engine::Sprite* flash = engine::Sprite::createWithSpriteFrameName(family.flash);
        // An empty sprite stands in when the frame is not found; the shot itself goes on either
        // way.
        if (!flash) flash = engine::Sprite::create();
        if (flash) {
            flash->setAnchorPoint(kFlashAnchor);
            flash->setPosition(muzzle);
            // Additive blending: the flash brightens what lies beneath it.
            flash->setBlendFunc({engine::blend::kOne, engine::blend::kOne});
            // Radians become degrees with the sign turned, because node rotation runs clockwise:
            // an aim of 1.5708 gives about -90.
            flash->setRotation(-(aim * kDegreesPerRadian));
            flash->setScale(kFlashStartScale);
            map->addChild(flash, mapdepth::forY(muzzle.y - mapdepth::kMuzzleYOffset));
            // The flash lives about 0.08 s: 0.04 growing, 0.01 holding, 0.03 fading, then it is
            // removed.
            flash->runAction(engine::Sequence::create(
                engine::ScaleTo::create(0.04f, sx, sy), engine::DelayTime::create(0.01f),
                engine::FadeOut::create(0.03f),
                // Not bound to the manager: the battle layer may delete it while a flash still runs.
                engine::CallFuncN::create(&removeFlash)));
        }
        (this->*family.fire)(muzzle, hero, map);
        return;
    }
    // A slot without a gun matches no family: no flash, no sound, no bullet.
}

// The bullet goes both into the map's children, to be drawn, and into the live list, to be
// updated; one missing from the list would hang still on the map. Without a map it is only listed,
// and update then skips its re-layering.
Bullet* WeaponManager::placeBullet(int32_t kind, const engine::Vec2& start, float angle, float speed,
                                   float hurtToHero, IOBuiledLay* map) {
    Bullet* bullet = getABulletFP();
    if (!bullet) return nullptr;
    bullet->init(kind, start, angle, 0, speed, hurtToHero);
    if (map) map->addChild(bullet, mapdepth::pickupForY(start.y));
    addBullet(bullet);
    return bullet;
}

// The hero is used unchecked here and in the other family functions; createABullet has already
// turned away a null one. The hurt value of 0 is the damage to the hero, which only turret shots
// carry.
void WeaponManager::createAShouQiangB(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map) {
    placeBullet(kBulletPistol, muzzle, hero->getm_fRadians(),
                getAttributeOfCurGunByID(m_nCurGun, GunSlotAttributes::kShootSpeed), 0.0f, map);
    minusCurGunBulletOnce();
}

void WeaponManager::createAJuJiQiangB(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map) {
    placeBullet(kBulletSniper, muzzle, hero->getm_fRadians(),
                getAttributeOfCurGunByID(m_nCurGun, GunSlotAttributes::kShootSpeed), 0.0f, map);
    minusCurGunBulletOnce();
}

void WeaponManager::createAHuoJianB(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map) {
    placeBullet(kBulletRocket, muzzle, hero->getm_fRadians(),
                getAttributeOfCurGunByID(m_nCurGun, GunSlotAttributes::kShootSpeed), 0.0f, map);
    minusCurGunBulletOnce();
}

// Seven pellets for one round. Their nominal angles lie 5 degrees apart and each is shifted by up
// to 2 degrees either way, so neighbours stay at least about 1 degree apart and never cross over.
void WeaponManager::createASanDanQiangB(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map) {
    const float aim = hero->getm_fRadians();
    const float speed = getAttributeOfCurGunByID(m_nCurGun, GunSlotAttributes::kShootSpeed);
    const std::vector<engine::Vec2> row =
        Tools::createOrderPointFromStartPos(muzzle, aim, kShotgunPellets, kShotgunSpacing);
    // Pellets take the row from its far end: pellet 0, at -15 degrees, starts from point 6. The
    // row must therefore hold all seven points for any pellet to fly.
    for (int32_t i = 0; i < kShotgunPellets && static_cast<size_t>(kShotgunPellets - 1 - i) < row.size(); ++i) {
        const double jitter = static_cast<double>(gameRand()) / 2147483648.0 * kShotgunJitter;
        const bool added = (gameRand() & 1) != 0;
        const double angle = static_cast<double>(aim) + kShotgunOffsets[i] + (added ? jitter : -jitter);
        placeBullet(kBulletPellet, row[static_cast<size_t>(kShotgunPellets - 1 - i)], static_cast<float>(angle),
                    speed, 0.0f, map);
    }
    minusCurGunBulletOnce();
}

// The cursor steps forward on each shot, and on even shots it is mirrored. From a fresh manager,
// three barrels fire in the order 1, 0, 0, 1, 2, 2 and then repeat.
void WeaponManager::fireFromBarrels(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map, int32_t barrels,
                                    float spacing) {
    ++m_nAutoShotCount;
    ++m_nBarrelIndex;
    // The cursor outlives a gun change, so this also brings it back into range: left at 4 by the
    // gatling, it steps to 5 and wraps to 0 for a three-barrel gun.
    if (m_nBarrelIndex > barrels - 1) m_nBarrelIndex = 0;
    const int32_t p = (m_nAutoShotCount % 2 != 0) ? m_nBarrelIndex : barrels - 1 - m_nBarrelIndex;
    const int32_t middle = (barrels - 1) / 2;
    const float aim = hero->getm_fRadians();
    // The middle barrel shoots straight and draws nothing.
    const float spread = p == middle ? 0.0f : Tools::getRandomDEGREEN1_2();
    const std::vector<engine::Vec2> row = Tools::createOrderPointFromStartPos(muzzle, aim, barrels, spacing);
    if (static_cast<size_t>(p) < row.size()) {
        // The factor grows with the distance from the middle and changes sign across it: of five
        // barrels, barrel 0 turns by 2 x spread and barrel 4 by -2 x spread.
        placeBullet(kBulletAuto, row[static_cast<size_t>(p)], aim + static_cast<float>(middle - p) * spread,
                    getAttributeOfCurGunByID(m_nCurGun, GunSlotAttributes::kShootSpeed), 0.0f, map);
    }
    minusCurGunBulletOnce();
}

void WeaponManager::createAJiQiangB(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map) {
    fireFromBarrels(muzzle, hero, map, kMachineGunBarrels, kMachineGunSpacing);
}

void WeaponManager::createAJiaTeLingB(const engine::Vec2& muzzle, Hero* hero, IOBuiledLay* map) {
    fireFromBarrels(muzzle, hero, map, kGatlingBarrels, kGatlingSpacing);
}

// Takes hurt, angle, speed, while placeBullet wants angle, speed, hurt. All are floats, so the
// compiler will not catch a swap.
void WeaponManager::createAPaoTaB(const engine::Vec2& point, IOBuiledLay* map, float hurt, float angle,
                                  float speed) {
    placeBullet(kBulletTurret, point, angle, speed, hurt, map);
}

// ---- ammunition and gun data --------------------------------------------------------------------

void WeaponManager::minusCurGunBulletOnce() {
    if (!slotInRange(m_nCurGun)) return;
    // A reference into the game state, so the subtraction below changes the stored magazine
    // directly.
    GunSlotAttributes& a = UISetLayerb::shared()->getGunSlotAttributes(m_nCurGun);
    a[GunSlotAttributes::kBulletsLeft] -= 1.0f;
    HudLayer* hud = battleHud();
    // The round is already spent at this point; only the display and the reload or gun change
    // depend on the HUD.
    if (!hud) return;
    hud->updateGunCapacityValue(m_nCurGun);
    hud->updateCurAndBulletSpriteShow();
    if (a[GunSlotAttributes::kBulletsLeft] > 0.0f) return;
    // Loadout slots reload when they run dry; the slots above them hold picked-up guns.
    if (m_nCurGun < UISetLayerb::kLoadoutSlotNum) {
        hud->onAndBulletBtnPressed(nullptr);
    } else {
        // A picked-up gun ran dry: back to the gun held before it.
        hud->changeGun(m_nPreGun);
    }
}

void WeaponManager::topUpCurGunBullet() {
    if (!slotInRange(m_nCurGun)) return;
    GunSlotAttributes& a = UISetLayerb::shared()->getGunSlotAttributes(m_nCurGun);
    // Fills the magazine straight from the slot's capacity, without going through the HUD's
    // reload.
    a[GunSlotAttributes::kBulletsLeft] = a[GunSlotAttributes::kCapacity];
    if (HudLayer* hud = battleHud()) hud->updateGunCapacityValue(m_nCurGun);
}

// A slot out of range reads as 0 and so counts as empty, which is why update checks the slot
// before asking.
bool WeaponManager::isCurIdBulletIsNULL() {
    return getAttributeOfCurGunByID(m_nCurGun, GunSlotAttributes::kBulletsLeft) <= 0.0f;
}

void WeaponManager::changeCurGunShootAttribute() {
    // A newly chosen gun starts its wait from zero and takes nothing over from the gun before it.
    m_fTimeSinceShot = 0.0f;
    const float interval = getAttributeOfCurGunByID(m_nCurGun, GunSlotAttributes::kBulletInterval);
    const float v = UISetLayerb::shared()->getCurSkillUpdateValue(7);
    // The upgrade value is a percentage taken off: an interval of 0.2 with a value of 25 becomes
    // 0.15, and 100 would bring it to 0.
    m_fTimeBulletInterval = interval - interval * (v / 100.0f);
}

float WeaponManager::getAttributeOfCurGunByID(int32_t slot, int32_t index) {
    if (!slotInRange(slot) || index < 0 || index >= static_cast<int32_t>(GunSlotAttributes::kCount)) {
        engine::logf(engine::LogLevel::Warn, "WeaponManager", "no gun attribute %d of slot %d", index, slot);
        return 0.0f;
    }
    return UISetLayerb::shared()->getGunSlotAttributes(slot)[static_cast<size_t>(index)];
}

int32_t WeaponManager::getCurGunType() {
    // Must precede the lookup, because operator[] on the map would insert an entry for a slot that
    // does not exist.
    if (!slotInRange(m_nCurGun)) return UISetLayerb::kNoGun;
    return UISetLayerb::shared()->m_mEquipGuns[m_nCurGun];
}

Bullet* WeaponManager::getABulletFP() {
    return Bullet::create();
}

void WeaponManager::rebirth() {
    StageScene* stage = StageScene::stageScene;
    if (!m_pBullets || !stage) return;
    // Works on a snapshot because removing a bullet changes the live list. It holds plain
    // pointers, so each bullet is handed over once and not touched again.
    const std::vector<engine::Ref*> live = m_pBullets->toVector();
    for (auto it = live.rbegin(); it != live.rend(); ++it) stage->removeABullet(static_cast<Bullet*>(*it));
}

// Does the same as the callback the flashes run, which is a free function and needs no manager.
void WeaponManager::juJiDanDaoCallBack(engine::Node* node) {
    removeFlash(node);
}
