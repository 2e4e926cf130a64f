#pragma once
// A fresh world for the battle tests: the game state, audio helper and cloud helper purged, the
// level fixtures or the generated pack as resources, a new game's state and a save file; and a
// battle put together the way the loader does it, on the tiny fixture level.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "actors/Hero.h"
#include "actors/Sp01.h"
#include "actors/WeaponManager.h"
#include "battle/HudLayer.h"
#include "battle/IOBuiledLay.h"
#include "battle/MapDepth.h"
#include "battle/Sp01Boss.h"
#include "battle/ppavger.h"
#include "engine/core/Scene.h"
#include "state/GameRecord.h"
#include "state/GameTask.h"
#include "app/MusicHelper.h"
#include "cloud/PlayfabHelper.h"
#include "state/RecordStore.h"
#include "battle/StageScene.h"
#include "state/UISetLayerb.h"
#include "engine/data/FileUtils.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace battletest {

inline void purgeBattle() {
    GameTask::purgeShared();
    UISetLayerb::purgeShared();
    MusicHelper::purgeShared();
    PlayfabHelper::purgeInstance();
}

class BattleTest : public testsupport::WorldTest {
protected:
    // The level fixtures unless a test wants the generated pack.
    virtual std::string resourceRoot() const { return testsupport::fixturesDir() + "/levels"; }
    // Searched in order behind the root; set before the game state loads its tables.
    virtual std::vector<std::string> searchPaths() const { return {}; }

    void SetUp() override {
        static const bool registered = [] {
            testsupport::addResetHook(purgeBattle);
            return true;
        }();
        (void)registered;
        WorldTest::SetUp();
        purgeBattle();
        engine::FileUtils::getInstance()->setResourceRoot(resourceRoot());
        for (const std::string& dir : searchPaths()) engine::FileUtils::getInstance()->addSearchPath(dir);
        state = UISetLayerb::shared();
        GameRecord::initDate();
        GameRecord::SaveGameProgress();
    }

    void select(int difficulty, int chapter, int level) {
        state->m_nCurDifficult = difficulty;
        state->m_nCurBigLevel = chapter;
        state->m_nCurLittleLevel = level;
    }

    static std::vector<uint8_t> readSave() {
        std::ifstream in(RecordStore::getFilename(RecordStore::kSaveBaseName), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The save file holds exactly the state as it stands.
    bool saveMatchesState() const { return readSave() == GameRecord::encode(*state); }

    UISetLayerb* state = nullptr;
};

// A battle on the fixture level "map/level11.tmx" with its waves "out/out11.plist", or on the
// given map and wave files (absolute names, such as files in writablePath(), load as given); what
// the fixtures lack (tables, animations, sheets) comes from the generated pack, searched behind them.
class StageTest : public BattleTest {
protected:
    std::vector<std::string> searchPaths() const override { return {testsupport::resourcesDir()}; }

    void build(const std::string& mapFile = "map/level11.tmx", const std::string& waveFile = "out/out11.plist") {
        state->releaseAndRetainCCSpriteFrameCache_UI2Game();  // the battle's sheets, as loading does
        stage = StageScene::create();
        ASSERT_NE(stage, nullptr);
        stage->retain();
        stage->setm_pSp01PP(new ppavger());
        map = IOBuiledLay::create(mapFile);
        ASSERT_NE(map, nullptr) << logText();
        StageScene::m_FMapWidth = IOBuiledLay::m_FMapWidth;  // as loading does at its frame 60
        StageScene::m_FMapHeight = IOBuiledLay::m_FMapHeight;
        stage->setm_pIOBuiledLay(map);
        stage->addChild(map, -1);
        stage->setm_pWeaponManager(new WeaponManager());
        hero = Hero::create();
        ASSERT_NE(hero, nullptr) << logText();
        stage->setm_pHero(hero);
        hero->setPosition(map->getm_pHeroPos());
        map->addChild(hero, mapdepth::forY(hero->getPositionY()));
        map->setm_pHero(hero);
        director = new Sp01Boss();
        stage->setm_pSp01Boss(director);
        ASSERT_TRUE(director->initSp01sFromFile(waveFile)) << logText();
        hud = HudLayer::create();
        ASSERT_NE(hud, nullptr) << logText();
        hud->setm_pDelegate(stage);
        stage->setm_pHud(hud);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(stage, 0);
        scene->addChild(hud, 1);
        stage->setFrameStepProbe([this](char step) { steps.push_back(step); });
        beforeFirstFrame();
        runScene(scene);
        steps.clear();
    }

    // Runs when the battle is put together, just before the frame that enters its scene.
    virtual void beforeFirstFrame() {}

    void TearDown() override {
        engine::safeRelease(stage);
        BattleTest::TearDown();
    }

    // An enemy walking at p: on the map and in the director's active list, so the nearest-target
    // query sees it.
    Sp01* addWalkingSp01(const engine::Vec2& p, int32_t kind = kSp01Chef) {
        Sp01* enemy = Sp01::create(kind, 0.0f);
        if (!enemy) return nullptr;
        enemy->setPosition(p);
        enemy->setm_eCurActionState(kSp01StateWalk);
        map->addChild(enemy, mapdepth::forY(p.y));
        director->getm_pSp01s()->addObject(enemy);
        return enemy;
    }

    // One frame in the given state; the frame steps that ran, in order.
    std::string oneFrameIn(int32_t gameState) {
        stage->setm_nGameState(gameState);
        steps.clear();
        tick(1);
        return steps;
    }

    StageScene* stage = nullptr;
    IOBuiledLay* map = nullptr;
    Hero* hero = nullptr;
    HudLayer* hud = nullptr;
    Sp01Boss* director = nullptr;
    std::string steps;
};

}  // namespace battletest
