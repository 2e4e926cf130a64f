// The enemy director: pools and spawning, the frame's steps, wave ends and the win, the stops,
// turrets, area damage, the nearest target and the drop rolls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "animation/MigSpriteNode.h"
#include "state/EnemyInfoEntry.h"
#include "engine/system/Random.h"

namespace {

using battletest::MapPlan;

// An enemy that notes its updates and the hits it takes.
class RecordingSp01 : public Sp01 {
public:
    // The new enemy is handed over autoreleased, so the caller owns nothing and must retain it to
    // keep it past the pool drain, as keep() does.
    static RecordingSp01* create(int32_t kind) {
        auto* e = new RecordingSp01();
        e->init(kind, 0.0f);
        e->autorelease();
        return e;
    }
    // The hook runs before the base update, so a test can change the active list or this enemy's
    // flags in the middle of the director's walk. The count goes up first and shows whether the
    // walk reached this enemy at all.
    void update(float dt) override {
        ++updates;
        if (onUpdate) onUpdate();
        Sp01::update(dt);
    }
    // Notes the source without calling the base, so a hit costs no HP and changes no state. One
    // enemy can then take several area hits in the same test.
    void changeToHurt(int32_t source) override { hits.push_back(source); }

    int updates = 0;
    std::vector<int32_t> hits;
    std::function<void()> onUpdate;
};

// As with the enemy above, a hit is only noted, so a standing turret stays standing through a
// series of area hits.
class RecordingTurret : public Turret {
public:
    static RecordingTurret* create() {
        auto* t = new RecordingTurret();
        t->init("paota_1");
        t->autorelease();
        return t;
    }
    void changeToHurt(int32_t source) override { hits.push_back(source); }
    std::vector<int32_t> hits;
};

class EnemyDirectorTest : public battletest::DirectorTest {
protected:
    void TearDown() override {
        // Gives back the retains taken by keep(), one release for each entry, before the base
        // fixture takes its battle down.
        for (engine::Ref* r : kept) r->release();
        DirectorTest::TearDown();
    }
    // Held by the test: these are in no pool, so nothing else keeps them once off the map.
    template <class T>
    T* keep(T* actor) {
        actor->retain();
        kept.push_back(actor);
        return actor;
    }

    // An enemy walking at p, in the active list and on the map.
    RecordingSp01* addEnemy(const engine::Vec2& p, int32_t state = kSp01StateWalk) {
        RecordingSp01* e = keep(RecordingSp01::create(kSp01Chef));
        e->setPosition(p);
        // The state is written directly, without changeAction, so the enemy counts as walking,
        // waiting or dying at once and skips the wait of a spawned one.
        e->setm_eCurActionState(state);
        map->addChild(e, mapdepth::forY(p.y));
        director->getm_pSp01s()->addObject(e);
        return e;
    }
    RecordingTurret* addTurret(const std::string& name, const engine::Vec2& p, int32_t state = kTurretStanding) {
        RecordingTurret* t = keep(RecordingTurret::create());
        t->setPosition(p);
        t->setTurretState(state);
        map->addChild(t, 0);
        director->getm_pPTSp01s()->setObject(t, name);
        return t;
    }
    void clearActors() {
        // The actors are taken off the map while the list can still reach them; emptying it first
        // would leave them there as children. Those made by addEnemy and addTurret stay alive
        // until TearDown through their retain.
        for (engine::Ref* r : *director->getm_pSp01s()) static_cast<engine::Node*>(r)->removeFromParent();
        director->getm_pSp01s()->removeAllObjects();
        for (const auto& [name, t] : *director->getm_pPTSp01s()) static_cast<engine::Node*>(t)->removeFromParent();
        director->getm_pPTSp01s()->removeAllObjects();
    }
    // A wave file that pools three chefs and never fires on its own.
    void buildIdle(const MapPlan& plan = {}) { build({{{1000.0f, {{1, 0.0f, {"chef_1", "chef_2", "chef_3"}}}}}}, plan); }
    // Puts the arguments of createASp01 in another order so that a name alone is enough for the
    // common case. A point of (0, 0) stands for the queue's own entry point, while one such as
    // (400, 500) is used as given.
    void spawn(const std::string& name, int32_t queue = 1, engine::Vec2 at = {0.0f, 0.0f}, float wait = 0.0f) {
        director->createASp01(wait, name, queue, at);
    }

    std::vector<engine::Ref*> kept;
};

// ---- pools and spawning -----------------------------------------------------------------------------

TEST_F(EnemyDirectorTest, ThePoolHandsOutInRotationAndASpawnOfAnEnemyStillOnTheMapIsDropped) {
    buildIdle();
    // The pool is a fixed ring of A, B and C with a cursor that moves on by one at each request
    // and returns to A after C.
    Sp01Pool* pool = director->getPool(kSp01Chef);
    ASSERT_EQ(pool->getm_pSp01s()->count(), 3u);
    auto* a = static_cast<Sp01*>(pool->getm_pSp01s()->objectAtIndex(0));
    auto* b = static_cast<Sp01*>(pool->getm_pSp01s()->objectAtIndex(1));
    auto* c = static_cast<Sp01*>(pool->getm_pSp01s()->objectAtIndex(2));
    for (int i = 0; i < 3; ++i) spawn("chef_1");
    ASSERT_EQ(activeCount(), 3u);
    EXPECT_EQ(active(0), a);
    EXPECT_EQ(active(2), c);
    // A fourth with all three out: nothing.
    spawn("chef_1");
    EXPECT_EQ(activeCount(), 3u);
    // The fourth request was given A, which is still on the map, so the spawn was lost. The cursor
    // moved all the same and now stands at index 1, which is B.
    EXPECT_EQ(pool->getm_nGetCount(), 1);

    // Removal takes B off the map and out of the active list but leaves it in the pool, so the
    // pool still counts three and B can be handed out again.
    director->remvoeASp01(b);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(activeCount(), 2u);
    EXPECT_EQ(pool->getm_pSp01s()->count(), 3u);
    // The cursor is at B now: B comes back; then A, still out, is handed out and dropped.
    spawn("chef_1");
    EXPECT_EQ(active(2), b);
    director->remvoeASp01(b);
    spawn("chef_1");  // C: still out
    spawn("chef_1");  // A: still out
    // B lies free during both requests and is still not used. The pool does not look for a free
    // enemy: it offers the one at the cursor, here C and then A, and the spawn is dropped if that
    // one is out.
    EXPECT_EQ(activeCount(), 2u);
    EXPECT_EQ(b->getParent(), nullptr);
}

// Three spawns bring the cursor back to the first enemy. No wave names chef_9, but its kind leads
// to the chef pool, which offers the first one; that one is still out, so nothing joins and the
// cursor ends at 1.
TEST_F(EnemyDirectorTest, APoolOfThreeLosingTheMiddleOneStillHandsOutTheFirst) {
    buildIdle();
    for (int i = 0; i < 3; ++i) spawn("chef_1");
    Sp01* first = active(0);
    director->remvoeASp01(active(1));
    spawn("chef_9");
    EXPECT_EQ(activeCount(), 2u);
    EXPECT_EQ(active(0), first);
    EXPECT_EQ(director->getPool(kSp01Chef)->getm_nGetCount(), 1);
}

// The wave of buildIdle names chefs alone, so the girl pool has no entries. Asking it for an enemy
// must leave the active list as it was, without a null entry.
TEST_F(EnemyDirectorTest, AnEmptyPoolSpawnsNothing) {
    buildIdle();
    EXPECT_EQ(poolSize(kSp01Girl), 0u);
    spawn("girl_1");
    EXPECT_EQ(activeCount(), 0u);
}

// Queue 1 enters at (20, 300) and queues 2 and 3 at (1260, 300). The number is clamped at both
// ends, so 4 behaves like the last queue and 0 and -3 like the first.
TEST_F(EnemyDirectorTest, QueuesSpawnAtTheirEntryPoint) {
    struct Case {
        int32_t queue;
        engine::Vec2 point;
        engine::Vec2 at;
    };
    const Case cases[] = {
        {1, {0, 0}, {20, 300}},    {2, {0, 0}, {1260, 300}},   {3, {0, 0}, {1260, 300}},
        {4, {0, 0}, {1260, 300}},  // past the last entry: the last
        {0, {0, 0}, {20, 300}},    {-3, {0, 0}, {20, 300}},    // below 1: the first, never index -1
        {2, {400, 500}, {400, 500}},
    };
    // Seven dogs for seven cases: the loop removes none, so a smaller pool would come round to a
    // dog still on the map and drop the spawn.
    build({{{1000.0f, {{1, 0.0f, {"dog_1", "dog_2", "dog_3", "dog_4", "dog_5", "dog_6", "dog_7"}}}}}});
    for (size_t i = 0; i < std::size(cases); ++i) {
        // With a wait of 5 frames and no tick in the loop, each dog is seen just as the spawn left
        // it: placed and sorted, but hidden and with its full wait.
        spawn("dog_1", cases[i].queue, cases[i].point, 5.0f);
        ASSERT_EQ(activeCount(), i + 1);
        Sp01* e = active(i);
        EXPECT_EQ(e->getPosition(), cases[i].at) << "queue " << cases[i].queue;
        EXPECT_EQ(e->getParent(), map);
        EXPECT_EQ(e->getZOrder(), mapdepth::forY(cases[i].at.y));
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(e->getm_eCurActionState(), kSp01StateWaiting);
        EXPECT_EQ(e->getm_nSp01PauseCount(), 5);
    }
}

// ---- the frame --------------------------------------------------------------------------------------

TEST_F(EnemyDirectorTest, TheFrameWalksTheActiveListAsItStoodWhenTheWalkBegan) {
    buildIdle();
    // Three enemies are in the list when the frame begins. A leaves and a chef joins during the
    // walk, so the list ends at three again: B, C and the chef.
    RecordingSp01* a = addEnemy({300, 300});
    RecordingSp01* b = addEnemy({400, 300});
    RecordingSp01* c = addEnemy({500, 300});
    // A takes itself off in its own update; B adds an enemy, as the second boss adds spiders.
    a->onUpdate = [a] { a->setm_bRemove(true); };
    // B is updated in the second tick too, and without this flag it would spawn another chef
    // there.
    bool added = false;
    b->onUpdate = [&] {
        if (!added) spawn("chef_1");
        added = true;
    };
    tick(1);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);
    // A going must not shift the walk. If its entry were dropped at once while the walk went on by
    // index, the enemy after it would miss its turn.
    EXPECT_EQ(c->updates, 1);
    ASSERT_EQ(activeCount(), 3u);
    Sp01* joined = active(2);
    EXPECT_EQ(joined->getm_eCurActionState(), kSp01StateWaiting);  // not updated yet
    EXPECT_FALSE(joined->isVisible());
    tick(1);
    // A wait of 0 means shown at the first update, which for an enemy that joins during a walk is
    // the next frame.
    EXPECT_TRUE(joined->isVisible());
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(c->updates, 2);
}

// addEnemy sorted the enemy for y 300, and moving it makes that depth stale. The new depth after
// one tick shows that the frame sorts again, with 123.7 cut to 123.
TEST_F(EnemyDirectorTest, EnemiesAreSortedByTheDepthRuleEveryFrame) {
    buildIdle();
    RecordingSp01* e = addEnemy({300, 300});
    e->setPosition(300.0f, 123.7f);
    tick(1);
    EXPECT_EQ(e->getZOrder(), 2147483647 - 123);
}

// ---- wave ends and the win ------------------------------------------------------------------------

TEST_F(EnemyDirectorTest, TheFinalWavesLastEnemyLeavingAfterItsLastTimelineWinsInThatFrame) {
    // One wave with two timelines, at 0 s and 0.5 s. The active list runs empty between them, and
    // that must not be taken for the end of the wave.
    build({{{0.0f, {{1, 0.0f, {"chef_1"}}}}, {0.5f, {{2, 0.0f, {"boy_1"}}}}}});
    tick(1);
    ASSERT_EQ(activeCount(), 1u);
    finishAll();
    tick(1);
    // The last timeline has not fired: no win yet.
    EXPECT_EQ(activeCount(), 0u);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateRunning);
    ASSERT_TRUE(tickUntil([&] { return activeCount() == 1; }));
    // The script waits for the next wave once its last timeline has fired. That alone does not
    // win: the boy is still in the list, so five more frames change nothing.
    EXPECT_TRUE(script->getm_bWaitForNextWave());
    tick(5);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateRunning);
    finishAll();
    tick(1);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateWin);
    EXPECT_EQ(testsupport::findAllByClass(hud, "GeneralDialog").size(), 1u);
    EXPECT_EQ(hud->getWaveBannerCount(), 0);
}

TEST_F(EnemyDirectorTest, AHiddenWaitingEnemyHoldsTheEndAndATurretDoesNot) {
    MapPlan plan;
    plan.turrets = {{"pt_a", 300.0f, 300.0f, {{"plist", "paota_1"}}}};
    // The second number of a queue is the wait in frames between its entries: chef_1 comes at once
    // and chef_2 after 100 frames.
    build({{{0.0f, {{1, 100.0f, {"chef_1", "chef_2"}}, {2, 0.0f, {"pt_a"}}}}}}, plan);
    tick(1);
    ASSERT_EQ(activeCount(), 2u);
    Sp01* waiting = active(1);
    active(0)->setm_bRemove(true);
    // 51 frames have run after this, about half of chef_2's wait. It holds the end although nobody
    // can see it, because what counts is the active list and not what is visible.
    tick(50);
    EXPECT_EQ(activeCount(), 1u);
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_EQ(stage->getm_nGameState(), kGameStateRunning);
    // The turret is awake by now but is not in the active list, so the win further down comes
    // while it is still there.
    EXPECT_NE(director->getTurret("pt_a")->getTurretState(), kTurretDormant);
    waiting->setm_bRemove(true);
    tick(1);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateWin);
}

TEST_F(EnemyDirectorTest, TheNextWaveCountsUpShowsTheBannerAndSkipsTheTurretsInThatFrame) {
    MapPlan plan;
    plan.turrets = {{"pt_a", 300.0f, 300.0f, {{"plist", "paota_1"}}}};
    // pt_a is the second entry of its queue and so has 20 frames to count, of which the first tick
    // takes one.
    build({{{0.0f, {{1, 0.0f, {"chef_1"}}, {2, 20.0f, {"boy_1", "pt_a"}}}}},
           {{0.0f, {{1, 0.0f, {"chef_1"}}}}}},
          plan);
    Turret* turret = director->getTurret("pt_a");
    tick(1);
    EXPECT_FLOAT_EQ(turret->getCountdown(), 19.0f);
    finishAll();
    tick(1);
    // The script moves to wave 2 and clears its wait flag for the new timelines. The banner is
    // given 1, which matches the director's own count and not the script's 2.
    EXPECT_EQ(script->getm_nCurWave(), 2);
    EXPECT_FALSE(script->getm_bWaitForNextWave());
    EXPECT_EQ(director->getm_nXianShiWaveNum(), 1);
    EXPECT_EQ(hud->getWaveBannerCount(), 1);
    EXPECT_TRUE(logContains("HudLayer", "wave banner: 1")) << logText();
    // The frame that changes the wave does not reach the turret step, so the countdown still reads
    // 19 and goes on to 18 in the next frame.
    EXPECT_FLOAT_EQ(turret->getCountdown(), 19.0f);
    tick(1);
    EXPECT_FLOAT_EQ(turret->getCountdown(), 18.0f);
    EXPECT_EQ(activeCount(), 1u);
}

// ---- stops ------------------------------------------------------------------------------------------

TEST_F(EnemyDirectorTest, TheEnemyStopFlagHoldsTheClockTheEnemiesAndTheTurrets) {
    MapPlan plan;
    plan.turrets = {{"pt_a", 300.0f, 300.0f, {{"plist", "paota_1"}}}};
    // The waits in this queue are 0, 40 and 80 frames, so chef_2 and the turret are both still
    // counting when the flag goes up.
    build({{{0.0f, {{1, 40.0f, {"chef_1", "chef_2", "pt_a"}}}}}}, plan);
    tick(1);
    Sp01* waiting = active(1);
    Turret* turret = director->getTurret("pt_a");
    const float clock = script->getm_fHasRunTime();
    const int32_t wait = waiting->getm_nSp01PauseCount();
    const float countdown = turret->getCountdown();
    state->setStopSp01Move(true);
    tick(30);
    // Compared exactly on purpose: 30 held frames may not add even a small step.
    EXPECT_EQ(script->getm_fHasRunTime(), clock);
    EXPECT_EQ(waiting->getm_nSp01PauseCount(), wait);
    EXPECT_EQ(turret->getCountdown(), countdown);
    state->setStopSp01Move(false);
    tick(1);
    EXPECT_GT(script->getm_fHasRunTime(), clock);
    // Each count goes on from where it stood, one step for one frame, so the held frames are not
    // caught up afterwards.
    EXPECT_EQ(waiting->getm_nSp01PauseCount(), wait - 1);
    EXPECT_EQ(turret->getCountdown(), countdown - 1.0f);
}

TEST_F(EnemyDirectorTest, AFreezeHoldsEveryEnemyTintedAndStillButTheDyingAndDelaysTheSpawns) {
    // The list is filled queue by queue: the two chefs, then dog_1 and dog_2. The boy's timeline
    // at 1 s later shows whether the wave clock ran during the freeze.
    build({{{0.0f, {{1, 0.0f, {"chef_1", "chef_2"}}, {2, 100.0f, {"dog_1", "dog_2"}}}},
            {1.0f, {{1, 0.0f, {"boy_1"}}}}}});
    // 1/64 is exact in binary, so 320 steps add up to 5 s without rounding and the frame of the
    // thaw is certain. With 1/60 the sum could end a frame early or late.
    const float dt = 1.0f / 64;
    tick(1, dt);
    ASSERT_EQ(activeCount(), 4u);
    Sp01* walking = active(0);
    Sp01* dying = active(1);
    Sp01* waiting = active(3);  // the second dog, 100 frames to wait
    dying->setm_eCurActionState(kSp01StateDie);
    const int32_t wait = waiting->getm_nSp01PauseCount();
    director->initPauseSp01();
    EXPECT_FLOAT_EQ(director->getm_nGamePauseTime(), state->getCurSkillUpdateValue(1));
    // The time from the skill table has been checked; 5 s replaces it so that the frame counts
    // below do not hang on the table.
    director->setm_nGamePauseTime(5.0f);
    const float clock = script->getm_fHasRunTime();
    for (int frame = 1; frame < 320; ++frame) {
        tick(1, dt);
        ASSERT_TRUE(walking->getm_bPauseUpdate()) << frame;
        ASSERT_EQ(walking->getm_pAnim()->getColor(), Sp01::kFrozenTint) << frame;
        ASSERT_TRUE(walking->isPaused() && walking->getm_pAnim()->isPaused()) << frame;
        ASSERT_FALSE(dying->getm_bPauseUpdate()) << frame;
        ASSERT_EQ(dying->getm_pAnim()->getColor(), Sp01::kNoTint) << frame;
        ASSERT_EQ(waiting->getm_nSp01PauseCount(), wait) << frame;
        ASSERT_EQ(script->getm_fHasRunTime(), clock) << frame;
    }
    // The 320th frame at 1/64 s uses up the 5 s: everyone thaws, nothing else runs.
    tick(1, dt);
    EXPECT_LE(director->getm_nGamePauseTime(), 0.0f);
    EXPECT_FALSE(walking->getm_bPauseUpdate());
    EXPECT_EQ(walking->getm_pAnim()->getColor(), Sp01::kNoTint);
    EXPECT_FALSE(walking->isPaused() || walking->getm_pAnim()->isPaused());
    EXPECT_EQ(script->getm_fHasRunTime(), clock);
    // The boy is due past 1 s of wave clock: 64 frames after the thaw, none during the freeze.
    tick(63, dt);
    // The first tick left the clock at 1/64 s, and 63 more make exactly 1 s, which is not yet past
    // the boy's start. The next frame gives 65/64 s and brings him.
    EXPECT_FALSE(director->isSp01StillInStage(kSp01Boy));
    tick(1, dt);
    EXPECT_TRUE(director->isSp01StillInStage(kSp01Boy));
    // The 63 frames and the one after them each took one from the wait; the 320 of the freeze took
    // none.
    EXPECT_EQ(waiting->getm_nSp01PauseCount(), wait - 64);
}

TEST_F(EnemyDirectorTest, TheFreezeShowsItsPictureForItsTime) {
    buildIdle();
    spawn("chef_1");
    director->initPauseSp01();
    engine::Node* picture = testsupport::findByFrame(stage, Sp01Boss::kPausePicture);
    ASSERT_NE(picture, nullptr) << dumpScene();
    EXPECT_EQ(picture->getParent(), stage);
    EXPECT_EQ(picture->getZOrder(), Sp01Boss::kPausePictureZ);
    EXPECT_EQ(picture->getPosition(), (engine::Vec2{400, 240}));
    EXPECT_TRUE(active(0)->getm_bPauseUpdate());
    tick(15);
    EXPECT_NEAR(picture->getScale(), 1.005f, 0.002f);
    // The freeze time read from the skill table, then 0.5 s of fading out.
    const int frames = static_cast<int>(director->getm_nGamePauseTime() * 60.0f) + 40;
    // The 40 extra frames cover the 30 of the fade at 60 a second, with ten to spare. The picture
    // is then searched for again, since the old pointer may no longer be valid.
    tick(frames);
    EXPECT_EQ(testsupport::findByFrame(stage, Sp01Boss::kPausePicture), nullptr);
}

// ---- turrets ------------------------------------------------------------------------------------------

TEST_F(EnemyDirectorTest, TurretsComeFromTheMapDormantAndLieUnderTheActorsWhileAsleepOrGone) {
    MapPlan plan;
    plan.turrets = {{"pt_b", 200.0f, 300.0f, {{"plist", "paota_1"}}},
                    {"pt_a", 600.0f, 451.0f, {{"plist", "paota_2"}}}};
    buildIdle(plan);
    ASSERT_EQ(director->getm_pPTSp01s()->count(), 2u);
    Turret* b = director->getTurret("pt_b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getParent(), map);
    EXPECT_EQ(b->getPosition(), (engine::Vec2{200, 300}));
    EXPECT_EQ(b->getTurretState(), kTurretDormant);
    // 2147483647 - 300 - 10000. Lowered like this, the turret lies under every actor whose y is
    // below 10300.
    EXPECT_EQ(b->getZOrder(), 2147473347);
    EXPECT_EQ(director->getTurret("pt_a")->getZOrder(), 2147483647 - 451 - 10000);
    struct Case {
        int32_t state;
        int32_t depth;
    };
    const Case cases[] = {
        {kTurretDormant, 2147473347}, {kTurretStanding, 2147483347}, {kTurretGone, 2147473347},
        {kTurretHurt, 2147483347},    {kTurretUnset, 2147473347},    {kTurretDying, 2147483347},
    };
    for (const Case& c : cases) {
        // Only the state changes between the cases, and the tick sorts the turret by it. For y 300
        // the plain rule gives 2147483347, and dormant, gone or unset takes 10000 off that.
        b->setTurretState(c.state);
        tick(1);
        EXPECT_EQ(b->getZOrder(), c.depth) << "state " << c.state;
    }
}

TEST_F(EnemyDirectorTest, AWokenTurretComesOutAfterItsWait) {
    MapPlan plan;
    plan.turrets = {{"pt_a", 200.0f, 300.0f, {{"plist", "paota_1"}}}};
    buildIdle(plan);
    Turret* t = director->getTurret("pt_a");
    // A turret's name wakes the one already on the map instead of drawing on a pool. Queue 1 does
    // not move it to an entry point either: its depth at the end is still the one for y 300.
    spawn("pt_a", 1, {0, 0}, 3.0f);
    EXPECT_EQ(t->getTurretState(), kTurretCountingDown);
    tick(2);
    EXPECT_EQ(t->getTurretState(), kTurretCountingDown);
    // The third tick uses up the wait and the turret comes out in that same frame, while an enemy
    // shows itself one update after its wait has run out.
    tick(1);
    EXPECT_EQ(t->getTurretState(), kTurretComingOut);
    EXPECT_EQ(t->getZOrder(), 2147483347);
}

// ---- area damage and the nearest target --------------------------------------------------------------

TEST_F(EnemyDirectorTest, AreaDamageReachesItsRadiusInclusiveTheBombNeverATurret) {
    buildIdle();
    const engine::Vec2 at{600, 300};
    // The three distances from (600, 300) are 99, 100 and 101 for a radius of 100. The middle one
    // lies exactly on the circle and must be hit.
    RecordingSp01* inside = addEnemy({699, 300});
    RecordingSp01* edge = addEnemy({600, 400});
    RecordingSp01* outside = addEnemy({701, 300});
    // This one and the dying one stand 50 away, well inside the radius, so only their state can
    // keep the hits off.
    RecordingSp01* waiting = addEnemy({650, 300}, kSp01StateWaiting);
    RecordingSp01* dying = addEnemy({650, 300}, kSp01StateDie);
    RecordingTurret* turret = addTurret("pt_a", {620, 300});
    RecordingTurret* dormant = addTurret("pt_b", {630, 300}, kTurretDormant);
    RecordingTurret* far = addTurret("pt_c", {600, 401});

    // The noted sources tell the two calls apart, 26 here and 24 for the next. The turret is just
    // 20 away and still gets nothing from this one.
    director->hurtSp01_from_fullScreenBomb(at, 100);
    EXPECT_EQ(inside->hits, (std::vector<int32_t>{26}));
    EXPECT_EQ(edge->hits, (std::vector<int32_t>{26}));
    EXPECT_TRUE(outside->hits.empty());
    EXPECT_TRUE(waiting->hits.empty());
    EXPECT_TRUE(dying->hits.empty());
    EXPECT_TRUE(turret->hits.empty());

    director->hurtSp01_from_rpg(at, 100);
    EXPECT_EQ(inside->hits, (std::vector<int32_t>{26, 24}));
    EXPECT_EQ(edge->hits, (std::vector<int32_t>{26, 24}));
    EXPECT_TRUE(outside->hits.empty());
    // Now the standing turret is hit, while the dormant one at 30 and the one at 101 stay out of
    // it.
    EXPECT_EQ(turret->hits, (std::vector<int32_t>{24}));
    EXPECT_TRUE(dormant->hits.empty());
    EXPECT_TRUE(far->hits.empty());
}

TEST_F(EnemyDirectorTest, TheNearestTargetKeepsATruncatedBestDistance) {
    struct Case {
        std::vector<float> enemies;  // distances right of the point, in list order
        std::vector<float> turrets;
        float maxDistance;
        int expected;  // index among enemies then turrets, -1 for none
    };
    // The best distance so far is kept as a whole number, so 10.7 is held as 10. A later 10.3 is
    // above that and loses although it is nearer, while a later 10.0 equals it and wins.
    const Case cases[] = {
        {{10.7f, 10.0f}, {}, 100.0f, 1},  // a later 10.0 beats 10.7
        {{10.7f, 10.3f}, {}, 100.0f, 0},  // a later 10.3 does not
        {{10.0f}, {}, 10.0f, -1},         // exactly the maximum is out
        {{9.99f}, {}, 10.0f, 0},
        {{50.0f, 20.0f, 30.0f}, {}, 100.0f, 1},
        {{10.7f}, {10.0f}, 100.0f, 1},  // turrets after the enemies, the same rule
        {{10.7f}, {10.2f}, 100.0f, 0},
        {{40.0f}, {10.2f}, 30.0f, 1},
        {{}, {10.0f}, 100.0f, -1},  // turrets alone are never searched
    };
    const engine::Vec2 from{600, 300};
    buildIdle();
    for (const Case& c : cases) {
        clearActors();
        std::vector<engine::Vec2> points;
        // Enemies stand to the right and turrets along y, so the two kinds never share a point.
        // The positions are read back from the actors and so carry the same float rounding as the
        // answer.
        for (float d : c.enemies) points.push_back(addEnemy({from.x + d, from.y})->getPosition());
        for (size_t i = 0; i < c.turrets.size(); ++i) {
            points.push_back(addTurret("pt_" + std::to_string(i), {from.x, from.y + c.turrets[i]})->getPosition());
        }
        // Starts at a point where no actor stands, so the reset to (0, 0) on a miss can be seen.
        engine::Vec2 target{-1, -1};
        bool isTurret = false;
        const bool found = director->getNearestSp01OfPoint(from, c.maxDistance, &target, &isTurret);
        EXPECT_EQ(found, c.expected >= 0) << "case " << (&c - cases);
        if (c.expected >= 0) {
            EXPECT_EQ(target, points[static_cast<size_t>(c.expected)]) << "case " << (&c - cases);
            EXPECT_EQ(isTurret, static_cast<size_t>(c.expected) >= c.enemies.size()) << "case " << (&c - cases);
        } else {
            EXPECT_EQ(target, (engine::Vec2{0, 0}));
        }
    }
}

TEST_F(EnemyDirectorTest, TheNearestTargetSkipsWhatCannotBeHurt) {
    buildIdle();
    // All five actors added before the first search lie within its 1000, and each is ruled out by
    // something else: waiting, dying, 2 px from the map's edge, marked for removal, or still
    // coming out.
    addEnemy({610, 300}, kSp01StateWaiting);
    addEnemy({611, 300}, kSp01StateDie);
    addEnemy({2, 300});  // at the map's edge
    RecordingSp01* removed = addEnemy({612, 300});
    removed->setm_bRemove(true);
    addTurret("pt_a", {600, 305}, kTurretComingOut);
    engine::Vec2 target;
    bool isTurret = false;
    EXPECT_FALSE(director->getNearestSp01OfPoint({600, 300}, 1000.0f, &target, &isTurret));
    RecordingSp01* walking = addEnemy({700, 300});
    EXPECT_TRUE(director->getNearestSp01OfPoint({600, 300}, 1000.0f, &target, &isTurret));
    EXPECT_EQ(target, walking->getPosition());
    EXPECT_FALSE(isTurret);
    EXPECT_TRUE(director->isSp01StillInStage(kSp01Chef));
    EXPECT_FALSE(director->isSp01StillInStage(kSp01Dog));
}

// ---- drop rolls -----------------------------------------------------------------------------------------

TEST_F(EnemyDirectorTest, DropRollsDrawTheChanceThenTheCount) {
    struct Case {
        // A roll succeeds when the first draw modulo 100 is below the chance. The count is then
        // the fewest plus the second draw modulo (most - fewest + 1).
        int chance, most, fewest;
        std::vector<int> draws;
        bool ok;
        int32_t count;
        size_t drawsLeft;
    };
    // The span of the last row is 2^31, one more than int32_t can hold, so it has to be worked out
    // in a type with more room for 2147483646 to come through unchanged.
    const Case cases[] = {
        {30, 5, 2, {29, 7}, true, 5, 0},    // 2 + 7 mod 4
        {30, 5, 2, {129, 4}, true, 2, 0},   // 129 mod 100 = 29
        {30, 5, 2, {30, 7}, false, -7, 1},  // failed: count untouched, one draw
        {0, 5, 2, {0, 0}, false, -7, 1},
        {100, 4, 4, {99, 12345}, true, 4, 0},
        // A maximum below the minimum: the minimum, and no second draw.
        {100, 1, 3, {0, 9}, true, 3, 1},
        {100, -5, 0, {0, 9}, true, 0, 1},
        {100, 2147483647, 0, {0, 2147483646}, true, 2147483646, 0},
    };
    buildIdle();
    Sp01* enemy = director->getPool(kSp01Chef)->getASp01();
    for (const Case& c : cases) {
        for (bool gems : {false, true}) {
            EnemyInfoEntry info;
            (gems ? info.sunshine : info.coins) = {c.chance, c.most, c.fewest};
            (gems ? info.coins : info.sunshine) = {100, 1000, 1000};  // the other one is never read
            enemy->setEnemyInfo(info);
            engine::Random::script(c.draws);
            // -7 is no count a roll can give here, so finding it afterwards shows that a failed
            // roll left the output alone.
            int32_t count = -7;
            const bool ok = gems ? director->createSunshine(enemy, &count) : director->createCoins(enemy, &count);
            const std::string what = std::to_string(c.chance) + "/" + std::to_string(c.most) + "/" +
                                     std::to_string(c.fewest) + (gems ? " gems" : " coins");
            EXPECT_EQ(ok, c.ok) << what;
            EXPECT_EQ(count, c.count) << what;
            // The draws left over pin how many were used. A roll that took one more or one less
            // would shift every random result after it.
            EXPECT_EQ(engine::Random::scriptedLeft(), c.drawsLeft) << what;
            engine::Random::clearScript();
        }
    }
}

}  // namespace
