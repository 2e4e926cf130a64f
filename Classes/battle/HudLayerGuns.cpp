// The HUD's gun slots and ammunition: the starting slot, gun changes, buying bullets, the reload
// of the current gun and the ammunition gauge.
#include <cmath>
#include <cstdio>

#include "actors/Hero.h"
#include "actors/WeaponManager.h"
#include "app/MusicHelper.h"
#include "battle/HudLayer.h"
#include "battle/StageScene.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "shop/towcoms.h"
#include "state/GunSlotAttributes.h"
#include "state/UISetLayerb.h"
#include "ui/UILoadingi.h"

namespace {

// Slots from here up are refilled free of charge by changeGun whenever they are chosen, and
// onAndBulletBtnPressed turns them away, so the paid reload serves slots 0 to 3.
constexpr int32_t kFirstPickedUpSlot = 4;
constexpr int kGunAttributeBulletMoney = 11;
// These two tags must match the ones showReloadLessonPointers gives its arrow and hint, because
// reloadStep removes the pair by tag.
constexpr int kReloadLessonArrowTag = 1116;
constexpr int kReloadLessonHintTag = 1117;
constexpr int kReloadLesson = 111;
constexpr float kGaugeSteps = 14.0f;

// Guards the indexing by slot below. The -1 that currentSlot and getDefaultGunID use for "no gun"
// fails here too.
bool validSlot(int32_t slot) {
    return slot >= 0 && slot < UISetLayerb::kGunSlotNum;
}

WeaponManager* weapons() {
    StageScene* stage = StageScene::stageScene;
    return stage ? stage->getm_pWeaponManager() : nullptr;
}

// Answers -1 without a stage or a weapon manager, so callers need one validSlot test instead of
// two null tests.
int32_t currentSlot() {
    WeaponManager* wm = weapons();
    return wm ? wm->getm_nCurGun() : -1;
}

}  // namespace

// Picks the starting slot and keeps m_nCurGunSlot and m_nCurGunType in step. The slot holding the
// remembered gun type wins, then the remembered slot if it holds a gun, then the first filled
// slot; with no gun at all the state stays as it was. The map is a copy because operator[] inserts
// missing keys, and the caller's map must not grow.
int32_t HudLayer::getDefaultGunID(std::map<int, int> slots) {
    UISetLayerb* state = UISetLayerb::shared();
    for (int n = 0; n < UISetLayerb::kLoadoutSlotNum; ++n) {
        if (slots[n] == state->m_nCurGunType) {
            state->m_nCurGunSlot = n;
            return n;
        }
    }
    if (slots[state->m_nCurGunSlot] != UISetLayerb::kNoGun) {
        state->m_nCurGunType = slots[state->m_nCurGunSlot];
        return state->m_nCurGunSlot;
    }
    // The first loop has run to its end by now and inserted the missing loadout keys, so the size
    // covers at least kLoadoutSlotNum slots.
    const int size = static_cast<int>(slots.size());
    for (int n = 0; n < size; ++n) {
        if (slots[n] != UISetLayerb::kNoGun) {
            state->m_nCurGunSlot = n;
            state->m_nCurGunType = slots[n];
            return n;
        }
    }
    return -1;
}

void HudLayer::changeGun(int32_t slot) {
    // No slot at all (a loadout without guns answers -1): nothing to take.
    if (!validSlot(slot)) {
        engine::logf(engine::LogLevel::Warn, "HudLayer", "no gun slot %d to change to", slot);
        updateCurAndBulletSpriteShow();
        return;
    }
    StageScene* stage = StageScene::stageScene;
    if (Hero* hero = stage ? stage->getm_pHero() : nullptr) hero->changeGunType(slot);
    // The refill happens on selection, whatever was left: 4 bullets of 30 become 30. It comes
    // before updateAllShow so that the gauge is drawn from the new count.
    if (slot >= kFirstPickedUpSlot) {
        GunSlotAttributes& a = UISetLayerb::shared()->getGunSlotAttributes(slot);
        a[GunSlotAttributes::kBulletsLeft] = a[GunSlotAttributes::kCapacity];
    }
    if (WeaponManager* wm = weapons()) wm->changeCurGunShootAttribute();
    updateAllShow();
}

// A slot out of range reads as 0, the same as a gun that is not reloading.
int32_t HudLayer::getReloadFlag(int32_t slot) const {
    return validSlot(slot) ? m_aReloadFlags[static_cast<size_t>(slot)] : 0;
}

void HudLayer::setReloadFlag(int32_t slot, int32_t flag) {
    if (validSlot(slot)) m_aReloadFlags[static_cast<size_t>(slot)] = flag;
}

// Sells the bullets missing from the current gun. The coins go at once, but the bullets do not
// arrive here: the method stores kReloadTarget and raises the reload flag, and reloadStep fills
// the magazine up to that target. The press counter goes up before the tests, so refused presses
// count too.
void HudLayer::onAndBulletBtnPressed(engine::Ref* /*sender*/) {
    ++m_nAmmoAsks;
    StageScene* stage = StageScene::stageScene;
    WeaponManager* wm = weapons();
    if (!stage || !wm) return;
    const int32_t gameState = stage->getm_nGameState();
    if (gameState == kGameStateTeachingMove || gameState == kGameStateTeachingKillASp01) return;
    const int32_t slot = wm->getm_nCurGun();
    // A raised flag means a reload already paid for is still running; a second press would charge
    // again for the same missing bullets.
    if (!validSlot(slot) || slot >= kFirstPickedUpSlot || getReloadFlag(slot) != 0) return;
    UISetLayerb* state = UISetLayerb::shared();
    GunSlotAttributes& a = state->getGunSlotAttributes(slot);
    const float left = a[GunSlotAttributes::kBulletsLeft];
    const float capacity = a[GunSlotAttributes::kCapacity];
    if (left >= capacity) return;

    const float price = state->getValueOfGunAttribute(wm->getCurGunType(), kGunAttributeBulletMoney, 2);
    float missing = capacity - left;
    float cost = price * missing;
    const float coins = static_cast<float>(state->getCoinsValue());
    if (cost > coins) {
        // Not even one bullet can be paid for. The stage remembers that the shop offer was shown,
        // so later presses end here without opening it again.
        if (coins / price < 1.0f) {
            if (stage->getm_bHasTellPlayerBulletMoneyNotEnoughGoToStore()) return;
            stage->setm_bHasTellPlayerBulletMoneyNotEnoughGoToStore(true);
            pauseSp01Move();
            if (towcoms* offer = towcoms::create(kAmmoOfferKind, this)) addChild(offer, kOfferDepth);
            return;
        }
        // Sells as much as the coins cover, fractions included. With 20 of 30 bullets, a price of
        // 10 and 45 coins, missing drops from 10 to 4.5, cost from 100 to 45, and the target
        // becomes 24.5.
        missing = coins / price;
        cost = price * missing;
    }
    if (Hero* hero = stage->getm_pHero()) hero->showPromptOnBody(kPromptCoinLoss, static_cast<int32_t>(cost));
    state->alterCoinsNum(-static_cast<int64_t>(missing * price), false);
    a[GunSlotAttributes::kReloadTarget] = left + missing;
    setReloadFlag(slot, 1);
    MusicHelper::shared()->playEffect("raw/reload.mp3", false);
}

// Advances the reload of whichever gun is current now. The reload flag is not tested here, so the
// caller decides when to step.
void HudLayer::reloadStep(float dt) {
    const int32_t slot = currentSlot();
    if (!validSlot(slot)) return;
    StageScene* stage = StageScene::stageScene;
    GunSlotAttributes& a = UISetLayerb::shared()->getGunSlotAttributes(slot);
    Hero* hero = stage ? stage->getm_pHero() : nullptr;
    const float capacity = a[GunSlotAttributes::kCapacity];
    if (hero) {
        if (engine::ProgressTimer* ring = hero->getm_pAndBulletProgressTimer()) ring->setVisible(true);
        hero->updateAndBulletProgress(capacity > 0.0f ? a[GunSlotAttributes::kBulletsLeft] / capacity : 0.0f);
    }
    // Ends the reload and, in the filling lesson, the lesson too. Leaving the lesson's state keeps
    // that part from running again if both tests below call this in one step.
    auto finish = [&] {
        setReloadFlag(slot, 0);
        if (stage && stage->getm_nGameState() == kGameStateTeachingFillDanJia) {
            removeChildByTag(kReloadLessonArrowTag, true);
            removeChildByTag(kReloadLessonHintTag, true);
            stage->setm_nGameState(kGameStateRunning);
            UISetLayerb::shared()->doCompleteTeachingType(kReloadLesson);
        }
    };
    if (a[GunSlotAttributes::kBulletsLeft] < a[GunSlotAttributes::kReloadTarget]) {
        // Load speed counts bullets per sixtieth of a second: a speed of 0.5 with dt 0.1 adds 3.
        // The step that reaches the target does not finish the reload; the next one does, unless
        // the capacity is passed first.
        a[GunSlotAttributes::kBulletsLeft] += a[GunSlotAttributes::kLoadSpeed] * 60.0f * dt;
    } else {
        finish();
    }
    if (a[GunSlotAttributes::kBulletsLeft] > capacity) {
        a[GunSlotAttributes::kBulletsLeft] = capacity;
        finish();
    }
    updateCurAndBulletSpriteShow();
    updateGunCapacityValue(slot);
}

void HudLayer::updateCurAndBulletSpriteShow() {
    const int32_t slot = currentSlot();
    if (!m_pAndBulletProgressSprite) return;
    // Without a gun to show the gauge is empty, not left at the full magazine it was made with.
    if (!validSlot(slot)) {
        m_pAndBulletProgressSprite->setDisplayFrameWithName("n_zidanj000.png");
        return;
    }
    const GunSlotAttributes& a = UISetLayerb::shared()->getGunSlotAttributes(slot);
    const float capacity = a[GunSlotAttributes::kCapacity];
    const float height = m_fAndBulletProgressSpriteHeight;
    const float fraction = capacity > 0.0f ? a[GunSlotAttributes::kBulletsLeft] / capacity : 0.0f;
    const float step = height / kGaugeSteps;
    // The height cancels out, apart from a height of zero, which gives frame 0. At height 28 a
    // step is 2, so 10 of 30 bullets give 9.33 / 2, rounded down to 4: n_zidanj004.png.
    float n = step > 0.0f ? std::floor(height * fraction / step) : 0.0f;
    // Written as a negation so that NaN becomes 0 along with negative numbers; converting NaN to
    // int is undefined.
    if (!(n >= 0.0f)) n = 0.0f;
    if (n > kGaugeSteps) n = kGaugeSteps;
    char frame[32];
    std::snprintf(frame, sizeof frame, "n_zidanj0%02d.png", static_cast<int>(n));
    m_pAndBulletProgressSprite->setDisplayFrameWithName(frame);
}

// Both values are cut to whole numbers, so 12.7 in mid-reload shows as 12.
void HudLayer::updateGunCapacityValue(int32_t slot) {
    WeaponManager* wm = weapons();
    if (!wm) return;
    if (m_pNBCurBulletAll) {
        m_pNBCurBulletAll->setValue(static_cast<int32_t>(wm->getAttributeOfCurGunByID(slot, 1)), true);
    }
    if (m_pNBCurBulletResidue) {
        m_pNBCurBulletResidue->setValue(static_cast<int32_t>(wm->getAttributeOfCurGunByID(slot, 7)), true);
    }
}

void HudLayer::updateAllShow() {
    updateCurAndBulletSpriteShow();
    updateGunCapacityValue(currentSlot());
}
