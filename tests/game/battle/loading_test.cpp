/*
 * Drives the loading layer frame by frame and checks what exists at each count: the stage from the
 * start, the map, hero and waves at 20, the panel at 60 and the battle scene at 101. The fixture
 * holds its own reference to the layer, so it can still be read after its scene has been replaced.
 * Refused levels take the same path over a folder of damaged levels, where the count must stop at
 * 20 and the level screen return. The start-level parser and the sample levels are tested without
 * the layer, by direct calls.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BattleFixture.h"
#include "battle/DropPointInfo.h"
#include "app/GameScene.h"
#include "actors/Hero.h"
#include "battle/HudLayer.h"
#include "battle/IOBuiledLay.h"
#include "battle/LoadingLayer.h"
#include "battle/Sp01Boss.h"
#include "battle/darklayerba.h"
#include "engine/system/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TMXTiledMap.h"
#include "battle/ppavger.h"

namespace {

class LoadingTest : public battletest::BattleTest {
protected:
    std::string resourceRoot() const override { return testsupport::resourcesDir(); }

    void start() {
        loading = LoadingLayer::create();
        ASSERT_NE(loading, nullptr);
        // Keeps the layer alive when the battle or the level screen replaces its scene, and is
        // balanced by the release in TearDown.
        loading->retain();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(loading);
        runScene(scene);  // this frame is loading frame 0
    }
    void TearDown() override {
        engine::safeRelease(loading);
        BattleTest::TearDown();
    }
    // Runs frames until the loading counter reaches `frame`.
    void runTo(int frame) {
        // The guard ends the loop if the counter stands still, and the assertion then reports
        // where it stopped. The count is not turned back, so calls in one test have to go upwards.
        for (int guard = 0; guard < 200 && loading->getLoadingProgress() < frame; ++guard) tick(1);
        ASSERT_EQ(loading->getLoadingProgress(), frame);
    }

    LoadingLayer* loading = nullptr;
};

TEST_F(LoadingTest, BuildsTheBattleInItsFrames) {
    // Indexes count from zero, so chapter 2 and level 4 mean the third chapter's fifth level,
    // which is why the map below is level35.
    select(0, 2, 4);
    start();
    ASSERT_EQ(loading->getLoadingProgress(), 0);
    StageScene* stage = loading->getm_pStageScene();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(StageScene::stageScene, stage);
    EXPECT_NE(stage->getm_pSp01PP(), nullptr);
    EXPECT_EQ(stage->getm_pIOBuiledLay(), nullptr);
    // The stage is built outside any running scene; it starts to run when the battle scene takes
    // it in.
    EXPECT_FALSE(stage->isRunning());
    // Looking at 19 and again at 20 pins the map to its exact frame, not merely to some frame
    // before the end.
    runTo(19);
    EXPECT_EQ(stage->getm_pIOBuiledLay(), nullptr);
    runTo(20);
    IOBuiledLay* map = stage->getm_pIOBuiledLay();
    ASSERT_NE(map, nullptr) << logText();
    EXPECT_EQ(map->getParent(), stage);
    EXPECT_EQ(map->getZOrder(), -1);
    EXPECT_EQ(map->getm_pTileMap()->getFileName().find("map/level35.tmx") != std::string::npos, true);
    ASSERT_NE(stage->getm_pHero(), nullptr);
    EXPECT_EQ(stage->getm_pHero()->getParent(), map);
    EXPECT_EQ(map->getm_pHero(), stage->getm_pHero());
    EXPECT_EQ(stage->getm_pHero()->getPosition(), map->getm_pHeroPos());
    // The arrow's frames come from the battle sheets the first frame made resident.
    ASSERT_NE(map->getm_pNearestSp01Dir(), nullptr);
    EXPECT_EQ(map->getm_pNearestSp01Dir()->getFrameName(), "jiantou04.png");
    EXPECT_EQ(map->getm_pNearestSp01Dir()->getAnchorPoint(), (engine::Vec2{1, 0.5f}));
    ASSERT_NE(map->getm_pNearestSp01Tou(), nullptr);
    EXPECT_EQ(map->getm_pNearestSp01Tou()->getFrameName(), "jiantou01.png");
    EXPECT_NE(stage->getm_pWeaponManager(), nullptr);
    ASSERT_NE(stage->getm_pSp01Boss(), nullptr);
    EXPECT_GE(stage->getm_pSp01Boss()->getm_pdarklayerba()->getm_nWaveNum(), 1);
    EXPECT_TRUE(logContains("m_nLoadingProgress=20------start-8"));
    EXPECT_TRUE(logContains("m_nLoadingProgress=20------end"));
    EXPECT_EQ(stage->getm_pHud(), nullptr);
    runTo(60);
    ASSERT_NE(stage->getm_pHud(), nullptr);
    EXPECT_EQ(loading->getm_pHudLayer(), stage->getm_pHud());
    // The cast selects the stage's delegate base, which need not share the address of the whole
    // object.
    EXPECT_EQ(stage->getm_pHud()->getm_pDelegate(), static_cast<SimpleDPadDelegate*>(stage));
    EXPECT_FLOAT_EQ(StageScene::m_FMapWidth, map->getm_pTileMap()->getContentSize().width);
    EXPECT_FLOAT_EQ(StageScene::m_FMapHeight, map->getm_pTileMap()->getContentSize().height);
    EXPECT_TRUE(
        engine::AudioEngine::getInstance()->isEffectPreloaded(MusicHelper::shared()->gameEffects().front()));
}

TEST_F(LoadingTest, TheBarFillsScrollsAndStopsAt99) {
    start();
    engine::Sprite* bar = loading->getBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTag(), LoadingLayer::kBarTag);
    EXPECT_EQ(bar->getZOrder(), -1);
    // Frame 0 has already run in start(), so the list begins with its value and the loop adds 16
    // more. The offset grows by 10 a frame and wraps at 160: frame 14 gives 150, frame 15 gives 0
    // and frame 16 gives 10.
    std::vector<int> offsets{loading->getTextureOffset()};
    for (int f = 1; f <= 16; ++f) {
        tick(1);
        offsets.push_back(loading->getTextureOffset());
    }
    EXPECT_EQ(offsets,
              (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 0, 10}));
    EXPECT_FLOAT_EQ(bar->getTextureRect().origin.x, 10.0f);
    EXPECT_FLOAT_EQ(bar->getTextureRect().size.width, 153.0f);
    runTo(99);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 0.99f);
    // Remembers the scroll position at 99, because at 100 both the height and the scrolling must
    // have stopped. One more step would shift the origin and fail the comparison.
    const engine::Rect rect = bar->getTextureRect();
    runTo(100);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 0.99f);
    EXPECT_EQ(bar->getTextureRect().origin.x, rect.origin.x);
    EXPECT_TRUE(logContains("m_nLoadingProgress=100"));
}

TEST_F(LoadingTest, MusicByLevelIndex) {
    struct Case {
        int level;
        const char* track;
    };
    // Indexes 1 and 2 sit on either side of the change of track, and 0 and 7 are the ends of the
    // range.
    for (const Case c : {Case{0, "raw/background1.mp3"}, Case{1, "raw/background1.mp3"},
                         Case{2, "raw/background2.mp3"}, Case{7, "raw/background2.mp3"}}) {
        select(1, 3, c.level);
        start();
        runTo(60);
        auto* audio = engine::AudioEngine::getInstance();
        EXPECT_EQ(audio->currentMusic(), c.track) << c.level;
        EXPECT_TRUE(audio->musicLoops());
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(c.track)) << "not in the pack: " << c.track;
        // start() overwrites the pointer on the next pass, so the reference it took has to be
        // given back here.
        engine::safeRelease(loading);
    }
}

TEST_F(LoadingTest, EntersTheBattleSceneExactlyOnceAtFrame101) {
    start();
    // A fade stays the running scene for many frames. Collecting the pointers in a set counts each
    // fade once, so a size of 1 means a single entry.
    std::set<engine::Scene*> fades;
    // The layer counts on through the fade, then leaves the running scene.
    for (int frame = 1; frame <= 140; ++frame) {
        tick(1);
        if (auto* fade =
                dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance()->getRunningScene())) {
            if (dynamic_cast<GameScene*>(fade->getInScene())) fades.insert(fade);
        }
        // The scene id must still be another one at 100 and change at 101, which pins the switch
        // to one frame.
        if (loading->getLoadingProgress() == 100) {
            EXPECT_NE(state->m_nSceneId, LoadingLayer::kBattleSceneId);
        }
        if (loading->getLoadingProgress() == 101) {
            EXPECT_EQ(state->m_nSceneId, LoadingLayer::kBattleSceneId);
        }
    }
    EXPECT_EQ(fades.size(), 1u);
    EXPECT_EQ(logCount("m_nLoadingProgress=101"), 2);  // the frame's line and the change's line
    EXPECT_EQ(logCount("m_nLoadingProgress=102"), 1);
    EXPECT_EQ(logCount("entering the battle: scene id 6"), 1);
    // Gives the fade time to finish, after which the battle scene itself is the running scene and
    // no longer wrapped in the transition.
    tick(30);
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(scene, nullptr);
    StageScene* stage = loading->getm_pStageScene();
    EXPECT_EQ(stage->getParent(), scene);
    EXPECT_EQ(stage->getZOrder(), 0);
    EXPECT_EQ(stage->getm_pHud()->getParent(), scene);
    // The panel sits one level above the stage, so it is drawn over the battle.
    EXPECT_EQ(stage->getm_pHud()->getZOrder(), 1);
    EXPECT_TRUE(stage->isRunning());
}

TEST(StartLevel, OnlyThreeIndexesInRangeAreTaken) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The accepted rows include the lowest and highest indexes, 0 0 0 and 2 5 7. The refused ones
    // go one past each upper limit, one below zero, or have too few values, trailing text or no
    // numbers.
    const Case cases[] = {{"1 2 4", true},    {"0 0 0", true},  {"2 5 7", true},   {"3 0 0", false},
                          {"0 6 0", false},   {"0 0 8", false}, {"-1 0 0", false}, {"1 2", false},
                          {"1 2 4 x", false}, {"", false},      {"a b c", false}};
    for (const Case& c : cases) {
        int d = -1, ch = -1, l = -1;
        EXPECT_EQ(LoadingLayer::parseStartLevel(c.text, &d, &ch, &l), c.ok) << c.text;
        if (c.ok) {
            EXPECT_GE(d, 0);
        }
    }
    int d = -1, ch = -1, l = -1;
    ASSERT_TRUE(LoadingLayer::parseStartLevel("1 2 4", &d, &ch, &l));
    EXPECT_EQ(d, 1);
    EXPECT_EQ(ch, 2);
    EXPECT_EQ(l, 4);
}

// Runs the loading fixture on damaged levels. Each parameter pairs a level index with a piece of
// text that the log must contain, so a refusal for the wrong reason fails too.
class RefusedLevelTest : public LoadingTest,
                         public ::testing::WithParamInterface<std::pair<int, const char*>> {
protected:
    std::string resourceRoot() const override { return testsupport::fixturesDir() + "/levels"; }
};

TEST_P(RefusedLevelTest, GoesBackToTheLevelScreenWithALogLine) {
    const auto [level, reason] = GetParam();
    select(0, 0, level);
    start();
    runTo(20);
    // Leaves 40 frames for the way back to the level screen, during which the counter must not
    // move.
    tick(40);
    EXPECT_TRUE(loading->isRefused());
    EXPECT_TRUE(logContains("LoadingLayer", "refused")) << logText();
    EXPECT_TRUE(logContains(reason)) << logText();
    EXPECT_EQ(state->m_nSceneId, 2);
    EXPECT_EQ(UISetLayerb::routerBuiltScreens().back(), "UILittleLevelLayer");
    EXPECT_NE(state->m_nSceneId, LoadingLayer::kBattleSceneId);
    EXPECT_EQ(engine::AudioEngine::getInstance()->currentMusic(), "raw/menu.mp3");
    // Still 20 after those frames: loading stopped where the map is built, so the panel's frame at
    // 60 was not reached.
    EXPECT_EQ(loading->getLoadingProgress(), 20);
}

// The level index counts from zero within the first chapter, so index 3 looks for level14 and
// index 4 for out15. The quotes around group names are part of the text searched for.
INSTANTIATE_TEST_SUITE_P(Damaged, RefusedLevelTest,
                         ::testing::Values(std::make_pair(1, "\"collide_bullet\""),
                                           std::make_pair(2, "\"hero\""),
                                           std::make_pair(3, "map/level14.tmx"),
                                           std::make_pair(4, "no wave file out/out15.plist"),
                                           std::make_pair(5, "timelines of wave 2"),
                                           std::make_pair(6, "\"out1\""), std::make_pair(7, "\"entry\"")));

}  // namespace

namespace {

class SamplePackTest : public battletest::BattleTest {
protected:
    std::string resourceRoot() const override { return testsupport::resourcesDir(); }
};

// Every one of the 48 sample levels is a level the loader accepts: a map with every group the
// level map reads, drop points with each good, and a wave script that reads.
TEST_F(SamplePackTest, EverySampleLevelLoads) {
    // Gun gifts and turrets are optional on a single map, so they are counted over the whole pack
    // and need to occur at least once.
    int withGifts = 0;
    int withTurrets = 0;
    for (int c = 0; c < UISetLayerb::kBigLevelNum; ++c) {
        for (int l = 0; l < UISetLayerb::kLittleLevelNum; ++l) {
            const std::string file = IOBuiledLay::mapFileName(c, l);
            IOBuiledLay* map = IOBuiledLay::create(file);
            ASSERT_NE(map, nullptr) << file << "\n" << logText();
            EXPECT_GE(map->getm_pEntrys().size(), 1u) << file;
            ASSERT_NE(map->getm_pDropPoints(), nullptr) << file;
            // A set keeps each kind of good once, so several points with the same good do not make
            // up for a missing one.
            std::set<int32_t> goods;
            for (engine::Ref* r : *map->getm_pDropPoints()) {
                auto* point = static_cast<DropPointInfo*>(r);
                // A drop point may carry no good, and such a point is passed over.
                if (point->getm_pDropGood()) goods.insert(point->getm_pDropGood()->getm_eType());
            }
            EXPECT_EQ(goods.size(), 7u) << file;
            EXPECT_FALSE(map->getPeopleWalls().empty()) << file;
            EXPECT_FALSE(map->getBulletWalls().empty()) << file;
            EXPECT_TRUE(map->isPointInMap(map->getm_pHeroPos())) << file;
            // Being inside the map is not enough: a hero who starts within a wall for people would
            // fail here.
            EXPECT_FALSE(map->isPointInCollides_People(map->getm_pHeroPos())) << file;
            withGifts += map->getGunGiftPoints().empty() ? 0 : 1;
            withTurrets += map->getm_pTileMap()->objectGroupNamed("paota_point") ? 1 : 0;
            std::string why;
            // Only the verdict and the reason are wanted, so null is passed for the middle
            // argument.
            EXPECT_TRUE(Sp01Boss::loadWaveFile(Sp01Boss::waveFileName(c, l), nullptr, &why)) << why;
        }
    }
    EXPECT_GT(withGifts, 0);
    EXPECT_GT(withTurrets, 0);
}

}  // namespace
