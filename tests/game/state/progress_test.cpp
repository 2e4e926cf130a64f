/*
 * Checks how the shared UISetLayerb object keeps a player's progress: hits, unlocks, grade
 * pictures, tutorials and start values. The tests write fields directly or through its methods,
 * then read them back through getters, so both routes must reach the same data. Saving is seen
 * from outside, by counting "file isOK" lines in the log or by asking whether a save exists.
 * Several tests rely on start values, so they need an object that no earlier test has changed.
 */
#include "StateFixture.h"
#include "state/Tools.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/draw/SpriteFrameCache.h"

namespace statetest {
namespace {

using Progress = StateTest;

TEST_F(Progress, FewestHitsKeepsTheBestRun) {
    UISetLayerb* s = UISetLayerb::shared();
    struct Case {
        int stored, hits, expected;
    };
    // The smaller count wins, except that -1 stands for no run yet: with -1 stored and 7 hits the
    // result is 7, where a plain minimum would keep -1. Zero is a real result and must replace -1
    // too.
    for (const Case& k : {Case{5, 3, 3}, Case{5, 7, 5}, Case{-1, 7, 7}, Case{0, 0, 0}, Case{-1, 0, 0}}) {
        // The record starts locked, so the unlock check below shows that storing a result also
        // unlocks the level.
        s->m_aStages[1][2][3] = StageRecord{0, k.stored, 0};
        const int saves = logCount("file isOK");
        s->setLettleLevelHeroHurtNum(1, 2, 3, k.hits);
        EXPECT_EQ(s->getHeroHurtNumOfLittleLevel(1, 2, 3), k.expected) << k.stored << " vs " << k.hits;
        EXPECT_TRUE(s->isLittleLevelUnClock(1, 2, 3));
        // One more save is expected in each case, even for 5 against 7, where the stored count
        // stays the same.
        EXPECT_EQ(logCount("file isOK"), saves + 1);
    }
}

TEST_F(Progress, UnlocksCompareWithExactlyOne) {
    UISetLayerb* s = UISetLayerb::shared();
    EXPECT_TRUE(s->isDifficultLevelUnClock(0));
    EXPECT_FALSE(s->isDifficultLevelUnClock(1));
    // Any value other than 1 counts as locked, even a nonzero one. unClockDifficultLevel must
    // therefore overwrite the 2 and not take the entry as already done.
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
    // Difficulties run from 0 to 2, chapters from 0 to 5 and levels from 0 to 7, so 3, 6 and 8 are
    // the first values past the end. The hit count answers -1 there, the same as for a level with
    // no result.
    EXPECT_FALSE(s->isBigLevelUnClock(0, 6));
    EXPECT_EQ(s->getHeroHurtNumOfLittleLevel(0, 0, 8), -1);
    // The setters return nothing to compare; the test passes here when both calls come back.
    s->unClockLittleLevel(-1, 0, 0);
    s->setLettleLevelHeroHurtNum(0, 9, 0, 1);
}

TEST_F(Progress, NearestSearches) {
    UISetLayerb* s = UISetLayerb::shared();
    // The search gives the highest unlocked index and does not stop at a gap: with 0 and 2 open
    // and 1 locked it answers 2.
    EXPECT_EQ(s->getNearestDiffLevel(), 0);
    s->m_aDifficultUnClock[2] = 1;
    EXPECT_EQ(s->getNearestDiffLevel(), 2);
    s->m_aDifficultUnClock[2] = 0;
    s->m_aDifficultUnClock[1] = 1;
    EXPECT_EQ(s->getNearestDiffLevel(), 1);
    EXPECT_EQ(s->getNearestBigLevelID(0), 0);
    // Zero is also the answer when nothing is open, so a caller cannot tell that case from an open
    // chapter 0.
    EXPECT_EQ(s->getNearestBigLevelID(2), 0);  // none unlocked
    s->m_aBigLevels[0][3][0] = 1;
    // Chapter 5 is higher than 3 but holds 2, so the search must pass over it and answer 3.
    s->m_aBigLevels[0][5][0] = 2;  // not exactly 1
    EXPECT_EQ(s->getNearestBigLevelID(0), 3);
    s->m_aStages[0][3][6].m_nUnClock = 1;
    EXPECT_EQ(s->getNearestSmallLevelID(0, 3), 6);
    EXPECT_EQ(s->getNearestSmallLevelID(1, 1), 0);
}

TEST_F(Progress, GradePictureByHits) {
    struct Case {
        int hits;
        const char* frame;
    };
    // The rows sit on the edges of the grades: 1 is the last S, 2 the first A, 5 the last B, 6 the
    // first C, and 10 and above is E. Moving a limit by one breaks a row.
    for (const Case& k : {Case{0, "pingjia_S.png"}, Case{1, "pingjia_S.png"}, Case{2, "pingjia_A.png"},
                          Case{3, "pingjia_A.png"}, Case{5, "pingjia_B.png"}, Case{6, "pingjia_C.png"},
                          Case{9, "pingjia_D.png"}, Case{10, "pingjia_E.png"}, Case{500, "pingjia_E.png"}})
        EXPECT_STREQ(UISetLayerb::getWinSpriteFrameName(k.hits), k.frame) << k.hits;
    EXPECT_EQ(UISetLayerb::getWinSpriteFrameName(-1), nullptr);
    // A null sprite must be accepted; the call has no result to check.
    UISetLayerb::setWinSpriteFromHeroHurt(nullptr, 3);

    // On a real sprite: the frame changes with the hits, a never-won level leaves it as it was.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The frames have no texture and a small rectangle, because only their names are compared
    // below.
    for (const char* name : {"pingjia_S.png", "pingjia_A.png", "pingjia_B.png", "pingjia_C.png",
                             "pingjia_D.png", "pingjia_E.png"})
        frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(nullptr, {0, 0, 4, 4}), name);
    engine::Sprite* grade = engine::Sprite::create();
    ASSERT_NE(grade, nullptr);
    UISetLayerb::setWinSpriteFromHeroHurt(grade, 4);
    EXPECT_EQ(grade->getFrameName(), "pingjia_B.png");
    // The picture is B from the call before, so a change caused by -1 would show. The next call,
    // with 0 hits, proves that the sprite still takes a new frame.
    UISetLayerb::setWinSpriteFromHeroHurt(grade, -1);
    EXPECT_EQ(grade->getFrameName(), "pingjia_B.png");
    UISetLayerb::setWinSpriteFromHeroHurt(grade, 0);
    EXPECT_EQ(grade->getFrameName(), "pingjia_S.png");
}

TEST_F(Progress, TutorialsAreAddedOnceAndAlwaysSaved) {
    UISetLayerb* s = UISetLayerb::shared();
    EXPECT_FALSE(s->isThisTeachingComplete(111));
    s->doCompleteTeachingType(111);
    s->doCompleteTeachingType(111);
    EXPECT_TRUE(s->isThisTeachingComplete(111));
    // Comparing the whole list catches a second 111, which isThisTeachingComplete could not show.
    EXPECT_EQ(s->m_vTeachingComplete, (std::vector<int32_t>{111}));
    // Both calls save, although the second adds nothing to the list.
    EXPECT_EQ(logCount("file isOK"), 2);
}

TEST_F(Progress, ConstructorAndNewGameValues) {
    UISetLayerb* s = UISetLayerb::shared();
    EXPECT_EQ(s->m_vBoughtGuns, (std::vector<int32_t>{0}));
    EXPECT_EQ(s->getGunTypeOfID(0), 0);
    // Slot 1 holds 22 before initDate, a number that is not in the bought list; initDate puts gun
    // 1 there and adds it to that list.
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
    // initDate works on the object already checked above, so the expectations from here on are the
    // changes it makes to the constructor's values.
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
    // All twelve tutorials from 101 to 112 count as done after initDate, in line with m_bFirstPlay
    // being cleared.
    for (int id = 101; id <= 112; ++id) EXPECT_TRUE(s->isThisTeachingComplete(id)) << id;
    EXPECT_FALSE(saveExists());  // initDate does not save
}

TEST_F(Progress, AccessorsAndRegistries) {
    UISetLayerb* s = UISetLayerb::shared();
    // Start values: no screen registered, buy buttons armed, every other flag clear.
    EXPECT_EQ(s->getm_pUIStoreDialog(), nullptr);
    EXPECT_EQ(s->getm_pUIStoreLayer(), nullptr);
    EXPECT_EQ(s->getUIDialogLiBao(), nullptr);
    EXPECT_EQ(s->getUINStoreDialo(), nullptr);
    EXPECT_EQ(s->getm_pBuyGunGiftReplaceGun(), nullptr);
    EXPECT_EQ(s->getUIMainMenuLayer(), nullptr);
    EXPECT_FALSE(s->getm_bShowEquipJiaTL());
    EXPECT_FALSE(s->getm_bIsShowGameTask());
    EXPECT_TRUE(s->getm_bStoreBtnEnable());
    EXPECT_DOUBLE_EQ(s->getLastStackTime(), 0.0);
    EXPECT_FALSE(s->getStopSp01Move());
    EXPECT_FALSE(s->m_bPurchaseGranted);
    EXPECT_EQ(s->m_nControlMode, 0);
    // The free offers stay off unless something turns the switch on.
    EXPECT_FALSE(s->m_bFreeOfferSwitch);
    EXPECT_FALSE(s->m_bOfferRequestBomb);
    EXPECT_FALSE(s->m_bOfferRequestFrozen);
    EXPECT_FALSE(s->m_bOfferRequestGems);

    // Each setter writes its own field and no other: set them all to distinct values first.
    auto ptr = [](uintptr_t v) { return reinterpret_cast<void*>(v); };
    // The pointers are made-up addresses that only serve as distinct marks. They are stored and
    // compared but must never be followed.
    s->setm_pUIStoreDialog(static_cast<UIStoreDialog*>(ptr(0x10)));
    s->setm_pUIStoreLayer(static_cast<UIStoreLayer*>(ptr(0x20)));
    s->setUIDialogLiBao(static_cast<DialogLiBao*>(ptr(0x30)));
    s->setUINStoreDialo(static_cast<UINStoreDialog*>(ptr(0x40)));
    s->setm_pBuyGunGiftReplaceGun(static_cast<BuyGunGiftReplaceGun*>(ptr(0x50)));
    s->setUIMainMenuLayer(static_cast<UIMainMenuLayer*>(ptr(0x60)));
    s->setm_bShowEquipJiaTL(true);
    s->setm_bIsShowGameTask(true);
    // This flag starts true, so it is set to false; writing true would not show whether the setter
    // works.
    s->setm_bStoreBtnEnable(false);
    s->setLastStackTime(12.5);
    s->setStopSp01Move(true);
    // The getters are read only after all the setters have run. A setter that wrote into another's
    // field would leave a wrong value here.
    EXPECT_EQ(static_cast<void*>(s->getm_pUIStoreDialog()), ptr(0x10));
    EXPECT_EQ(static_cast<void*>(s->getm_pUIStoreLayer()), ptr(0x20));
    EXPECT_EQ(static_cast<void*>(s->getUIDialogLiBao()), ptr(0x30));
    EXPECT_EQ(static_cast<void*>(s->getUINStoreDialo()), ptr(0x40));
    EXPECT_EQ(static_cast<void*>(s->getm_pBuyGunGiftReplaceGun()), ptr(0x50));
    EXPECT_EQ(static_cast<void*>(s->getUIMainMenuLayer()), ptr(0x60));
    EXPECT_TRUE(s->getm_bShowEquipJiaTL());
    EXPECT_TRUE(s->getm_bIsShowGameTask());
    EXPECT_FALSE(s->getm_bStoreBtnEnable());
    EXPECT_DOUBLE_EQ(s->getLastStackTime(), 12.5);
    EXPECT_TRUE(s->getStopSp01Move());
    // Through the virtual slots as well (a screen may hold the state by its base).
    UISetLayerb& byRef = *s;
    byRef.setStopSp01Move(false);
    EXPECT_FALSE(s->m_bStopSp01Move);
    EXPECT_FALSE(saveExists());  // none of these saves
    // The made-up addresses are cleared before the test ends, so that no later code working on the
    // shared state can follow one.
    s->setUINStoreDialo(nullptr);
    s->setm_pUIStoreLayer(nullptr);
    s->setm_pUIStoreDialog(nullptr);
    s->setUIDialogLiBao(nullptr);
    s->setm_pBuyGunGiftReplaceGun(nullptr);
    s->setUIMainMenuLayer(nullptr);
}

}  // namespace
}  // namespace statetest
