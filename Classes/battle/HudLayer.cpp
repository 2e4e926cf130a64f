#include "battle/HudLayer.h"

#include "battle/Sp01Boss.h"
#include "battle/StageScene.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"

HudLayer::~HudLayer() {
    engine::safeRelease(m_pHP_green);
}

bool HudLayer::init() {
    if (!engine::Layer::init()) return false;
    m_pHP_green = engine::Sprite::create();
    if (!m_pHP_green) return false;
    m_pHP_green->retain();
    m_pHP_green->setAnchorPoint({0.0f, 0.5f});
    addChild(m_pHP_green, 1);
    return true;
}

void HudLayer::update(float /*dt*/) {}

void HudLayer::showManySSCome() {
    ++m_nWaveBannerShown;
    const StageScene* stage = StageScene::stageScene;
    const int32_t wave = stage && stage->getm_pSp01Boss() ? stage->getm_pSp01Boss()->getm_nXianShiWaveNum() : 0;
    engine::logf(engine::LogLevel::Info, "HudLayer", "wave banner: %d", wave);
}

void HudLayer::showGamewinDialog() {
    ++m_nWinShown;
}

void HudLayer::showGameFailedDialog() {
    ++m_nFailedShown;
}
