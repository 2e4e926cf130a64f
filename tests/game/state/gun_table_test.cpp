/*
 * Checks how the gun, skill and enemy tables turn into loadout slots, slot attributes, grades and
 * unlocks on the shared state. The tests write gun types or grades straight into the state, call
 * an equip, padding or upgrade method, and read the result back through the getters. Slots 0 to 3
 * are the loadout, with 22 marking an empty one, while slots 4 and 5 report the fixed types 16 and
 * 17. Expected numbers come from the fixture tables, so a change there has to be matched here.
 */
#include <cmath>
#include <limits>

#include "StateFixture.h"

namespace statetest {
namespace {

using GunTable = StateTest;

// Writes the slot map directly, without refilling attributes or saving, so a test must call
// paddingGunAttribute or equipAGun before it reads attributes. Slots past the list keep their old
// content, which is why callers pass all four.
void setLoadout(UISetLayerb* s, std::initializer_list<int> guns) {
    int slot = 0;
    for (int g : guns) s->m_mEquipGuns[slot++] = g;
}
std::vector<int> loadout(const UISetLayerb* s) {
    std::vector<int> out;
    for (int slot = 0; slot < 4; ++slot) out.push_back(s->getGunTypeOfID(slot));
    return out;
}

// An empty slot is filled from the front, even when later slots are taken: {22, 1, 22, 3} with 2
// gives {2, 1, 22, 3}. With no empty slot the gun in slot 0 drops out, the rest move down by one
// and the new gun takes slot 3, so {0, 1, 5, 6} with 9 gives {1, 5, 6, 9}.
TEST_F(GunTable, EquipFillsFirstEmptySlotOrShiftsDown) {
    struct Case {
        std::vector<int> before;
        int gun;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{0, 1, 22, 22}, 9, {0, 1, 9, 22}},
        {{0, 1, 5, 6}, 9, {1, 5, 6, 9}},
        {{22, 1, 22, 3}, 2, {2, 1, 22, 3}},
        {{22, 22, 22, 22}, 0, {0, 22, 22, 22}},
    };
    UISetLayerb* s = UISetLayerb::shared();
    for (const Case& k : cases) {
        setLoadout(s, {k.before[0], k.before[1], k.before[2], k.before[3]});
        s->equipAGun(k.gun);
        EXPECT_EQ(loadout(s), k.after);
        EXPECT_EQ(s->getGunTypeOfID(4), 16);
        EXPECT_EQ(s->getGunTypeOfID(5), 17);
    }
    // One save for each of the four accepted equips; the same count after the bad values below
    // shows that a rejected gun writes nothing.
    EXPECT_EQ(logCount("file isOK"), 4);
    // Not a model: the loadout stays as it was and nothing is saved.
    setLoadout(s, {0, 1, 22, 22});
    // Models run from 0 to 17, so 18 and -1 lie just outside, and the empty mark 22 can't be
    // equipped as if it were a gun.
    for (const int bad : {22, 18, -1}) {
        s->equipAGun(bad);
        EXPECT_EQ(loadout(s), (std::vector<int>{0, 1, 22, 22})) << bad;
    }
    EXPECT_EQ(logCount("file isOK"), 4);
    EXPECT_TRUE(logContains("out of range"));
}

TEST_F(GunTable, EquipRefillsSlotAttributesUnloadDoesNot) {
    UISetLayerb* s = UISetLayerb::shared();
    setLoadout(s, {0, 22, 22, 22});
    s->equipAGun(1);  // jiqiang_1: capacity 30, reload 0.5 s
    const GunSlotAttributes& a = s->getGunSlotAttributes(1);
    EXPECT_FLOAT_EQ(a[GunSlotAttributes::kHurt], 7.5f);
    EXPECT_FLOAT_EQ(a[GunSlotAttributes::kCapacity], 30.0f);
    // Load speed is capacity / (reload seconds * 60), here 30 / (0.5 * 60) = 1.
    EXPECT_FLOAT_EQ(a[GunSlotAttributes::kLoadSpeed], 1.0f);
    EXPECT_FLOAT_EQ(a[GunSlotAttributes::kBulletsLeft], 30.0f);
    // Unloading only resets the gun type to 22. The old attributes stay in the slot until a later
    // equip overwrites them, so a reader must check the type before using them.
    s->unloadAGun(1);
    EXPECT_EQ(s->getGunTypeOfID(1), 22);
    EXPECT_FLOAT_EQ(s->getGunSlotAttributes(1)[GunSlotAttributes::kCapacity], 30.0f);  // kept
    EXPECT_TRUE(saveExists());
}

TEST_F(GunTable, UnloadEmptiesEverySlotHoldingTheGun) {
    UISetLayerb* s = UISetLayerb::shared();
    setLoadout(s, {1, 1, 22, 22});
    EXPECT_TRUE(s->isGunHasEquip(1));
    s->unloadAGun(1);
    EXPECT_EQ(loadout(s), (std::vector<int>{22, 22, 22, 22}));
    EXPECT_FALSE(s->isGunHasEquip(1));
    EXPECT_FALSE(s->isGunHasEquip(16));  // slot 4 is not the loadout
}

TEST_F(GunTable, OwnedAndUnlockedLists) {
    UISetLayerb* s = UISetLayerb::shared();
    s->m_vBoughtGuns = {0, 1, 13, 4};
    // The result is the highest type, not the last bought: 13 stands before 4 in the list. An
    // empty list gives 0, which is also the type of the first pistol, so 0 alone doesn't prove
    // ownership.
    EXPECT_EQ(s->getBigestGunHasBuy(), 13);
    EXPECT_TRUE(s->isGunHasBuy(13));
    EXPECT_FALSE(s->isGunHasBuy(2));
    s->m_vBoughtGuns.clear();
    EXPECT_EQ(s->getBigestGunHasBuy(), 0);
    EXPECT_FALSE(s->isGunHasUnClock(7));
    s->unClockAGun(7);
    s->unClockAGun(7);
    EXPECT_TRUE(s->isGunHasUnClock(7));
    // The list starts with gun 0, and unlocking appends without looking for duplicates, so its
    // size is not a count of distinct guns.
    EXPECT_EQ(s->m_vUnClockGuns, (std::vector<int32_t>{0, 7, 7}));
}

TEST_F(GunTable, PaddingFillsEveryHeldSlotAndKeepsEmptyOnes) {
    UISetLayerb* s = UISetLayerb::shared();
    // Grades are set before paddingGunAttribute because it copies the values of the current grades
    // into the slots; a grade raised afterwards would not show until the next refill.
    s->m_aGunGrades[0][0] = 2;  // pistol hurt grade 2 -> 14
    s->m_aGunGrades[0][2] = 1;  // reload 0.8 s
    // A marker in a slot that stays empty: it must survive the padding, which shows that slots
    // holding 22 are skipped and not zeroed.
    s->m_aGunSlotAttributes[3][GunSlotAttributes::kHurt] = 42.0f;
    setLoadout(s, {0, 2, 22, 22});
    s->paddingGunAttribute();
    const GunSlotAttributes& p = s->getGunSlotAttributes(0);
    EXPECT_FLOAT_EQ(p[GunSlotAttributes::kHurt], 14.0f);
    EXPECT_FLOAT_EQ(p[GunSlotAttributes::kCapacity], 12.0f);
    EXPECT_FLOAT_EQ(p[GunSlotAttributes::kLoadSpeed], 12.0f / (0.8f * 60.0f));
    EXPECT_FLOAT_EQ(p[GunSlotAttributes::kShootSpeed], 14.0f);
    EXPECT_FLOAT_EQ(p[GunSlotAttributes::kShootNum], 1.0f);
    EXPECT_FLOAT_EQ(p[GunSlotAttributes::kBulletInterval], 0.35f);
    EXPECT_FLOAT_EQ(p[GunSlotAttributes::kBulletsLeft], 12.0f);
    const GunSlotAttributes& shotgun = s->getGunSlotAttributes(1);
    EXPECT_FLOAT_EQ(shotgun[GunSlotAttributes::kShootNum], 5.0f);  // text in the table
    EXPECT_FLOAT_EQ(shotgun[GunSlotAttributes::kShuttleInterval], 8.0f);
    EXPECT_FLOAT_EQ(s->getGunSlotAttributes(3)[GunSlotAttributes::kHurt], 42.0f);
    EXPECT_FLOAT_EQ(s->getGunSlotAttributes(4)[GunSlotAttributes::kCapacity], 300.0f);
    EXPECT_FLOAT_EQ(s->getGunSlotAttributes(5)[GunSlotAttributes::kHurt], 80.0f);
    // A slot number out of range yields zeroed attributes, so callers get a readable object and
    // not a failure.
    EXPECT_FLOAT_EQ(s->getGunSlotAttributes(99)[GunSlotAttributes::kHurt], 0.0f);
}

TEST_F(GunTable, AttributeLookupsByKind) {
    UISetLayerb* s = UISetLayerb::shared();
    struct Case {
        int gun, attribute, kind;
        float value;
    };
    // For graded attributes, kind 0 is the number of grades, 1 the stars and 2 the value at the
    // current grade; kind 3 on reload gives the load speed. Attributes 4 and 9 to 11 are single
    // numbers that ignore the kind. A gun number outside the models falls back to the first
    // pistol, but a model absent from the table reads 0.
    const Case cases[] = {
        {1, 2, 3, 1.0f},                      // capacity 30 / (0.5 * 60)
        {0, 0, 0, 2.0f},                      // gradeNum
        {0, 0, 1, 3.0f},                      // xingxing of grade 0
        {0, 0, 2, 10.0f},                     // value of grade 0
        {0, 0, 7, 0.0f},                      // unknown kind
        {1, 9, 0, 3000.0f},                   // money, kind ignored
        {1, 10, 2, 20.0f},                    // zuanshi
        {2, 11, 1, 2.0f},                     // bulletmoney
        {2, 9, 2, 4500.0f},                   // money written as text
        {2, 4, 0, 5.0f},                      // shootNum, kind ignored
        {1, 7, 2, 0.0f},                      // attributes 7 and 8 have no entry
        {1, 8, 2, 0.0f},    {5, 0, 2, 0.0f},  // a gun missing from the table
        {40, 0, 2, 10.0f},                    // other values use the first pistol
    };
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(s->getValueOfGunAttribute(k.gun, k.attribute, k.kind), k.value)
            << k.gun << "/" << k.attribute << "/" << k.kind;
    // A grade beyond the table reads 0 and is not clamped to the top grade, so a too high grade
    // shows up as a gun without damage.
    s->m_aGunGrades[0][0] = 9;  // past the table's grades
    EXPECT_FLOAT_EQ(s->getValueOfGunAttribute(0, 0, 2), 0.0f);
    EXPECT_EQ(s->getValueOfGunAttributeCString(1, 9, 0), "3000");
    EXPECT_EQ(s->getValueOfGunAttributeCString(1, 0, 2), "7.5");
    // The text form has no answer for kind 3, though the number form above gives 1 for the same
    // gun and attribute.
    EXPECT_EQ(s->getValueOfGunAttributeCString(1, 2, 3), "");
}

TEST_F(GunTable, GradesAndUpgradeToTop) {
    UISetLayerb* s = UISetLayerb::shared();
    s->updateGunAttributeOnce(2, 3);
    s->updateGunAttributeOnce(2, 3);
    EXPECT_EQ(s->getGradeOfGunAttribute(2, 3), 2);
    // Raises hurt, capacity, reload and interval, attributes 0, 1, 2 and 5, to the gradeNum of
    // each in the table. Attribute 3 keeps the 2 it got from the single steps.
    s->updateGunAllAttribute(2);  // sandan_1: hurt 3, interval 4, capacity 2, reload 1
    EXPECT_EQ(s->getGradeOfGunAttribute(2, 0), 3);
    EXPECT_EQ(s->getGradeOfGunAttribute(2, 5), 4);
    EXPECT_EQ(s->getGradeOfGunAttribute(2, 1), 2);
    EXPECT_EQ(s->getGradeOfGunAttribute(2, 2), 1);
    EXPECT_EQ(s->getGradeOfGunAttribute(2, 3), 2);  // not raised
    s->updateGunAttributeOnce(99, 0);               // ignored
    s->updateGunAttributeOnce(0, 8);
    EXPECT_EQ(s->getGradeOfGunAttribute(0, 8), 0);
}

// Converting a real outside the int range, or a NaN, straight to int is undefined in C++, so the
// table value has to be limited first. Too large ends at the maximum; far below zero and NaN end
// at 0.
TEST_F(GunTable, UpgradeToTopSaturatesATopGradePastTheIntRange) {
    UISetLayerb* s = UISetLayerb::shared();
    struct Case {
        const char* name;
        engine::Value gradeNum;
        int expected;
    };
    const Case cases[] = {
        {"real far past the int range", engine::Value(1e30), std::numeric_limits<int32_t>::max()},
        {"real far below it", engine::Value(-1e30), 0},
        {"not a number", engine::Value(std::nan("")), 0},
        {"text past the int range", engine::Value("99999999999"), std::numeric_limits<int32_t>::max()},
    };
    for (const Case& k : cases) {
        engine::ValueMap graded;
        graded.set("gradeNum", k.gradeNum);
        s->m_dWeaponTable["sandan_1"].asValueMap().set("hurt", engine::Value(graded));
        // The first case leaves the grade at the int maximum, so it is reset to let each case show
        // its own result.
        s->m_aGunGrades[2][0] = 0;
        s->updateGunAllAttribute(2);
        EXPECT_EQ(s->getGradeOfGunAttribute(2, 0), k.expected) << k.name;
    }
}

TEST_F(GunTable, SkillLookups) {
    UISetLayerb* s = UISetLayerb::shared();
    // Skill grades count from 1, unlike gun grades, which start at 0. The last argument of
    // getSkillUpdateInfo is such a grade, so 1 picks the first array entry and 0 picks none.
    EXPECT_EQ(s->getGradeOfSkillUpdate(0), 1);
    EXPECT_FLOAT_EQ(s->getSkillUpdateInfo(0, 0, 1), 500.0f);
    EXPECT_FLOAT_EQ(s->getSkillUpdateInfo(0, 1, 2), 3.0f);
    EXPECT_FLOAT_EQ(s->getSkillUpdateInfo(0, 2, 1), 12.0f);
    EXPECT_FLOAT_EQ(s->getSkillUpdateInfo(0, 2, 2), 20.5f);
    EXPECT_FLOAT_EQ(s->getSkillUpdateInfo(0, 3, 1), 3.0f);
    EXPECT_FLOAT_EQ(s->getSkillUpdateInfo(0, 9, 1), 0.0f);
    EXPECT_EQ(s->getSkillUpdateInfoStrOfCURVALUE(0, 2, 1), "hurt");
    EXPECT_EQ(s->getSkillUpdateInfoStrOfCURVALUE(0, 1, 1), "");
    // Grades outside the arrays, including 0, read 0.
    EXPECT_FLOAT_EQ(s->getSkillUpdateInfo(0, 2, 0), 0.0f);
    EXPECT_FLOAT_EQ(s->getSkillUpdateInfo(0, 0, 4), 0.0f);
    EXPECT_FLOAT_EQ(s->getSkillUpdateInfo(0, 2, -3), 0.0f);
    EXPECT_EQ(s->getSkillUpdateInfoStrOfCURVALUE(0, 2, 0), "");
    EXPECT_FLOAT_EQ(s->getSkillUpdateInfo(1, 2, 2), 0.0f);  // "nonumber"
    EXPECT_FLOAT_EQ(s->getSkillUpdateInfo(5, 3, 1), 0.0f);  // missing skill
    EXPECT_FLOAT_EQ(s->getCurSkillUpdateValue(7), 10.0f);
    // One step moves skill 7 from grade 1 to 2, and the current value follows from 10 to 20 with
    // no refill call.
    s->updateGradeOfSkillUpdate(7);
    EXPECT_FLOAT_EQ(s->getCurSkillUpdateValue(7), 20.0f);
    s->m_aSkillGrades[0] = 0;
    EXPECT_FLOAT_EQ(s->getCurSkillUpdateValue(0), 0.0f);
    EXPECT_EQ(s->getGradeOfSkillUpdate(9), 0);
    EXPECT_TRUE(s->isSkillUnLocked(4));
}

// The two lookups count differently: the level lookup takes its last two numbers from 0, the
// reverse one returns them from 1. Gun 8 is found at (0, 2, 7) and reported as (0, 3, 8). A new
// pair has to be entered in both directions.
TEST_F(GunTable, UnlockPairs) {
    struct Case {
        int d, c, l, gun;
    };
    const Case pairs[] = {{0, 0, 0, 1},  {0, 0, 4, 2},  {0, 0, 7, 3},  {0, 1, 1, 4},
                          {0, 1, 3, 5},  {0, 1, 6, 6},  {0, 2, 1, 7},  {0, 2, 7, 8},
                          {0, 3, 2, 9},  {0, 3, 7, 10}, {0, 4, 4, 11}, {0, 5, 7, 17},
                          {1, 0, 0, 12}, {1, 0, 4, 13}, {1, 1, 0, 14}, {1, 1, 4, 15}};
    for (const Case& k : pairs) {
        EXPECT_EQ(UISetLayerb::getUnClockGunFromLevel(k.d, k.c, k.l), k.gun);
        int d = -1, c = -1, l = -1;
        UISetLayerb::unClockGunNeedLevelM(k.gun, &d, &c, &l);
        EXPECT_EQ(d, k.d);
        EXPECT_EQ(c, k.c + 1);
        EXPECT_EQ(l, k.l + 1);
    }
    EXPECT_EQ(UISetLayerb::getUnClockGunFromLevel(0, 5, 6), 22);
    EXPECT_EQ(UISetLayerb::getUnClockGunFromLevel(2, 0, 0), 22);
    // Gun 16 has a required level only in the reverse lookup: it reports (0, 6, 7), yet (0, 5, 6),
    // the same place counted from 0, gives 22 above.
    int d = -1, c = -1, l = -1;
    UISetLayerb::unClockGunNeedLevelM(16, &d, &c, &l);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(c, 6);
    EXPECT_EQ(l, 7);
    for (int gun : {0, 18, -1, 22}) {
        // For guns without a required level the outputs are left untouched, so callers must
        // initialise them. The -9 is set again on each pass to make any write visible.
        d = c = l = -9;
        UISetLayerb::unClockGunNeedLevelM(gun, &d, &c, &l);
        EXPECT_EQ(d, -9);
        EXPECT_EQ(c, -9);
        EXPECT_EQ(l, -9);
    }
}

// Stands in for a game enemy: the info calls need only a setEnemyInfo method on the target. The
// counter shows that the entry is delivered exactly once.
struct FakeEnemy {
    EnemyInfoEntry info;
    int calls = 0;
    void setEnemyInfo(const EnemyInfoEntry& e) {
        info = e;
        ++calls;
    }
};

TEST_F(GunTable, EnemyEntriesCopyIntoEnemiesAndTurrets) {
    const UISetLayerb* s = UISetLayerb::shared();
    FakeEnemy zombie;
    s->setSp01Info("zombie_1", &zombie);
    ASSERT_EQ(zombie.calls, 1);
    EXPECT_TRUE(zombie.info.found);
    EXPECT_EQ(zombie.info.coins.probability, 40);
    EXPECT_EQ(zombie.info.coins.max, 3);
    EXPECT_EQ(zombie.info.sunshine.probability, 5);
    EXPECT_EQ(zombie.info.huojiantong, 2);
    EXPECT_EQ(zombie.info.jiatelin, 3);
    EXPECT_EQ(zombie.info.hp, 70);
    EXPECT_FLOAT_EQ(zombie.info.hurtHPToHero, 5.5f);
    EXPECT_FLOAT_EQ(zombie.info.moveSpeed, 45.0f);
    EXPECT_EQ(zombie.info.balight, 0);  // absent key
    FakeEnemy elite;
    s->setSp01Info("boy_max_4", &elite);
    EXPECT_EQ(elite.info.hp, 300);  // numbers written as text
    EXPECT_EQ(elite.info.balight, 1);
    FakeEnemy turret;
    s->setTurretInfo("paota_1", &turret);
    EXPECT_EQ(turret.info.attackdis, 290);
    FakeEnemy asEnemy;
    // The same key read as an enemy leaves attackdis at 0, where the turret call gives 290, so
    // turrets must go through setTurretInfo.
    s->setSp01Info("paota_1", &asEnemy);
    EXPECT_EQ(asEnemy.info.attackdis, 0);
    FakeEnemy missing;
    s->setSp01Info("nobody_1", &missing);
    EXPECT_FALSE(missing.info.found);
    EXPECT_EQ(missing.info.hp, 0);
    // A null target has to be ignored. The cast is needed to give the pointer a type, since a bare
    // nullptr names no enemy class.
    s->setSp01Info("zombie_1", static_cast<FakeEnemy*>(nullptr));
}

// Type numbers aren't grouped by family, so jiqiang_4 is 13 while jiqiang_1 is 1. The empty mark
// 22 maps to the first pistol's key, so a key alone can't tell an empty slot from gun 0.
TEST_F(GunTable, GunKeysByType) {
    EXPECT_STREQ(UISetLayerb::gunKeyOfType(0), "shouqiang_1");
    EXPECT_STREQ(UISetLayerb::gunKeyOfType(7), "juji_2");
    EXPECT_STREQ(UISetLayerb::gunKeyOfType(13), "jiqiang_4");
    EXPECT_STREQ(UISetLayerb::gunKeyOfType(16), "jiateling");
    EXPECT_STREQ(UISetLayerb::gunKeyOfType(17), "huojiantong");
    EXPECT_STREQ(UISetLayerb::gunKeyOfType(22), "shouqiang_1");
}

}  // namespace
}  // namespace statetest
