#include "actors/Sp01.h"

#include <new>

#include "animation/MigSpriteNode.h"
#include "battle/MapDepth.h"
#include "battle/StageScene.h"
#include "state/EnemyInfoEntry.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"

namespace {

struct KindLook {
    const char* anim;
    const char* plist;
    float secondsPerUnit;
    float scale;
};

constexpr KindLook kKindLooks[kSp01KindCount] = {
    {"chef.dat", "chef.plist", 0.1f, 1.0f},
    {"dama.dat", "dama.plist", 0.1f, 1.0f},
    {"boy.dat", "boy.plist", 0.07f, 1.0f},
    {"girl.dat", "girl.plist", 0.07f, 1.0f},
    {"dog.dat", "dog.plist", 0.06f, 1.0f},
    {"boy_max.dat", "boy_max.plist", 0.1f, 1.0f},
    {"police.dat", "police.plist", 0.1f, 1.0f},
    {"police_max.dat", "police_max.plist", 0.1f, 1.0f},
    {"worker.dat", "worker.plist", 0.1f, 1.0f},
    {"zombie.dat", "zombie.plist", 0.1f, 1.0f},
    {"zombie_max.dat", "zombie_max.plist", 0.1f, 1.0f},
    {"worker_max.dat", "worker_max.plist", 0.1f, 1.0f},
    {"boss01.dat", "boss01.plist", 0.1f, 1.5f},
    {"boss2.dat", "boss2.plist", 0.1f, 1.5f},
    {"zhizhu.dat", "zhizhu.plist", 0.1f, 0.7f},
    {"boss03.dat", "boss03.plist", 0.1f, 1.5f},
};

}  // namespace

Sp01* Sp01::create(int32_t kind, float delay) {
    Sp01* enemy = new (std::nothrow) Sp01();
    if (enemy && enemy->init(kind, delay)) {
        enemy->autorelease();
        return enemy;
    }
    delete enemy;
    return nullptr;
}

Sp01::~Sp01() {
    if (m_pAnim) m_pAnim->cleanup();
    engine::safeRelease(m_pAnim);
}

void Sp01::setm_pAnim(MigSpriteNode* anim) {
    if (anim != m_pAnim) engine::assignRetained(m_pAnim, anim);
}

bool Sp01::init(int32_t kind, float delay) {
    if (!ActionSprite::init()) return false;
    m_nClass_Id = kind;
    if (delay > 0.0f) {
        setm_bPauseUpdate(true);
        scheduleOnce([this](float) { continueUpdate(); }, "Sp01::continueUpdate", delay);
    }
    if (kind >= 0 && kind < kSp01KindCount) {
        const KindLook& look = kKindLooks[kind];
        setm_pAnim(MigSpriteNode::create(look.anim, look.plist, "anim/", true, "walk_up", look.secondsPerUnit));
        if (m_pAnim) {
            m_pAnim->setScale(look.scale);
            m_pAnim->setKeyFrameEventHandle(this);
            addChild(m_pAnim);
        }
    }
    return true;
}

void Sp01::KeyFrameEvent(MigSpriteNode* /*node*/, KeyFrameEventParameter* /*parameter*/) {}

void Sp01::animationDone(MigSpriteNode* /*node*/) {}

void Sp01::setEnemyInfo(const EnemyInfoEntry& info) {
    m_nCoinChance = info.coins.probability;
    m_nCoinMax = info.coins.max;
    m_nCoinMin = info.coins.min;
    m_nHuojiantong = info.huojiantong;
    m_nJiatelin = info.jiatelin;
    m_nSunshineChance = info.sunshine.probability;
    m_nSunshineMax = info.sunshine.max;
    m_nSunshineMin = info.sunshine.min;
    m_fHurtToHero = info.hurtHPToHero;
    m_nElite = info.balight;
    m_fMoveSpeed = info.moveSpeed;
    m_nMaxHP = info.hp;
    m_nHP = info.hp;
}

void Sp01::rebirth(float entryFrames, std::string_view spawnName) {
    m_sSpawnName = std::string(spawnName);
    UISetLayerb::shared()->setSp01Info(spawnName, this);
    m_eCurActionState = kSp01StateWaiting;
    m_bRemove = false;
    // A wait far past any battle's length holds at the 32-bit top instead of wrapping.
    m_nSp01PauseCount = mapdepth::saturate(mapdepth::truncToInt64(entryFrames));
    m_nIDInSp01Info = Tools::str2num(Tools::getSecondSplit_OfChar(spawnName));
    setVisible(false);
}

void Sp01::update(float /*dt*/) {
    if (m_eCurActionState == kSp01StateWaiting) {
        if (m_nSp01PauseCount > 0) {
            --m_nSp01PauseCount;
            return;
        }
        // Counted down: an entry wait of N frames shows the enemy in its update N + 1.
        setVisible(true);
        resumeASp01(this);
        changeAction(kSp01StateWalk, m_eDirection, false);
        return;
    }
}

void Sp01::changeAction(int32_t state, int32_t direction, bool /*force*/) {
    m_eCurActionState = state;
    m_eDirection = direction;
}

bool Sp01::bCanNotHurt() const {
    return m_eCurActionState == kSp01StateWaiting || m_eCurActionState == kSp01StateDie || m_bRemove ||
           isNearMapEdge();
}

bool Sp01::isNearMapEdge() const {
    const engine::Vec2& p = getPosition();
    return p.x < kEdgeMargin || p.x > StageScene::m_FMapWidth - kEdgeMargin ||
           p.y > StageScene::m_FMapHeight - kEdgeMargin || p.y < kEdgeMargin;
}

void Sp01::changeToHurt(int32_t /*source*/) {
    if (bCanNotHurt()) return;
    m_nHPBeforeHurt = m_nHP;
}

void Sp01::initMoveBackFromGun(float radians, float frames, float speed) {
    m_bMoveBackFromGun = true;
    m_fMoveBackRadians = radians;
    m_fMoveBackAllCount = frames;
    m_fMoveBackSpeed = speed;
}

void Sp01::pauseASp01(Sp01* enemy) {
    if (!enemy) return;
    enemy->setm_bPauseUpdate(true);
    if (MigSpriteNode* anim = enemy->getm_pAnim()) {
        anim->setColor(kFrozenTint);
        anim->pauseSchedulerAndActions();
    }
    enemy->pauseSchedulerAndActions();
}

void Sp01::resumeASp01(Sp01* enemy) {
    if (!enemy) return;
    enemy->setm_bPauseUpdate(false);
    if (MigSpriteNode* anim = enemy->getm_pAnim()) {
        anim->setColor(kNoTint);
        anim->resumeSchedulerAndActions();
    }
    enemy->resumeSchedulerAndActions();
}
