/*
 * Drives a whole battle scene and pins its rules: the state it starts in, the steps a frame runs
 * in each state, and what a win, a loss, a revival or leaving does to hero, sound and save. After
 * build() a test works on the shared stage, hero, map, hud and state, sets a game state and moves
 * time on with tick or oneFrameIn. The record in state feeds the level selection, the unlock rules
 * and the save alike, so the winning tests call select before do_GameWin. UnlockTest runs one body
 * over a table of wins, each row giving the record before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "actors/Bullet.h"
#include "actors/Hero.h"
#include "battle/HudLayer.h"
#include "battle/IOBuiledLay.h"
#include "battle/MapDepth.h"
#include "ui/MessageAlert.h"
#include "battle/Sp01Boss.h"
#include "battle/darklayerba.h"
#include "actors/WeaponManager.h"
#include "engine/system/AudioEngine.h"
#include "engine/core/Scene.h"
#include "engine/draw/Sprite.h"
#include "battle/ppavger.h"

namespace {

using battletest::StageTest;

TEST_F(StageTest, StartStateRule) {
    struct Case {
        int d, c, l;
        bool t111, t112;
        int32_t start;
    };
    // Two rows of the selection are special: 0,0,0 gives 5 while t111 is unset, whatever t112
    // says, and 0,0,1 gives 8 once t111 is set and t112 is not. The remaining rows change one
    // input at a time and fall back to 1.
    const Case cases[] = {
        {0, 0, 0, false, false, 5}, {0, 0, 0, false, true, 5},  {0, 0, 0, true, false, 1},
        {0, 0, 1, true, false, 8},  {0, 0, 1, false, false, 1}, {0, 0, 1, true, true, 1},
        {1, 0, 0, false, false, 1}, {0, 1, 0, false, false, 1}, {0, 0, 2, true, false, 1},
        {1, 0, 1, true, false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StageScene::startStateFor(c.d, c.c, c.l, c.t111, c.t112), c.start)
            << c.d << c.c << c.l << c.t111 << c.t112;
    }
    // Through init, with the selection and the tutorial marks of the game state.
    select(0, 0, 1);
    // With 111 marked and 112 not, this is the fourth row of the table, so the scene must come up
    // in state 8.
    state->m_vTeachingComplete = {111};
    StageScene* lesson = StageScene::create();
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->getm_nGameState(), 8);
    EXPECT_EQ(StageScene::stageScene, lesson);
    // A new game has every tutorial done, so even the first level starts running.
    state->m_vTeachingComplete = {111, 101, 102, 103, 104, 105, 112, 110, 106, 107, 108, 109};
    select(0, 0, 0);
    EXPECT_EQ(StageScene::create()->getm_nGameState(), 1);
}

TEST_F(StageTest, EachStateRunsItsStepsInOrderThenPollsTheCloud) {
    build();
    struct Case {
        int32_t state;
        const char* steps;
    };
    // Each letter stands for one step in the order it ran, so a swap fails as well as an omission:
    // state 1 has E before V, states 6 to 9 have it after. C closes each row, even for 10 and -1,
    // the values just outside the range.
    const Case cases[] = {
        {0, "C"},           {1, "BHUAWEVPZNC"}, {2, "C"},          {3, "C"},
        {4, "BHUWVZC"},     {5, "BHUAWVZC"},    {6, "BHUTAWVEZC"}, {7, "BHUAWVEZC"},
        {8, "BHUAWTVEZNC"}, {9, "HUAWVEC"},     {10, "C"},         {-1, "C"},
    };
    for (const Case& c : cases) EXPECT_EQ(oneFrameIn(c.state), c.steps) << "state " << c.state;
}

TEST_F(StageTest, RunningStateMovesTheCameraAndSortsTheHero) {
    build();
    hero->setPosition(100.0f, 50.0f);
    oneFrameIn(kGameStateRunning);
    // The z-order falls as y rises: y 50 gives 2147483597. If the hero were still sorted after the
    // win, y 320 would give 2147483327, which the later check would catch.
    EXPECT_EQ(hero->getZOrder(), 2147483647 - 50);
    EXPECT_EQ(map->getPosition(), (engine::Vec2{0, 0}));
    EXPECT_GT(stage->getm_pSp01Boss()->getm_pdarklayerba()->getm_fHasRunTime(), 0.0f);
    // Won: nothing moves any more, only the cloud poll runs.
    hero->setPosition(640.0f, 320.0f);
    const float clock = stage->getm_pSp01Boss()->getm_pdarklayerba()->getm_fHasRunTime();
    oneFrameIn(kGameStateWin);
    EXPECT_EQ(hero->getZOrder(), 2147483647 - 50);
    EXPECT_EQ(map->getPosition(), (engine::Vec2{0, 0}));
    // An exact comparison of floats is right here, because the clock must not have been advanced
    // at all.
    EXPECT_EQ(stage->getm_pSp01Boss()->getm_pdarklayerba()->getm_fHasRunTime(), clock);
}

TEST_F(StageTest, TheBombSequencerPlaysItsRingsThenStops) {
    build();
    stage->setm_nGameState(kGameStateRunning);
    stage->startBombSequence(3, 0.06f, 0.0f);
    tick(3);  // the timer passes 0.06 s on the fourth frame
    EXPECT_EQ(stage->getBombRingsPlayed(), 0);
    tick(1);
    EXPECT_EQ(stage->getBombRingsPlayed(), 1);
    tick(8);
    // Twelve frames in, all three rings are out but the sequence still counts as active; the
    // thirteenth frame ends it.
    EXPECT_EQ(stage->getBombRingsPlayed(), 3);
    EXPECT_TRUE(stage->isBombSequenceActive());
    tick(1);
    EXPECT_FALSE(stage->isBombSequenceActive());
    // Not stepped in the last tutorial state.
    stage->startBombSequence(3, 0.0f, 0.0f);
    oneFrameIn(kGameStateTeachingUseJiQiang);
    // With no delay and no interval a stepped sequence would have played a ring by now. The run
    // above left the count at 3, so the 0 also shows that a start resets it.
    EXPECT_EQ(stage->getBombRingsPlayed(), 0);
}

struct UnlockCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    int d, c, l;
    int32_t secondHeroBefore;
    bool difficulty2Before;
    // What must be open afterwards: a level (d, c, l); -1 in l for none.
    int openD, openC, openL;
    // True demands that difficulty openD is open after the win; false checks nothing, not that it
    // stays shut.
    bool difficultyOpened;
    int32_t secondHeroAfter;
};

class UnlockTest : public StageTest, public ::testing::WithParamInterface<UnlockCase> {};

// Seeds the record from the row, wins once and then reads the outcome back from the record, the
// save, the hud, the sound list and the log.
TEST_P(UnlockTest, WinRecordsTheLevelAndUnlocksTheNextStep) {
    const UnlockCase& c = GetParam();
    build();
    select(c.d, c.c, c.l);
    state->m_nSecondHeroState = c.secondHeroBefore;
    state->m_aDifficultUnClock[2] = c.difficulty2Before ? 1 : 0;
    // A hurt count other than 0 shows that the win copies the hero's count into the record of the
    // level just played.
    hero->setm_nHasGetHurtNum(3);
    const auto before = GameRecord::encode(*state);
    stage->do_GameWin();

    EXPECT_EQ(stage->getm_nGameState(), kGameStateWin);
    EXPECT_EQ(state->getHeroHurtNumOfLittleLevel(c.d, c.c, c.l), 3);
    EXPECT_TRUE(state->isLittleLevelUnClock(c.d, c.c, c.l));
    if (c.openL >= 0) {
        EXPECT_TRUE(state->isLittleLevelUnClock(c.openD, c.openC, c.openL));
        // Level 0 is the first of a chapter, so opening it must open the chapter too: after 0,2,7
        // both level 0,3,0 and chapter 0,3 are open.
        if (c.openL == 0) {
            EXPECT_TRUE(state->isBigLevelUnClock(c.openD, c.openC));
        }
    }
    if (c.difficultyOpened) {
        EXPECT_TRUE(state->isDifficultLevelUnClock(c.openD));
    }
    EXPECT_EQ(state->m_nSecondHeroState, c.secondHeroAfter);
    // The record must have changed and the save must match the changed record, so a win that
    // unlocked levels without saving them would fail.
    EXPECT_NE(before, GameRecord::encode(*state));
    EXPECT_TRUE(saveMatchesState());
    // The selection is not advanced here.
    EXPECT_EQ(state->m_nCurLittleLevel, c.l);
    EXPECT_EQ(testsupport::findAllByClass(hud, "GeneralDialog").size(), 1u);
    EXPECT_EQ(engine::AudioEngine::getInstance()->playedEffectPaths().back(), "raw/win.mp3");
    EXPECT_TRUE(logContains("JNI-sendMobFinishLevel-difID=" + std::to_string(c.d) +
                            ",bigID=" + std::to_string(c.c) + ",smallID=" + std::to_string(c.l)));
}

// Levels run 0 to 7, chapters 0 to 5 and difficulties 0 to 2, and a win carries over like a
// counter: 0,1,3 opens 0,1,4; 0,2,7 opens 0,3,0; 0,5,7 opens 1,0,0. The end of difficulty 1 also
// raises the second hero from 0 to 1 but leaves a 2 alone.
INSTANTIATE_TEST_SUITE_P(
    Cascade, UnlockTest,
    ::testing::Values(UnlockCase{"NextLevel", 0, 1, 3, 0, false, 0, 1, 4, false, 0},
                      UnlockCase{"LevelSevenOpensTheNextChapter", 0, 2, 7, 0, false, 0, 3, 0, false, 0},
                      UnlockCase{"ChapterFiveOpensTheNextDifficulty", 0, 5, 7, 0, false, 1, 0, 0, true, 0},
                      UnlockCase{"LastOfDifficultyOneOwnsTheSecondHero", 1, 5, 7, 0, false, 2, 0, 0, true, 1},
                      UnlockCase{"AChosenSecondHeroStaysChosen", 1, 5, 7, 2, true, 2, 0, 0, true, 2},
                      UnlockCase{"VeryLastLevelUnlocksNothing", 2, 5, 7, 0, true, 2, 5, -1, true, 0}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

TEST_F(StageTest, TheVeryLastLevelOpensNothingElse) {
    build();
    select(2, 5, 7);
    state->m_aDifficultUnClock[2] = 1;
    // Adds up the open chapters over 3 difficulties of 6, so that a chapter opened anywhere by the
    // win would raise the sum.
    int openBefore = 0;
    for (int d = 0; d < 3; ++d)
        for (int c = 0; c < 6; ++c) openBefore += state->isBigLevelUnClock(d, c);
    stage->do_GameWin();
    int openAfter = 0;
    for (int d = 0; d < 3; ++d)
        for (int c = 0; c < 6; ++c) openAfter += state->isBigLevelUnClock(d, c);
    EXPECT_EQ(openAfter, openBefore);
    EXPECT_EQ(state->m_nSecondHeroState, 0);  // only the difficulty-1 finale hands it over
}

TEST_F(StageTest, LossHandsOverToTheHudAndSavesNothing) {
    build();
    stage->setm_nGameState(kGameStateRunning);
    // Taken after the battle is built, so the comparison at the end sees just what the loss itself
    // would write.
    const auto before = readSave();
    stage->do_GameFailed();
    EXPECT_EQ(stage->getm_nGameState(), kGameStateFailed);
    EXPECT_EQ(testsupport::findAllByClass(hud, "GameFailedLayer").size(), 1u);
    EXPECT_NE(hud->getChildByTag(HudLayer::kFailedDialogTag), nullptr);
    EXPECT_EQ(engine::AudioEngine::getInstance()->playedEffectPaths().back(), "raw/lose.mp3");
    EXPECT_EQ(readSave(), before);
}

TEST_F(StageTest, RevivalRestoresOnlyTheHero) {
    build();
    stage->do_GameFailed();
    hero->setm_fHP(10.0f);
    // Lets the hero react to the lowered health; the warning must be on first, or its absence
    // after the revival would prove nothing.
    hero->doHPAction();
    EXPECT_TRUE(hero->isLowHealthWarningOn());
    const float clock = stage->getm_pSp01Boss()->getm_pdarklayerba()->getm_fHasRunTime();
    stage->rebirthHero();
    EXPECT_EQ(stage->getm_nGameState(), kGameStateRunning);
    EXPECT_FLOAT_EQ(hero->getm_fHP(), hero->getm_fMaxHP());
    EXPECT_FLOAT_EQ(hud->getm_pHP_green()->getScaleX(), 1.0f);
    EXPECT_TRUE(hero->isHeroHasAHeroState(0));
    EXPECT_FALSE(hero->isLowHealthWarningOn());
    // The battle clock goes on from where it stood: a revival does not restart the waves.
    EXPECT_EQ(stage->getm_pSp01Boss()->getm_pdarklayerba()->getm_fHasRunTime(), clock);
    tick(181);  // the 3-second protection runs out
    EXPECT_FALSE(hero->isHeroHasAHeroState(0));
}

TEST_F(StageTest, RemovedBulletsLeaveTheMapAndTheList) {
    build();
    Bullet* bullet = Bullet::create();
    bullet->retain();  // kept to look at after its removal
    // The bullet is entered twice, as a child of the map and in the manager's list, and one
    // running frame has to take it out of both.
    map->addChild(bullet, mapdepth::forY(0));
    stage->getm_pWeaponManager()->addBullet(bullet);
    bullet->setm_bRemove(true);
    oneFrameIn(kGameStateRunning);
    EXPECT_EQ(stage->getm_pWeaponManager()->getm_pBullets()->count(), 0u);
    EXPECT_EQ(bullet->getParent(), nullptr);
    EXPECT_FALSE(bullet->isRunning());
    bullet->release();
}

TEST_F(StageTest, LeavingPlaysTheMenuMusicPausesAndSaves) {
    build();
    state->alterCoinsNum(5, false);
    stage->doSmtFromGameToUI();
    auto* audio = engine::AudioEngine::getInstance();
    EXPECT_EQ(audio->currentMusic(), "raw/menu.mp3");
    EXPECT_TRUE(audio->musicLoops());
    EXPECT_TRUE(stage->isPaused());
    EXPECT_TRUE(hero->isPaused());
    EXPECT_TRUE(saveMatchesState());
}

TEST_F(StageTest, OutdatedProgressShowsTheMessageAndEndsOnClose) {
    build();
    stage->OnCurrentProgressOutdated();
    auto* alert = dynamic_cast<MessageAlert*>(testsupport::findByClass(stage, "MessageAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getText(), "Login from another device.");
    EXPECT_EQ(alert->getZOrder(), 100);
    EXPECT_FALSE(stage->isPaused());
    // Showing the message neither pauses nor ends the game; the exit, with code 0, comes once and
    // from the close button.
    EXPECT_TRUE(exitCodes().empty());
    alert->onCloseClicked();
    EXPECT_EQ(exitCodes(), (std::vector<int>{0}));
}

TEST_F(StageTest, TheStaticPointerGoesWithItsBattleLayer) {
    build();
    EXPECT_EQ(StageScene::stageScene, stage);
    runScene(engine::Scene::create());
    tick(2);
    // Replacing the scene drops the scene's hold on the stage, but the test's own reference would
    // keep it alive, and the static pointer with it, so that goes as well.
    engine::safeRelease(stage);
    tick(1);
    EXPECT_EQ(StageScene::stageScene, nullptr);
}

TEST_F(StageTest, BoostsCountDownAndFreeTheirSlot) {
    build();
    stage->setm_nGameState(kGameStateRunning);
    stage->addAutoSkill(2);
    stage->addAutoSkill(0);
    stage->addAutoSkill(2);  // restarts its slot
    EXPECT_TRUE(stage->isHasAutoSkill(2));
    EXPECT_EQ(stage->getAutoSkills().at(2).m_eType, 7);
    // Twenty seconds at 60 frames each is 1200 frames, with two to spare. Skill 2 was added twice,
    // so a second entry left in its place would show up here.
    tick(20 * 60 + 2);
    EXPECT_FALSE(stage->isHasAutoSkill(2));
    EXPECT_FALSE(stage->isHasAutoSkill(0));
}

}  // namespace
