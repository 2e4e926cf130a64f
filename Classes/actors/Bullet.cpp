/*
 * Moves a projectile one step per update, tests its point against walls and targets, and turns a
 * hit into a state change. changeState starts the effect for the new state, the effect's animation
 * ends in actionDoneCallBack, and that sets the remove flag; leaving the map sets the flag
 * directly. The owner polls the flag and takes the bullet off. Only a flying bullet is stepped, so
 * after a hit nothing moves or hurts any more except the rocket's delayed blast. The plain init
 * must run before the one with arguments, as it creates the hit list.
 */
#include "actors/Bullet.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/Hero.h"
#include "actors/Sp01.h"
#include "actors/Turret.h"
#include "app/MusicHelper.h"
#include "battle/IOBuiledLay.h"
#include "battle/Sp01Boss.h"
#include "battle/StageScene.h"
#include "engine/core/Actions.h"
#include "engine/core/Dictionary.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "state/GameRandom.h"
#include "state/Tools.h"

namespace {

// Flight angles are radians growing counter-clockwise, node rotation is degrees growing clockwise,
// hence the minus sign at each conversion.
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
constexpr engine::Vec2 kCentreAnchor{0.5f, 0.5f};
constexpr engine::Vec2 kTailAnchor{0.0f, 0.5f};

// Null while there is no stage, so callers test the result.
Sp01Boss* director() {
    StageScene* stage = StageScene::stageScene;
    return stage ? stage->getm_pSp01Boss() : nullptr;
}

// A boss with its guard up: a bullet still hurts it but strikes sparks.
bool isGuarding(const Sp01* enemy) {
    // State numbers are read per kind: 12 is a guard for kSp01Boss2 but not for kSp01Boss01.
    const int32_t s = enemy->getm_eCurActionState();
    switch (enemy->getKind()) {
        case kSp01Boss01:
            return s >= 8 && s <= 11;
        case kSp01Boss2:
            return s >= 12 && s <= 15;
        case kSp01Boss03:
            return s >= 16 && s <= 18;
        default:
            return false;
    }
}

// "prefix0%i.png" for 1 to last.
engine::Animation* numberedFrames(const char* prefix, int last, float delay) {
    std::vector<std::string> names;
    for (int i = 1; i <= last; ++i) {
        char name[64];
        // The zero is fixed text, so last must stay below 10. Prefix "fire_" with last 4 gives
        // fire_01.png to fire_04.png.
        std::snprintf(name, sizeof name, "%s0%i.png", prefix, i);
        names.emplace_back(name);
    }
    return engine::Animation::create(names, delay);
}

}  // namespace

// The hit list is the only object held by a reference here; picture and trail are plain pointers
// to children.
Bullet::~Bullet() {
    engine::safeRelease(m_pJuJiHasHurtSp01);
}

bool Bullet::init() {
    if (!ActionSprite::init()) return false;
    setm_pJuJiHasHurtSp01(engine::Array::create());
    initData();
    return true;
}

// Resets what changes during a flight. The sprite pointers are cleared without removing the
// children, and speed, angle and damage are left to the init with arguments. Emptying the hit list
// lets the same enemies be hurt again.
void Bullet::initData() {
    m_pPicture = nullptr;
    m_pTrail = nullptr;
    m_bRemove = false;
    m_eCurActionState = kBulletFlying;
    m_nSleeptime = 0;
    m_nLifeLength = 0;
    m_fHasMoveLengthToUseStreak = 0.0f;
    m_fRadiansSin = 0.0f;
    m_fRadiansCos = 0.0f;
    if (m_pJuJiHasHurtSp01) m_pJuJiHasHurtSp01->removeAllObjects();
}

engine::Sprite* Bullet::frameSprite(const char* frame) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    if (!s) {
        engine::logWarn("Bullet", std::string("missing frame ") + frame);
        s = engine::Sprite::create();
    }
    return s;
}

void Bullet::addPicture(const char* frame, const engine::Vec2& anchor) {
    m_pPicture = frameSprite(frame);
    if (!m_pPicture) return;
    m_pPicture->setAnchorPoint(anchor);
    addChild(m_pPicture);
}

void Bullet::addTrail() {
    m_pTrail = frameSprite(kTrailFrame);
    if (!m_pTrail) return;
    // Anchored at its right end, so it stretches back from the bullet's point.
    m_pTrail->setAnchorPoint({1.0f, 0.5f});
    // Starts without length; straightFlight stretches it by the distance flown.
    m_pTrail->setScaleX(0.0f);
    addChild(m_pTrail);
}

// Expects freshly reset fields: the trail length and the hit list are not cleared here, and
// sprites are added to whatever children exist.
bool Bullet::init(int32_t kind, const engine::Vec2& start, float angle, int32_t sleep, float speed,
                  float hurtToHero) {
    m_pInitPos = start;
    m_nClass_Id = kind;
    m_fRotate = angle;
    // Worked out once, because a straight shot keeps its angle. At speed 10, angle 0 steps by (10,
    // 0) and a quarter turn by (0, 10). The rocket steers by the node's rotation instead.
    m_fRadiansSin = std::sin(angle);
    m_fRadiansCos = std::cos(angle);
    m_nSleeptime = sleep;
    m_fSpeed = speed;
    m_fHurtToHero = hurtToHero;
    setRotation(-(angle * kDegreesPerRadian));
    setPosition(start);
    switch (kind) {
        case kBulletPistol:
            addPicture("shouqiangzidan.png", kCentreAnchor);
            break;
        case kBulletAuto:
            addPicture("jiqiangzidan.png", kCentreAnchor);
            addTrail();
            break;
        case kBulletTurret:
            addPicture("guaizidan1.png", kCentreAnchor);
            break;
        case kBulletSniper:
            addPicture("jujizidan.png", kTailAnchor);
            addTrail();
            break;
        case kBulletPellet: {
            // Added before the picture and so drawn beneath it.
            addTrail();
            addPicture("sandanzidan-.png", kCentreAnchor);
            // The remainder runs from 0 to 98, so t lies between 0.05 * 0.64 = 0.032 s and 0.148 *
            // 0.64 = 0.095 s. The pellet waits t and fades for t, which gives it a life of about
            // 0.06 to 0.19 s.
            const float t = (0.05f + 0.001f * static_cast<float>(gameRand() % 99)) * 0.64f;
            if (m_pPicture) {
                m_pPicture->runAction(engine::Sequence::create(
                    engine::DelayTime::create(t), engine::FadeOut::create(t),
                    engine::CallFunc::create(this, ENGINE_CALLFUNC_SELECTOR(Bullet::actionDoneCallBack))));
            }
            break;
        }
        case kBulletRocket: {
            addPicture("rpgzidan01.png", kCentreAnchor);
            if (engine::ParticleSystem* exhaust = engine::ParticleSystem::create(kExhaustFile)) {
                exhaust->setAnchorPoint(kTailAnchor);
                exhaust->setAutoRemoveOnFinish(true);
                // The node's own x axis points along the flight, so a negative x is behind the
                // rocket.
                exhaust->setPosition({-15.0f, 0.0f});
                exhaust->setPositionType(engine::ParticlePositionType::Relative);
                exhaust->setScaleX(-1.0f);
                addChild(exhaust, 1, kExhaustTag);
            }
            m_eCurActionState = kBulletFlying;
            // Needs the position and rotation set above: the search starts at the one, and the
            // straight-ahead fallback follows the other.
            findSp01();
            break;
        }
        default:
            break;
    }
    return true;
}

void Bullet::KeyFrameEvent(MigSpriteNode* /*node*/, KeyFrameEventParameter* /*parameter*/) {}

// Retires a bullet when a clip ends, if its state fits its kind: a rocket must be exploding, most
// others must have hit something. Kinds outside 20 to 25 are ignored, so a turret shot (27) ends
// only through actionDoneCallBack.
void Bullet::animationDone(MigSpriteNode* /*node*/) {
    const int32_t kind = m_nClass_Id;
    if (kind < kBulletPistol || kind > kBulletAuto) return;
    const int32_t s = m_eCurActionState;
    if (kind == kBulletUnused) {
        if (s == kBulletFlying || s == kBulletHitBody) do_Die();
    } else if (kind == kBulletRocket) {
        if (s == kBulletExploding) do_Die();
    } else if (s == kBulletHitWall || s == kBulletHitBody) {
        do_Die();
    }
}

// ---- the per-frame step -------------------------------------------------------------------------

void Bullet::update() {
    // Holds the bullet back, hidden, for whole frames. With 2, the first call leaves 1, the second
    // leaves 0 and shows it, and the third is the first to move it.
    if (m_nSleeptime >= 1) {
        setVisible(false);
        --m_nSleeptime;
        if (m_nSleeptime == 0) setVisible(true);
        return;
    }
    if (m_eCurActionState != kBulletFlying) return;
    switch (m_nClass_Id) {
        case kBulletPistol:
        case kBulletSniper:
        case kBulletPellet:
        case kBulletAuto:
            straightFlight();
            break;
        case kBulletRocket:
            rocketFlight();
            break;
        case kBulletTurret:
            turretFlight();
            break;
        default:
            break;
    }
}

bool Bullet::isGoOut() const {
    const engine::Vec2& p = getPosition();
    return p.x < -kMargin || p.x > StageScene::m_FMapWidth + kMargin || p.y > StageScene::m_FMapHeight + kMargin ||
           p.y < -kMargin;
}

// Without a stage or a map there are no walls and the answer is false.
bool Bullet::isHitWall() const {
    StageScene* stage = StageScene::stageScene;
    IOBuiledLay* map = stage ? stage->getm_pIOBuiledLay() : nullptr;
    return map && map->isPointInCollides_Bullet(getPosition());
}

bool Bullet::alreadyHurt(engine::Ref* target) const {
    return m_pJuJiHasHurtSp01 && m_pJuJiHasHurtSp01->containsObject(target);
}

void Bullet::straightFlight() {
    // Tested before the move, so a bullet already past the margin does no more damage.
    if (isGoOut()) {
        m_bRemove = true;
        return;
    }
    setPosition(getPosition() + engine::Vec2{m_fRadiansCos * m_fSpeed, m_fRadiansSin * m_fSpeed});
    const int32_t kind = m_nClass_Id;
    // The sniper's trail grows for the whole flight, the other two stop at the limit. The test
    // precedes the addition, so the length can pass 350 by part of a step: at speed 40 it goes
    // from 320 to 360 and stays there.
    if (kind == kBulletSniper ||
        ((kind == kBulletPellet || kind == kBulletAuto) && m_fHasMoveLengthToUseStreak < kTrailLimit)) {
        m_fHasMoveLengthToUseStreak += m_fSpeed;
    }
    if (m_pTrail) {
        // A missing trail frame has width 0: the trail then stays unscaled to nothing.
        const float width = m_pTrail->getContentSize().width;
        m_pTrail->setScaleX(width > 0.0f ? m_fHasMoveLengthToUseStreak / width : 0.0f);
    }
    // Walls go first: a point inside a wall hurts nobody who stands there.
    if (isHitWall()) {
        changeState(kBulletHitWall);
        return;
    }
    hitTargets();
}

// Tests a single point, not the picture's area. Sniper shots and pellets stay in flight and can
// hurt several targets, each one once; the other kinds stop at the first.
bool Bullet::hitTargets() {
    Sp01Boss* boss = director();
    if (!boss) return true;
    const engine::Vec2 p = getPosition();
    const int32_t kind = m_nClass_Id;
    if (engine::Array* enemies = boss->getm_pSp01s()) {
        for (engine::Ref* r : *enemies) {
            auto* enemy = static_cast<Sp01*>(r);
            // A stopping bullet takes this state at its first victim, which ends this loop and
            // keeps the turret loop from hurting a second target.
            if (m_eCurActionState == kBulletHitBody) break;
            if (enemy->bCanNotHurt() || !enemy->getm_rGreenRect().containsPoint(p)) continue;
            if (kind == kBulletSniper || kind == kBulletPellet) {
                if (alreadyHurt(enemy)) continue;
                // A piercing shot can be inside the same enemy for several frames. At speed 20,
                // one 60 units wide would be hurt about three times without this entry.
                m_pJuJiHasHurtSp01->addObject(enemy);
                enemy->changeToHurt(kind);
                if (kind == kBulletPellet) enemy->initMoveBackFromGun(m_fRotate, 1, m_fSpeed);
            } else {
                enemy->changeToHurt(kind);
                // The damage is already dealt; the guard only swaps blood for sparks. The return
                // is needed because the loops stop on the body state alone and would go on to hurt
                // others after a wall state.
                if (isGuarding(enemy)) {
                    changeState(kBulletHitWall);
                    return false;
                }
                changeState(kBulletHitBody);
            }
        }
    }
    if (engine::Dictionary* turrets = boss->getm_pPTSp01s()) {
        for (const std::string& name : turrets->allKeys()) {
            if (m_eCurActionState == kBulletHitBody) break;
            // The cast gives null for a null entry as well as for an object of another class; both
            // are passed over.
            auto* turret = dynamic_cast<Turret*>(turrets->objectForKey(name));
            if (!turret || turret->bCanNotHurtPT() || !turret->getm_rGreenRect().containsPoint(p)) continue;
            if (kind == kBulletSniper || kind == kBulletPellet) {
                if (alreadyHurt(turret)) continue;
                m_pJuJiHasHurtSp01->addObject(turret);
                turret->changeToHurt(kind);
            } else {
                turret->changeToHurt(kind);
                changeState(kBulletHitBody);
            }
        }
    }
    return true;
}

void Bullet::rocketFlight() {
    const engine::Vec2 p = getPosition();
    const float aim = (m_pWillGoToPos - p).angle();
    setRotation(Tools::getNextTendDegreesCurToWill_180(getRotation(), -(aim * kDegreesPerRadian), kRocketTurnDegrees));
    // Read back from the rotation just set, so the rocket flies where it points and curves toward
    // its target rather than heading straight for it.
    const float heading = -getRotation() * kRadiansPerDegree;
    setPosition(p + engine::Vec2{std::cos(heading) * m_fSpeed, std::sin(heading) * m_fSpeed});
    if (isGoOut()) {
        // Off the map: gone without a blast.
        m_bRemove = true;
        return;
    }
    if (isHitWall()) {
        changeState(kBulletExploding);
        return;
    }
    if (Sp01Boss* boss = director()) {
        const engine::Vec2 at = getPosition();
        if (engine::Array* enemies = boss->getm_pSp01s()) {
            for (engine::Ref* r : *enemies) {
                // Without this stop, a second enemy at the same point would start the explosion,
                // its sound and its damage again.
                if (m_eCurActionState == kBulletExploding) break;
                auto* enemy = static_cast<Sp01*>(r);
                if (!enemy->bCanNotHurt() && enemy->getm_rGreenRect().containsPoint(at)) changeState(kBulletExploding);
            }
        }
        // Turrets are tested with the enemy rule, so a rocket also bursts on one that the blast
        // then cannot hurt.
        if (engine::Dictionary* turrets = boss->getm_pPTSp01s()) {
            for (const std::string& name : turrets->allKeys()) {
                if (m_eCurActionState == kBulletExploding) break;
                auto* turret = dynamic_cast<Sp01*>(turrets->objectForKey(name));
                if (turret && !turret->bCanNotHurt() && turret->getm_rGreenRect().containsPoint(at)) {
                    changeState(kBulletExploding);
                }
            }
        }
    }
    const engine::Vec2 at = getPosition();
    // The reach is a square, 30 units each way on both axes. Away from it the target is renewed by
    // chance, on average once in 30 frames, so the rocket can follow enemies that move without a
    // search on every frame.
    if (std::fabs(m_pWillGoToPos.x - at.x) <= kRocketRetargetReach &&
        std::fabs(m_pWillGoToPos.y - at.y) <= kRocketRetargetReach) {
        findSp01();
    } else if (gameRand() % 30 == 0) {
        findSp01();
    }
}

void Bullet::turretFlight() {
    if (isGoOut()) {
        m_bRemove = true;
        return;
    }
    setPosition(getPosition() + engine::Vec2{m_fRadiansCos * m_fSpeed, m_fRadiansSin * m_fSpeed});
    if (isHitWall()) {
        changeState(kBulletHitWall);
        return;
    }
    StageScene* stage = StageScene::stageScene;
    Hero* hero = stage ? stage->getm_pHero() : nullptr;
    if (hero && hero->getm_rBodyGreenRect().containsPoint(getPosition())) {
        // The bullet is used up even when do_Hurt ignores the hit, as it does for a dodge or a
        // protected hero.
        hero->do_Hurt(m_fHurtToHero);
        changeState(kBulletHitBody);
    }
}

void Bullet::findSp01() {
    const engine::Vec2 p = getPosition();
    engine::Vec2 target;
    bool isTurret = false;
    Sp01Boss* boss = director();
    // A turret as the nearest target counts as none, so the rocket does not home in on turrets,
    // though it can burst on one in its path.
    if (boss && boss->getNearestSp01OfPoint(p, kRocketSearchRange, &target, &isTurret) && !isTurret) {
        m_pWillGoToPos = target;
        return;
    }
    const float heading = -getRotation() * kRadiansPerDegree;
    // Too far away to come within the retarget reach, so the rocket keeps straight on until the
    // random test starts a new search.
    m_pWillGoToPos = p + engine::Vec2{std::cos(heading), std::sin(heading)} * 2147483647.0f;
}

// ---- end effects --------------------------------------------------------------------------------

void Bullet::changeState(int32_t state) {
    // Stored before the effect starts, because the effect's closing callback reads it to decide
    // that the bullet is finished.
    m_eCurActionState = state;
    switch (state) {
        case kBulletHitBody:
            showBlood();
            hidePictureAndTrail();
            break;
        case kBulletHitWall:
            showSparks();
            hidePictureAndTrail();
            break;
        case kBulletExploding:
            // Takes the exhaust away along with the picture. The pointers must be cleared with the
            // children, and explode has to come last or its own sprites would be removed too.
            removeAllChildrenWithCleanup(true);
            m_pPicture = nullptr;
            m_pTrail = nullptr;
            explode();
            break;
        default:
            break;
    }
}

// Hidden rather than removed, so both pointers stay valid until destroy.
void Bullet::hidePictureAndTrail() {
    if (m_pTrail) m_pTrail->setVisible(false);
    if (m_pPicture) m_pPicture->setVisible(false);
}

void Bullet::showSparks() {
    engine::Sprite* sparks = frameSprite("fire_04.png");
    if (!sparks) return;
    sparks->setFlipX(true);
    addChild(sparks);
    // Four frames of 0.1 s keep the bullet on the map for 0.4 s after the hit.
    sparks->runAction(engine::Sequence::create(
        engine::Animate::create(numberedFrames("fire_", 4, 0.1f)),
        engine::CallFunc::create(this, ENGINE_CALLFUNC_SELECTOR(Bullet::actionDoneCallBack))));
}

void Bullet::showBlood() {
    engine::Sprite* blood = frameSprite("blood2_01.png");
    if (!blood) return;
    addChild(blood);
    blood->runAction(engine::Sequence::create(
        engine::Animate::create(numberedFrames("blood2_", 3, 0.15f)),
        engine::CallFunc::create(this, ENGINE_CALLFUNC_SELECTOR(Bullet::actionDoneCallBack))));
}

void Bullet::explode() {
    // Undoes the flight angle, so that the blast, raised by 20 units, stands upright above the
    // point of impact.
    setRotation(0.0f);
    if (engine::Sprite* blast = frameSprite("RPGBAO01.png")) {
        blast->setScale(1.4f);
        blast->setPosition({0.0f, 20.0f});
        addChild(blast);
        blast->runAction(engine::Sequence::create(
            engine::Animate::create(numberedFrames("RPGBAO", 5, 0.1f)),
            engine::CallFunc::create(this, ENGINE_CALLFUNC_SELECTOR(Bullet::actionDoneCallBack))));
    }
    if (engine::Sprite* ring = frameSprite("HUAN.png")) {
        addChild(ring, -1);
        // Has no callback: the ring is gone after 0.3 s, and the blast's 0.5 s of frames decides
        // when the bullet ends.
        ring->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.2f, 2.0f),
            engine::Spawn::create(engine::ScaleTo::create(0.1f, 1.95f), engine::FadeOut::create(0.1f))));
    }
    // Runs on the bullet itself and fires before the blast's frames are over. destroy stops it, so
    // a rocket taken off within the first 0.1 s does no area damage.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kBlastDelay),
        engine::CallFunc::create(this, ENGINE_CALLFUNC_SELECTOR(Bullet::huojiantongHurtCallBack))));
    MusicHelper::shared()->playEffect(kBlastSound, false);
}

void Bullet::huojiantongHurtCallBack() {
    // The rocket no longer moves once it explodes, so this is still the point of the burst.
    if (Sp01Boss* boss = director()) boss->hurtSp01_from_rpg(getPosition(), kBlastRadius);
}

void Bullet::actionDoneCallBack() {
    const int32_t s = m_eCurActionState;
    if (s == kBulletHitWall || s == kBulletHitBody || s == kBulletExploding) {
        do_Die();
        return;
    }
    // A pellet that met nothing ends here when its fade is over. The state is written directly
    // because changeState would start the sparks.
    if (m_nClass_Id == kBulletPellet && s == kBulletFlying) {
        // The pellet's short life is over wherever it is: no sparks.
        m_eCurActionState = kBulletHitWall;
        do_Die();
    } else if (m_nClass_Id == kBulletRocket) {
        changeState(kBulletExploding);
    }
}

// Child actions call back into this bullet, so they are cleaned up with their sprites;
// stopAllActions then covers the blast delay, which the bullet runs itself.
void Bullet::destroy() {
    removeAllChildrenWithCleanup(true);
    m_pPicture = nullptr;
    m_pTrail = nullptr;
    stopAllActions();
}
