#include "actors/Turret.h"

#include <new>

#include "animation/MigSpriteNode.h"
#include "state/EnemyInfoEntry.h"
#include "state/UISetLayerb.h"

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
    m_eTurretState = kTurretDormant;
    return true;
}

void Turret::setEnemyInfo(const EnemyInfoEntry& info) {
    Sp01::setEnemyInfo(info);
    m_nAttackDis = info.attackdis;
}

void Turret::activeThisTurret(float waitFrames) {
    m_eTurretState = kTurretCountingDown;
    m_fCountdown = waitFrames;
}

void Turret::update(float /*dt*/) {
    if (m_eTurretState != kTurretCountingDown) return;
    if (m_fCountdown > 0.0f) m_fCountdown -= 1.0f;
    // A wait of N frames comes out in the N-th update, a wait of 0 in the first.
    if (m_fCountdown <= 0.0f) {
        if (m_pAnim) m_pAnim->runAnimation("show", 1);
        m_eTurretState = kTurretComingOut;
    }
}

void Turret::KeyFrameEvent(MigSpriteNode* /*node*/, KeyFrameEventParameter* /*parameter*/) {}

void Turret::animationDone(MigSpriteNode* /*node*/) {}

bool Turret::bCanNotHurtPT() const {
    switch (m_eTurretState) {
        case kTurretDormant:
        case kTurretCountingDown:
        case kTurretDying:
        case kTurretComingOut:
        case kTurretGone:
            return true;
        default:
            break;
    }
    return m_bRemove || isNearMapEdge();
}

void Turret::changeToHurt(int32_t /*source*/) {
    if (bCanNotHurtPT()) return;
    m_nHPBeforeHurt = m_nHP;
}
