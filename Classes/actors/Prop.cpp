/*
 * Runs the things lying or flying on the battle map: boxes, coins, gems, gun gifts and a
 * travelling bomb. The kind picks both the init function that builds the pictures and the branch
 * of update that runs each frame. One state field carries the prop from appearing to lying on the
 * ground and on to fading or collected; engine actions and the box clip report their ends through
 * callbacks, which read that state to decide what comes next. Boxes, coins and gems pay out
 * through collect, which hands kind and value to the hero. A finished prop is only marked with
 * m_bRemove, not detached here.
 */
#include "actors/Prop.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actors/Hero.h"
#include "animation/MigSpriteNode.h"
#include "animation/RemoveSelfAndClean.h"
#include "app/MusicHelper.h"
#include "battle/HudLayer.h"
#include "battle/StageScene.h"
#include "engine/core/Actions.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteBatchNode.h"
#include "engine/system/Log.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"

namespace {

constexpr const char* kTag = "Prop";
// Seconds a collected coin flies to the hero. The magnet's flight is longer because its coins can
// come from any distance.
constexpr float kCoinFlight = 0.1f;
constexpr float kMagnetFlight = 0.3f;
constexpr float kFadeSeconds = 10.0f;

// A missing frame is logged and replaced by a blank sprite, so callers can still attach actions
// and children; null comes back only when even the blank one cannot be made.
engine::Sprite* frameSprite(const std::string& frame) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    if (!s) {
        engine::logWarn(kTag, "missing frame " + frame);
        s = engine::Sprite::create();
    }
    return s;
}

// pattern holds one %i or %02d, filled with first..last.
engine::Animation* numbered(const char* pattern, int first, int last, float delay) {
    // For example "fz0%i.png" with 1 to 8 gives fz01.png to fz08.png, played at delay seconds a
    // frame.
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        names.emplace_back(name);
    }
    return engine::Animation::create(names, delay);
}

const char* boxIcon(int32_t kind) {
    // Indexed directly by kind, so the table needs one entry for every kind from 0 to
    // kPropBoxLast, in the same order.
    static const char* kIcons[] = {"jiagongji.png", "jiafangyu.png", "jiasudu.png", "jiaxue.png",
                                   "jiarpg.png",    "jiajtl.png",    "jiajbi.png"};
    return kind >= 0 && kind <= kPropBoxLast ? kIcons[kind] : "";
}

Hero* battleHero() {
    StageScene* stage = StageScene::stageScene;
    return stage ? stage->getm_pHero() : nullptr;
}

}  // namespace

// The result is autoreleased: the caller must add it to a parent or retain it to keep it. A failed
// init deletes the object and gives null.
Prop* Prop::create(int32_t kind, const engine::Vec2& position, const engine::Vec2& endPoint,
                   int32_t delayCount) {
    Prop* prop = new (std::nothrow) Prop();
    if (prop && prop->init(kind, position, endPoint, delayCount)) {
        prop->autorelease();
        return prop;
    }
    delete prop;
    return nullptr;
}

Prop::~Prop() {
    // The clip can outlive this prop if something else still holds it, so its callback pointer is
    // cleared before the reference is dropped.
    if (m_pAnim) m_pAnim->setKeyFrameEventHandle(nullptr);
    engine::safeRelease(m_pAnim);
    engine::safeRelease(m_pSprite);
}

void Prop::setm_pAnim(MigSpriteNode* anim) {
    if (anim != m_pAnim) engine::assignRetained(m_pAnim, anim);
}

void Prop::setm_pSprite(engine::Node* sprite) {
    if (sprite != m_pSprite) engine::assignRetained(m_pSprite, sprite);
}

bool Prop::init(int32_t kind, const engine::Vec2& position, const engine::Vec2& endPoint, int32_t delayCount) {
    if (!ActionSprite::init()) return false;
    // Kind, position and end point are stored before the branches below because the init functions
    // read them back. A kind outside all the ranges still succeeds, but gets no picture and no
    // behaviour.
    m_nDelayCount = delayCount;
    setm_nClass_Id(kind);
    setPosition(position);
    m_pEndPos = endPoint;
    if (kind >= 0 && kind <= kPropBoxLast) {
        initBox();
    } else if (kind == kPropCoin) {
        initCoin();
    } else if (kind == kPropGem) {
        initGem();
    } else if (kind == kPropFullScreenBomb) {
        initBlast();
    } else if (kind >= kPropGunGiftFirst && kind <= kPropGunGiftLast) {
        initGift();
    }
    return true;
}

// Builds the floating icon with its glow and sparks under one blank parent. That parent becomes
// m_pSprite, so hiding or showing it affects the whole group.
engine::Node* Prop::makeIconContainer(const char* icon) {
    engine::Sprite* container = engine::Sprite::create();
    if (!container) return nullptr;
    if (engine::Sprite* picture = frameSprite(icon)) {
        picture->setPosition(0.0f, 10.0f);
        container->addChild(picture, 1, kIconTag);
        // The icon starts at height 10, rises to 40 and then 65; from there the loop swings it
        // between 65 and 40, one second each way.
        picture->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveTo::create(1.0f, engine::Vec2{0.0f, 40.0f}),
            engine::MoveTo::create(1.0f, engine::Vec2{0.0f, 65.0f}))));
    }
    if (engine::Sprite* glow = frameSprite("fz01.png")) {
        container->addChild(glow);
        glow->runAction(engine::RepeatForever::create(engine::Animate::create(numbered("fz0%i.png", 1, 8, 0.1f))));
    }
    if (engine::ParticleSystem* sparks = engine::ParticleSystem::create("particle/drop_goods.plist")) {
        sparks->setPositionType(engine::ParticlePositionType::Relative);
        sparks->setAutoRemoveOnFinish(true);
        container->addChild(sparks, 3);
    }
    addChild(container, 3);
    setm_pSprite(container);
    return container;
}

void Prop::initBox() {
    m_eCurActionState = kPropAppearing;
    // Box lifetime is in seconds and is reduced by dt, unlike the frame count used for coins and
    // gems.
    m_fLifeLength = kBoxSeconds;
    MigSpriteNode* anim = MigSpriteNode::create("box.dat", "box.plist", "anim/", true, "posui", 0.15f);
    if (anim) {
        // The handler brings the end of the clip to animationDone, which reveals the icons. Both
        // clip and icons stay hidden until the waiting count runs out.
        anim->setKeyFrameEventHandle(this);
        anim->setVisible(false);
        addChild(anim);
        setm_pAnim(anim);
    }
    if (engine::Node* icons = makeIconContainer(boxIcon(getm_nClass_Id()))) icons->setVisible(false);
}

void Prop::initCoin() {
    m_eCurActionState = kPropAppearing;
    m_nLifeLength = kGroundFrames;
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("pic/picInGameJinBi.png", 29);
    engine::Sprite* coin = frameSprite("add_jinbi01.png");
    if (coin) {
        coin->setScale(0.6f);
        coin->runAction(engine::RepeatForever::create(engine::Animate::create(numbered("add_jinbi0%i.png", 1, 4, 0.2f))));
        if (batch) {
            batch->addChild(coin);
            addChild(batch);
        } else {
            addChild(coin);
        }
        setm_pSprite(coin);
    }
    engine::BezierConfig bezier;
    // The curve is shaped for the given end point, but the coin lands 10 lower: an end of (300,
    // 200) lands at (300, 190).
    Tools::createTwoBezierPoint_dropGoods(getPosition(), m_pEndPos, &bezier.controlPoint1, &bezier.controlPoint2);
    bezier.endPosition = engine::Vec2{m_pEndPos.x, m_pEndPos.y - 10.0f};
    // The prop itself flies, not its sprite, so distanceToHero stays correct. Until the callback
    // moves it to the ground state, the coin cannot be picked up.
    runAction(engine::Sequence::create(engine::BezierTo::create(0.4f, bezier),
                                       engine::CallFunc::create([this] { actionCallBack(); })));
}

// A gem has no flight: it lies at its start position, ignores the end point and can be picked up
// from its first update.
void Prop::initGem() {
    m_eCurActionState = kPropAppearing;
    m_nLifeLength = kGroundFrames;
    m_eCurActionState = kPropOnGround;
    if (engine::Sprite* gem = frameSprite("icon_zhuanshi.png")) {
        addChild(gem);
        setm_pSprite(gem);
    }
}

void Prop::initBlast() {
    m_eCurActionState = kPropBombTravelling;
    if (engine::Sprite* bomb = frameSprite("xl01.png")) {
        bomb->setScale(0.7f);
        bomb->runAction(engine::RepeatForever::create(engine::Animate::create(numbered("xl0%i.png", 1, 3, 0.1f))));
        addChild(bomb);
        setm_pSprite(bomb);
    }
    // The bomb has no branch in update; this action and its callback carry it from flight to
    // explosion.
    runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, m_pEndPos),
                                       engine::CallFunc::create([this] { moveOverToBombCallBack(); })));
}

void Prop::initGift() {
    m_eCurActionState = kPropOnGround;
    char icon[32];
    // Icon numbers start at 1, so the first gift kind uses swuqi_01.png and the third
    // swuqi_03.png.
    std::snprintf(icon, sizeof icon, "swuqi_0%d.png", getm_nClass_Id() - kPropGunGiftFirst + 1);
    makeIconContainer(icon);
}

// ---- per frame ---------------------------------------------------------------------------------

void Prop::update(float dt) {
    const int32_t kind = getm_nClass_Id();
    if (kind >= 0 && kind <= kPropBoxLast) {
        updateBox(dt);
    } else if (kind == kPropCoin || kind == kPropGem) {
        updateCoinOrGem();
    } else if (kind >= kPropGunGiftFirst && kind <= kPropGunGiftLast) {
        updateGift();
    }
}

float Prop::distanceToHero() const {
    const Hero* hero = battleHero();
    // With no hero the distance is infinite, so every reach test fails, even against the magnet's
    // INT_MAX radius. Both positions are compared as they are, so prop and hero must share one
    // coordinate space.
    return hero ? getPosition().distance(hero->getPosition()) : INFINITY;
}

float Prop::pickupRadius() {
    return UISetLayerb::shared()->m_bHasXijin ? static_cast<float>(INT_MAX) : kCoinReach;
}

void Prop::updateBox(float dt) {
    // A count of 3 goes 2, 1, 0 and opens the box in the third update. A negative count passes
    // neither test, so such a box stays closed.
    if (m_nDelayCount >= 1) --m_nDelayCount;
    // Apart from the countdown, so a box made with no wait opens at its first update.
    if (m_nDelayCount == 0) openBox();
    if (m_eCurActionState != kPropOnGround || m_bRemove) return;
    // Pickup is tested before the lifetime, so a hero in reach on the last frame still gets the
    // box.
    if (distanceToHero() < kBoxReach) {
        MusicHelper::shared()->playEffect("raw/jiequ.mp3");
        collect();
        return;
    }
    m_fLifeLength -= dt;
    if (m_fLifeLength <= 0.0f) m_bRemove = true;
}

void Prop::openBox() {
    // Going to -1 makes the opening happen once; left at 0, updateBox would reopen the box every
    // frame.
    m_nDelayCount = -1;
    StageScene* stage = StageScene::stageScene;
    if (stage && stage->getm_pHud()) stage->getm_pHud()->showDropGoodsTishi();
    if (m_pAnim) {
        m_pAnim->setVisible(true);
        // When the clip starts, the box waits for animationDone before it can be collected or
        // begin to age.
        if (m_pAnim->runAnimation("posui", 1, true)) return;
    }
    // Without its clip the box opens at once rather than never.
    animationDone(m_pAnim);
}

void Prop::updateCoinOrGem() {
    if (m_bRemove) return;
    // Fading coins and gems can still be picked up; those in flight, whether landing or collected,
    // are skipped.
    if (m_eCurActionState != kPropOnGround && m_eCurActionState != kPropFading) return;
    Hero* hero = battleHero();
    if (hero && distanceToHero() <= pickupRadius()) {
        // A fade still running would reach the collection a second time.
        stopActionByTag(kFadeTag);
        if (getm_nClass_Id() == kPropGem) {
            m_eCurActionState = kPropFading;
            StageScene* stage = StageScene::stageScene;
            if (stage && stage->getm_pHud()) stage->getm_pHud()->showHasGotAZuanShi(getPosition());
            collect();
            return;
        }
        // This state keeps later updates from starting a second flight, and tells actionCallBack
        // to pay out when the flight ends.
        m_eCurActionState = kPropCollected;
        const float flight = UISetLayerb::shared()->m_bHasXijin ? kMagnetFlight : kCoinFlight;
        // The target is where the hero stands now. If the hero walks on, the coin still pays on
        // arrival, with no second distance test.
        runAction(engine::Sequence::create(engine::MoveTo::create(flight, hero->getPosition()),
                                           engine::CallFunc::create([this] { actionCallBack(); })));
        return;
    }
    if (m_eCurActionState != kPropOnGround) return;
    // Counted in updates, not seconds, so the time on the ground follows the frame rate. At 0 the
    // state changes to fading, so the fade starts once.
    if (m_nLifeLength >= 1) --m_nLifeLength;
    if (m_nLifeLength == 0) startFade();
}

void Prop::startFade() {
    m_eCurActionState = kPropFading;
    engine::FiniteTimeAction* fade = engine::DelayTime::create(kFadeSeconds);
    // The fade acts on the picture but runs inside the prop's own sequence, so stopping the tagged
    // action on pickup stops both the fade and the removal after it. Without a picture, a plain
    // delay keeps the same 10 seconds.
    if (m_pSprite) fade = engine::TargetedAction::create(m_pSprite, engine::FadeOut::create(kFadeSeconds));
    engine::Action* action =
        runAction(engine::Sequence::create(fade, engine::CallFunc::create([this] { actionCallBack(); })));
    if (action) action->setTag(kFadeTag);
}

// Maps a gift kind to its gun number: the first gift gives 2, the third 11. Other kinds give -1.
// The table must match the gift range in length and order.
int32_t Prop::giftGun(int32_t kind) {
    static constexpr int32_t kGuns[] = {2, 5, 11, 9, 14, 13};
    return kind >= kPropGunGiftFirst && kind <= kPropGunGiftLast ? kGuns[kind - kPropGunGiftFirst] : -1;
}

void Prop::updateGift() {
    if (m_eCurActionState != kPropOnGround || m_bRemove || !(distanceToHero() < kGiftReach)) return;
    m_eCurActionState = kPropCollected;
    m_bRemove = true;
    StageScene* stage = StageScene::stageScene;
    engine::Node* scene = stage ? stage->getParent() : nullptr;
    // The whole scene is paused here, so each way out below has to resume it.
    if (scene) Tools::pauseAllChildren(scene);
    MusicHelper* music = MusicHelper::shared();
    if (UISetLayerb::shared()->isGunHasBuy(giftGun(getm_nClass_Id()))) {
        if (scene) Tools::resumeAllChildren(scene);
        HudLayer* hud = stage ? stage->getm_pHud() : nullptr;
        engine::Sprite* owned = hud ? frameSprite("zi_ygmlb.png") : nullptr;
        if (owned) {
            owned->setPosition(400.0f, 100.0f);
            owned->setOpacity(0);
            hud->addChild(owned, 100);
            // The notice lasts three seconds, a second each for fade-in, hold and fade-out, then
            // removes itself. It belongs to the HUD, so it does not depend on this prop staying
            // alive.
            owned->runAction(engine::Sequence::create(engine::FadeIn::create(1.0f), engine::DelayTime::create(1.0f),
                                                      engine::FadeOut::create(1.0f), RemoveSelfAndClean::create()));
        }
        return;
    }
    music->playEffect("raw/anjian.mp3");
    if (scene) Tools::resumeAllChildren(scene);
    music->playEffect("raw/anjian.mp3");
    if (m_pSprite) m_pSprite->runAction(engine::FadeOut::create(0.1f));
}

// ---- ends of actions and clips -----------------------------------------------------------------

void Prop::collect() {
    if (m_bRemove) return;
    // Set before the payout, so together with the check above a prop pays once at most. With no
    // hero it is still marked, but nothing is paid.
    m_bRemove = true;
    if (Hero* hero = battleHero()) hero->hitProps(getm_nClass_Id(), m_nValue);
}

// Shared end of the landing, collecting, fading and blast actions. The state at that moment tells
// which one ended, so it must be set before the action can finish.
void Prop::actionCallBack() {
    const int32_t kind = getm_nClass_Id();
    if (kind == kPropFullScreenBomb) {
        if (m_eCurActionState == kPropBombExploding) m_bRemove = true;
        return;
    }
    if (kind != kPropCoin && (kind < kPropGem || kind > 44)) return;
    switch (m_eCurActionState) {
        case kPropAppearing:
            m_eCurActionState = kPropOnGround;
            break;
        case kPropCollected:
            collect();
            break;
        case kPropFading:
            m_bRemove = true;
            break;
        default:
            break;
    }
}

void Prop::moveOverToBombCallBack() {
    // Takes away the flying bomb before the blast picture is added. The exploding state set next
    // is what lets actionCallBack mark the prop when the 12 frames, 1.2 seconds, are over.
    removeAllChildrenWithCleanup(true);
    m_eCurActionState = kPropBombExploding;
    engine::Sprite* blast = frameSprite("hb01.png");
    if (!blast) {
        m_bRemove = true;
        return;
    }
    blast->setScale(0.7f);
    addChild(blast);
    setm_pSprite(blast);
    blast->runAction(engine::Sequence::create(engine::Animate::create(numbered("hb%02d.png", 1, 12, 0.1f)),
                                              engine::CallFunc::create([this] { actionCallBack(); })));
}

void Prop::KeyFrameEvent(MigSpriteNode*, KeyFrameEventParameter*) {}

// Swaps the opening clip for the icons and puts the box on the ground, which starts its pickup
// test and lifetime. The argument is unused, so openBox may call this even without a clip.
void Prop::animationDone(MigSpriteNode*) {
    if (getm_nClass_Id() < 0 || getm_nClass_Id() > kPropBoxLast) return;
    if (m_pSprite) m_pSprite->setVisible(true);
    if (m_pAnim) m_pAnim->setVisible(false);
    m_eCurActionState = kPropOnGround;
}
