#include "battle/StageScene.h"

#include <string>

#include "actors/Bullet.h"
#include "battle/DropPointInfo.h"
#include "state/GameRecord.h"
#include "actors/Hero.h"
#include "battle/HudLayer.h"
#include "battle/IOBuiledLay.h"
#include "battle/MapDepth.h"
#include "ui/OutdatedProgressAlert.h"
#include "app/MusicHelper.h"
#include "battle/Sp01Boss.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"
#include "actors/WeaponManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "engine/system/Random.h"
#include "engine/draw/Sprite.h"
#include "battle/ppavger.h"
#include "shop/towcoms.h"

StageScene* StageScene::stageScene = nullptr;
engine::Size StageScene::winSize{engine::Director::kDesignWidth, engine::Director::kDesignHeight};
float StageScene::m_FMapWidth = 0.0f;
float StageScene::m_FMapHeight = 0.0f;
const engine::Rect GameLevelData::buyGunSelect_Size{10.0f, 68.0f, 130.0f, 348.0f};

namespace {
constexpr float kBoostSeconds = 20.0f;
}

StageScene::~StageScene() {
    engine::safeRelease(m_pIOBuiledLay);
    engine::safeRelease(m_pHero);
    engine::safeRelease(m_pHud);
    engine::safeRelease(m_pSp01Boss);
    delete m_pWeaponManager;
    m_pWeaponManager = nullptr;
    delete m_pSp01PP;
    m_pSp01PP = nullptr;
    m_mAutoSkills.clear();
    unscheduleUpdate();
    if (m_pCorpseYellNode) {
        m_pCorpseYellNode->cleanup();
        m_pCorpseYellNode = nullptr;
    }
    if (stageScene == this) stageScene = nullptr;
    // The sync listener unregisters itself as its base goes, before the layer's own teardown.
}

void StageScene::setm_pHero(Hero* hero) {
    if (hero != m_pHero) engine::assignRetained(m_pHero, hero);
}
void StageScene::setm_pIOBuiledLay(IOBuiledLay* map) {
    if (map != m_pIOBuiledLay) engine::assignRetained(m_pIOBuiledLay, map);
}
void StageScene::setm_pHud(HudLayer* hud) {
    if (hud != m_pHud) engine::assignRetained(m_pHud, hud);
}

int32_t StageScene::startStateFor(int difficulty, int chapter, int level, bool teaching111Done,
                                  bool teaching112Done) {
    if (difficulty == 0 && chapter == 0 && level == 0 && !teaching111Done) return kGameStateTeachingMove;
    if (difficulty == 0 && chapter == 0 && level == 1 && !teaching112Done && teaching111Done) {
        return kGameStateTeachingBombKill;
    }
    return kGameStateRunning;
}

bool StageScene::init() {
    if (!engine::Layer::init()) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    scheduleUpdate();
    stageScene = this;
    const UISetLayerb* state = UISetLayerb::shared();
    m_nGameState = startStateFor(state->m_nCurDifficult, state->m_nCurBigLevel, state->m_nCurLittleLevel,
                                 state->isThisTeachingComplete(111), state->isThisTeachingComplete(112));
    m_pCorpseYellNode = engine::Node::create();
    if (m_pCorpseYellNode) {
        addChild(m_pCorpseYellNode);
        randomPlayCorpseYell(m_pCorpseYellNode);
    }
    return true;
}

// ---- frame driver ----------------------------------------------------------------------------

void StageScene::update(float dt) {
    switch (m_nGameState) {
        case kGameStateRunning:
            do_GameRunning(dt);
            break;
        case kGameStateTeaching:
            do_GameTeaching(dt);
            break;
        case kGameStateTeachingMove:
            do_GameTeachingMove(dt);
            break;
        case kGameStateTeachingKillASp01:
            do_GameTeachingKillASp01(dt);
            break;
        case kGameStateTeachingFillDanJia:
            do_GameTeachingFillDanJia(dt);
            break;
        case kGameStateTeachingBombKill:
            do_GameTeachingBombKill(dt);
            break;
        case kGameStateTeachingUseJiQiang:
            do_GameTeachingUseJiQiang(dt);
            break;
        default:
            break;
    }
    // After the win and the loss too: a newer cloud copy still has to be noticed.
    step('C');
    PlayfabHelper::getInstance()->CheckRemoteDataChanges();
}

void StageScene::do_GameRunning(float dt) {
    stepBomb(dt);
    stepHero(dt);
    stepHud(dt);
    stepBoosts(dt);
    stepWeapons(dt);
    stepSp01Boss(dt);
    stepCamera();
    stepProps(dt);
    stepHeroDepth();
    stepArrow();
}

void StageScene::do_GameTeaching(float dt) {
    stepBomb(dt);
    stepHero(dt);
    stepHud(dt);
    stepWeapons(dt);
    stepCamera();
    stepHeroDepth();
}

void StageScene::do_GameTeachingMove(float dt) {
    stepBomb(dt);
    stepHero(dt);
    stepHud(dt);
    stepBoosts(dt);
    stepWeapons(dt);
    stepCamera();
    stepHeroDepth();
}

void StageScene::do_GameTeachingKillASp01(float dt) {
    stepBomb(dt);
    stepHero(dt);
    stepHud(dt);
    stepTeachingSp01s(dt);
    stepBoosts(dt);
    stepWeapons(dt);
    stepCamera();
    stepSp01Boss(dt);
    stepHeroDepth();
}

void StageScene::do_GameTeachingFillDanJia(float dt) {
    stepBomb(dt);
    stepHero(dt);
    stepHud(dt);
    stepBoosts(dt);
    stepWeapons(dt);
    stepCamera();
    stepSp01Boss(dt);
    stepHeroDepth();
}

void StageScene::do_GameTeachingBombKill(float dt) {
    stepBomb(dt);
    stepHero(dt);
    stepHud(dt);
    stepBoosts(dt);
    stepWeapons(dt);
    stepTeachingSp01s(dt);
    stepCamera();
    stepSp01Boss(dt);
    stepHeroDepth();
    stepArrow();
}

void StageScene::do_GameTeachingUseJiQiang(float dt) {
    stepHero(dt);
    stepHud(dt);
    stepBoosts(dt);
    stepWeapons(dt);
    stepCamera();
    stepSp01Boss(dt);
}

void StageScene::step(char letter) {
    if (m_fStepProbe) m_fStepProbe(letter);
}

void StageScene::stepBomb(float dt) {
    step('B');
    if (!m_bomb.active) return;
    if (m_bomb.ringsPlayed < m_bomb.ringCount) {
        m_bomb.timer += dt;
        if (m_bomb.timer > m_bomb.interval) {
            m_bomb.timer = 0.0f;
            playOneFullBomb();
        }
    } else {
        m_bomb.active = false;
    }
}

void StageScene::stepHero(float dt) {
    step('H');
    if (m_pHero) m_pHero->update(dt);
}

void StageScene::stepHud(float dt) {
    step('U');
    if (m_pHud) m_pHud->update(dt);
}

void StageScene::stepBoosts(float dt) {
    step('A');
    updateAutoSkillAI(dt);
}

void StageScene::stepWeapons(float dt) {
    step('W');
    if (m_pWeaponManager) m_pWeaponManager->update(dt);
}

void StageScene::stepSp01Boss(float dt) {
    step('E');
    if (m_pSp01Boss) m_pSp01Boss->update(dt);
}

void StageScene::stepCamera() {
    step('V');
    if (m_pIOBuiledLay && m_pHero) m_pIOBuiledLay->setViewpointCenter(m_pHero->getPosition());
}

void StageScene::stepProps(float dt) {
    step('P');
    if (m_pSp01PP) m_pSp01PP->update(dt);
}

void StageScene::stepHeroDepth() {
    step('Z');
    resetZOrder(m_pIOBuiledLay, m_pHero);
}

void StageScene::stepArrow() {
    step('N');
    updateNearestSp01Dir();
}

void StageScene::stepTeachingSp01s(float dt) {
    step('T');
    if (!m_pIOBuiledLay) return;
    // The tutorial's own enemies; the tutorial moves the state on when they are gone.
    auto run = [this, dt](int tag) {
        engine::Node* enemy = m_pIOBuiledLay->getChildByTag(tag);
        if (!enemy) return;
        enemy->update(dt);
        resetZOrder(m_pIOBuiledLay, enemy);
    };
    if (m_nGameState == kGameStateTeachingKillASp01) {
        run(kTeachingSp01Tag);
    } else {
        for (int tag = kTeachingBombSp01FirstTag; tag <= kTeachingBombSp01LastTag; ++tag) run(tag);
    }
}

void StageScene::resetZOrder(engine::Node* map, engine::Node* actor) {
    if (!map || !actor || actor->getParent() != map) return;
    map->reorderChild(actor, mapdepth::forY(actor->getPositionY()));
}

// ---- bullets, drops ----------------------------------------------------------------------------

void StageScene::removeABullet(Bullet* bullet) {
    if (!bullet) return;
    bullet->retain();
    bullet->destroy();
    if (m_pWeaponManager) m_pWeaponManager->removeBulletFromList(bullet);
    if (m_pIOBuiledLay && bullet->getParent() == m_pIOBuiledLay) m_pIOBuiledLay->removeChild(bullet, true);
    bullet->autorelease();
}

void StageScene::initDropPoint(int32_t number, int32_t waitFrames) {
    if (!m_pIOBuiledLay || !m_pSp01PP || !m_pIOBuiledLay->getm_pDropPoints() || number < 1) return;
    auto* point = dynamic_cast<DropPointInfo*>(
        m_pIOBuiledLay->getm_pDropPoints()->objectAtIndex(static_cast<size_t>(number - 1)));
    if (!point || !point->getm_pDropGood()) return;
    const engine::Vec2 at = Tools::createARandomPointInRect(point->getm_rBoundingBox());
    m_pSp01PP->createDropPointGoods(point->getm_pDropGood(), at, at, waitFrames);
}

void StageScene::showTextDialog(const std::string& keys, bool pause) {
    engine::logf(engine::LogLevel::Info, "StageScene", "story dialog: keys=%s pause=%d", keys.c_str(), pause ? 1 : 0);
}

void StageScene::skillButtonPressed(int32_t id) {
    if (m_nGameState == kGameStateTeaching || m_nGameState == kGameStateTeachingMove) return;
    engine::logf(engine::LogLevel::Info, "StageScene", "skill %d asked for", id);
}

void StageScene::addBoomAndBing(int32_t offerKind) {
    if (m_nGameState >= kGameStateTeaching && m_nGameState <= kGameStateTeachingBombKill) return;
    engine::Director::getInstance()->pause();
    towcoms* offer = towcoms::create(offerKind, this);
    if (!offer) {
        // No offer to close it: the battle must not stay frozen.
        engine::Director::getInstance()->resume();
        return;
    }
    addChild(offer, kSkillOfferDepth);
    offer->setPositionY(50.0f);
}

// ---- win, loss, revival, leaving -----------------------------------------------------------------

void StageScene::do_GameWin() {
    MusicHelper* music = MusicHelper::shared();
    music->pauseMusic();
    music->playEffect("raw/win.mp3");
    m_nGameState = kGameStateWin;

    UISetLayerb* state = UISetLayerb::shared();
    const int d = state->m_nCurDifficult;
    const int c = state->m_nCurBigLevel;
    const int l = state->m_nCurLittleLevel;
    state->setLettleLevelHeroHurtNum(d, c, l, m_pHero ? m_pHero->getm_nHasGetHurtNum() : 0);

    if (l < UISetLayerb::kLittleLevelNum - 1) {
        state->unClockLittleLevel(d, c, l + 1);
    } else if (c < UISetLayerb::kBigLevelNum - 1) {
        state->unClockBigLevel(d, c + 1);
        state->unClockLittleLevel(d, c + 1, 0);
    } else if (d < UISetLayerb::kDifficultNum - 1) {
        state->unClockBigLevel(d + 1, 0);
        state->unClockLittleLevel(d + 1, 0, 0);
        state->unClockDifficultLevel(d + 1);
        if (state->isDifficultLevelUnClock(UISetLayerb::kDifficultNum - 1)) {
            if (state->m_nSecondHeroState == 0) state->m_nSecondHeroState = 1;
            GameRecord::SaveGameProgress();
            PlayfabHelper::getInstance()->update();
        }
    }
    if (m_pHud) m_pHud->showGamewinDialog();
    engine::logf(engine::LogLevel::Info, "StageScene", "JNI-sendMobFinishLevel-difID=%d,bigID=%d,smallID=%d",
                 d, c, l);
}

void StageScene::do_GameFailed() {
    MusicHelper* music = MusicHelper::shared();
    music->pauseMusic();
    music->playEffect("raw/lose.mp3");
    m_nGameState = kGameStateFailed;
    if (m_pHud) m_pHud->showGameFailedDialog();
}

void StageScene::rebirthHero() {
    MusicHelper* music = MusicHelper::shared();
    if (music->getm_bPlayMusic()) music->resumeMusic();
    if (m_pHero) {
        m_pHero->setm_fHP(m_pHero->getm_fMaxHP());
        if (m_pHud && m_pHud->getm_pHP_green() && m_pHero->getm_fMaxHP() > 0.0f) {
            m_pHud->getm_pHP_green()->setScaleX(m_pHero->getm_fHP() / m_pHero->getm_fMaxHP());
        }
        m_pHero->addOneHeroState(0);
    }
    m_nGameState = kGameStateRunning;
    if (m_pHero) {
        m_pHero->doHPAction();
        // Out of the dead state: a held stick only turns the hero, it never leaves state 5.
        m_pHero->changeAction(HudLayer::m_bIsHeld ? kHeroWalk : kHeroStand, m_pHero->getm_eDirection(), true);
    }
}

void StageScene::doZhengPing() {
    if (m_bIsZhengPing) return;
    m_bIsZhengPing = true;
    // The shake's own movement comes with the battle effects; its length and guard are here.
    engine::Node* target = getParent() ? getParent() : this;
    target->runAction(engine::Sequence::create(engine::DelayTime::create(kShakeSeconds),
                                               engine::CallFunc::create([this] { zhengpingCallBack(); })));
}

void StageScene::zhengpingCallBack() {
    m_bIsZhengPing = false;
}

void StageScene::doSmtFromGameToUI() {
    MusicHelper* music = MusicHelper::shared();
    music->unLoadGAMEEffect();
    music->unLoadMusic();
    music->loadMusic("raw/menu.mp3");
    music->playMusic("raw/menu.mp3", true);
    Tools::pauseAllChildren(this);
    GameRecord::SaveGameProgress();
    UISetLayerb::shared()->releaseAndRetainCCSpriteFrameCache_Game2UI();
}

void StageScene::OnCurrentProgressOutdated() {
    OutdatedProgressAlert::show(this);
}

// ---- skills and effects (filled in by the skills) -------------------------------------------------

void StageScene::startBombSequence(int32_t rings, float interval) {
    m_bomb = BombSequence{true, 0, 0.0f, rings, interval};
}

void StageScene::playOneFullBomb() {
    ++m_bomb.ringsPlayed;
}

void StageScene::addAutoSkill(int32_t type) {
    for (auto& [slot, skill] : m_mAutoSkills) {
        if (skill.m_eType != kEmptyBoost && skill.m_eType != type) continue;
        skill.m_eType = type;
        if (type >= 0 && type <= 2) skill.m_fTime = kBoostSeconds;
        return;
    }
}

void StageScene::updateAutoSkillAI(float dt) {
    for (auto& [slot, skill] : m_mAutoSkills) {
        if (skill.m_eType == kEmptyBoost) continue;
        skill.m_fTime -= dt;
        if (skill.m_fTime <= 0.0f) skill = AutoSkill{};
    }
}

bool StageScene::isHasAutoSkill(int32_t type) const {
    for (const auto& [slot, skill] : m_mAutoSkills) {
        if (skill.m_eType == type) return true;
    }
    return false;
}

void StageScene::updateNearestSp01Dir() {
    if (!m_pIOBuiledLay) return;
    const bool enemies = m_pSp01Boss && m_pSp01Boss->getm_pSp01s() && !m_pSp01Boss->getm_pSp01s()->empty();
    if (engine::Sprite* body = m_pIOBuiledLay->getm_pNearestSp01Dir())
        body->setVisible(enemies && body->isVisible());
    if (engine::Sprite* head = m_pIOBuiledLay->getm_pNearestSp01Tou())
        head->setVisible(enemies && head->isVisible());
}

void StageScene::randomPlayCorpseYell(engine::Node* node) {
    if (!node) return;
    node->cleanup();
    node->removeAllChildrenWithCleanup(true);
    const float wait = 3.0f + 4.0f * (static_cast<float>(engine::Random::next()) * (1.0f / 2147483648.0f));
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(wait),
        engine::CallFuncN::create([this](engine::Node* n) { randomPlayCorpseYell(n); })));
    if (m_pSp01Boss && m_pSp01Boss->getm_pSp01s() && !m_pSp01Boss->getm_pSp01s()->empty()) {
        static const char* kYells[] = {"raw/jiao1.mp3", "raw/jiao2.mp3", "raw/jiao3.mp3"};
        MusicHelper::shared()->playEffect(kYells[engine::Random::next() % 3]);
    }
}

// ---- sticks: stick events become hero actions, never forced -------------------------------------

void StageScene::didChangeDirectionTo(HudLayer*, int32_t direction, float) {
    if (m_pHero) m_pHero->changeAction(kHeroWalk, direction, false);
}

void StageScene::isHoldingDirection(HudLayer*, int32_t direction, float) {
    if (m_pHero) m_pHero->changeAction(m_pHero->getm_eCurActionState(), direction, false);
}

void StageScene::simpleDPadTouchEnded(HudLayer*) {
    if (m_pHero) m_pHero->changeAction(kHeroStand, m_pHero->getm_eDirection(), false);
}

// Nothing calls the point forms.
void StageScene::didChangeShootingDir(HudLayer*, const engine::Vec2&) {}
void StageScene::isHoldingShooting(HudLayer*, const engine::Vec2&) {}

void StageScene::stopShooting(HudLayer*) {}

// The fire stick's angle is the hero's aim and facing; he walks on while the move stick is held.
void StageScene::didChangeShootingDir(HudLayer*, float radians) {
    if (!m_pHero) return;
    m_pHero->setm_fRadians(radians);
    m_pHero->changeAction(HudLayer::m_bIsHeld ? kHeroWalk : kHeroStand, m_pHero->getDir_From_To_Point(radians),
                          false);
}

void StageScene::isHoldingShooting(HudLayer* hud, float radians) {
    didChangeShootingDir(hud, radians);
}
