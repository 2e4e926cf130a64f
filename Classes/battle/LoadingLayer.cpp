/*
 * Builds a battle a piece at a time across frames while a bar fills, then hands it to a new scene.
 * A counter advanced by update picks the step: the stage at 0, the map, hero and waves at 20, the
 * HUD and music at 60, the scene change from 101. The stage and HUD are held in members between
 * steps, since the later steps add to what the earlier ones made. When the stage, map, hero or
 * wave setup fails, refuseLevel stops the counter and returns to the level screen.
 */
#include "battle/LoadingLayer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameScene.h"
#include "actors/Hero.h"
#include "battle/HudLayer.h"
#include "battle/IOBuiledLay.h"
#include "battle/MapDepth.h"
#include "app/MusicHelper.h"
#include "battle/Sp01Boss.h"
#include "battle/StageScene.h"
#include "state/UISetLayerb.h"
#include "actors/WeaponManager.h"
#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "engine/system/Process.h"
#include "engine/system/Random.h"
#include "engine/core/Scene.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TMXTiledMap.h"
#include "battle/ppavger.h"

namespace {

constexpr const char* kTag = "LoadingLayer";
constexpr float kBarWidth = 153.0f;
constexpr float kBarHeight = 146.0f;

void progressLog(const char* text) {
    engine::logInfo(kTag, text);
}

}  // namespace

// The trailing " %c" catches leftovers: "0 1 2" converts three items and passes, while "0 1 2 x"
// or "0 1 2.5" converts four and fails. The outputs are written only after every check has passed,
// so a failed call leaves them untouched; a null output is skipped.
bool LoadingLayer::parseStartLevel(const char* text, int* difficulty, int* chapter, int* level) {
    if (!text) return false;
    int d = -1;
    int c = -1;
    int l = -1;
    char rest = 0;
    if (std::sscanf(text, "%d %d %d %c", &d, &c, &l, &rest) != 3 || d < 0 ||
        d >= UISetLayerb::kDifficultNum || c < 0 || c >= UISetLayerb::kBigLevelNum || l < 0 ||
        l >= UISetLayerb::kLittleLevelNum) {
        return false;
    }
    if (difficulty) *difficulty = d;
    if (chapter) *chapter = c;
    if (level) *level = l;
    return true;
}

bool LoadingLayer::takeStartLevelRequest(int* difficulty, int* chapter, int* level) {
    static bool taken = false;
    if (taken) return false;
    // Marked before the variable is read, so an absent or malformed request is used up as well and
    // later calls return false at once.
    taken = true;
    const char* text = std::getenv("EMBERFOLD_START_LEVEL");
    if (!text || !*text) return false;
    if (!parseStartLevel(text, difficulty, chapter, level)) {
        engine::logError(kTag, std::string("ignoring the start level \"") + text + "\"");
        return false;
    }
    return true;
}

LoadingLayer::~LoadingLayer() {
    // Gives up only this layer's own references; once changeToGaming has run, the battle scene has
    // both as children.
    engine::safeRelease(m_pStageScene);
    engine::safeRelease(m_pHudLayer);
    unscheduleUpdate();
}

void LoadingLayer::setm_pStageScene(StageScene* stage) {
    if (stage != m_pStageScene) engine::assignRetained(m_pStageScene, stage);
}

void LoadingLayer::setm_pHudLayer(HudLayer* hud) {
    if (hud != m_pHudLayer) engine::assignRetained(m_pHudLayer, hud);
}

bool LoadingLayer::init() {
    if (!engine::Layer::init()) return false;
    if (engine::Sprite* picture = engine::Sprite::create("pic/xlording.png")) {
        picture->setPosition(400.0f, 278.0f);
        addChild(picture, 0);
    }
    m_pBar = engine::Sprite::create("pic/xshui.png");
    if (m_pBar) {
        m_pBar->setAnchorPoint({0.0f, 0.0f});
        m_pBar->setPosition(328.0f, 209.0f);
        // Starts empty. With the anchor at the bottom-left corner, scaling Y in update makes the
        // bar grow upward from a fixed base.
        m_pBar->setScaleY(0.0f);
        m_pBar->setTextureRect({static_cast<float>(m_nTextureOffset), 0.0f, kBarWidth, kBarHeight});
        addChild(m_pBar, -1, kBarTag);
    }
    // The remainder plus 1 picks a tip picture from 1 to 13; a draw of 27 gives 27 % 13 + 1 = 2. A
    // picture that fails to load is left out without failing init.
    const std::string tip = "pic/jiazai_" + std::to_string(engine::Random::next() % 13 + 1) + ".png";
    if (engine::Sprite* picture = engine::Sprite::create(tip)) {
        picture->setPosition(400.0f, 90.0f);
        addChild(picture, 0);
    }
    scheduleUpdate();
    return true;
}

// The counter starts at -1, so the first call runs step 0. It rises by exactly 1 per call, which
// is why the equality tests below hit each step once; a larger increment could jump over one.
void LoadingLayer::update(float /*dt*/) {
    if (m_bRefused) return;
    ++m_nLoadingProgress;
    if (m_nLoadingProgress <= 99 && m_pBar) {
        m_pBar->setScaleY(static_cast<float>(m_nLoadingProgress) / 100.0f);
        // Slides the visible window 10 pixels a frame along the texture. After 150 the next value,
        // 160, exceeds 152 and wraps to 0, so the pattern repeats every 16 frames.
        m_nTextureOffset += 10;
        if (m_nTextureOffset > 152) m_nTextureOffset = 0;
        m_pBar->setTextureRect({static_cast<float>(m_nTextureOffset), 0.0f, kBarWidth, kBarHeight});
    }
    engine::logf(engine::LogLevel::Info, kTag, "m_nLoadingProgress=%d", m_nLoadingProgress);

    if (m_nLoadingProgress == 0) {
        loadFrame0();
    } else if (m_nLoadingProgress == 20) {
        if (!loadFrame20()) return;
    } else if (m_nLoadingProgress == 60) {
        loadFrame60();
    } else if (m_nLoadingProgress >= 101 && UISetLayerb::shared()->m_nSceneId != kBattleSceneId) {
        engine::logf(engine::LogLevel::Info, kTag, "m_nLoadingProgress=%d", m_nLoadingProgress);
        // Sets the scene id that the condition above tests, so updates that still arrive during
        // the fade don't build a second scene. The id must differ from kBattleSceneId on entry, or
        // the battle never starts.
        changeToGaming();
    }
}

// Comes first because the steps at 20 and 60 both attach their parts to the stage made here. The
// sprite frame switch has its counterpart in refuseLevel.
void LoadingLayer::loadFrame0() {
    MusicHelper::shared()->unLoadMusic();
    UISetLayerb::shared()->releaseAndRetainCCSpriteFrameCache_UI2Game();
    setm_pStageScene(StageScene::create());
    if (!m_pStageScene) {
        refuseLevel("the battle layer could not be set up");
        return;
    }
    m_pStageScene->setm_pSp01PP(new ppavger());
}

// The order matters: the map supplies the hero's position and becomes its parent, and stage, map,
// weapon manager and hero are all in place before the wave setup runs. Returns false after any
// refusal, leaving the partly built stage to the destructor.
bool LoadingLayer::loadFrame20() {
    if (!m_pStageScene) return false;
    const UISetLayerb* state = UISetLayerb::shared();
    progressLog("m_nLoadingProgress=20------start");
    IOBuiledLay* map =
        IOBuiledLay::create(IOBuiledLay::mapFileName(state->m_nCurBigLevel, state->m_nCurLittleLevel));
    if (!map) {
        refuseLevel("its map is missing or is not a level");
        return false;
    }
    progressLog("m_nLoadingProgress=20------start-1");
    m_pStageScene->setm_pIOBuiledLay(map);
    progressLog("m_nLoadingProgress=20------start-2");
    m_pStageScene->addChild(map, -1);
    progressLog("m_nLoadingProgress=20------start-3");
    m_pStageScene->setm_pWeaponManager(new WeaponManager());
    progressLog("m_nLoadingProgress=20------start-4");
    Hero* hero = Hero::create();
    if (!hero) {
        refuseLevel("the hero could not be set up");
        return false;
    }
    progressLog("m_nLoadingProgress=20------start-5");
    m_pStageScene->setm_pHero(hero);
    progressLog("m_nLoadingProgress=20------start-6");
    hero->setPosition(map->getm_pHeroPos());
    // The position has to be set first, since the depth is computed from it: at y = 120 it is
    // 2147483647 - 120 = 2147483527, above an actor standing higher up.
    map->addChild(hero, mapdepth::forY(hero->getPositionY()));
    progressLog("m_nLoadingProgress=20------start-7");
    map->setm_pHero(hero);
    progressLog("m_nLoadingProgress=20------start-8");
    auto* director = new Sp01Boss();
    m_pStageScene->setm_pSp01Boss(director);
    if (!director->initSp01s()) {
        refuseLevel("its wave script is missing or damaged");
        return false;
    }
    progressLog("m_nLoadingProgress=20------end");
    return true;
}

void LoadingLayer::loadFrame60() {
    if (!m_pStageScene) return;
    progressLog("m_nLoadingProgress=60--------");
    if (IOBuiledLay* map = m_pStageScene->getm_pIOBuiledLay(); map && map->getm_pTileMap()) {
        // Copies the map's size into the stage's static fields, which keep their former values if
        // there is no tile map.
        StageScene::m_FMapWidth = map->getm_pTileMap()->getContentSize().width;
        StageScene::m_FMapHeight = map->getm_pTileMap()->getContentSize().height;
    }
    UISetLayerb* state = UISetLayerb::shared();
    state->paddingGunAttribute();
    setm_pHudLayer(HudLayer::create());
    // A missing HUD doesn't refuse the level; the battle then starts without one.
    if (m_pHudLayer) {
        m_pHudLayer->setm_pDelegate(m_pStageScene);
        m_pStageScene->setm_pHud(m_pHudLayer);
    }
    MusicHelper* music = MusicHelper::shared();
    music->unLoadUIEffect();
    music->loadGAMEEffect();
    // Level indexes 0 and 1 play the first track, 2 and up the second.
    const char* track = state->m_nCurLittleLevel <= 1 ? "raw/background1.mp3" : "raw/background2.mp3";
    music->loadMusic(track);
    music->playMusic(track, true);
}

// The HUD goes in at order 1 to draw over the stage at 0. Without a scene there is nothing to
// switch to, so the process ends with code 1.
void LoadingLayer::changeToGaming() {
    GameScene* scene = GameScene::create();
    if (!scene) {
        engine::logError(kTag, "the battle scene could not be set up");
        engine::exitProcess(1);
        return;
    }
    if (m_pStageScene) scene->addChild(m_pStageScene, 0);
    if (m_pHudLayer) scene->addChild(m_pHudLayer, 1);
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.4f, scene));
    UISetLayerb::shared()->m_nSceneId = kBattleSceneId;
    engine::logf(engine::LogLevel::Info, kTag, "entering the battle: scene id %d", kBattleSceneId);
}

// Callers must return right after this, because it already starts the move to another screen. The
// flag and the unscheduling come first so that no later step runs on the incomplete battle.
void LoadingLayer::refuseLevel(const char* why) {
    const UISetLayerb* state = UISetLayerb::shared();
    engine::logf(engine::LogLevel::Error, kTag, "level %d-%d-%d refused: %s", state->m_nCurDifficult,
                 state->m_nCurBigLevel, state->m_nCurLittleLevel, why);
    m_bRefused = true;
    unscheduleUpdate();
    // Back to the menu set and music, then to the level screen.
    UISetLayerb::shared()->releaseAndRetainCCSpriteFrameCache_Game2UI();
    MusicHelper::shared()->loadMusic("raw/menu.mp3");
    MusicHelper::shared()->playMusic("raw/menu.mp3", true);
    UISetLayerb::shared()->replaceToLittleLevelUI();
}
