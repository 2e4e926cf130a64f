#include "actors/Hero.h"

#include "battle/HudLayer.h"
#include "battle/StageScene.h"
#include "engine/core/Actions.h"
#include "engine/draw/Sprite.h"

namespace {
constexpr int kBlinkActionTag = 0x4870;
}

bool Hero::init() {
    if (!ActionSprite::init()) return false;
    initAllHeroState();
    return true;
}

void Hero::update(float dt) {
    if (getm_bPauseUpdate()) return;
    updateHeroState(dt);
}

void Hero::addOneHeroState(int32_t index) {
    if (index == 0) m_fHeroState0 = kProtectionSeconds;
}

void Hero::updateHeroState(float dt) {
    if (m_fHeroState0 >= 0.0f) m_fHeroState0 -= dt;
}

void Hero::doHPAction() {
    StageScene* stage = StageScene::stageScene;
    HudLayer* hud = stage ? stage->getm_pHud() : nullptr;
    engine::Sprite* bar = hud ? hud->getm_pHP_green() : nullptr;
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
        bar->setOpacity(255);
    }
}
