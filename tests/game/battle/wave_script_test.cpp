// The wave script: timelines fired by the wave clock, the queues' waits, the names' rules, the
// pool sizing and the waves' order.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "battle/XGamingDialog.h"
#include "actors/Prop.h"
#include "battle/DropPointInfo.h"
#include "battle/EBasa.h"
#include "battle/QueueName.h"

namespace {

using battletest::MapPlan;
using battletest::Wave;

// Adds nothing to the director fixture; it gives these tests a suite name of their own and a base
// for the parameterised one.
class WaveScriptTest : public battletest::DirectorTest {};

// Frame (from 1) in which each timeline fired, 0 for never; timeline i spawns kind i.
struct FiringCase {
    // Frame time in seconds. 1/8 is exact in binary, so its sums are exact too and a clock can
    // land precisely on a start time.
    float dt;
    // Start times in the order the wave lists them, which need not be ascending; at most three, as
    // the test has three enemy names.
    std::vector<float> starts;
    // Parallel to starts.
    std::vector<int> firedIn;
    // How many frames to run. It must reach beyond the last expected firing for a 0 to mean
    // anything.
    int frames;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of FiringCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const FiringCase& c, std::ostream* os) {
    *os << "dt " << c.dt << ", starts";
    for (float t : c.starts) *os << " " << t;
}

class TimelineFiringTest : public WaveScriptTest, public ::testing::WithParamInterface<FiringCase> {};

// Gives each timeline a single enemy of its own kind and notes the first frame in which that kind
// is on the stage, so the firing is seen from its effect and not from the script's counters.
TEST_P(TimelineFiringTest, FireByTheWaveClockAtMostOneAFrame) {
    const FiringCase& c = GetParam();
    // The order matters: chef, dama and boy are kinds 0, 1 and 2, so the loop index serves as the
    // kind.
    const char* names[] = {"chef_1", "dama_1", "boy_1"};
    Wave wave;
    for (size_t i = 0; i < c.starts.size(); ++i) wave.push_back({c.starts[i], {{1, 0.0f, {names[i]}}}});
    build({wave});
    std::vector<int> fired(c.starts.size(), 0);
    for (int frame = 1; frame <= c.frames; ++frame) {
        tick(1, c.dt);
        for (size_t i = 0; i < c.starts.size(); ++i) {
            // The enemy stays on the stage after it appears, so only the first sighting is
            // recorded.
            if (!fired[i] && director->isSp01StillInStage(static_cast<int32_t>(i))) fired[i] = frame;
        }
    }
    EXPECT_EQ(fired, c.firedIn);
}

// With 1/8 s a frame, a start of 0.25 is reached exactly in frame 2 and passed in frame 3, at
// 0.375. Two such timelines fire in frames 3 and 4, as one frame fires only one. In the second
// case 5.0 is passed in frame 41, at 5.125; that moves the script beyond the entry for 10.0, which
// then stays silent although the run lasts 12.5 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineFiringTest,
    ::testing::Values(FiringCase{1.0f / 60, {0.0f, 0.0f}, {1, 2}, 10},
                      // Listed after one that fired later: skipped for the wave.
                      FiringCase{1.0f / 8, {0.0f, 10.0f, 5.0f}, {1, 0, 41}, 100},
                      // Exactly at the start time is not yet past it.
                      FiringCase{1.0f / 8, {0.25f}, {3}, 10},
                      FiringCase{1.0f / 8, {0.0f, 0.25f, 0.25f}, {1, 3, 4}, 10}));

// The waiting flag goes up with the firing of the last timeline, not when its enemies are gone.
// The second wave is there so that a next one exists.
TEST_F(WaveScriptTest, TheLastTimelineMarksTheWaveAsWaiting) {
    build({{{0.0f, {{1, 0.0f, {"chef_1"}}}}, {1.0f, {{1, 0.0f, {"boy_1"}}}}}, {{0.0f, {}}}});
    tick(1);
    EXPECT_EQ(script->getm_nCurTimeLine(), 0);
    EXPECT_FALSE(script->getm_bWaitForNextWave());
    tickUntil([&] { return script->getm_nCurTimeLine() == 1; });
    EXPECT_TRUE(script->getm_bWaitForNextWave());
}

// All names of a queue are taken from the pool in the frame the timeline fires; only their waits
// differ, at 0, 30 and 60 frames.
TEST_F(WaveScriptTest, NamesOfAQueueWaitDelayFramesEachAndShowAfterTheirWait) {
    build({{{0.0f, {{1, 30.0f, {"zombie_1", "zombie_2", "zombie_3"}}}}}});
    std::vector<int> shownIn(3, 0);
    for (int frame = 1; frame <= 70; ++frame) {
        tick(1);
        if (frame == 1) {
            ASSERT_EQ(activeCount(), 3u);
            // Their first update ran in this frame too.
            EXPECT_EQ(active(1)->getm_nSp01PauseCount(), 29);
            EXPECT_EQ(active(2)->getm_nSp01PauseCount(), 59);
        }
        for (size_t i = 0; i < 3; ++i) {
            if (!shownIn[i] && active(i)->isVisible()) shownIn[i] = frame;
        }
    }
    // A wait of 30 is down to 29 after frame 1 and to 0 after frame 30, so the enemy shows in
    // frame 31. In the same way 60 gives frame 61.
    EXPECT_EQ(shownIn, (std::vector<int>{1, 31, 61}));
    EXPECT_EQ(active(1)->getSpawnName(), "zombie_2");
    EXPECT_EQ(active(1)->getm_nIDInSp01Info(), 2);
    EXPECT_EQ(active(2)->getm_eCurActionState(), kSp01StateWalk);
}

TEST_F(WaveScriptTest, TheClockStartsAtZeroForEveryWave) {
    build({{{0.0f, {{1, 0.0f, {"chef_1"}}}}}, {{0.5f, {{1, 0.0f, {"boy_1"}}}}}});
    const float dt = 1.0f / 8;
    // Three frames of 1/8 s make 0.375 s, enough for the chef's timeline to have fired.
    tick(3, dt);
    EXPECT_FLOAT_EQ(script->getm_fHasRunTime(), 0.375f);
    finishAll();
    tick(1, dt);  // the chef leaves and the second wave begins
    ASSERT_EQ(script->getm_nCurWave(), 2);
    // Exactly zero: the frame that begins the wave does not add its own time to the new clock. -1
    // below means that no timeline of the wave has fired yet.
    EXPECT_EQ(script->getm_fHasRunTime(), 0.0f);
    EXPECT_EQ(script->getm_nCurTimeLine(), -1);
    tick(4, dt);  // 0.5 s: not yet past the start time
    EXPECT_FALSE(director->isSp01StillInStage(kSp01Boy));
    // The fifth frame brings the clock to 0.625 s, past the start at 0.5.
    tick(1, dt);
    EXPECT_TRUE(director->isSp01StillInStage(kSp01Boy));
}

// build() has already loaded wave 1, so the first call moves to wave 2 and the second wraps round
// to wave 1. The waves hold one and two timelines, which shows that the list is replaced and not
// added to.
TEST_F(WaveScriptTest, AfterTheLastWaveTheScriptGoesBackToTheFirst) {
    build({{{0.0f, {}}}, {{0.0f, {}}, {1.0f, {}}}});
    EXPECT_EQ(script->getm_nCurWave(), 1);
    EXPECT_EQ(script->getm_pTimeLines()->count(), 1u);
    script->initWaveData();
    EXPECT_EQ(script->getm_nCurWave(), 2);
    EXPECT_EQ(script->getm_pTimeLines()->count(), 2u);
    EXPECT_FLOAT_EQ(static_cast<EBasa*>(script->getm_pTimeLines()->objectAtIndex(1))->getm_fStartTime(), 1.0f);
    script->initWaveData();
    EXPECT_EQ(script->getm_nCurWave(), 1);
    EXPECT_EQ(script->getm_nWaveNum(), 2);
    EXPECT_EQ(script->getm_nOutNumAll(), 4);
}

TEST_F(WaveScriptTest, QueuesFireInNumberOrderAndOnlyUpToOutNum) {
    // Keys in the file's order out3, out1, out9; outNum 3 leaves out9 out.
    build({{{0.0f, {{3, 0.0f, {"boy_1"}}, {1, 0.0f, {"chef_1"}}, {9, 0.0f, {"girl_1"}}}}}}, MapPlan{}, 3);
    tick(1);
    ASSERT_EQ(activeCount(), 2u);
    EXPECT_EQ(active(0)->getKind(), kSp01Chef);
    EXPECT_EQ(active(1)->getKind(), kSp01Boy);
    // The pool sizing follows the same limit: a queue beyond outNum gets no enemies set aside for
    // it.
    EXPECT_EQ(poolSize(kSp01Girl), 0u);
}

// Needs no battle, as parsing depends on the name alone. The order of the rules matters because
// names overlap: "zombie_max_3" also contains "zombie", and "pt_dog" has the turret prefix but is
// an enemy.
TEST(QueueNameTest, NamesFollowTheRulesInOrder) {
    struct Case {
        const char* name;
        QueueName::Rule rule;
        // -1 for every rule other than Enemy.
        int32_t kind;
        // Number after "drop_", or 0 when the name has none and for the other rules.
        int32_t dropPoint;
        // What follows "dialog_" up to the next underscore, so "dialog_d101_x" gives "d101". Empty
        // for the other rules.
        const char* keys;
    };
    using R = QueueName::Rule;
    const Case cases[] = {
        {"zombie_max_3", R::Enemy, kSp01ZombieMax, 0, ""},
        {"zombie_3", R::Enemy, kSp01Zombie, 0, ""},
        {"boy_max_2", R::Enemy, kSp01BoyMax, 0, ""},
        {"boy_2", R::Enemy, kSp01Boy, 0, ""},
        {"pt_dog", R::Enemy, kSp01Dog, 0, ""},
        {"dialog_boy", R::Enemy, kSp01Boy, 0, ""},
        {"police_max_1", R::Enemy, kSp01PoliceMax, 0, ""},
        {"worker_max_1", R::Enemy, kSp01WorkerMax, 0, ""},
        {"boss2_1", R::Enemy, kSp01Boss2, 0, ""},
        {"boss03_1", R::Enemy, kSp01Boss03, 0, ""},
        {"zhizhu_1", R::Enemy, kSp01Zhizhu, 0, ""},
        {"boss01_2", R::Enemy, kSp01Boss01, 0, ""},
        {"girl_1", R::Enemy, kSp01Girl, 0, ""},
        {"drop_3", R::Drop, -1, 3, ""},
        {"drop", R::Drop, -1, 0, ""},
        {"pt_gate", R::Turret, -1, 0, ""},
        {"dialog_1,2,3", R::Dialog, -1, 0, "1,2,3"},
        {"dialog_d101_x", R::Dialog, -1, 0, "d101"},
        {"dialog_", R::Dialog, -1, 0, ""},
        {"tree", R::Nothing, -1, 0, ""},
    };
    for (const Case& c : cases) {
        const QueueName q = QueueName::parse(c.name);
        EXPECT_EQ(q.rule, c.rule) << c.name;
        EXPECT_EQ(q.kind, c.kind) << c.name;
        EXPECT_EQ(q.dropPoint, c.dropPoint) << c.name;
        EXPECT_EQ(q.dialogKeys, c.keys) << c.name;
        // The pool sizing's own order agrees on every name.
        EXPECT_EQ(QueueName::poolKindOf(c.name), c.kind) << c.name;
    }
}

// Calls the spawn directly, one name at a time, so that each effect can be tied to its name.
TEST_F(WaveScriptTest, EachRuleSpawnsWhatItNames) {
    MapPlan plan;
    plan.turrets = {{"pt_gate", 300.0f, 400.0f, {{"plist", "paota_1"}}},
                    {"pt_dog", 500.0f, 400.0f, {{"plist", "paota_1"}}}};
    // Three rectangles of 50 by 40 with their corners at x = 100, 200 and 300, so where the good
    // lands tells which point was used.
    for (int i = 1; i <= 3; ++i) {
        plan.dropPoints.push_back({"drop_" + std::to_string(i), 100.0f * i, 100.0f, {{"add_hp", "10"}}, 50, 40});
    }
    const std::vector<std::string> enemies = {"zombie_max_3", "zombie_3", "boy_max_2", "boy_2",    "pt_dog",
                                              "dialog_boy",   "police_max_1", "worker_max_1", "boss2_1",
                                              "boss03_1",     "zhizhu_1"};
    // The timeline at 100 s is not reached here. It only names the enemies so that the pools hold
    // one of each.
    build({{{100.0f, {{1, 0.0f, enemies}}}}}, plan);
    // Expected kinds as plain numbers, parallel to enemies.
    const int32_t kinds[] = {10, 9, 5, 2, 4, 2, 7, 11, 13, 15, 14};
    for (size_t i = 0; i < enemies.size(); ++i) {
        director->createASp01(0.0f, enemies[i], 1, {0.0f, 0.0f});
        ASSERT_EQ(activeCount(), i + 1) << enemies[i];
        EXPECT_EQ(active(i)->getKind(), kinds[i]) << enemies[i];
        EXPECT_EQ(active(i)->getSpawnName(), enemies[i]);
    }
    // The map has a turret of this name as well, but the enemy rule came first and left it asleep.
    EXPECT_EQ(director->getTurret("pt_dog")->getTurretState(), kTurretDormant);

    // The wait is cut to whole frames, 7.9 to 7. The good falls inside the third rectangle
    // although the call passes the position 0, 0.
    director->createASp01(7.9f, "drop_3", 1, {0.0f, 0.0f});
    engine::Array* props = stage->getm_pSp01PP()->getm_pProps();
    ASSERT_EQ(props->count(), 1u);
    auto* good = static_cast<Prop*>(props->objectAtIndex(0));
    EXPECT_EQ(good->getm_nClass_Id(), kDropAddHp);
    EXPECT_EQ(good->getm_nDelayCount(), 7);
    EXPECT_TRUE((engine::Rect{300.0f, 100.0f, 50.0f, 40.0f}.containsPoint(good->getm_pEndPos())));

    director->createASp01(12.0f, "pt_gate", 1, {0.0f, 0.0f});
    EXPECT_EQ(director->getTurret("pt_gate")->getTurretState(), kTurretCountingDown);
    // No frame has run since the call, so the whole wait is still there.
    EXPECT_FLOAT_EQ(director->getTurret("pt_gate")->getCountdown(), 12.0f);

    director->createASp01(0.0f, "dialog_1,2,3", 1, {0.0f, 0.0f});
    EXPECT_TRUE(logContains("StageScene", "story dialog: keys=1,2,3 pause=1")) << logText();
    auto* talk = dynamic_cast<XGamingDialog*>(testsupport::findByClass(hud, "XGamingDialog"));
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getKeys(), (std::vector<std::string>{"1", "2", "3"}));

    // The conversation opened above has left its own log line, which would make the last check
    // fail.
    clearLog();
    // No rule matches "tree"; the other four match one but have nothing behind it: no such turret,
    // no keys, and no drop point 9 or 0.
    for (const char* nothing : {"tree", "pt_none", "dialog_", "drop_9", "drop_0"}) {
        director->createASp01(0.0f, nothing, 1, {0.0f, 0.0f});
    }
    EXPECT_EQ(activeCount(), enemies.size());
    EXPECT_EQ(props->count(), 1u);
    EXPECT_FALSE(logContains("story dialog")) << logText();
}

// A pool is sized by the wave that names its kind most often, not by the sum of all waves, since
// the waves come one after another.
TEST_F(WaveScriptTest, PoolsHoldWhatTheBusiestWaveNames) {
    build({
        {{0.0f, {{1, 10.0f, {"zombie_1", "zombie_2", "zombie_3", "zombie_4"}}}}},
        // Six in one wave, spread over two timelines and two queues.
        {{0.0f, {{1, 10.0f, {"zombie_1", "zombie_2"}}, {2, 0.0f, {"zombie_3"}}}},
         {60.0f, {{3, 10.0f, {"zombie_1", "zombie_2", "zombie_3", "dialog_d101"}}}}},
        {{0.0f, {{1, 0.0f, {"zombie_max_1", "zombie_max_2", "boss2_1", "zhizhu_1", "zhizhu_2"}}}}},
        {{0.0f, {{1, 0.0f, {"boss03_1", "drop_1", "pt_1", "tree"}}}}},
    });
    // Indexed by kind. Zombies are named 4 times in the first wave and 2 + 1 + 3 = 6 times in the
    // second, so their pool, at index 9, holds 6. The dialog, drop, turret and unknown names add
    // nothing.
    const size_t expected[kSp01KindCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 2, 0, 0, 1, 22, 8};
    for (int32_t kind = 0; kind < kSp01KindCount; ++kind) {
        EXPECT_EQ(poolSize(kind), expected[kind]) << "kind " << kind;
        // Each pool holds its own kind only, and its enemies start out unarmed, ready to be taken.
        for (engine::Ref* r : *director->getPool(kind)->getm_pSp01s()) {
            EXPECT_EQ(static_cast<Sp01*>(r)->getKind(), kind);
            EXPECT_EQ(static_cast<Sp01*>(r)->getm_eCurActionState(), kSp01StateUnarmed);
        }
    }
    // The count of names alone gives 2 for this kind, while its pool above holds 22: the pool is
    // made 20 larger than the names ask for.
    EXPECT_EQ(darklayerba::poolNeeds(script->getm_pPlistDic())[kSp01Zhizhu], 2);
}

// An empty list is accepted, unlike a missing one. The script starts waiting for the next wave
// when the last timeline fires, and with no timeline that moment does not come, so the second wave
// stays out of reach.
TEST_F(WaveScriptTest, AnEmptyTimelineListLoadsWithAWarningAndTheBattleStaysInThatWave) {
    build({{}, {{0.0f, {{1, 0.0f, {"chef_1"}}}}}});
    EXPECT_TRUE(logContains("Sp01Boss", "wave 1 has no timelines; the battle stays in that wave")) << logText();
    // 600 frames are far more than the next wave's timeline at 0 s would need to show its chef.
    tick(600);
    EXPECT_EQ(script->getm_nCurWave(), 1);
    EXPECT_FALSE(script->getm_bWaitForNextWave());
    EXPECT_EQ(activeCount(), 0u);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateRunning);
}

// Each text breaks the file at a different depth, from no plist at all to a single wave of the
// wrong type, and the reason must name the first thing that is wrong.
TEST_F(WaveScriptTest, DamagedWaveFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Waves are numbered from 1. With waveNum 2 and only wave1 present the reason names wave 2,
    // which also shows that the empty timeline array of wave 1 was accepted.
    const Case cases[] = {
        {"", "is damaged"},
        {"<plist><dict><key>waveNum</key>", "is damaged"},
        {"<plist version=\"1.0\"><array/></plist>", "is damaged"},
        {"<plist><dict><key>waveNum</key><integer>0</integer></dict></plist>", "has no waves"},
        {"<plist><dict><key>waveNum</key><integer>1</integer><key>outNum</key><integer>-1</integer>"
         "<key>wave1</key><dict><key>timelines</key><array/></dict></dict></plist>",
         "negative queue count"},
        {"<plist><dict><key>waveNum</key><integer>2</integer><key>wave1</key><dict><key>timelines</key>"
         "<array/></dict></dict></plist>",
         "lacks the timelines of wave 2"},
        {"<plist><dict><key>waveNum</key><integer>1</integer><key>wave1</key><dict><key>timelines</key>"
         "<string>x</string></dict></dict></plist>",
         "lacks the timelines of wave 1"},
        {"<plist><dict><key>waveNum</key><integer>1</integer><key>wave1</key><array/></dict></plist>",
         "lacks the timelines of wave 1"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a reason left by the one before cannot satisfy the
        // check.
        std::string why;
        EXPECT_FALSE(Sp01Boss::parseWaveFile(c.text, "w.plist", nullptr, &why)) << c.text;
        // Only a part of the message is compared, which leaves the rest of its wording free to
        // change.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << " -> " << why;
    }
    std::string why;
    // A path with no file is refused with a reason of its own, distinct from that for a damaged
    // one.
    EXPECT_FALSE(Sp01Boss::loadWaveFile(writablePath("none.plist"), nullptr, &why));
    EXPECT_NE(why.find("no wave file"), std::string::npos) << why;
}

}  // namespace
