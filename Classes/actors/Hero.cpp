/*
 * Runs the player's actor: each update seats the gun on the body, counts down the protection, aims
 * at the nearest target in control mode 0 and then carries out the current action state.
 * changeAction sets state, direction and clips together, and animationDone leads firing and hurt
 * back to what the HUD's held and shooting flags ask for. Damage comes in through do_Hurt and
 * pickups through hitProps; both change health with alter_m_nHP and then refresh the HUD bar.
 * Reaching the goal of the move lesson while walking starts the shooting lesson.
 */
#include "actors/Hero.h"

#include <algorithm>
#include <cmath>

#include "actors/Sp01.h"
#include "actors/WeaponManager.h"
#include "animation/MigFrame.h"
#include "animation/MigSpriteNode.h"
#include "battle/HudLayer.h"
#include "battle/IOBuiledLay.h"
#include "battle/MapDepth.h"
#include "battle/Sp01Boss.h"
#include "battle/Sp01Pool.h"
#include "battle/StageScene.h"
#include "engine/core/Actions.h"
#include "animation/RemoveSelfAndClean.h"
#include "app/MusicHelper.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "state/GameRandom.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"

namespace {

// Lets doHPAction stop the blink alone and leave the bar's other actions running.
constexpr int kBlinkActionTag = 0x4870;
constexpr float kAnimSecondsPerUnit = 0.1f;
constexpr const char* kAnimFolder = "anim/";
constexpr const char* kBodyDefaultClip = "stand_down";
constexpr const char* kGunDefaultClip = "jq_up";
constexpr int32_t kHeroInUse = 2;
// Skills, boosts and gun slots are separate numberings that share small integers: 4 is the dodge
// skill here and the gatling's slot below.
constexpr int kSkillMaxHP = 3;
constexpr int kSpeedBoost = 2;
constexpr int kSkillDodge = 4;
constexpr int kAttackBoost = 0;
constexpr int kDefenceBoost = 1;
constexpr int kGatlingSlot = 4;
constexpr int kRocketSlot = 5;
constexpr int32_t kCoinPickupValue = 5;

// The move lesson's pictures, on the map and on the HUD, and what comes after them.
constexpr int kLessonRingTag = 1111;
constexpr int kLessonArrowTag = 1112;
constexpr int kLessonHintTag = 1113;
constexpr int kLessonStickArrowTag = 1129;
constexpr int kLessonStickHintTag = 1130;
constexpr int kFireArrowTag = 1114;
constexpr int kFireHintTag = 1115;
constexpr int32_t kLessonEnemyKind = 3;
constexpr const char* kLessonEnemyName = "boy_10";

// Null after a warning when the frame cannot be made; callers then leave that picture out.
engine::Sprite* frameSprite(const char* frame) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    if (!s) engine::logWarn("Hero", std::string("missing frame ") + frame);
    return s;
}

// Open at the low edge, closed at the high one: with a margin of 10 and a limit of 100, 10 is
// outside and 90 is inside.
bool inside(float v, float limit) {
    return Hero::kMapMargin < v && v <= limit - Hero::kMapMargin;
}

}  // namespace

Hero::~Hero() {
    // Both clip nodes hold a plain pointer to this hero. It is cleared first, so a node kept alive
    // elsewhere cannot report to a destroyed hero.
    if (m_pBodyAnim) m_pBodyAnim->setKeyFrameEventHandle(nullptr);
    if (m_pGunAnim) m_pGunAnim->setKeyFrameEventHandle(nullptr);
    engine::safeRelease(m_pBodyAnim);
    engine::safeRelease(m_pGunAnim);
    engine::safeRelease(m_pAndBulletProgressTimer);
    engine::safeRelease(m_pInvincibleSprite);
}

// This setter and the three below keep a reference of their own, which the destructor gives back.
void Hero::setm_pBodyAnim(MigSpriteNode* anim) {
    engine::assignRetained(m_pBodyAnim, anim);
}
void Hero::setm_pGunAnim(MigSpriteNode* anim) {
    engine::assignRetained(m_pGunAnim, anim);
}
void Hero::setm_pAndBulletProgressTimer(engine::ProgressTimer* timer) {
    engine::assignRetained(m_pAndBulletProgressTimer, timer);
}
void Hero::setm_pInvincibleSprite(engine::Sprite* sprite) {
    engine::assignRetained(m_pInvincibleSprite, sprite);
}

bool Hero::init() {
    engine::logInfo("Hero", "Hero::init-start");
    if (!ActionSprite::init()) return false;
    UISetLayerb* state = UISetLayerb::shared();
    const char* body = "hero0";
    const char* gun = "guns0";
    if (state->m_nFirstHeroState == kHeroInUse) {
        engine::logInfo("Hero", "Hero::init-start-01");
        body = "hero_1";
        gun = "guns_1";
    } else {
        engine::logInfo("Hero", "Hero::init-start-02");
    }
    setm_pBodyAnim(MigSpriteNode::create(std::string(body) + ".dat", std::string(body) + ".plist", kAnimFolder,
                                         true, kBodyDefaultClip, kAnimSecondsPerUnit));
    setm_pGunAnim(MigSpriteNode::create(std::string(gun) + ".dat", std::string(gun) + ".plist", kAnimFolder, true,
                                        kGunDefaultClip, kAnimSecondsPerUnit));
    // Either node failing makes the whole init fail; what was already set is released by the
    // destructor.
    if (!m_pBodyAnim || !m_pGunAnim) return false;
    m_pBodyAnim->setKeyFrameEventHandle(this);
    m_pGunAnim->setKeyFrameEventHandle(this);
    addChild(m_pBodyAnim);
    addChild(m_pGunAnim);

    // Forced, because the fields may already hold these values and an unforced call would then
    // return without starting a clip.
    changeAction(kHeroStand, kDirDown, true);

    // The reload ring: the filling ring over its dark backing.
    if (engine::Sprite* ring = frameSprite("jiazai02.png")) {
        setm_pAndBulletProgressTimer(engine::ProgressTimer::create(ring));
        if (m_pAndBulletProgressTimer) {
            m_pAndBulletProgressTimer->setType(engine::ProgressTimerType::Radial);
            m_pAndBulletProgressTimer->setPosition(0.0f, 40.0f);
            m_pAndBulletProgressTimer->setVisible(false);
            addChild(m_pAndBulletProgressTimer, 100);
            if (engine::Sprite* backing = frameSprite("jiazai01.png")) {
                const engine::Size size = m_pAndBulletProgressTimer->getContentSize();
                // A child's position counts from its parent's lower left corner, so half the size
                // puts the backing in the middle.
                backing->setPosition(size.width / 2.0f, size.height / 2.0f);
                m_pAndBulletProgressTimer->addChild(backing, -1);
            }
        }
    }
    engine::logInfo("Hero", "Hero::init-start-1");

    setm_pInvincibleSprite(frameSprite("fz05.png"));
    if (m_pInvincibleSprite) {
        m_pInvincibleSprite->setVisible(false);
        addChild(m_pInvincibleSprite, -1);
    }

    m_fWalkSpeed = kBaseWalkSpeed;
    m_fHP = m_fMaxHP = state->getCurSkillUpdateValue(kSkillMaxHP);
    engine::logInfo("Hero", "Hero::init-start-2");
    initAllHeroState();
    // Applied to everyone; the second hero gets the factor once more below, so his speed is base *
    // factor * factor.
    m_fWalkSpeed *= kWalkSpeedFactor;
    if (state->m_nSecondHeroState == kHeroInUse) {
        m_fWalkSpeed *= kWalkSpeedFactor;
        // Maximum and current health are scaled together, so he still starts with a full bar.
        // do_Hurt compares against the unscaled skill value.
        m_fMaxHP *= kSecondHeroHPFactor;
        m_fHP *= kSecondHeroHPFactor;
    }
    engine::logInfo("Hero", "Hero::init-start-3");
    engine::logInfo("Hero", "Hero::init-end");
    return true;
}

// The saved gun type stands in while there is no weapon manager, so init can already choose a gun
// clip.
int32_t Hero::currentGunType() {
    StageScene* stage = StageScene::stageScene;
    if (WeaponManager* weapons = stage ? stage->getm_pWeaponManager() : nullptr) return weapons->getCurGunType();
    return UISetLayerb::shared()->m_nCurGunType;
}

// An unforced call that changes nothing returns early, which keeps the aiming in update from
// restarting the clips on every frame. force is for cases such as a gun change, where state and
// direction stay but the gun's clip differs.
void Hero::changeAction(int32_t state, int32_t direction, bool force) {
    if (!force && state == m_eCurActionState && direction == m_eDirection) return;
    m_eCurActionState = state;
    m_eDirection = direction;
    playClips(state, direction);
    // The new clip brings another red box, so the gun is seated again at once instead of on the
    // next update.
    rightGunAndBodyPosition();
}

void Hero::playClips(int32_t state, int32_t direction) {
    if (state < kHeroStand || state > kHeroWalkFire) return;  // hurt and death keep the clips shown
    if (m_pBodyAnim) {
        const std::string clip = Tools::getHeroAnimNameFromStateADir(state, direction);
        // An empty name means there is no clip for this pair, and the one showing goes on.
        if (!clip.empty()) m_pBodyAnim->runAnimation(clip, 0, true);
    }
    if (m_pGunAnim) {
        const std::string clip = Tools::getGunAnimName(currentGunType(), state, direction);
        // A firing clip plays once and falls back to the gun's default clip.
        const uint32_t loops = (state == kHeroStandFire || state == kHeroWalkFire) ? 1 : 0;
        if (!clip.empty()) m_pGunAnim->runAnimation(clip, loops, true);
    }
}

void Hero::KeyFrameEvent(MigSpriteNode* /*node*/, KeyFrameEventParameter* /*parameter*/) {}

// Body and gun both report here. Firing falls back to walking or standing. Hurt has no clip of its
// own, so it lasts until a clip already running ends, and then picks the next state from both
// control flags.
void Hero::animationDone(MigSpriteNode* /*node*/) {
    const bool held = HudLayer::m_bIsHeld;
    const bool shooting = HudLayer::m_bIsShooting;
    if (m_eCurActionState == kHeroStandFire || m_eCurActionState == kHeroWalkFire) {
        changeAction(held ? kHeroWalk : kHeroStand, m_eDirection, true);
    } else if (m_eCurActionState == kHeroHurt) {
        int32_t next = kHeroStand;
        if (held && shooting) {
            next = kHeroWalkFire;
        } else if (held) {
            next = kHeroWalk;
        } else if (shooting) {
            next = kHeroStandFire;
        }
        changeAction(next, m_eDirection, false);
    }
}

// Cuts the circle into 16 sectors of 22.5 degrees, with 0 to the right, 90 down and -90 up. For
// example, 50 lies between 33.75 and 56.25 and gives 18. Borders next to one of the four main
// directions belong to that direction. Expects -180 to 180.
int32_t Hero::dirForDegrees(float a, int32_t fallback) {
    // NaN fails every comparison below and would come out as 16, so the caller's fallback is used.
    if (std::isnan(a)) return fallback;
    if (a >= -11.25f && a <= 11.25f) return kDirRight;
    if (a > 11.25f && a <= 33.75f) return 19;
    if (a > 33.75f && a <= 56.25f) return 18;
    if (a > 56.25f && a < 78.75f) return 17;
    if (a >= 78.75f && a <= 101.25f) return kDirDown;
    if (a > 101.25f && a <= 123.75f) return 11;
    if (a > 123.75f && a <= 146.25f) return 12;
    if (a > 146.25f && a < 168.75f) return 13;
    if (a >= 168.75f || a <= -168.75f) return kDirLeft;
    if (a > -168.75f && a < -146.25f) return 10;
    if (a >= -146.25f && a < -123.75f) return 9;
    if (a >= -123.75f && a < -101.25f) return 8;
    if (a >= -101.25f && a <= -78.75f) return kDirUp;
    if (a > -78.75f && a < -56.25f) return 14;
    if (a >= -56.25f && a < -33.75f) return 15;
    return 16;  // -33.75 <= a < -11.25
}

int32_t Hero::getDir_From_To_Point(float radians) const {
    // The table grows clockwise and the angle counter-clockwise: straight up is a quarter turn,
    // becomes -90 and gives kDirUp.
    return dirForDegrees(-(kDegreesPerRadian * radians), m_eDirection);
}

int32_t Hero::getDir_From_To_Point(const engine::Vec2& from, const engine::Vec2& to) {
    // Kept as well as used: update falls back on m_fRadians for the aim when it finds no target.
    m_fRadians = (to - from).angle();
    return getDir_From_To_Point(m_fRadians);
}

void Hero::updateBodyTwoBoundingBox() {
    MigFrame* frame = m_pBodyAnim ? m_pBodyAnim->getCurrentFrame() : nullptr;
    // Without a frame the last rectangles stay in force.
    if (!frame) return;
    const float sx = m_pBodyAnim->getScaleX();
    const float sy = m_pBodyAnim->getScaleY();
    // Both rectangles are in map coordinates. Turret bullets test the green one, and the gun is
    // seated by the red one.
    m_rBodyRedRect = Tools::getRectFromMigAnim(frame->getRectRed(), this, sx, sy);
    m_rBodyGreenRect = Tools::getRectFromMigAnim(frame->getRectGreen(), this, sx, sy);
}

void Hero::updateGunBoundingBox() {
    MigFrame* frame = m_pGunAnim ? m_pGunAnim->getCurrentFrame() : nullptr;
    if (!frame) return;
    m_rGunRedRect =
        Tools::getRectFromMigAnim(frame->getRectRed(), this, m_pGunAnim->getScaleX(), m_pGunAnim->getScaleY());
    // The conversion is made relative to the hero, so the gun node's own offset has to be added.
    m_rGunRedRect.origin += m_pGunAnim->getPosition();
}

void Hero::rightGunAndBodyPosition() {
    updateBodyTwoBoundingBox();
    // A body mirrored by a negative x scale leaves the gun where it was.
    if (!m_pBodyAnim || !m_pGunAnim || m_pBodyAnim->getScaleX() < 0.0f) return;
    const engine::Vec2 p = getPosition();
    // Puts the gun at the red box's left and upper edge, turned from map into hero coordinates. A
    // hero at (300, 200) with a box at (310, 220), height 10 and scale 1, gets the gun at (10,
    // 30).
    m_pGunAnim->setPosition(m_rBodyRedRect.origin.x - p.x,
                            m_rBodyRedRect.origin.y + m_rBodyRedRect.size.height * m_pBodyAnim->getScaleY() - p.y);
}

void Hero::updateAndBulletProgress(float fraction) {
    // Takes a fraction from 0 to 1: 0.25 fills a quarter of the ring.
    if (m_pAndBulletProgressTimer) m_pAndBulletProgressTimer->setPercentage(fraction * 100.0f);
}

void Hero::update(float dt) {
    if (getm_bPauseUpdate()) return;
    // The clips move on between updates, so the gun and the hit rectangles are matched to the
    // current frame first.
    rightGunAndBodyPosition();
    updateHeroState(dt);

    StageScene* stage = StageScene::stageScene;
    HudLayer* hud = stage ? stage->getm_pHud() : nullptr;
    if (UISetLayerb::shared()->m_nControlMode == 0) {
        Sp01Boss* director = stage ? stage->getm_pSp01Boss() : nullptr;
        engine::Vec2 target;
        bool isTurret = false;
        const bool found =
            director && director->getNearestSp01OfPoint(getPosition(), kAutoAimRange, &target, &isTurret);
        // Means something only when found is true; both uses below test that.
        const float toTarget = (target - getPosition()).angle();
        // Turns the hero toward the target in whatever state he is, also while he is not shooting.
        if (found) changeAction(m_eCurActionState, getDir_From_To_Point(toTarget), false);
        if (HudLayer::m_bIsShooting) {
            // With the stick released, the HUD's move angle takes the angle held before this
            // step's aim replaces it.
            if (!HudLayer::m_bIsHeld && hud) hud->setm_fMoveRadians(m_fRadians);
            m_fAimRadians = found ? toTarget : m_fRadians;
            m_fRadians = m_fAimRadians;
        }
    }

    if (m_pInvincibleSprite) m_pInvincibleSprite->setVisible(isHeroHasAHeroState(0));

    switch (m_eCurActionState) {
        case kHeroWalk:
            do_ActionMove(dt);
            break;
        case kHeroWalkFire:
            do_ActionMoveFire(dt);
            break;
        case kHeroHurt:
            do_ActionHurt(dt);
            break;
        case kHeroStand:
            do_ActionStand();
            break;
        case kHeroStandFire:
            do_ActionStandFire();
            break;
        case kHeroDie:
            do_ActionDie();
            break;
        default:
            break;
    }
}

void Hero::checkCollidesToAddPos(const engine::Vec2& step) {
    const engine::Vec2 p = getPosition();
    const float w = StageScene::m_FMapWidth;
    const float h = StageScene::m_FMapHeight;
    StageScene* stage = StageScene::stageScene;
    const IOBuiledLay* map = stage ? stage->getm_pIOBuiledLay() : nullptr;
    // Without a map every point counts as free.
    auto freeAt = [map](const engine::Vec2& q) { return !map || !map->isPointInCollides_People(q, true); };

    const float nx = p.x + step.x;
    const float ny = p.y + step.y;
    // Each axis is limited to the map by itself, so a hero at the edge can still run along it.
    engine::Vec2 candidate = p;
    if (inside(nx, w)) candidate.x = nx;
    if (inside(ny, h)) candidate.y = ny;
    // Tries the full step, then x alone, then y alone. From (100, 100) with a step of (5, 5) that
    // is (105, 105), (105, 100), (100, 105); if all are blocked he stays. The single-axis tries
    // use the unlimited values and so need the margin test again.
    if (freeAt(candidate)) {
        setPosition(candidate);
    } else if (freeAt({nx, p.y}) && inside(nx, w)) {
        setPosition(nx, p.y);  // slide along x
    } else if (freeAt({p.x, ny}) && inside(ny, h)) {
        setPosition(p.x, ny);  // slide along y
    }
}

void Hero::changeHeroPos(float dt) {
    StageScene* stage = StageScene::stageScene;
    const HudLayer* hud = stage ? stage->getm_pHud() : nullptr;
    if (!hud) return;
    // Direction times speed times time: speed 200 and 0.02 s give a step of 4 units, so the pace
    // does not depend on the frame rate.
    m_pStep = engine::Vec2{hud->getm_fMoveRadiansCos(), hud->getm_fMoveRadiansSin()} * (m_fWalkSpeed * dt);
    if (stage->isHasAutoSkill(kSpeedBoost)) m_pStep *= kSpeedBoostFactor;
    checkCollidesToAddPos(m_pStep);
}

void Hero::do_ActionMove(float dt) {
    StageScene* stage = StageScene::stageScene;
    // startShootingLesson changes the game state, so this condition holds only once per lesson.
    if (stage && stage->getm_nGameState() == kGameStateTeachingMove &&
        getPosition().distance({kMoveLessonTargetX, kMoveLessonTargetY}) < kMoveLessonReach) {
        startShootingLesson();
    }
    changeHeroPos(dt);
}

void Hero::do_ActionMoveFire(float dt) {
    changeHeroPos(dt);
}

void Hero::do_ActionHurt(float dt) {
    // Being hurt does not root the hero: a held stick still moves him.
    if (HudLayer::m_bIsHeld) changeHeroPos(dt);
}

// Needs a stage and uses it untested; do_ActionMove has checked it.
void Hero::startShootingLesson() {
    StageScene* stage = StageScene::stageScene;
    IOBuiledLay* map = stage->getm_pIOBuiledLay();
    HudLayer* hud = stage->getm_pHud();
    if (map) {
        map->removeChildByTag(kLessonRingTag, true);
        map->removeChildByTag(kLessonArrowTag, true);
        map->removeChildByTag(kLessonHintTag, true);
    }
    if (hud) {
        hud->removeChildByTag(kLessonStickArrowTag, true);
        hud->removeChildByTag(kLessonStickHintTag, true);
    }

    // The enemy to shoot comes from the pool of its kind, at the first entry point; a level whose
    // waves pool no such enemy gets one made for the lesson. A pooled enemy still on the map or a
    // map without entries sends none; the lesson goes on.
    Sp01Boss* director = stage->getm_pSp01Boss();
    Sp01Pool* pool = director ? director->getPool(kLessonEnemyKind) : nullptr;
    const bool pooled = pool && pool->getm_pSp01s() && pool->getm_pSp01s()->count() > 0;
    Sp01* enemy = pooled ? pool->getASp01() : (director ? Sp01::create(kLessonEnemyKind, 0.0f) : nullptr);
    // An enemy that has a parent is already on the map and must not be reborn. An enemy can only
    // have come by way of the director, so the director needs no test inside.
    if (enemy && !enemy->getParent() && map && !map->getm_pEntrys().empty()) {
        enemy->rebirth(0.0f, kLessonEnemyName);
        enemy->setPosition(map->getm_pEntrys().front());
        map->addChild(enemy, mapdepth::forY(enemy->getPositionY()));
        // Bullets look for targets in this array, so the enemy can be shot only once it is listed
        // here.
        director->getm_pSp01s()->addObject(enemy);
        enemy->setTag(StageScene::kTeachingSp01Tag);
    } else {
        engine::logWarn("Hero", "move lesson: no enemy of kind 3 or no entry point to send it from");
    }

    if (hud) {
        if (engine::Sprite* arrow = frameSprite("jiantou.png")) {
            arrow->setPosition(721.0f, 165.0f);
            arrow->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveTo::create(0.5f, {721.0f, 155.0f}),
                                         engine::MoveTo::create(0.5f, {721.0f, 175.0f}))));
            hud->addChild(arrow, 100, kFireArrowTag);
        }
        if (engine::Sprite* hint = frameSprite("zi_tishi02ff.png")) {
            hint->setPosition(721.0f, 224.5f);
            hud->addChild(hint, 101, kFireHintTag);
        }
    }
    // Set even when no enemy was sent. do_Hurt works in the running state only, so the hero takes
    // no damage during the lesson.
    stage->setm_nGameState(kGameStateTeachingKillASp01);
}

void Hero::addOneHeroState(int32_t index) {
    // A second protection restarts the full time and does not add to what is left.
    if (index == 0) m_fHeroState0 = kProtectionSeconds;
}

void Hero::updateHeroState(float dt) {
    // Stops counting once it has dropped below zero.
    if (m_fHeroState0 >= 0.0f) m_fHeroState0 -= dt;
}

void Hero::doHPAction() {
    StageScene* stage = StageScene::stageScene;
    HudLayer* hud = stage ? stage->getm_pHud() : nullptr;
    engine::Sprite* bar = hud ? hud->getm_pHP_green() : nullptr;
    // Low means 70 percent of the maximum or less: of 100, 60 blinks and 80 does not. The work
    // below is done only when this answer changes, so further hits do not restart the blink.
    const bool low = m_fHP <= 0.7f * m_fMaxHP;
    if (low == m_bLowHealthBlink) return;
    m_bLowHealthBlink = low;
    if (!bar) return;
    bar->stopActionByTag(kBlinkActionTag);
    if (low) {
        engine::Action* blink = bar->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeOut::create(0.3f), engine::FadeIn::create(0.3f))));
        if (blink) blink->setTag(kBlinkActionTag);
    } else {
        // The blink may have been stopped half faded, so full opacity is put back by hand.
        bar->setOpacity(255);
    }
}

void Hero::alter_m_nHP(float delta) {
    // Health stays between 0 and the maximum: from 30 of 100, a change of -50 gives 0 and +90
    // gives 100.
    if (m_fHP + delta < 0.0f) {
        m_fHP = 0.0f;
    } else {
        m_fHP = std::min(m_fHP + delta, m_fMaxHP);
    }
}

void Hero::scaleHUDBar() {
    StageScene* stage = StageScene::stageScene;
    HudLayer* hud = stage ? stage->getm_pHud() : nullptr;
    engine::Sprite* bar = hud ? hud->getm_pHP_green() : nullptr;
    // A maximum of 0 (skill 3 reading 0) shows an empty bar rather than 0 / 0.
    if (bar) bar->setScaleX(m_fMaxHP > 0.0f ? m_fHP / m_fMaxHP : 0.0f);
}

void Hero::do_Hurt(float damage) {
    UISetLayerb* state = UISetLayerb::shared();
    StageScene* stage = StageScene::stageScene;
    // Hits are ignored while enemies are stopped, outside the running state and under protection.
    if (state->getStopSp01Move() || !stage || stage->getm_nGameState() != kGameStateRunning ||
        isHeroHasAHeroState(0)) {
        return;
    }
    // Scales a 31-bit random number to 0 up to just under 100. With the strict comparison, a skill
    // value of 0 never dodges and 100 always does.
    const double roll = static_cast<double>(gameRand()) / 2147483648.0 * 100.0;
    if (roll < state->getCurSkillUpdateValue(kSkillDodge)) {
        // A dodge returns before the damage, the hurt count and the bar.
        showPromptOnBody(kPromptDodge, 0);
        return;
    }
    stage->doZhengPing();
    // Halved before it is taken off, so 20 costs 10.
    if (stage->isHasAutoSkill(kDefenceBoost)) damage *= 0.5f;
    alter_m_nHP(-damage);
    // Health is already limited to 0 here. If the second hero had 150 against a base of 100, a hit
    // down to 120 would change no state, and one down to 90 would set hurt and show the flash.
    if (m_fHP <= 0.0f) {
        changeAction(kHeroDie, m_eDirection, false);
        stage->do_GameFailed();
    } else if (m_fHP <= state->getCurSkillUpdateValue(kSkillMaxHP)) {
        // The base maximum: the second hero's extra health takes hits without the hurt state.
        changeAction(kHeroHurt, m_eDirection, false);
        showHurtFlash();
    }
    // Reached after death too, so the bar ends up empty.
    scaleHUDBar();
    ++m_nHasGetHurtNum;
    doHPAction();
}

void Hero::showHurtFlash() {
    StageScene* stage = StageScene::stageScene;
    engine::Sprite* flash = stage ? frameSprite(kHurtFlashFrame) : nullptr;
    if (!flash) return;
    flash->setPosition(400.0f, 240.0f);
    // A child of the stage at a fixed point, so it does not move with the hero. It removes itself
    // after 0.1 + 0.1 + 0.1 + 0.2 = 0.5 s.
    stage->addChild(flash, kHurtFlashZ);
    flash->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.02f), engine::ScaleTo::create(0.1f, 1.0f),
                                              engine::ScaleTo::create(0.1f, 1.01f), engine::FadeOut::create(0.2f),
                                              RemoveSelfAndClean::create()));
}

// value counts for kind 6 alone; the other kinds have fixed effects. Kinds 4 and 44 give the same
// gun, as do 5 and 43, but only the lower number of each pair adds the sparkle.
void Hero::hitProps(int32_t kind, int32_t value) {
    StageScene* stage = StageScene::stageScene;
    HudLayer* hud = stage ? stage->getm_pHud() : nullptr;
    WeaponManager* weapons = stage ? stage->getm_pWeaponManager() : nullptr;
    UISetLayerb* state = UISetLayerb::shared();
    // A temporary gun: switched to, or refilled when it is already in hand.
    auto takeGun = [&](int32_t slot) {
        if (!weapons) return;
        if (weapons->getm_nCurGun() != slot) {
            if (hud) hud->changeGun(slot);
        } else {
            weapons->topUpCurGunBullet();
        }
    };
    switch (kind) {
        case kAttackBoost:
        case kDefenceBoost:
        case kSpeedBoost:
            // The pickup kinds 0 to 2 are the stage's boost numbers themselves and are passed on
            // unchanged.
            if (stage) stage->addAutoSkill(kind);
            add_Particle_1();
            break;
        case 3:
            // With a maximum of 200 this heals 60, cut off at the maximum. The bar and the blink
            // are refreshed afterwards, since the gain may lift health out of the low range.
            alter_m_nHP(0.3f * m_fMaxHP);
            scaleHUDBar();
            add_Particle_1();
            doHPAction();
            break;
        case 4:
            add_Particle_1();
            takeGun(kRocketSlot);
            break;
        case 44:
            takeGun(kRocketSlot);
            break;
        case 5:
            add_Particle_1();
            takeGun(kGatlingSlot);
            break;
        case 43:
            takeGun(kGatlingSlot);
            break;
        case 6:
            state->alterCoinsNum(value, false);
            add_Particle_1();
            break;
        case 40:
            state->alterCoinsNum(kCoinPickupValue, false);
            showPromptOnBody(kPromptCoinGain, kCoinPickupValue);
            MusicHelper::shared()->playEffect("raw/jinbi.mp3");
            break;
        case 42:
            state->alterGemsNum(1);
            break;
        default:
            break;
    }
}

void Hero::add_Particle_1() {
    engine::ParticleSystem* sparkle = engine::ParticleSystem::create(kPickupParticle);
    if (!sparkle) {
        engine::logWarn("Hero", std::string("missing particle ") + kPickupParticle);
        return;
    }
    sparkle->setPositionType(engine::ParticlePositionType::Relative);
    // The effect removes itself when it is over, so no pointer to it is kept.
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setRotation(-90.0f);
    addChild(sparkle, 1);
}

void Hero::changeGunType(int32_t slot) {
    StageScene* stage = StageScene::stageScene;
    WeaponManager* weapons = stage ? stage->getm_pWeaponManager() : nullptr;
    if (!weapons || slot == weapons->getm_nCurGun()) return;
    const int32_t current = weapons->getm_nCurGun();
    // Only a lasting gun is remembered. Going from slot 1 to 4 and then to 5 leaves 1 as the
    // previous gun.
    if (current != kGatlingSlot && current != kRocketSlot) weapons->setm_nPreGun(current);
    weapons->setm_nCurGun(slot);
    // Must follow the slot change, because playClips asks the weapon manager for the gun type.
    // Forced, as state and direction are the same.
    changeAction(m_eCurActionState, m_eDirection, true);
}
