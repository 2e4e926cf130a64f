/*
 * Checks the rules by which the shared game state keeps a player's progress: best results,
 * unlocks, the furthest level reached, grade pictures, finished tutorials and starting values. The
 * tests mostly write the record arrays directly and then ask the accessors, so odd stored values
 * such as 2 can be tried as well. Saves are counted by the "file isOK" lines in the log. Indices
 * run from difficulty to big level to stage, and -1 hits stands for a stage with no result yet.
 */
#include "StateFixture.h"
#include "Tools.h"
#include "engine/Sprite.h"

namespace statetest {
namespace {

using Progress = StateTest;

// The lower number wins, but a stored -1 must not count as lower than a real run: -1 with 7 hits
// gives 7, while 5 with 7 stays 5.
TEST_F(Progress, FewestHitsKeepsTheBestRun) {
    UISetLayerb* s = UISetLayerb::shared();
    struct Case {
        int stored, hits, expected;
    };
    for (const Case& k : {Case{5, 3, 3}, Case{5, 7, 5}, Case{-1, 7, 7}, Case{0, 0, 0}, Case{-1, 0, 0}}) {
        // The stage starts out locked, so the unlock seen below comes from recording the result.
        s->m_aStages[1][2][3] = StageRecord{0, k.stored, 0};
        const int saves = logCount("file isOK");
        s->setLettleLevelHeroHurtNum(1, 2, 3, k.hits);
        EXPECT_EQ(s->getHeroHurtNumOfLittleLevel(1, 2, 3), k.expected) << k.stored << " vs " << k.hits;
        EXPECT_TRUE(s->isLittleLevelUnClock(1, 2, 3));
        // Each call saves once, even when the new run is worse and the number stays.
        EXPECT_EQ(logCount("file isOK"), saves + 1);
    }
}

TEST_F(Progress, UnlocksCompareWithExactlyOne) {
    UISetLayerb* s = UISetLayerb::shared();
    EXPECT_TRUE(s->isDifficultLevelUnClock(0));
    EXPECT_FALSE(s->isDifficultLevelUnClock(1));
    // A 2 is not an unlock; the checks ask for exactly 1 and not for any value above 0.
    s->m_aDifficultUnClock[1] = 2;
    EXPECT_FALSE(s->isDifficultLevelUnClock(1));
    s->unClockDifficultLevel(1);
    EXPECT_TRUE(s->isDifficultLevelUnClock(1));
    EXPECT_TRUE(s->isBigLevelUnClock(0, 0));
    EXPECT_FALSE(s->isBigLevelUnClock(0, 1));
    s->unClockBigLevel(0, 1);
    EXPECT_TRUE(s->isBigLevelUnClock(0, 1));
    EXPECT_FALSE(s->isLittleLevelHasGiveJiangli(0, 0, 0));
    s->setLittleLevelHasGiveJiangli(0, 0, 0);
    EXPECT_TRUE(s->isLittleLevelHasGiveJiangli(0, 0, 0));
    s->unClockLittleLevel(0, 0, 5);
    EXPECT_TRUE(s->isLittleLevelUnClock(0, 0, 5));
    // Out of range asks are answered "no" and change nothing.
    EXPECT_FALSE(s->isLittleLevelUnClock(3, 0, 0));
    EXPECT_FALSE(s->isBigLevelUnClock(0, 6));
    EXPECT_EQ(s->getHeroHurtNumOfLittleLevel(0, 0, 8), -1);
    s->unClockLittleLevel(-1, 0, 0);
    s->setLettleLevelHeroHurtNum(0, 9, 0, 1);
}

TEST_F(Progress, NearestSearches) {
    UISetLayerb* s = UISetLayerb::shared();
    EXPECT_EQ(s->getNearestDiffLevel(), 0);
    // Difficulty 1 is still locked here, so the search takes the highest unlocked entry and
    // doesn't stop at a gap.
    s->m_aDifficultUnClock[2] = 1;
    EXPECT_EQ(s->getNearestDiffLevel(), 2);
    s->m_aDifficultUnClock[2] = 0;
    s->m_aDifficultUnClock[1] = 1;
    EXPECT_EQ(s->getNearestDiffLevel(), 1);
    EXPECT_EQ(s->getNearestBigLevelID(0), 0);
    EXPECT_EQ(s->getNearestBigLevelID(2), 0);  // none unlocked
    s->m_aBigLevels[0][3][0] = 1;
    s->m_aBigLevels[0][5][0] = 2;  // not exactly 1
    // Entry 5 holds a 2 and is passed over, which leaves 3 as the highest.
    EXPECT_EQ(s->getNearestBigLevelID(0), 3);
    s->m_aStages[0][3][6].m_nUnClock = 1;
    EXPECT_EQ(s->getNearestSmallLevelID(0, 3), 6);
    // With nothing unlocked the answer is 0, the same as for a first level that is open.
    EXPECT_EQ(s->getNearestSmallLevelID(1, 1), 0);
}

// Each picture covers a range of hits: up to 1 is S, 2 and 3 are A, and from 10 on it stays E.
TEST_F(Progress, GradePictureByHits) {
    struct Case {
        int hits;
        const char* frame;
    };
    for (const Case& k : {Case{0, "pingjia_S.png"}, Case{1, "pingjia_S.png"}, Case{2, "pingjia_A.png"},
                          Case{3, "pingjia_A.png"}, Case{5, "pingjia_B.png"}, Case{6, "pingjia_C.png"},
                          Case{9, "pingjia_D.png"}, Case{10, "pingjia_E.png"}, Case{500, "pingjia_E.png"}})
        EXPECT_STREQ(UISetLayerb::getWinSpriteFrameName(k.hits), k.frame) << k.hits;
    // A stage without a result holds -1 and has no picture, so callers must be ready for a null
    // name.
    EXPECT_EQ(UISetLayerb::getWinSpriteFrameName(-1), nullptr);
    UISetLayerb::setWinSpriteFromHeroHurt(nullptr, 3);
}

// The second call adds no entry but still writes the save, hence one id in the list and two saves.
TEST_F(Progress, TutorialsAreAddedOnceAndAlwaysSaved) {
    UISetLayerb* s = UISetLayerb::shared();
    EXPECT_FALSE(s->isThisTeachingComplete(111));
    s->doCompleteTeachingType(111);
    s->doCompleteTeachingType(111);
    EXPECT_TRUE(s->isThisTeachingComplete(111));
    EXPECT_EQ(s->m_vTeachingComplete, (std::vector<int32_t>{111}));
    EXPECT_EQ(logCount("file isOK"), 2);
}

TEST_F(Progress, ConstructorAndNewGameValues) {
    UISetLayerb* s = UISetLayerb::shared();
    EXPECT_EQ(s->m_vBoughtGuns, (std::vector<int32_t>{0}));
    EXPECT_EQ(s->getGunTypeOfID(0), 0);
    // Slot 1 holds 22 until initDate puts gun 1 there.
    EXPECT_EQ(s->getGunTypeOfID(1), 22);
    EXPECT_EQ(s->m_aSkillGrades[8], 1);
    EXPECT_EQ(s->m_aStages[0][0][0].m_nUnClock, 1);
    EXPECT_EQ(s->m_aStages[0][0][1].m_nHeroHurtNum, -1);
    EXPECT_TRUE(s->m_bFirstPlay);
    EXPECT_TRUE(s->m_bNewSave);
    EXPECT_TRUE(s->getm_bStoreBtnEnable());
    EXPECT_EQ(s->m_nFirstHeroState, 2);
    EXPECT_EQ(s->m_lDayNum, Tools::dayNow());
    EXPECT_EQ(s->m_nCreateDay, Tools::dayNow());
    EXPECT_FLOAT_EQ(s->getGunSlotAttributes(0)[GunSlotAttributes::kHurt], 10.0f);
    // The same object is filled in place, so s stays valid and shows the new game's values over
    // those of the constructor.
    GameRecord::initDate();
    EXPECT_EQ(s->m_vBoughtGuns, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(s->getGunTypeOfID(1), 1);
    EXPECT_EQ(s->m_aSkillGrades[0], 2);
    EXPECT_EQ(s->m_aStages[0][0][1].m_nHasGiveJiangli, 1);
    EXPECT_EQ(s->m_aStages[0][0][2].m_nUnClock, 1);
    EXPECT_FALSE(s->m_bFirstPlay);
    EXPECT_TRUE(s->m_bStoreTeachingDone);
    EXPECT_EQ(s->m_aWeaponPackStates[0], 1);
    EXPECT_EQ(s->getCoinsValue(), 2000);
    EXPECT_TRUE(s->m_bSpareFlag);
    for (int id = 101; id <= 112; ++id) EXPECT_TRUE(s->isThisTeachingComplete(id)) << id;
    EXPECT_FALSE(saveExists());  // initDate does not save
}

TEST_F(Progress, AccessorsAndRegistries) {
    UISetLayerb* s = UISetLayerb::shared();
    s->setStopSp01Move(true);
    EXPECT_TRUE(s->getStopSp01Move());
    s->setLastStackTime(12.5);
    EXPECT_DOUBLE_EQ(s->getLastStackTime(), 12.5);
    // Made-up addresses will do because the pointers are only stored and compared here; nothing
    // may follow them.
    auto* fakeMenu = reinterpret_cast<UIMainMenuLayer*>(0x10);
    s->setUIMainMenuLayer(fakeMenu);
    EXPECT_EQ(s->getUIMainMenuLayer(), fakeMenu);
    auto* fakeStore = reinterpret_cast<UINStoreDialog*>(0x20);
    s->setUINStoreDialo(fakeStore);
    EXPECT_EQ(s->getUINStoreDialo(), fakeStore);
    s->setUINStoreDialo(nullptr);
    s->setm_bShowEquipJiaTL(true);
    EXPECT_TRUE(s->getm_bShowEquipJiaTL());
}

}  // namespace
}  // namespace statetest
