/*
 * A turret's life runs as a state machine in which each state change made after the wake-up goes
 * with a clip. The wave script's wake-up starts a countdown in update, which also starts an attack
 * when the hero is near enough. The end of a clip arrives in animationDone, which picks the next
 * state, while key frames arrive in KeyFrameEvent and become bullets through the stage's weapon
 * manager. Damage enters by changeToHurt, which can cut any hittable state short.
 */
#include "actors/Turret.h"

#include <cmath>
#include <new>

#include "actors/Hero.h"
#include "actors/WeaponManager.h"
#include "animation/MigFrame.h"
#include "animation/MigSpriteNode.h"
#include "app/MusicHelper.h"
#include "battle/StageScene.h"
#include "state/EnemyInfoEntry.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"

namespace {
// The one source that takes its damage from a skill; any other source counts as a hit by the
// current gun.
constexpr int32_t kBombSource = 26;
constexpr int kSkillBomb = 0;
constexpr int32_t kAttackBoost = 0;
constexpr float kAttackBoostFactor = 1.3f;
constexpr int32_t kGameRunning = 1;
}  // namespace

// The result is autoreleased, so a caller that wants to keep it must retain it or add it to a
// parent.
Turret* Turret::create(const std::string& tableName) {
    Turret* turret = new (std::nothrow) Turret();
    if (turret && turret->init(tableName)) {
        turret->autorelease();
        return turret;
    }
    delete turret;
    return nullptr;
}

bool Turret::init(const std::string& tableName) {
    // No enemy kind: a turret has its own animation and no bar or ring.
    if (!Sp01::init(kSp01KindNone, 0.0f)) return false;
    UISetLayerb::shared()->setTurretInfo(tableName, this);
    setm_pAnim(MigSpriteNode::create("lianye.dat", "lianye.plist", "anim/", true, "init", 0.1f));
    if (m_pAnim) {
        m_pAnim->setKeyFrameEventHandle(this);
        addChild(m_pAnim);
    }
    // Set last, because activeThisTurret accepts only the dormant state and would ignore a turret
    // still in kTurretUnset.
    m_eTurretState = kTurretDormant;
    return true;
}

void Turret::setEnemyInfo(const EnemyInfoEntry& info) {
    Sp01::setEnemyInfo(info);
    // Until this runs the distance stays 0, and the strict comparison in update can then never
    // start an attack.
    m_nAttackDis = info.attackdis;
}

void Turret::activeThisTurret(float waitFrames) {
    // Only a dormant turret wakes: a name repeated by a later wave must not bring a counting,
    // fighting or gone one back to its countdown.
    if (m_eTurretState != kTurretDormant) return;
    m_eTurretState = kTurretCountingDown;
    m_fCountdown = waitFrames;
}

// Clip and state change together because animationDone learns which clip has ended from the state
// alone.
void Turret::playClip(const char* clip, uint32_t loops, int32_t state) {
    if (m_pAnim) m_pAnim->runAnimation(clip, loops);
    m_eTurretState = state;
}

engine::Rect Turret::boxOfCurrentFrame(bool attackBox) const {
    const MigFrame* frame = m_pAnim ? m_pAnim->getCurrentFrame() : nullptr;
    // With no frame showing, the box stored last is returned, so callers that assign the result
    // back keep their old value.
    if (!frame) return attackBox ? m_rRedRect : m_rGreenRect;
    return Tools::getRectFromMigAnim(attackBox ? frame->getRectRed() : frame->getRectGreen(), this,
                                     m_pAnim->getScaleX(), m_pAnim->getScaleY());
}

void Turret::update(float /*dt*/) {
    m_rGreenRect = boxOfCurrentFrame(false);
    if (m_eTurretState == kTurretCountingDown) {
        if (m_fCountdown > 0.0f) m_fCountdown -= 1.0f;
        // A wait of N frames comes out in the N-th update, a wait of 0 in the first.
        if (m_fCountdown <= 0.0f) playClip("show", 1, kTurretComingOut);
        return;
    }
    if (m_eTurretState == kTurretStanding) {
        StageScene* stage = StageScene::stageScene;
        Hero* hero = stage ? stage->getm_pHero() : nullptr;
        // Checked only while standing, so one attack clip must end and return to "stand" before
        // the next can begin.
        if (hero && getPosition().distance(hero->getPosition()) < static_cast<float>(m_nAttackDis)) {
            playClip("attack", 1, kTurretAttacking);
        }
    }
}

void Turret::KeyFrameEvent(MigSpriteNode* /*node*/, KeyFrameEventParameter* /*parameter*/) {
    StageScene* stage = StageScene::stageScene;
    if (!stage || stage->getm_nGameState() != kGameRunning) return;
    Hero* hero = stage->getm_pHero();
    WeaponManager* weapons = stage->getm_pWeaponManager();
    if (!hero || !weapons) return;
    m_rRedRect = boxOfCurrentFrame(true);
    // Shots leave from the attack box corner at origin.x and origin.y plus height, the same corner
    // the hero's guns use.
    const engine::Vec2 muzzle(m_rRedRect.origin.x, m_rRedRect.origin.y + m_rRedRect.size.height);
    const float angle = (hero->getPosition() - muzzle).angle();
    weapons->createAPaoTaB(muzzle, stage->getm_pIOBuiledLay(), m_fHurtToHero, angle, m_fMoveSpeed);
}

void Turret::animationDone(MigSpriteNode* /*node*/) {
    switch (m_eTurretState) {
        case kTurretAttacking:
        case kTurretComingOut:
        case kTurretHurt:
            playClip("stand", 0, kTurretStanding);
            break;
        case kTurretDying:
            // The end of "die" leads here once; later clip ends find kTurretGone and fall to the
            // default.
            playClip("diappear", 0, kTurretGone);
            break;
        default:
            break;
    }
}

// Standing, attacking and hurt are the states that can be hit, so a hit during "hurt" restarts
// that clip and puts off the next attack.
bool Turret::bCanNotHurtPT() const {
    switch (m_eTurretState) {
        case kTurretDormant:
        case kTurretCountingDown:
        case kTurretDying:
        case kTurretComingOut:
        case kTurretGone:
        case kTurretUnset:
            return true;
        default:
            break;
    }
    return m_bRemove || isNearMapEdge();
}

void Turret::changeToHurt(int32_t source) {
    // This also keeps a dying turret from being killed twice, so createProp runs once per death.
    if (bCanNotHurtPT()) return;
    m_nHPBeforeHurt = m_nHP;
    UISetLayerb* state = UISetLayerb::shared();
    StageScene* stage = StageScene::stageScene;
    float damage = 0.0f;
    if (source == kBombSource) {
        damage = state->getCurSkillUpdateValue(kSkillBomb);
    } else {
        WeaponManager* weapons = stage ? stage->getm_pWeaponManager() : nullptr;
        // The weapon manager's current gun comes first; the game state's own record serves only
        // when there is no stage or manager.
        const int gun = weapons ? weapons->getCurGunType() : state->m_nCurGunType;
        damage = state->getValueOfGunAttribute(gun, 0, 2);
    }
    // The boost applies to bomb and gun damage alike.
    if (stage && stage->isHasAutoSkill(kAttackBoost)) damage *= kAttackBoostFactor;
    // Not held at 0: the turret is gone whatever is left.
    m_nHP = static_cast<int32_t>(std::trunc(static_cast<float>(m_nHP) - damage));
    // Truncation drops the fraction left over: 10 points less 2.5 leaves 7, and 10 less 9.5 leaves
    // 0, which kills.
    if (m_nHP < 1) {
        createProp();
        playClip("die", 1, kTurretDying);
        MusicHelper::shared()->playEffect("raw/dead.mp3");
        return;
    }
    playClip("hurt", 1, kTurretHurt);
}
