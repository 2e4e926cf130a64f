/*
 * Runs the battle's two on-screen sticks, reports them to m_pDelegate and keeps the counters and
 * the reload display current. A press is filed in m_pDirTouch or m_pFireTouch by the circle it
 * lands in; later events are matched by these lists, not by position, and a stick lets go when its
 * list is empty. The control mode in the shared state decides whether the fire stick also aims.
 * Touches arrive between the end of the enter transition and onExit, and both init and onExit
 * reset the sticks.
 */
#include "battle/HudLayer.h"

#include <cmath>

#include "actors/Hero.h"
#include "actors/WeaponManager.h"
#include "battle/SimpleDPadDelegate.h"
#include "battle/Sp01Boss.h"
#include "battle/StageScene.h"
#include "engine/core/Actions.h"
#include "engine/core/Array.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteBatchNode.h"
#include "engine/system/Log.h"
#include "shop/FreeLiao.h"
#include "state/UISetLayerb.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

// These two flags are static, so they outlive a HUD and would carry a held stick into the next
// battle if releaseSticks did not clear them.
bool HudLayer::m_bIsHeld = false;
bool HudLayer::m_bIsShooting = false;

namespace {

constexpr int kStreakDepth = 2;
constexpr const char* kGameUITexture = "pic/pic_In_gameUI.png";
constexpr float kDegreesPerRadian = 57.29578f;
constexpr int32_t kTwinSticks = 1;

// The squared value is compared with kStickRadiusSquared, which spares a square root.
float squaredDistance(const engine::Vec2& a, const engine::Vec2& b) {
    return (a - b).lengthSquared();
}

bool contains(const engine::Array* touches, const engine::Touch* touch) {
    // The cast is there just to satisfy containsObject. A null touch or a list not yet created
    // counts as not contained.
    return touches && touch && touches->containsObject(const_cast<engine::Touch*>(touch));
}

int32_t controlMode() {
    return UISetLayerb::shared()->m_nControlMode;
}

int32_t gameState() {
    StageScene* stage = StageScene::stageScene;
    // Without a stage the state reads as not started, so none of the lesson locks on the sticks
    // apply.
    return stage ? stage->getm_nGameState() : kGameStateNotStarted;
}

Hero* battleHero() {
    StageScene* stage = StageScene::stageScene;
    return stage ? stage->getm_pHero() : nullptr;
}

}  // namespace

// Gives back the reference that each setter below takes. A new retained field needs its line here
// as well, or its object is never freed.
HudLayer::~HudLayer() {
    engine::safeRelease(m_pHP_red);
    engine::safeRelease(m_pHP_green);
    engine::safeRelease(m_pDirTouch);
    engine::safeRelease(m_pFireTouch);
    engine::safeRelease(m_pLeftTouchSprite);
    engine::safeRelease(m_pRightTouchSprite);
    engine::safeRelease(m_pGameUIBatch);
    engine::safeRelease(m_pAutoSkillIcons);
    engine::safeRelease(m_pAndBulletProgressSprite);
    engine::safeRelease(m_pNBCurBulletResidue);
    engine::safeRelease(m_pNBCurBulletAll);
    engine::safeRelease(m_pNBCurCoinsNum);
    engine::safeRelease(m_pNBCurZuanNum);
    engine::safeRelease(m_pFirstGun);
    engine::safeRelease(m_pSecondGun);
    engine::safeRelease(m_pThirdGun);
    engine::safeRelease(m_pFourGun);
}

// ---- owned fields: the setters retain the new object and release the old one ----------------------
void HudLayer::setm_pHP_red(engine::Sprite* sprite) {
    engine::assignRetained(m_pHP_red, sprite);
}
void HudLayer::setm_pHP_green(engine::Sprite* sprite) {
    engine::assignRetained(m_pHP_green, sprite);
}
void HudLayer::setm_pDirTouch(engine::Array* touches) {
    engine::assignRetained(m_pDirTouch, touches);
}
void HudLayer::setm_pFireTouch(engine::Array* touches) {
    engine::assignRetained(m_pFireTouch, touches);
}
void HudLayer::setm_pLeftTouchSprite(engine::Sprite* sprite) {
    engine::assignRetained(m_pLeftTouchSprite, sprite);
}
void HudLayer::setm_pRightTouchSprite(engine::Sprite* sprite) {
    engine::assignRetained(m_pRightTouchSprite, sprite);
}
void HudLayer::setm_pGameUIBatch(engine::SpriteBatchNode* batch) {
    engine::assignRetained(m_pGameUIBatch, batch);
}
void HudLayer::setm_pAutoSkillIcons(engine::Array* icons) {
    engine::assignRetained(m_pAutoSkillIcons, icons);
}
void HudLayer::setm_pAndBulletProgressSprite(engine::Sprite* sprite) {
    engine::assignRetained(m_pAndBulletProgressSprite, sprite);
}
void HudLayer::setm_pNBCurBulletResidue(UILoadingi* label) {
    engine::assignRetained(m_pNBCurBulletResidue, label);
}
void HudLayer::setm_pNBCurBulletAll(UILoadingi* label) {
    engine::assignRetained(m_pNBCurBulletAll, label);
}
void HudLayer::setm_pNBCurCoinsNum(UILoadingi* label) {
    engine::assignRetained(m_pNBCurCoinsNum, label);
}
void HudLayer::setm_pNBCurZuanNum(UILoadingi* label) {
    engine::assignRetained(m_pNBCurZuanNum, label);
}
void HudLayer::setm_pFirstGun(SpriteButton* button) {
    engine::assignRetained(m_pFirstGun, button);
}
void HudLayer::setm_pSecondGun(SpriteButton* button) {
    engine::assignRetained(m_pSecondGun, button);
}
void HudLayer::setm_pThirdGun(SpriteButton* button) {
    engine::assignRetained(m_pThirdGun, button);
}
void HudLayer::setm_pFourGun(SpriteButton* button) {
    engine::assignRetained(m_pFourGun, button);
}

// ---- build ------------------------------------------------------------------------------------------
bool HudLayer::init() {
    if (!engine::Layer::init()) return false;
    m_tWinSize = engine::Director::getInstance()->getWinSize();
    setm_pGameUIBatch(engine::SpriteBatchNode::create(kGameUITexture, kGameUIBatchCapacity));
    if (m_pGameUIBatch) addChild(m_pGameUIBatch);
    buildTopRow();
    initUI();
    // The green bar serves as the sign that the interface was built; without it init fails before
    // any touch list exists.
    if (!m_pHP_green) return false;

    setm_pDirTouch(engine::Array::createWithCapacity(kTouchListCapacity));
    setm_pFireTouch(engine::Array::createWithCapacity(kTouchListCapacity));
    // onTouchBegan adds to these lists without a null check, so a HUD lacking either one must not
    // come into use.
    if (!m_pDirTouch || !m_pFireTouch) return false;
    // A finger still down when the last battle's scene was replaced never sent its end.
    releaseSticks();
    // A stop of the enemies that no touch on the last HUD ended must not carry into this battle.
    resumeSp01Move();

    // The starting gun, with its fire rate; the hero's clips are replayed for it.
    std::map<int, int> slots = UISetLayerb::shared()->m_mEquipGuns;
    // slots is a copy, so whatever the lookup does with it leaves the stored equipment unchanged.
    changeGun(getDefaultGunID(slots));
    if (Hero* hero = battleHero()) hero->changeAction(hero->getm_eCurActionState(), hero->getm_eDirection(), true);
    openLessonDialog();
    FreeLiao::openIfSwitched(this, FreeLiao::kKindCoins, 100, 2, FreeLiao::kDepth);
    return true;
}

void HudLayer::buildSticks() {
    placeInBatch("n_shoubing_L.png", kMoveCentre, kStickBaseDepth);
    placeInBatch("n_shoubing_R.png", kFireCentre, kStickBaseDepth);
    // The knobs are kept in fields because they move with the finger, while the bases stay where
    // they are put. A knob starts on its base's centre.
    setm_pLeftTouchSprite(placeInBatch("n_shoubing_L02.png", kMoveCentre, kStickKnobDepth));
    setm_pRightTouchSprite(placeInBatch("n_shoubing_R02.png", kFireCentre, kStickKnobDepth));
}

void HudLayer::buildStreak() {
    // Places a piece of the streak display and adds it hidden, so that nothing shows before there
    // is a streak.
    auto hidden = [this](engine::Node* node, const engine::Vec2& at) {
        node->setPosition(at);
        node->setVisible(false);
        addChild(node, kStreakDepth);
    };
    if (engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("bg_liansha.png")) {
        hidden(plate, {334.0f, 415.0f});
        setSkillBg(plate);
    }
    if (engine::Sprite* caption = engine::Sprite::createWithSpriteFrameName("bg_liansha02.png")) {
        hidden(caption, {418.0f, 427.0f});
        setSkillText(caption);
    }
    if (UILoadingi* number = UILoadingi::create("0", "pic/shuzi_33x43.png", 33, 43, '0', false)) {
        number->setZoomInOnNumberChange(true);
        hidden(number, {288.0f, 405.0f});
        setSkillNum(number);
    }
}

void HudLayer::update(float dt) {
    StageScene* stage = StageScene::stageScene;
    WeaponManager* weapons = stage ? stage->getm_pWeaponManager() : nullptr;
    // The reload step runs only while the current gun's flag is 1; otherwise the hero's ring is
    // hidden every frame, which also clears it after a change to a gun that is not reloading. With
    // no stage there is no hero either, and both branches do nothing.
    if (weapons && getReloadFlag(weapons->getm_nCurGun()) == 1) {
        reloadStep(dt);
    } else if (Hero* hero = battleHero()) {
        if (engine::ProgressTimer* ring = hero->getm_pAndBulletProgressTimer()) ring->setVisible(false);
    }
    refreshCounters();
    FreeLiao::openRequestedOffers(this);
}

// Resets the sticks without a word to the delegate, unlike doCancelTouch, which reports a release.
// The null checks let it run from onExit even when init stopped before the lists were made.
void HudLayer::releaseSticks() {
    m_bIsHeld = false;
    m_bIsShooting = false;
    if (m_pDirTouch) m_pDirTouch->removeAllObjects();
    if (m_pFireTouch) m_pFireTouch->removeAllObjects();
}

void HudLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // Registering waits until the transition is over, so touches made while the scene is still
    // coming in do not reach the sticks.
    registerWithTouchDispatcher();
}

void HudLayer::onExit() {
    // Unregistering comes before the lists are emptied, so no new touch can be filed after the
    // reset.
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    // The touches still down will never reach this HUD again; nothing may stay held.
    releaseSticks();
    engine::Layer::onExit();
}

void HudLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// ---- touches ---------------------------------------------------------------------------------------
bool HudLayer::onTouchBegan(engine::Touch* touch) {
    // Every touch that gets here ends a stop of the enemies, claimed or not.
    if (UISetLayerb::shared()->getStopSp01Move()) resumeSp01Move();
    const engine::Vec2 p = touch->getLocation();
    const int32_t state = gameState();
    StageScene* stage = StageScene::stageScene;
    WeaponManager* weapons = stage ? stage->getm_pWeaponManager() : nullptr;

    if (squaredDistance(p, kMoveCentre) <= kStickRadiusSquared) {
        // Returning false leaves the touch unclaimed and out of the lists, so its later moves and
        // its end are ignored too.
        if (state == kGameStateTeachingBombKill) return false;
        m_bIsHeld = true;
        // Must come before the two calls that follow: the delegate is given the direction and
        // angle set here, and the knob is placed with the cosine and sine set here.
        updateDirectionForTouchLocation(p);
        if (m_pDelegate) m_pDelegate->didChangeDirectionTo(this, m_eDir, m_fMoveRadians);
        // A second finger in the circle is added as well, and the stick stays held until the last
        // one is lifted.
        m_pDirTouch->addObject(touch);
        setLeftTouchSpritePos(p, true);
        return true;
    }
    if (squaredDistance(p, kFireCentre) <= kStickRadiusSquared) {
        // The fire stick is locked in four lesson states, the move stick in just one of them. The
        // lesson about killing an enemy is not among them: there the first press takes away the
        // arrow and the hint.
        if (state == kGameStateTeaching || state == kGameStateTeachingMove ||
            state == kGameStateTeachingFillDanJia || state == kGameStateTeachingBombKill) {
            return false;
        }
        if (state == kGameStateTeachingKillASp01) {
            removeChildByTag(kFireLessonArrowTag, true);
            removeChildByTag(kFireLessonHintTag, true);
        }
        // With twin sticks the press sets an aim and moves the knob. In the other mode the stick
        // is a plain button: the knob stays put and the delegate is not told.
        const bool twin = controlMode() == kTwinSticks;
        if (twin) {
            setShootRadians(p);
            setRightTouchSpritePos(p, true);
        }
        // A fresh press starts a new burst; a second finger on the stick does not.
        if (m_pFireTouch->empty() && weapons) weapons->setm_nCurHasShootNum(0);
        // The touch is added after the test for an empty list, which could otherwise never
        // succeed.
        m_pFireTouch->addObject(touch);
        m_bIsShooting = true;
        if (twin && m_pDelegate) m_pDelegate->didChangeShootingDir(this, m_fShootRadians);
        return true;
    }
    return false;
}

void HudLayer::onTouchMoved(engine::Touch* touch) {
    const engine::Vec2 p = touch->getLocation();
    // A finger that began on the stick goes on steering after it slides out of the circle, because
    // the list decides and not the distance.
    if (contains(m_pDirTouch, touch)) {
        updateDirectionForTouchLocation(p);
        bool turned = false;
        // Outside twin-stick mode, moving turns the hero towards the nearest enemy within
        // kAutoAimRange, and the delegate hears of the held direction only if no such enemy was
        // found. In both cases updateDirectionForTouchLocation has already stored the finger's
        // angle in the hero.
        if (controlMode() != kTwinSticks) {
            StageScene* stage = StageScene::stageScene;
            Sp01Boss* director = stage ? stage->getm_pSp01Boss() : nullptr;
            Hero* hero = battleHero();
            engine::Vec2 target;
            bool isTurret = false;
            if (hero && director &&
                director->getNearestSp01OfPoint(hero->getPosition(), kAutoAimRange, &target, &isTurret)) {
                hero->changeAction(hero->getm_eCurActionState(),
                                   hero->getDir_From_To_Point((target - hero->getPosition()).angle()), false);
                turned = true;
            }
        }
        if (!turned && m_pDelegate) m_pDelegate->isHoldingDirection(this, m_eDir, m_fMoveRadians);
        setLeftTouchSpritePos(p, false);
    } else if (contains(m_pFireTouch, touch) && controlMode() == kTwinSticks) {
        setShootRadians(p);
        setRightTouchSpritePos(p, false);
        if (m_pDelegate) m_pDelegate->isHoldingShooting(this, m_fShootRadians);
    }
}

void HudLayer::onTouchEnded(engine::Touch* touch) {
    doCancelTouch(touch);
}

void HudLayer::onTouchCancelled(engine::Touch* touch) {
    doCancelTouch(touch);
}

void HudLayer::doCancelTouch(engine::Touch* touch) {
    // A touch in neither list falls through both tests, for instance one that was still down when
    // releaseSticks emptied them.
    if (contains(m_pDirTouch, touch)) {
        m_pDirTouch->removeObject(touch);
        // With two fingers on the stick, lifting one ends nothing; the release is handled when the
        // second goes.
        if (!m_pDirTouch->empty()) return;
        // The target is the centre itself, so placeKnob finds a distance of 0 and does not use the
        // cosine and sine left over from the last move.
        setLeftTouchSpritePos(kMoveCentre, true);
        m_bIsHeld = false;
        if (m_pDelegate) m_pDelegate->simpleDPadTouchEnded(this);
    } else if (contains(m_pFireTouch, touch)) {
        m_pFireTouch->removeObject(touch);
        if (!m_pFireTouch->empty()) return;
        if (controlMode() == kTwinSticks) {
            setRightTouchSpritePos(kFireCentre, true);
            // Clears the flag and tells the delegate that shooting stopped. The branch below only
            // clears the flag, matching a press in that mode, which was not reported either.
            cancelTouchCallBack(nullptr);
        } else {
            m_bIsShooting = false;
        }
    }
}

void HudLayer::cancelTouchCallBack(engine::Node* node) {
    m_bIsShooting = false;
    if (m_pDelegate) m_pDelegate->stopShooting(this);
    // The node is optional: doCancelTouch passes null, while a caller that passes one has it
    // removed from its parent.
    if (node) node->removeFromParentAndCleanup(true);
}

// ---- angles and knobs -------------------------------------------------------------------------------
void HudLayer::setMoveRadians(const engine::Vec2& p) {
    // The angle is that of the finger as seen from the stick's centre. Its cosine and sine are
    // stored with it so that placeKnob can put the knob on the rim; setShootRadians does the same
    // for the other stick.
    m_fMoveRadians = (p - kMoveCentre).angle();
    m_fMoveRadiansCos = std::cos(m_fMoveRadians);
    m_fMoveRadiansSin = std::sin(m_fMoveRadians);
}

void HudLayer::setShootRadians(const engine::Vec2& p) {
    m_fShootRadians = (p - kFireCentre).angle();
    m_fShootRadiansCos = std::cos(m_fShootRadians);
    m_fShootRadiansSin = std::sin(m_fShootRadians);
}

// Splits the circle into sixteen sectors of 22.5 degrees centred on multiples of 22.5, and returns
// the direction code of the sector: 20 gives 19, 45 gives 18, and both 170 and -170 give 2. The
// sign is already turned by the caller, so a finger in the +y direction arrives as -90 and gives
// 0.
int32_t HudLayer::moveDirForDegrees(float a, int32_t previous) {
    if (a >= -11.25f && a <= 11.25f) return 3;
    if (a > 11.25f && a < 33.75f) return 19;
    if (a > 33.75f && a < 56.25f) return 18;
    if (a > 56.25f && a < 78.75f) return 17;
    if (a >= 78.75f && a <= 101.25f) return 1;
    if (a > 101.25f && a < 123.75f) return 11;
    if (a > 123.75f && a < 146.25f) return 12;
    if (a > 146.25f && a < 168.75f) return 13;
    if (a >= 168.75f || a <= -168.75f) return 2;
    if (a > -168.75f && a < -146.25f) return 10;
    if (a > -146.25f && a < -123.75f) return 9;
    if (a > -123.75f && a < -101.25f) return 8;
    if (a >= -101.25f && a <= -78.75f) return 0;
    if (a > -78.75f && a < -56.25f) return 14;
    if (a > -56.25f && a < -33.75f) return 15;
    if (a > -33.75f && a < -11.25f) return 16;
    // Reached on the borders that no sector includes, which are 33.75, 56.25, 123.75 and 146.25
    // with either sign. Keeping the previous code there avoids a jump; the other borders belong to
    // the four axis sectors.
    return previous;
}

void HudLayer::updateDirectionForTouchLocation(const engine::Vec2& p) {
    setMoveRadians(p);
    // The minus flips the direction of rotation to the one moveDirForDegrees expects: an angle of
    // pi/2 becomes about -90.
    m_fMoveDegrees = -kDegreesPerRadian * m_fMoveRadians;
    Hero* hero = battleHero();
    // While the fire stick aims, the move stick only steers the walk.
    if (m_bIsShooting && controlMode() == kTwinSticks) {
        // m_eDir follows the way the hero already faces, so the delegate receives the aimed
        // direction together with the new move angle.
        if (hero) m_eDir = hero->getm_eDirection();
        return;
    }
    if (hero) hero->setm_fRadians(m_fMoveRadians);
    m_eDir = moveDirForDegrees(m_fMoveDegrees, m_eDir);
}

// Keeps the knob within its circle: a finger inside gets the knob under it, while one three radii
// to the right (cos 1, sin 0) leaves it one radius to the right. cos and sin must belong to p, so
// the angle setter has to run first. Presses and releases glide to the spot; moves jump there, to
// keep up with the finger.
void HudLayer::placeKnob(engine::Sprite* knob, const engine::Vec2& centre, const engine::Vec2& p, float cos,
                         float sin, bool animated) {
    if (!knob) return;
    engine::Vec2 at = p;
    if (squaredDistance(p, centre) > kStickRadiusSquared) at = centre + engine::Vec2{cos, sin} * kStickRadius;
    if (animated) {
        // Ends a glide still under way, so that two moves do not pull the knob to different
        // places.
        knob->stopAllActions();
        knob->runAction(engine::MoveTo::create(kKnobMoveSeconds, at));
    } else {
        knob->setPosition(at);
    }
}

void HudLayer::setLeftTouchSpritePos(const engine::Vec2& p, bool animated) {
    placeKnob(m_pLeftTouchSprite, kMoveCentre, p, m_fMoveRadiansCos, m_fMoveRadiansSin, animated);
}

void HudLayer::setRightTouchSpritePos(const engine::Vec2& p, bool animated) {
    placeKnob(m_pRightTouchSprite, kFireCentre, p, m_fShootRadiansCos, m_fShootRadiansSin, animated);
}

// ---- the rest of the HUD --------------------------------------------------------------------------
void HudLayer::resumeSp01Move() {
    // The flag is in the shared state and outlasts this HUD, so it is cleared whether or not there
    // is a prompt to hide. init calls this for a stop left over from earlier, onTouchBegan for one
    // in the current battle.
    UISetLayerb::shared()->setStopSp01Move(false);
    if (TouchScreenToContinue) TouchScreenToContinue->setVisible(false);
}
