// The generated sample pack: the tables the game loads at start hold everything the game asks of them.
#include <cstdio>
#include <set>
#include <string>

#include "StateFixture.h"
#include "engine/data/FileUtils.h"

namespace statetest {
namespace {

// Overriding resourceRoot points the fixture at the folder given by testsupport::resourcesDir(),
// so the checks below run on the contents of the pack itself.
class SamplePack : public StateTest {
protected:
    std::string resourceRoot() const override { return testsupport::resourcesDir(); }
};

TEST_F(SamplePack, EveryGunHasEveryAttribute) {
    const UISetLayerb* s = UISetLayerb::shared();
    for (int gun = 0; gun < 18; ++gun) {
        // The row is found through gunKeyOfType, the mapping from gun number to table key. An
        // empty row ends the whole test, because the attribute reads that follow would only repeat
        // the same failure.
        const engine::ValueMap& dict = s->m_dWeaponTable.mapFor(UISetLayerb::gunKeyOfType(gun));
        ASSERT_FALSE(dict.empty()) << gun;
        // Attribute 4 is left out here because it has no upper bound of seven; it is checked alone
        // below. The cast drops the fraction, so 7.5 would pass as 7.
        for (int attribute : {0, 1, 2, 3, 5, 6}) {
            const int top = static_cast<int>(s->getValueOfGunAttribute(gun, attribute, 0));
            EXPECT_GE(top, 1) << gun << "/" << attribute;
            EXPECT_LE(top, 7) << gun << "/" << attribute;  // the upgrade panel has seven pips
        }
        EXPECT_GT(s->getValueOfGunAttribute(gun, 0, 2), 0.0f) << gun;
        EXPECT_GT(s->getValueOfGunAttribute(gun, 1, 2), 0.0f) << gun;
        EXPECT_GT(s->getValueOfGunAttribute(gun, 2, 3), 0.0f) << gun;
        EXPECT_GE(s->getValueOfGunAttribute(gun, 4, 0), 1.0f) << gun;
        EXPECT_TRUE(dict.contains("money") && dict.contains("zuanshi") && dict.contains("bulletmoney"))
            << gun;
    }
    // Later models of a family hit harder.
    for (int gun = 4; gun < 16; ++gun)
        EXPECT_GT(s->getValueOfGunAttribute(gun, 0, 2), s->getValueOfGunAttribute(gun - 4, 0, 2)) << gun;
}

TEST_F(SamplePack, EverySkillHasItsGrades) {
    const UISetLayerb* s = UISetLayerb::shared();
    for (int skill = 0; skill < 9; ++skill) {
        // The top grade bounds the loop. It must be at least 2, or no grade would be compared with
        // the one before it.
        const int top = static_cast<int>(s->getSkillUpdateInfo(skill, 3, 1));
        ASSERT_GE(top, 2) << skill;
        for (int grade = 1; grade <= top; ++grade) {
            EXPECT_FALSE(s->getSkillUpdateInfoStrOfCURVALUE(skill, 2, grade).empty())
                << skill << "/" << grade;
            // Grade 1 has nothing before it. With a top of 3 the checks are 2 against 1 and 3
            // against 2, and the value must rise strictly at each step.
            if (grade > 1) {
                EXPECT_GT(s->getSkillUpdateInfo(skill, 2, grade), s->getSkillUpdateInfo(skill, 2, grade - 1))
                    << skill << "/" << grade;
            }
        }
        EXPECT_GT(s->getCurSkillUpdateValue(skill), 0.0f) << skill;
    }
}

TEST_F(SamplePack, TextsForEveryTaskAndEnemiesForTheSpawns) {
    const UISetLayerb* s = UISetLayerb::shared();
    const char* keys[] = {"TASK_XIAOMIE500S",    "TASK_XIAOMIE1000S",   "TASK_XIAOMIE3000S",
                          "TASK_XIAOMIE2BOSS",   "TASK_XIAOMIE5BOSS",   "TASK_XIAOMIE10BOSS",
                          "TASK_GET3S",          "TASK_GET5S",          "TASK_GET10S",
                          "TASK_UPDATE1W",       "TASK_UPDATE2W",       "TASK_UPDATE3W",
                          "TASK_XIAOMIE100BOMB", "TASK_XIAOMIE200BOMB", "TASK_XIAOMIE500BOMB",
                          "TASK_UPDATE1SKILL",   "TASK_UPDATE2SKILL",   "TASK_UPDATE3SKILL"};
    for (const char* k : keys) EXPECT_FALSE(s->m_dTextTable.stringFor(k).empty()) << k;
    for (const char* kind :
         {"chef", "dama", "boy", "girl", "dog", "boy_max", "police", "police_max", "worker", "zombie",
          "zombie_max", "worker_max", "boss01", "boss2", "zhizhu", "boss03"}) {
        // Each kind needs four rows, such as "chef_1" to "chef_4", which makes 64 lookups. The
        // longest name, "police_max_4", has 12 characters and fits the buffer with its terminator.
        for (int v = 1; v <= 4; ++v) {
            char name[32];
            std::snprintf(name, sizeof name, "%s_%d", kind, v);
            const EnemyInfoEntry e = s->getEnemyInfoEntry(name);
            EXPECT_TRUE(e.found) << name;
            EXPECT_GT(e.hp, 0) << name;
            // Equal bounds pass, so a row may give a fixed number of coins.
            EXPECT_LE(e.coins.min, e.coins.max) << name;
        }
    }
    EXPECT_GT(s->getEnemyInfoEntry("paota_1", true).attackdis, 0);
    // An empty table would run the loop below zero times and pass without checking anything.
    EXPECT_FALSE(s->m_dDialogTable.empty());
    for (const auto& [key, value] : s->m_dDialogTable) {
        EXPECT_FALSE(value.asValueMap().stringFor("text").empty()) << key;
        const int player = value.asValueMap().intFor("player");
        EXPECT_TRUE(player == 1 || player == 2) << key;
    }
}

// The names the bosses make as they fight: the second boss "boss2_N" summons "zhizhu_N" and the third
// boss "boss03_N" splits into copies named "boss03_N"; every level's bosses find theirs in the table.
TEST_F(SamplePack, EveryNameABossOfTheLevelsMakesIsInTheEnemyTable) {
    const UISetLayerb* s = UISetLayerb::shared();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // A set, because the same boss can stand in many waves; each name is looked up once.
    std::set<std::string> made;
    for (int c = 1; c <= 6; ++c) {
        for (int l = 1; l <= 8; ++l) {
            // Chapter and level are joined as two digits, from "out/out11.plist" to
            // "out/out68.plist", 48 scripts in all.
            const std::string file = "out/out" + std::to_string(c) + std::to_string(l) + ".plist";
            const engine::ValueMap script = files->getValueMapFromFile(file);
            // A script without waves would add no names and hide a missing boss, so it stops the
            // test.
            ASSERT_GT(script.intFor("waveNum"), 0) << file;
            for (int w = 1; w <= script.intFor("waveNum"); ++w) {
                const engine::ValueMap& wave = script.mapFor("wave" + std::to_string(w));
                for (const engine::Value& line : wave.vectorFor("timelines")) {
                    // The way to a name is wave, timeline, out, queue. Waves and outs are numbered
                    // from 1, and outNum is read from the script and holds for each of its
                    // timelines.
                    for (int q = 1; q <= script.intFor("outNum"); ++q) {
                        const engine::ValueMap& out = line.asValueMap().mapFor("out" + std::to_string(q));
                        for (const engine::Value& name : out.vectorFor("duilie")) {
                            const std::string n = name.asString();
                            // rfind with position 0 tests for a prefix. "boss2_3" loses its six
                            // leading characters and becomes "zhizhu_3"; "boss03_3" does not match
                            // here and is added unchanged by the next line.
                            if (n.rfind("boss2_", 0) == 0) made.insert("zhizhu_" + n.substr(6));
                            if (n.rfind("boss03_", 0) == 0) made.insert(n);
                        }
                    }
                }
            }
        }
    }
    // These flags prove that the scripts named both bosses. Without them an empty set would pass
    // the loop.
    bool spiders = false, copies = false;
    for (const std::string& name : made) {
        spiders |= name.rfind("zhizhu_", 0) == 0;
        copies |= name.rfind("boss03_", 0) == 0;
        const EnemyInfoEntry e = s->getEnemyInfoEntry(name);
        EXPECT_TRUE(e.found) << name;
        EXPECT_GT(e.hp, 0) << name;
    }
    EXPECT_TRUE(spiders);
    EXPECT_TRUE(copies);
}

}  // namespace
}  // namespace statetest
