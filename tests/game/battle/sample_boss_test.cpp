// The sample pack's second-boss level played from its last wave: the boss comes with that wave, and
// a hit across 70 % of its health brings its spiders onto the map.
#include <gtest/gtest.h>

#include <string>

#include "BattleFixture.h"
#include "actors/Sp01.h"
#include "engine/core/Value.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Random.h"

namespace {

class SampleBossTest : public battletest::StageTest {
protected:
    std::string resourceRoot() const override { return testsupport::resourcesDir(); }

    // The level's wave script with its last wave as the only one, written to the writable folder.
    std::string lastWaveOnly(int chapter, int level) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const engine::ValueMap script = files->getValueMapFromFile(Sp01Boss::waveFileName(chapter, level));
        const int waves = script.intFor("waveNum");
        EXPECT_GE(waves, 2);
        engine::ValueMap moved = script;
        for (int w = 1; w <= waves; ++w) moved.erase("wave" + std::to_string(w));
        moved.set("waveNum", engine::Value(1));
        moved.set("wave1", engine::Value(script.mapFor("wave" + std::to_string(waves))));
        const std::string path = writablePath("last_wave.plist");
        EXPECT_TRUE(files->writeValueMapToFile(moved, path));
        return path;
    }

    int count(int32_t kind, bool visibleOnly) const {
        int n = 0;
        for (engine::Ref* r : *director->getm_pSp01s()) {
            auto* e = static_cast<Sp01*>(r);
            n += e->getKind() == kind && (!visibleOnly || e->isVisible());
        }
        return n;
    }
    Sp01* first(int32_t kind) const {
        for (engine::Ref* r : *director->getm_pSp01s())
            if (static_cast<Sp01*>(r)->getKind() == kind) return static_cast<Sp01*>(r);
        return nullptr;
    }
    // One frame with the hero kept alive, so the battle goes on whatever reaches him.
    void frame() {
        hero->setm_fHP(1.0e6f);
        tick(1);
    }
};

TEST_F(SampleBossTest, TheLastWaveOfTheSecondBossLevelBringsTheBossThenItsSpiders) {
    select(0, 1, 7);
    build(testsupport::resourcesDir() + "/" + IOBuiledLay::mapFileName(1, 7), lastWaveOnly(1, 7));
    stage->setm_nGameState(kGameStateRunning);

    int frames = 0;
    for (; frames < 60 * 60 && count(kSp01Boss2, true) == 0; ++frames) {
        EXPECT_EQ(count(kSp01Zhizhu, false), 0) << frames;  // no spider before its boss
        frame();
    }
    ASSERT_EQ(count(kSp01Boss2, true), 1) << "no second boss after " << frames << " frames\n" << logText();
    Sp01* boss = first(kSp01Boss2);
    EXPECT_EQ(count(kSp01Zhizhu, false), 0);

    // A hit across 70 %: it transforms, then summons.
    boss->setm_nHP(boss->getMaxHP() * 7 / 10 + 1);
    engine::Random::script({2147483647, 2147483647});  // neither critical nor freeze
    boss->changeToHurt(20);
    engine::Random::clearScript();
    EXPECT_EQ(boss->getm_eCurActionState(), kSp01StateTransform);
    int spiders = 0;
    for (int f = 0; f < 60 * 10 && spiders < 3; ++f) {
        frame();
        spiders = count(kSp01Zhizhu, true);
    }
    EXPECT_EQ(boss->getm_eCurActionState(), kSp01StateSummon);
    EXPECT_GE(spiders, 3) << logText();
}

}  // namespace
