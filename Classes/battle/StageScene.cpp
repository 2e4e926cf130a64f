/*
 * Runs one battle as a state machine: update() picks the step list for m_nGameState, and each step
 * forwards to an actor or manager if that pointer is set. Lesson steps, the win, the loss and the
 * revival move the state on, which changes the list used from the next frame. Bombs, dialogs,
 * boosts and the enemy arrow keep their own small records here and are advanced by those steps, by
 * timed actions or by callbacks. The managers must be set before their steps have an effect, as a
 * null one is skipped.
 */
#include "battle/StageScene.h"

#include <cmath>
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
#include "battle/XGamingDialog.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"
#include "actors/WeaponManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "engine/system/Random.h"
#include "engine/draw/Sprite.h"
#include "battle/ppavger.h"
#include "battle/ShakeAction.h"
#include "actors/Sp01.h"
#include "shop/towcoms.h"

StageScene* StageScene::stageScene = nullptr;
engine::Size StageScene::winSize{engine::Director::kDesignWidth, engine::Director::kDesignHeight};
float StageScene::m_FMapWidth = 0.0f;
float StageScene::m_FMapHeight = 0.0f;
const engine::Rect GameLevelData::buyGunSelect_Size{10.0f, 68.0f, 130.0f, 348.0f};

namespace {
// Length of a boost of types 0 to 2, in seconds. Picking the same type up again sets the slot back
// to this value and does not add to it.
constexpr float kBoostSeconds = 20.0f;
}

// The hero, map and HUD were retained by their setters. The Sp01Boss setter only stores the
// pointer, so the release here gives up a reference that the caller handed over. The weapon
// manager and the ppavger are plain owned objects and are deleted.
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
    // The yell node's pending action captures this layer, so it is stopped before the layer's
    // members go.
    if (m_pCorpseYellNode) {
        m_pCorpseYellNode->cleanup();
        m_pCorpseYellNode = nullptr;
    }
    // A newer battle layer may already have put itself here in init(), and its pointer must
    // survive the end of the old one.
    if (stageScene == this) stageScene = nullptr;
    // The sync listener unregisters itself as its base goes, before the layer's own teardown.
}

// Retains the new hero and lets go of the old one; setting the same hero again leaves its count
// alone. The map and HUD setters work the same way.
void StageScene::setm_pHero(Hero* hero) {
    if (hero != m_pHero) engine::assignRetained(m_pHero, hero);
}
void StageScene::setm_pIOBuiledLay(IOBuiledLay* map) {
    if (map != m_pIOBuiledLay) engine::assignRetained(m_pIOBuiledLay, map);
}
void StageScene::setm_pHud(HudLayer* hud) {
    if (hud != m_pHud) engine::assignRetained(m_pHud, hud);
}

// Works on zero-based indices. For (0, 0, 1) with lesson 111 done and 112 not, the result is the
// bomb lesson; with 111 also open, the second level starts as a normal battle.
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
    // Published before the rest of the setup, so code reached from here on can already find the
    // layer.
    stageScene = this;
    const UISetLayerb* state = UISetLayerb::shared();
    m_nGameState = startStateFor(state->m_nCurDifficult, state->m_nCurBigLevel, state->m_nCurLittleLevel,
                                 state->isThisTeachingComplete(111), state->isThisTeachingComplete(112));
    m_pCorpseYellNode = engine::Node::create();
    if (m_pCorpseYellNode) {
        addChild(m_pCorpseYellNode);
        // No enemy manager is set yet at this point, so this first call only arms the timer and
        // plays no yell.
        randomPlayCorpseYell(m_pCorpseYellNode);
    }
    return true;
}

// ---- frame driver ----------------------------------------------------------------------------

void StageScene::update(float dt) {
    // States without a case (not started, win, failed) run no battle steps, so the actors stand
    // still there while the cloud poll below goes on.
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

// The hero moves before the camera, the depth sort and the arrow, since those three read his
// position; run earlier, they would lag one frame behind him.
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

// Boosts, the enemy manager and the props are left out, so boost time does not run down in this
// state.
void StageScene::do_GameTeaching(float dt) {
    stepBomb(dt);
    stepHero(dt);
    stepHud(dt);
    stepWeapons(dt);
    stepCamera();
    stepHeroDepth();
}

// Like the plain teaching state, but boosts count down as well.
void StageScene::do_GameTeachingMove(float dt) {
    stepBomb(dt);
    stepHero(dt);
    stepHud(dt);
    stepBoosts(dt);
    stepWeapons(dt);
    stepCamera();
    stepHeroDepth();
}

// stepTeachingSp01s may change the state in the middle of this list. The remaining steps still run
// for this frame, and the reload lesson's list takes over with the next update.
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

// The lesson enemy's step is gone here, while the enemy manager keeps running.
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

// The bomb step comes first, so rings are started before the lesson enemies are updated and
// checked. As in the kill lesson, the state may change halfway through the list.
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

// Has no bomb step, so the ring sequencer stands still while this state lasts.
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

// Plays the rings one by one. With 2 rings, interval 0.5 and timer 1.1, the first step passes the
// interval at once and plays ring 1, ring 2 follows a little over 0.5 seconds later, and the step
// after that finds 2 of 2 played and ends the sequence.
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

// Needs both the map and the hero; without either the view stays where it was.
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

// Updates the lesson's tagged enemies directly on the map, then looks at their remove flag to
// decide whether the lesson is over. The kill lesson has one such enemy, the bomb lesson a range
// of tags.
void StageScene::stepTeachingSp01s(float dt) {
    step('T');
    if (!m_pIOBuiledLay) return;
    // The tutorial's own enemies; the tutorial moves the state on when they are gone.
    auto run = [this, dt](int tag) {
        // A tag without a child is normal once its enemy has been taken off the map.
        engine::Node* enemy = m_pIOBuiledLay->getChildByTag(tag);
        if (!enemy) return;
        enemy->update(dt);
        resetZOrder(m_pIOBuiledLay, enemy);
    };
    if (m_nGameState == kGameStateTeachingKillASp01) {
        run(kTeachingSp01Tag);
        // Shot: the lesson moves on to the reload.
        auto* enemy = dynamic_cast<Sp01*>(m_pIOBuiledLay->getChildByTag(kTeachingSp01Tag));
        if (enemy && enemy->getm_bRemove()) {
            // Taken from the enemy manager before the state changes, because the reload lesson
            // runs that manager and would go on meeting the enemy there.
            if (m_pSp01Boss) m_pSp01Boss->remvoeASp01(enemy);
            if (m_pHud) {
                m_pHud->removeChildByTag(HudLayer::kFireLessonArrowTag, true);
                m_pHud->removeChildByTag(HudLayer::kFireLessonHintTag, true);
            }
            m_nGameState = kGameStateTeachingFillDanJia;
            if (m_pHud) m_pHud->showReloadLessonPointers();
        }
    } else {
        bool cleared = false;
        for (int tag = kTeachingBombSp01FirstTag; tag <= kTeachingBombSp01LastTag; ++tag) {
            // Every tag is still updated after one enemy is found dead, so several killed by the
            // same bomb are all cleared in this pass.
            run(tag);
            auto* enemy = dynamic_cast<Sp01*>(m_pIOBuiledLay->getChildByTag(tag));
            if (!enemy || !enemy->getm_bRemove()) continue;
            if (m_pSp01Boss) m_pSp01Boss->remvoeASp01(enemy);
            if (enemy->getParent()) enemy->removeFromParentAndCleanup(true);
            cleared = true;
        }
        // The first that the bomb took brings the machine-gun step.
        if (cleared && m_nGameState == kGameStateTeachingBombKill) {
            if (m_pHud) {
                m_pHud->removeChildByTag(kTeachingBombPointerTag, true);
                m_pHud->removeChildByTag(kTeachingBombPointerTag + 1, true);
            }
            m_nGameState = kGameStateTeachingUseJiQiang;
            // Marks the lesson done at the switch, so startStateFor no longer chooses it for this
            // level.
            UISetLayerb::shared()->doCompleteTeachingType(112);
            if (m_pHud) m_pHud->showGunLessonShield();
        }
    }
}

// Only a direct child of the map can be reordered there, so an actor that is off the map or under
// another parent is left alone.
void StageScene::resetZOrder(engine::Node* map, engine::Node* actor) {
    if (!map || !actor || actor->getParent() != map) return;
    map->reorderChild(actor, mapdepth::forY(actor->getPositionY()));
}

// ---- bullets, drops ----------------------------------------------------------------------------

void StageScene::removeABullet(Bullet* bullet) {
    if (!bullet) return;
    // Leaving the weapon manager's list and the map may drop the last references. The extra one
    // keeps the bullet valid through all the steps, and the autorelease at the end gives it back
    // later, so a caller still inside the bullet's own code does not lose it.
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
    // The good lands at a random place inside the point's box, drawn anew for each call.
    const engine::Vec2 at = Tools::createARandomPointInRect(point->getm_rBoundingBox());
    m_pSp01PP->createDropPointGoods(point->getm_pDropGood(), at, at, waitFrames);
}

void StageScene::showTextDialog(const std::string& keys, bool pause) {
    engine::logf(engine::LogLevel::Info, "StageScene", "story dialog: keys=%s pause=%d", keys.c_str(), pause ? 1 : 0);
    // The queue is tested as well as the live count: after one dialog has closed and before the
    // next is open, a new request must still line up behind those already waiting.
    if (XGamingDialog::liveCount() > 0 || !m_qPendingDialogs.empty()) {
        m_qPendingDialogs.push_back(PendingDialog{keys, pause});
        return;
    }
    openTextDialog(keys, pause);
}

// The pause flag only chooses the callback pair that the dialog is built with; the battle is held
// later, when the enter callback runs.
void StageScene::openTextDialog(const std::string& keys, bool pause) {
    XGamingDialog* dialog =
        pause ? XGamingDialog::create(ENGINE_MENU_SELECTOR(StageScene::onEnterDialogHandler),
                                      ENGINE_MENU_SELECTOR(StageScene::onExitDialogHandler), this, keys)
              : XGamingDialog::create(ENGINE_MENU_SELECTOR(StageScene::onEnterDialogHandlerNOCotext),
                                      ENGINE_MENU_SELECTOR(StageScene::onExitDialogHandlerNOCotext), this, keys);
    if (!dialog) {
        engine::logf(engine::LogLevel::Error, "StageScene", "story dialog not built: keys=%s", keys.c_str());
        return;
    }
    if (m_pHud) {
        m_pHud->addChild(dialog, 100);
    } else {
        // Nowhere to show it: ended at once, so the battle does not stay held.
        dialog->showText(static_cast<int32_t>(dialog->getKeys().size()));
    }
}

void StageScene::onEnterDialogHandler(engine::Ref*) {
    // Remembers that the battle is held, so that the exit callback resumes only what was paused
    // here.
    m_bPausedForDialog = true;
    if (getParent()) Tools::pauseAllChildren(getParent());
}

void StageScene::onExitDialogHandler(engine::Ref* sender) {
    onExitDialogHandlerNOCotext(sender);
}

void StageScene::onEnterDialogHandlerNOCotext(engine::Ref*) {}

// Serves both kinds of dialog. If a pausing dialog closes while a non-pausing one waits, the
// battle stays held, and it is the exit of the second one that resumes it.
void StageScene::onExitDialogHandlerNOCotext(engine::Ref*) {
    // The battle stays held while another conversation waits to be shown.
    if (!m_qPendingDialogs.empty() || !m_bPausedForDialog) return;
    m_bPausedForDialog = false;
    if (getParent()) Tools::resumeAllChildren(getParent());
}

void StageScene::onStoryDialogClosed() {
    if (m_qPendingDialogs.empty() || XGamingDialog::liveCount() > 0) return;
    // Copied and popped before opening. A dialog that ends while it is being opened may report
    // back here, and it must not find its own entry still at the front.
    const PendingDialog next = m_qPendingDialogs.front();
    m_qPendingDialogs.pop_front();
    openTextDialog(next.keys, next.pause);
}

void StageScene::addBoomAndBing(int32_t offerKind) {
    // Refuses states 4 to 8, which rely on this numeric order; the machine-gun lesson, 9, lies
    // outside the range and allows the offer.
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
    // Stored under the level just played, so it uses the indices read above and not those of the
    // step being unlocked.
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
        // True once the step above has opened the highest difficulty. The second hero's state goes
        // from 0 to 1 only, so a later value is not set back by winning this level again. Of all
        // the paths in this method, only this one saves and calls the cloud helper.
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

// Undoes do_GameFailed: music comes back only if it is switched on, the hero gets full HP, and the
// state returns to running whatever it was before the loss.
void StageScene::rebirthHero() {
    MusicHelper* music = MusicHelper::shared();
    if (music->getm_bPlayMusic()) music->resumeMusic();
    if (m_pHero) {
        m_pHero->setm_fHP(m_pHero->getm_fMaxHP());
        // The maximum must be above zero because it is the divisor. As HP was just filled, the
        // bar's scale comes out as 1.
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

// Leaves the battle for the menu. The game's sounds and music are unloaded before the menu track
// is loaded, the layer's children are paused, and progress is saved before the sprite frames are
// exchanged.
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

// ---- skills and effects -------------------------------------------------------------------------

void StageScene::skillButtonPressed(int32_t id) {
    // The first two lessons ignore the skill buttons; ids other than 0 and 1 do nothing.
    if (m_nGameState == kGameStateTeaching || m_nGameState == kGameStateTeachingMove) return;
    if (id == 0) {
        doFullScreenBomb();
    } else if (id == 1) {
        doFullScreenFrozen();
    }
}

// Starts three things that run apart from each other: the ring sequence, the pulsing overlay and
// one delayed hit on the enemies. The rings are for show and sound; the harm comes from the hit,
// which falls once per bomb however many rings there are.
void StageScene::doFullScreenBomb() {
    if (m_nGameState == kGameStateTeachingBombKill && m_pHud) {
        m_pHud->removeChildByTag(kTeachingBombPointerTag, true);
        m_pHud->removeChildByTag(kTeachingBombPointerTag + 1, true);
    }
    const int grade = UISetLayerb::shared()->getGradeOfSkillUpdate(0);
    // Grades up to 5 give one ring, 6 to 12 two and 13 upwards three.
    const int32_t rings = grade <= 5 ? 1 : grade <= 12 ? 2 : 3;
    // The timer starts past the interval: the first ring falls in the sequencer's next step.
    startBombSequence(rings, 0.5f, 1.1f);
    if (engine::Sprite* overlay = engine::Sprite::createWithSpriteFrameName("fullScreen03.png")) {
        overlay->setPosition(400.0f, 240.0f);
        addChild(overlay, kBombOverlayDepth);
        // The pulse never ends by itself. The second action removes the overlay after half a
        // second per ring, so 3 rings keep it for 1.5 seconds, and the removal stops the pulse
        // too.
        overlay->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.04f), engine::ScaleTo::create(0.5f, 1.0f))));
        overlay->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(rings) * 0.5f),
            engine::CallFuncN::create([this](engine::Node* n) { fullScreenBombCallBack(n); })));
    } else {
        engine::logWarn("StageScene", "missing frame fullScreen03.png");
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] { hurtSp01FromBombCallBack(); })));
}

void StageScene::doFullScreenFrozen() {
    // The bomb lesson waits for a bomb kill, so the freeze is refused there.
    if (m_nGameState == kGameStateTeachingBombKill) return;
    MusicHelper::shared()->playEffect("raw/ice.mp3");
    if (m_pSp01Boss) m_pSp01Boss->initPauseSp01();
}

void StageScene::startBombSequence(int32_t rings, float interval, float timer) {
    // Replaces the whole record: a bomb started during another drops the rings still due and
    // counts from zero again.
    m_bomb = BombSequence{true, 0, timer, rings, interval};
}

void StageScene::playOneFullBomb() {
    // Counted before the radius is worked out and even without a hero, so the sequence comes to
    // its end in every case.
    ++m_bomb.ringsPlayed;
    if (m_pHero && m_pSp01PP) {
        // Each ring is 90 wider than the last: 180 for the first, then 270 and 360.
        const float radius = static_cast<float>(m_bomb.ringsPlayed * 90 + 90);
        const engine::Vec2 centre = m_pHero->getPosition();
        // Eight bombs stand 45 degrees apart around the hero (0.785398163 is a quarter of pi),
        // each starting 300 above its target.
        for (int i = 0; i < 8; ++i) {
            const float angle = static_cast<float>(i) * 0.785398163f;
            const engine::Vec2 target{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
            m_pSp01PP->createFullScreenBomb2({target.x, target.y + 300.0f}, target);
        }
    }
    // The sound follows its ring by 0.3 seconds and plays once for the ring, not once per bomb.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                       engine::CallFunc::create([this] { playBombEffect(); })));
}

void StageScene::hurtSp01FromBombCallBack() {
    // The radius is fixed at 500 around where the hero stands when the delay ends, and does not
    // grow with the number of rings.
    if (m_pSp01Boss && m_pHero) m_pSp01Boss->hurtSp01_from_fullScreenBomb(m_pHero->getPosition(), kBombRadius);
}

void StageScene::fullScreenBombCallBack(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void StageScene::playBombEffect() {
    MusicHelper::shared()->playEffect("raw/zadan.mp3");
}

void StageScene::doZhengPing() {
    if (m_bIsZhengPing) return;
    // Set before the shake starts and cleared by the action after it, so requests made in between
    // are dropped and not queued.
    m_bIsZhengPing = true;
    engine::Node* target = getParent() ? getParent() : this;
    target->runAction(engine::Sequence::create(ShakeAction::createWithStrength(kShakeSeconds, 3.0f, 3.0f),
                                               engine::CallFunc::create([this] { zhengpingCallBack(); })));
}

void StageScene::zhengpingCallBack() {
    m_bIsZhengPing = false;
}

// Takes the first slot, in key order, that is empty or already has this type. If the three slots
// hold other types, the new boost is lost and no running one is cut short.
void StageScene::addAutoSkill(int32_t type) {
    for (auto& [slot, skill] : m_mAutoSkills) {
        if (skill.m_eType != kEmptyBoost && skill.m_eType != type) continue;
        skill.m_eType = type;
        if (type >= 0 && type <= 2) skill.m_fTime = kBoostSeconds;
        updateAutoSkillShow();
        return;
    }
}

void StageScene::updateAutoSkillAI(float dt) {
    for (auto& [slot, skill] : m_mAutoSkills) {
        if (skill.m_eType == kEmptyBoost) continue;
        skill.m_fTime -= dt;
        if (skill.m_fTime <= 0.0f) {
            // A default AutoSkill has type 7 and no time, which is what marks the slot as empty.
            // Only the value changes, so the loop over the map stays valid.
            skill = AutoSkill{};
            updateAutoSkillShow();
        }
    }
}

void StageScene::updateAutoSkillShow() {
    engine::Array* icons = m_pHud ? m_pHud->getm_pAutoSkillIcons() : nullptr;
    if (!icons) return;
    static const char* kIcons[] = {"icon_gongji.png", "icon_fangyu.png", "icon_sudu.png"};
    for (const auto& [slot, skill] : m_mAutoSkills) {
        // The slot's key is also the index of its icon in the HUD's array, so the two must be kept
        // in the same order.
        auto* icon = dynamic_cast<engine::Sprite*>(icons->objectAtIndex(static_cast<size_t>(slot)));
        if (!icon) continue;
        if (skill.m_eType == kEmptyBoost) {
            icon->setVisible(false);
            continue;
        }
        icon->setVisible(true);
        if (skill.m_eType < 0 || skill.m_eType > 2) continue;
        icon->setDisplayFrameWithName(kIcons[skill.m_eType]);
    }
}

bool StageScene::isHasAutoSkill(int32_t type) const {
    for (const auto& [slot, skill] : m_mAutoSkills) {
        if (skill.m_eType == type) return true;
    }
    return false;
}

// Centres an 800 by 480 view on the hero and holds it inside the map. On a map 2000 wide, a hero
// at x 300 gives a left edge of 0, at 1000 gives 600, and at 1900 gives 1200, the last place where
// the view still fits.
engine::Rect StageScene::getHeroInMapRect() const {
    const engine::Vec2 h = m_pHero ? m_pHero->getPosition() : engine::Vec2{};
    const float w = IOBuiledLay::m_FMapWidth;
    const float ht = IOBuiledLay::m_FMapHeight;
    const float x = h.x < 400.0f ? 0.0f : h.x > w - 400.0f ? w - 800.0f : h.x - 400.0f;
    const float y = h.y < 240.0f ? 0.0f : h.y > ht - 240.0f ? ht - 480.0f : h.y - 240.0f;
    return engine::Rect{x, y, 800.0f, 480.0f};
}

// Points the arrow at an enemy off the screen. Both sprites are hidden first, so every early
// return leaves no arrow, and they are shown again only when a target has been found.
void StageScene::updateNearestSp01Dir() {
    if (!m_pIOBuiledLay) return;
    engine::Sprite* body = m_pIOBuiledLay->getm_pNearestSp01Dir();
    engine::Sprite* head = m_pIOBuiledLay->getm_pNearestSp01Tou();
    if (body) body->setVisible(false);
    if (head) head->setVisible(false);
    engine::Array* enemies = m_pSp01Boss ? m_pSp01Boss->getm_pSp01s() : nullptr;
    if (!enemies || !m_pHero) return;
    const engine::Rect screen = getHeroInMapRect();
    const Sp01* target = nullptr;
    for (engine::Ref* r : *enemies) {
        const auto* enemy = dynamic_cast<const Sp01*>(r);
        if (!enemy) continue;
        const int32_t st = enemy->getm_eCurActionState();
        // One enemy on the screen that is not dying is enough to do without the arrow.
        if (st != kSp01StateDie && screen.containsPoint(enemy->getPosition())) return;
        // Keeps the first suitable enemy in array order; distances are not compared.
        if (!target && st != kSp01StateDie && st != kSp01StateDisappear) target = enemy;
    }
    if (!target) return;
    if (body) body->setVisible(true);
    if (head) head->setVisible(true);
    const engine::Vec2 p = target->getPosition();
    const engine::Vec2 h = m_pHero->getPosition();
    const float d = p.distance(h);
    // One unit of margin on each side, so a crossing that lies on the edge is not lost to
    // rounding.
    const engine::Rect grown{screen.getMinX() - 1.0f, screen.getMinY() - 1.0f, screen.size.width + 2.0f,
                             screen.size.height + 2.0f};
    // The line through P and H against the edge lines: left, top, right, bottom.
    struct Edge {
        bool vertical;
        float at;
    };
    const Edge edges[] = {{true, screen.getMinX()}, {false, screen.getMaxY()}, {true, screen.getMaxX()},
                          {false, screen.getMinY()}};
    for (const Edge& e : edges) {
        const float denom = e.vertical ? h.x - p.x : h.y - p.y;
        // The line runs parallel to this edge and never crosses it; skipping it also avoids a
        // division by zero.
        if (denom == 0.0f) continue;
        // The share of the way from the enemy (0) to the hero (1). With the enemy at x 2000, the
        // hero at 1000 and the view from 600 to 1400, the left edge gives 1.4, which lies behind
        // the hero, and the right edge gives 0.6.
        const float t = ((e.vertical ? e.at - p.x : e.at - p.y)) / denom;
        const engine::Vec2 i = e.vertical ? engine::Vec2{e.at, p.y + t * (h.y - p.y)}
                                          : engine::Vec2{p.x + t * (h.x - p.x), e.at};
        // Accepts a crossing on the view's border that is nearer to the enemy than the hero is,
        // which rules out the far side. In the example above the left crossing is 1400 from the
        // enemy, not below 1000, while the right one is 600. A view edge lying on x = 0 or y = 0
        // gives no crossing.
        if (i.x == 0.0f || i.y == 0.0f || !grown.containsPoint(i) || !(i.distance(p) < d)) continue;
        setDirPos(i, p);
        return;
    }
}

void StageScene::setDirPos(const engine::Vec2& arrowPoint, const engine::Vec2& enemyPoint) {
    if (!m_pIOBuiledLay || !m_pHero) return;
    const engine::Vec2 h = m_pHero->getPosition();
    const float a = std::atan2(enemyPoint.y - h.y, enemyPoint.x - h.x);
    if (engine::Sprite* body = m_pIOBuiledLay->getm_pNearestSp01Dir()) {
        body->setPosition(arrowPoint);
        // Radians become degrees with the sign turned: an enemy straight above the hero, at a
        // quarter turn, gives -90.
        body->setRotation(-(180.0f / 3.14159265f) * a);
    }
    if (engine::Sprite* head = m_pIOBuiledLay->getm_pNearestSp01Tou()) {
        // Set 84 units back from the arrow point towards the hero. For an enemy directly to the
        // right and an arrow point at (1400, 340), this gives (1316, 340).
        head->setPosition(arrowPoint.x - 84.0f * std::cos(a), arrowPoint.y - 84.0f * std::sin(a));
    }
}

// Arms its own next call, so the yells go on for as long as the node lives. The cleanup first
// stops any earlier timer, which keeps a second call from starting a parallel chain.
void StageScene::randomPlayCorpseYell(engine::Node* node) {
    if (!node) return;
    node->cleanup();
    node->removeAllChildrenWithCleanup(true);
    // Three seconds plus a random share of four: a draw of 1073741824 is half of 2147483648 and
    // gives 5 seconds.
    const float wait = 3.0f + 4.0f * (static_cast<float>(engine::Random::next()) * (1.0f / 2147483648.0f));
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(wait),
        engine::CallFuncN::create([this](engine::Node* n) { randomPlayCorpseYell(n); })));
    // Checked after the timer is armed, so a moment without enemies only skips one yell and does
    // not end the chain.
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
    // Passes the current action back in, so holding the stick only turns the hero.
    if (m_pHero) m_pHero->changeAction(m_pHero->getm_eCurActionState(), direction, false);
}

void StageScene::simpleDPadTouchEnded(HudLayer*) {
    // Letting go keeps the last facing.
    if (m_pHero) m_pHero->changeAction(kHeroStand, m_pHero->getm_eDirection(), false);
}

// Nothing calls the point forms.
void StageScene::didChangeShootingDir(HudLayer*, const engine::Vec2&) {}
void StageScene::isHoldingShooting(HudLayer*, const engine::Vec2&) {}

// Letting go of the fire stick changes nothing here; the hero keeps his last aim and facing.
void StageScene::stopShooting(HudLayer*) {}

// The fire stick's angle is the hero's aim and facing; he walks on while the move stick is held.
void StageScene::didChangeShootingDir(HudLayer*, float radians) {
    if (!m_pHero) return;
    // The exact angle is stored for aiming, while the action gets only the direction that the hero
    // derives from it.
    m_pHero->setm_fRadians(radians);
    m_pHero->changeAction(HudLayer::m_bIsHeld ? kHeroWalk : kHeroStand, m_pHero->getDir_From_To_Point(radians),
                          false);
}

void StageScene::isHoldingShooting(HudLayer* hud, float radians) {
    // A held fire stick is handled like a moved one, so aim and facing are set again on each such
    // event.
    didChangeShootingDir(hud, radians);
}
