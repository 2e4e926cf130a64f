// Enemies on the move: facings from headings, one chase step and what stops it, wanders,
// crowding, a pellet's knock-back, walls and edges, and the three bosses' phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "actors/Hero.h"
#include "actors/Sp01.h"
#include "battle/IOBuiledLay.h"
#include "engine/system/Random.h"

namespace {

using battletest::EnemyStats;
using battletest::MapObject;
using battletest::MapPlan;

// One frame at 60 a second; 900 of these steps make 15 s.
constexpr float kDt = 1.0f / 60.0f;

// Sets up a battle in which no enemy comes by itself. A test calls buildOn, places the hero, puts
// down enemies with walker and then either updates one of them alone through step or runs the
// whole battle through tick.
class SteeringTest : public battletest::EnemyTest {
protected:
    // Pools every kind on the plan's map; the hero at its point (640, 320).
    void buildOn(const MapPlan& plan) {
        const std::vector<std::string> names{"chef_1", "chef_2", "chef_3", "chef_4", "boss01_1",
                                             "boss2_1", "boss03_1", "dog_1",   "zhizhu_1"};
        battletest::Timeline never;
        // The wave names the kinds to be pooled but starts a million seconds in, so none of them
        // appears unless a test spawns it.
        never.startTime = 1.0e6f;
        never.queues.push_back(battletest::Queue{1, 0.0f, names});
        for (const std::string& n : names) setEnemy(n, EnemyStats{});  // 60 px/s, 1000 HP
        build({battletest::Wave{never}}, plan);
        // Enemies need the running state to move; in the bomb lesson their update leaves them
        // where they are.
        stage->setm_nGameState(kGameStateRunning);
    }
    // An enemy standing at p heading along `radians`, with no wander and nothing pending.
    Sp01* walker(const std::string& name, const engine::Vec2& p, float radians) {
        Sp01* e = spawn(name, p);
        e->setPosition(p);
        e->setm_nSleepWalkingCount(0);
        e->setm_bStopMoveTemp(false);
        // The angle, its cosine and its sine are three separate fields. Set them together, or the
        // enemy would walk one way and report another.
        e->setm_fRadians(radians);
        e->setm_fRadiansCos(std::cos(radians));
        e->setm_fRadiansSin(std::sin(radians));
        // A point far off the map marks "no target chosen yet", so a test can tell whether a
        // re-target took place.
        e->setm_pNextPoint({-1000.0f, -1000.0f});
        return e;
    }
    void placeHero(const engine::Vec2& p) { hero->setPosition(p); }
    // One update of the enemy, with the given draws first.
    void step(Sp01* e, std::vector<int> draws = {}, float dt = kDt) {
        draws.insert(draws.end(), 4, 0);  // anything further draws a 0: no chance of 1 in n
        engine::Random::script(draws);
        e->update(dt);
        // Draws left over must not reach the next update, which would then take them for its own.
        engine::Random::clearScript();
    }
};

// ---- facings ----------------------------------------------------------------------------------

TEST_F(SteeringTest, AHeadingFacesItsQuadrant) {
    buildOn({});
    Sp01* e = walker("chef_1", {300.0f, 300.0f}, 0.0f);
    struct Case {
        float degrees;  // a, the screen angle (y down)
        int32_t facing;
    };
    // Facings are 4 up-left, 5 down-left, 6 up-right and 7 down-right. The edges are the point of
    // the table: 0 and -90 still belong to 6, 90 to 7, 180 and -180 to 5, while -91 is already 4.
    // 405 is a full turn past 45 and faces the same way.
    for (const Case c : {Case{0.0f, 6}, Case{-90.0f, 6}, Case{45.0f, 7}, Case{90.0f, 7}, Case{135.0f, 5},
                         Case{180.0f, 5}, Case{-180.0f, 5}, Case{-135.0f, 4}, Case{-91.0f, 4}, Case{405.0f, 7}}) {
        SCOPED_TRACE(c.degrees);
        // Starts from a facing other than the expected one, so a call that changes nothing cannot
        // pass.
        e->setm_eDirection(c.facing == 4 ? 5 : 4);
        // Headings count with y up and the table with y down, hence the minus; 57.29578 is the
        // number of degrees in a radian. 45 becomes about -0.785, which faces down-right.
        e->changeDir(-c.degrees / 57.29578f);
        EXPECT_EQ(e->getm_eDirection(), c.facing);
    }
    // Straight up the screen faces up-right, straight down down-right.
    e->changeDir(static_cast<float>(M_PI / 2));
    EXPECT_EQ(e->getm_eDirection(), 6);
    e->changeDir(static_cast<float>(-M_PI / 2));
    EXPECT_EQ(e->getm_eDirection(), 7);
}

TEST_F(SteeringTest, CheckRadiansWrapsPastPi) {
    buildOn({});
    Sp01* e = walker("chef_1", {300.0f, 300.0f}, 0.0f);
    struct Case {
        float in;
        float out;
    };
    // Beyond pi a full turn is taken off, below -pi one is added: 3.2 becomes about -3.083 and
    // -3.2 about 3.083. The two values at pi itself stay as they are, so the limit belongs to the
    // range.
    for (const Case c : {Case{3.14159274f, 3.14159274f}, Case{3.2f, 3.2f - 6.2831853f},
                         Case{-3.2f, -3.2f + 6.2831853f}, Case{-3.14159274f, -3.14159274f}, Case{1.0f, 1.0f}}) {
        SCOPED_TRACE(c.in);
        e->setm_fRadians(c.in);
        e->checkRadians();
        EXPECT_FLOAT_EQ(e->getm_fRadians(), c.out);
    }
}

// ---- steps ------------------------------------------------------------------------------------

TEST_F(SteeringTest, NothingMovesInTheBombLessonNotEvenAKnockBack) {
    buildOn({});
    Sp01* e = walker("chef_1", {300.0f, 300.0f}, 0.0f);
    // Leaves a knock-back pending, so the enemy has two reasons to move, its walk and the push,
    // and both must be held back.
    e->initMoveBackFromGun(0.0f, 1.0f, 10.0f);
    stage->setm_nGameState(kGameStateTeachingBombKill);
    engine::Random::script({0, 0, 0, 0});
    e->update(kDt);
    engine::Random::clearScript();
    EXPECT_EQ(e->getPosition(), engine::Vec2(300.0f, 300.0f));
    // A second update rules out a skip that lasts for one step, like the one the stop flag causes.
    step(e);
    EXPECT_EQ(e->getPosition(), engine::Vec2(300.0f, 300.0f));
}

TEST_F(SteeringTest, ASkipFlagSkipsOneStep) {
    buildOn({});
    Sp01* e = walker("chef_1", {300.0f, 300.0f}, 0.0f);
    e->setm_bStopMoveTemp(true);
    // The flag is used up by the step it stops: this update clears it and stays put, the next one
    // walks.
    step(e);
    EXPECT_EQ(e->getPosition(), engine::Vec2(300.0f, 300.0f));
    EXPECT_FALSE(e->getm_bStopMoveTemp());
    step(e);
    EXPECT_GT(e->getPositionX(), 300.0f);
}

TEST_F(SteeringTest, AStepIsTheSpeedTimesTheFrameAlongTheHeading) {
    buildOn({});
    Sp01* e = walker("chef_1", {300.0f, 300.0f}, 0.0f);
    const float speed = e->getMoveSpeed();
    // With a speed of zero the position checks below would hold for an enemy that never moved.
    ASSERT_GT(speed, 0.0f);
    step(e);
    EXPECT_NEAR(e->getPositionX(), 300.0f + speed * kDt, 1e-3);
    EXPECT_NEAR(e->getPositionY(), 300.0f, 1e-3);
    // The previous position is where the step began, not where it ended.
    EXPECT_EQ(e->getm_pPrePosition(), engine::Vec2(300.0f, 300.0f));
}

TEST_F(SteeringTest, AWanderNearTheHeroStopsAndReTargets) {
    buildOn({});
    placeHero({640.0f, 320.0f});
    // 48 px away (out of reach), heading off.
    Sp01* e = walker("chef_1", {592.0f, 320.0f}, static_cast<float>(M_PI));
    e->setm_nSleepWalkingCount(30);
    step(e);
    // The value is -1 and not 0: it marks a wander cut short beside the hero, and that mark is
    // what lets an enemy push its neighbours in the crowding test.
    EXPECT_EQ(e->getm_nSleepWalkingCount(), -1);
    EXPECT_EQ(e->getm_pNextPoint(), hero->getPosition());
    // It was heading left, at pi, and the hero stands to its right on the same height, so aiming
    // again brings the angle to 0.
    EXPECT_NEAR(e->getm_fRadians(), 0.0f, 1e-3);  // aiming at the hero again
    // Far off, a wander counts down one a step.
    Sp01* f = walker("chef_2", {200.0f, 320.0f}, 0.0f);
    f->setm_nSleepWalkingCount(30);
    step(f);
    EXPECT_EQ(f->getm_nSleepWalkingCount(), 29);
}

TEST_F(SteeringTest, TwoBlockedStepsStartA130FrameWander) {
    MapPlan plan;
    // The wall covers x 310 to 330 and y 200 to 400. From x 309.9 any step to the right longer
    // than 0.1 px ends inside it.
    plan.peopleWalls = {{"w", 310.0f, 200.0f, {}, 20.0f, 200.0f}};
    buildOn(plan);
    Sp01* e = walker("chef_1", {309.9f, 300.0f}, 0.0f);
    e->setm_nSleepWalkingCount(0);
    step(e);
    EXPECT_EQ(e->getPositionX(), 309.9f);
    // The first blocked step leaves the wander count at 0; it takes a second one in a row to start
    // the wander.
    EXPECT_EQ(e->getm_nSleepWalkingCount(), 0);
    step(e);
    EXPECT_EQ(e->getPositionX(), 309.9f);
    EXPECT_EQ(e->getm_nSleepWalkingCount(), 130);
}

TEST_F(SteeringTest, AWanderStepIntoAWallTakesANewHeadingAndStays) {
    MapPlan plan;
    plan.peopleWalls = {{"w", 310.0f, 200.0f, {}, 20.0f, 200.0f}};
    buildOn(plan);
    Sp01* e = walker("chef_1", {309.9f, 300.0f}, 0.0f);
    e->setm_nSleepWalkingCount(10);
    // Draws span 2^31, so 2^29 is a quarter of them and the new heading a quarter turn, about
    // 1.571. The sign is left open by the check.
    step(e, {1 << 29});  // a quarter of the way round
    EXPECT_EQ(e->getPosition(), engine::Vec2(309.9f, 300.0f));
    // The blocked step still costs one frame of the wander, 10 to 9, although the enemy stays
    // where it is.
    EXPECT_EQ(e->getm_nSleepWalkingCount(), 9);
    EXPECT_NEAR(std::fabs(e->getm_fRadians()), 6.2831853f / 4.0f, 1e-3);
}

TEST_F(SteeringTest, TheDistanceTableDrawsReTargetsAndWanders) {
    buildOn({});
    // Far to the right, so that even the largest distance, 550 px, leaves the enemy on the map at
    // x 650.
    placeHero({1200.0f, 320.0f});
    struct Case {
        float distance;
        int retarget;  // n of the 1-in-n re-target
        int wander;    // n of the 1-in-n wander, 0 for none
        int32_t frames;
    };
    // Each row lies inside one distance band. Up to 150 px there is no wander to draw; further out
    // the chances and the length of the wander change from band to band, as far as 1 in 20 for 50
    // frames at 550 px.
    for (const Case c : {Case{150.0f, 10, 0, 0}, Case{250.0f, 30, 400, 20}, Case{350.0f, 40, 300, 20},
                         Case{450.0f, 100, 400, 30}, Case{550.0f, 100, 20, 50}}) {
        SCOPED_TRACE(c.distance);
        // Both chances hit: a re-target, then a wander.
        Sp01* e = walker("chef_1", {1200.0f - c.distance, 320.0f}, 0.0f);
        // A 1-in-n chance hits when the draw leaves 1 on division by n, so n + 1 hits: at 250 px
        // the draws are 31 and 401. The 2 used below misses for every n in the table.
        step(e, {c.retarget + 1, c.wander + 1, 0});
        EXPECT_EQ(e->getm_pNextPoint(), hero->getPosition());
        EXPECT_EQ(e->getm_nSleepWalkingCount(), c.frames);
        // Both miss: nothing.
        Sp01* f = walker("chef_2", {1200.0f - c.distance, 320.0f}, 0.0f);
        step(f, {2, 2});
        EXPECT_EQ(f->getm_pNextPoint(), engine::Vec2(-1000.0f, -1000.0f));
        EXPECT_EQ(f->getm_nSleepWalkingCount(), 0);
        // Both enemies leave before the next distance, so that the new pair does not meet them.
        for (Sp01* x : {e, f}) x->setm_bRemove(true);
        tick(1);
    }
}

TEST_F(SteeringTest, OnlyAnEnemyWhoseWanderEndedBesideTheHeroPushesTheOthers) {
    buildOn({});
    struct Case {
        int32_t count;
        int draw;
        bool skips;
        bool turns;
    };
    // With the count at -1 a draw of 2 makes the neighbour skip a step and a 3 turns it. With the
    // count at 0 the same draw of 2 does nothing, although the two still overlap.
    for (const Case c : {Case{-1, 2, true, false}, Case{-1, 3, false, true}, Case{0, 2, false, false}}) {
        SCOPED_TRACE(c.count * 10 + c.draw);
        Sp01* pusher = walker("chef_1", {300.0f, 300.0f}, 0.0f);
        Sp01* other = walker("chef_2", {302.0f, 300.0f}, 0.0f);
        tick(0);
        // The boxes are set by hand so that they surely overlap: x 280 to 320 against 290 to 330,
        // at the same height.
        pusher->setm_rGreenRect(engine::Rect(280.0f, 280.0f, 40.0f, 40.0f));
        other->setm_rGreenRect(engine::Rect(290.0f, 280.0f, 40.0f, 40.0f));
        pusher->setm_nSleepWalkingCount(c.count);
        step(pusher, {c.draw, 1 << 30});
        EXPECT_EQ(other->getm_bStopMoveTemp(), c.skips);
        // A turned neighbour also gets a wander of 2 frames, which makes it follow the new heading
        // instead of aiming at the hero at once.
        EXPECT_EQ(other->getm_nSleepWalkingCount(), c.turns ? 2 : 0);
        if (c.turns) {
            // One degree, 2 pi / 360 or about 0.01745, is the most a push may turn; the draw of
            // 2^30 gives about 0.00873.
            EXPECT_LE(std::fabs(other->getm_fRadians()), 6.2831853f / 360.0f + 1e-5f);
            // The draw of 2^30 is half the range: half of the one degree.
            EXPECT_NEAR(std::fabs(other->getm_fRadians()), 0.5f * 6.2831853f / 360.0f, 1e-6f);
        }
        for (Sp01* x : {pusher, other}) x->setm_bRemove(true);
        tick(1);
    }
}

TEST_F(SteeringTest, APelletKnockBackMovesOneStepAlongTheShotAndTheEnemyWalksToo) {
    buildOn({});
    placeHero({1200.0f, 320.0f});
    Sp01* e = walker("chef_1", {300.0f, 320.0f}, 0.0f);
    e->setm_pNextPoint(hero->getPosition());
    // The shot points along y, while the enemy's own way to the hero lies along x. The 8 px in y
    // can therefore come just from the push, and the gain in x just from the walk.
    e->initMoveBackFromGun(static_cast<float>(M_PI / 2), 1.0f, 8.0f);
    engine::Random::script({0, 0, 0, 0});
    tick(1);
    engine::Random::clearScript();
    // The push is spent in a single step; the flag is down again after one frame.
    EXPECT_FALSE(e->getm_bMoveBackFromGun());
    EXPECT_NEAR(e->getPositionY(), 328.0f, 0.5f);
    EXPECT_GT(e->getPositionX(), 300.0f);
}

TEST_F(SteeringTest, TheMapEdgesAreOutside) {
    buildOn({});
    Sp01* e = walker("chef_1", {300.0f, 300.0f}, 0.0f);
    const float w = StageScene::m_FMapWidth;
    const float h = StageScene::m_FMapHeight;
    struct Case {
        engine::Vec2 p;
        bool out;
    };
    // The borders themselves are inside: 0, the full width and the full height are allowed, and a
    // tenth of a pixel beyond any of them is out.
    for (const Case c : {Case{{-0.1f, 10.0f}, true}, Case{{0.0f, 10.0f}, false}, Case{{w + 0.1f, 10.0f}, true},
                         Case{{w, 10.0f}, false}, Case{{10.0f, h + 0.1f}, true}, Case{{10.0f, h}, false},
                         Case{{10.0f, -0.1f}, true}, Case{{10.0f, 0.0f}, false}}) {
        SCOPED_TRACE(c.p.x * 1000 + c.p.y);
        EXPECT_EQ(e->isGoOut(c.p), c.out);
    }
}

// ---- bosses -----------------------------------------------------------------------------------

TEST_F(SteeringTest, TheFirstBossAttacksWithinEightyOnePixelsByOneBit) {
    buildOn({});
    placeHero({640.0f, 320.0f});
    // The lowest bit of the draw picks the blow: 2 is even and gives the first guard attack, 3 is
    // odd and gives the second.
    for (const int draw : {2, 3}) {
        Sp01* b = walker("boss01_1", {560.0f, 320.0f}, 0.0f);  // 80 px
        // The attack is chosen while walking, so each boss is put into that state first.
        b->setm_eCurActionState(kSp01StateWalk);
        engine::Random::script({draw, 0, 0});
        b->update(kDt);
        engine::Random::clearScript();
        EXPECT_EQ(b->getm_eCurActionState(), draw % 2 == 0 ? kSp01StateGuardAttack1 : kSp01StateGuardAttack2);
        b->setm_bRemove(true);
        tick(1);
    }
    Sp01* far = walker("boss01_1", {558.0f, 320.0f}, 0.0f);  // 82 px: walks
    far->setm_eCurActionState(kSp01StateWalk);
    far->update(kDt);
    EXPECT_EQ(far->getm_eCurActionState(), kSp01StateWalk);
    EXPECT_GT(far->getPositionX(), 558.0f);
}

TEST_F(SteeringTest, TheFirstBossShieldsFifteenSecondsFasterThenDrops) {
    buildOn({});
    // The hero is about 1404 px from the boss, and 15 s at 60 + 18 px/s cover 1170, so the boss
    // cannot reach him and break off the shield walk.
    placeHero({1270.0f, 630.0f});  // further than 15 s of shielded walking
    Sp01* b = walker("boss01_1", {10.0f, 10.0f}, 0.0f);
    b->setm_pNextPoint(hero->getPosition());
    const float speed = b->getMoveSpeed();
    b->setBossTimer(15.0f);
    b->changeAction(kSp01StateShieldWalk, b->getm_eDirection(), true);
    const float x = b->getPositionX();
    engine::Random::script({0});
    b->update(kDt);
    engine::Random::clearScript();
    // The shield adds a fixed 18 px/s to the speed rather than a factor. The heading is 0, so the
    // whole step shows in x.
    EXPECT_NEAR(b->getPositionX() - x, (speed + 18.0f) * kDt, 1e-3);
    // Starts at 1 because the update above already used a frame of the timer: 15 s at 60 frames
    // make 900. The cap of 2000 ends the loop if the shield never drops.
    int frames = 1;
    while (b->getm_eCurActionState() == kSp01StateShieldWalk && frames < 2000) {
        b->update(kDt);
        ++frames;
    }
    EXPECT_EQ(b->getm_eCurActionState(), kSp01StateShieldDown);
    EXPECT_NEAR(frames, 900, 1);
    // The shield-down clip's end: it walks again, at its own speed.
    ASSERT_TRUE(tickUntil([&] { return b->getm_eCurActionState() != kSp01StateShieldDown; }, 300));
    EXPECT_EQ(b->getm_eCurActionState(), kSp01StateWalk);
    const engine::Vec2 from = b->getPosition();
    engine::Random::script({0});
    b->update(kDt);
    engine::Random::clearScript();
    // Measured as a distance, not in x, since the boss may have turned toward the hero by now.
    EXPECT_NEAR(b->getPosition().distance(from), speed * kDt, 1e-3);
}

// The first boss's blow at the key frame of its guard attack, then the same frame struck in each
// state: a third harder in the shield states 8-11, as hard elsewhere.
TEST_F(SteeringTest, TheFirstBossStrikesAThirdHarderInItsShieldStates) {
    buildOn({});
    const engine::Vec2 h = hero->getPosition();
    Sp01* b = walker("boss01_1", {h.x + 20.0f, h.y}, 0.0f);
    float hp = hero->getm_fHP();
    // The boss stands 20 px to the right of the hero, and facing 4 turns it to the left, toward
    // him.
    b->changeAction(kSp01StateGuardAttack1, 4, true);
    ASSERT_TRUE(tickUntil([&] { return hero->getm_fHP() < hp; }, 120));
    const float blow = hp - hero->getm_fHP();
    ASSERT_GT(blow, 0.0f);
    // KeyFrameEvent is called by hand below and goes by the current frame, so the clip must still
    // be on the one that strikes.
    ASSERT_GT(b->getm_pAnim()->getCurrentFrame()->getFlag(), 0);  // still on the key frame
    const std::pair<int32_t, float> cases[] = {
        {kSp01StateWalk, 1.0f},         {kSp01StateGuardAttack1, 1.0f}, {kSp01StateGuardAttack2, 1.0f},
        {kSp01StateShieldUp, 1.3f},     {kSp01StateShieldWalk, 1.3f},   {kSp01StateShieldAttack, 1.3f},
        {kSp01StateShieldDown, 1.3f},   {kSp01StateTransform, 1.0f}};
    for (const auto& [st, factor] : cases) {
        // Health goes back to 100 before each blow, so the damage can be read as 100 minus what is
        // left and no row depends on the one before.
        hero->setm_fHP(100.0f);
        // The setter changes the state but not the clip, so the same frame strikes each time and
        // just the state can alter the damage: a blow of 10 becomes 13 in the shield states.
        b->setm_eCurActionState(st);
        b->KeyFrameEvent(b->getm_pAnim(), nullptr);
        EXPECT_NEAR(100.0f - hero->getm_fHP(), blow * factor, 1e-3f) << st;
    }
}

TEST_F(SteeringTest, TheFirstBossIsBlockedByAWallAcrossItsWay) {
    MapPlan plan;
    plan.peopleWalls = {{"w", 400.0f, 200.0f, {}, 20.0f, 240.0f}};
    buildOn(plan);
    placeHero({640.0f, 320.0f});
    Sp01* b = walker("boss01_1", {370.0f, 320.0f}, 0.0f);
    b->setm_pNextPoint(hero->getPosition());
    // Ten seconds of walking, long enough for the boss to come up against the wall and keep
    // pushing at it.
    for (int i = 0; i < 600; ++i) b->update(kDt);
    // Its square's right edge never crosses into the wall.
    EXPECT_LT(b->getPositionX() + 16.0f, 400.0f);
    // The boss collides as a square reaching 16 px to each side: at 385 its right edge is at 401,
    // inside the wall, and at 383 it is at 399, outside.
    EXPECT_TRUE(b->isCollideWall({385.0f, 320.0f}));
    EXPECT_FALSE(b->isCollideWall({383.0f, 320.0f}));
    Sp01* c = walker("chef_1", {370.0f, 320.0f}, 0.0f);
    // An ordinary enemy is tested as a point: 385 is free for it, and it collides at 400, the
    // wall's own edge.
    EXPECT_FALSE(c->isCollideWall({385.0f, 320.0f}));
    EXPECT_TRUE(c->isCollideWall({400.0f, 320.0f}));
}

TEST_F(SteeringTest, TheSecondBossSummonsNineteenSpidersASecondApartAndTurnsBackWhenNoneIsLeft) {
    buildOn({});
    placeHero({1200.0f, 320.0f});
    Sp01* b = walker("boss2_1", {300.0f, 320.0f}, 0.0f);
    b->setm_eCurActionState(kSp01StateTransform);
    // Calling the clip's end directly takes the boss from the transform into the summoning without
    // playing the clip.
    b->animationDone(b->getm_pAnim());
    ASSERT_EQ(b->getm_eCurActionState(), kSp01StateSummon);
    auto spiders = [&] {
        int n = 0;
        // Counts by kind, because the boss itself is in the director's list too.
        for (engine::Ref* r : *director->getm_pSp01s()) n += static_cast<Sp01*>(r)->getKind() == kSp01Zhizhu;
        return n;
    };
    int frames = 0;
    std::vector<int> spawnedAt;
    // Nineteen spiders a second apart take about 19 s; the limit of 25 s keeps a boss that never
    // stops from hanging the test.
    while (b->getm_eCurActionState() == kSp01StateSummon && frames < 60 * 25) {
        const int before = spiders();
        tick(1);
        ++frames;
        if (spiders() > before) spawnedAt.push_back(frames);
    }
    EXPECT_EQ(b->getm_eCurActionState(), kSp01StateSummonWait);
    EXPECT_EQ(b->getm_ePreActionState(), kSp01StateSummon);
    ASSERT_EQ(spawnedAt.size(), 19u);
    for (size_t i = 1; i < spawnedAt.size(); ++i) EXPECT_NEAR(spawnedAt[i] - spawnedAt[i - 1], 60, 1);
    // One spider left holds the wait; none left turns it back.
    for (engine::Ref* r : *director->getm_pSp01s()) {
        auto* s = static_cast<Sp01*>(r);
        if (s->getKind() == kSp01Zhizhu) s->setm_bRemove(true);
    }
    // The spiders are just marked so far. Two frames leave time for them to go and then for the
    // boss to find none left.
    tick(1);
    tick(1);
    EXPECT_EQ(b->getm_eCurActionState(), kSp01StateTransformBack);
}

// A spider joins the director's list in the boss's update and is first updated in the next frame:
// it joins hidden and waiting, and only that next frame shows it walking. It comes at the corner of
// the boss's attack box, or on the boss itself when that corner lies in a wall.
class SpiderSpawnTest : public SteeringTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SpiderSpawnTest, EachSpiderJoinsAtTheAttackBoxAndIsFirstUpdatedTheFrameAfter) {
    const bool cornerInWall = GetParam();
    const engine::Vec2 bossAt{600.0f, 320.0f};
    MapPlan plan;
    // Facing the hero up to its right, the boss is mirrored: the corner is its box's lower right, below
    // and right of it. This wall holds that corner, not the boss.
    if (cornerInWall) plan.peopleWalls = {{"w", bossAt.x + 4.0f, 0.0f, {}, 200.0f, bossAt.y - 4.0f}};
    buildOn(plan);
    placeHero({1200.0f, 600.0f});
    Sp01* b = walker("boss2_1", bossAt, 0.0f);
    b->setm_eCurActionState(kSp01StateTransform);
    b->animationDone(b->getm_pAnim());
    ASSERT_EQ(b->getm_eCurActionState(), kSp01StateSummon);
    // The hero outlives the spiders' bites, so the battle runs on.
    auto frame = [this] {
        hero->setm_fHP(1.0e6f);
        tick(1);
    };
    int joined = 0;
    for (int f = 0; f < 60 * 25 && joined < 19; ++f) {
        const size_t before = activeCount();
        frame();
        // Most frames bring no spider; the checks below run just on a frame that added one.
        if (activeCount() == before) continue;
        ASSERT_EQ(activeCount(), before + 1) << f;
        // A new enemy is appended, so the last active one is the spider that has just joined.
        Sp01* s = active(activeCount() - 1);
        ASSERT_EQ(s->getKind(), kSp01Zhizhu);
        ++joined;
        SCOPED_TRACE(joined);
        EXPECT_EQ(s->getm_eCurActionState(), kSp01StateWaiting);
        EXPECT_FALSE(s->isVisible());
        const engine::Rect box = b->getm_rRedRect();
        ASSERT_GT(box.size.width, 0.0f);
        engine::Vec2 corner(box.origin.x, box.origin.y);
        // Mirrored, the boss strikes to its right, so the corner lies at the box's origin plus its
        // width: an origin at 560 with a width of 50 would put it at 610.
        ASSERT_TRUE(b->getm_pAnim()->getFlipX());
        corner.x += box.size.width;
        EXPECT_EQ(map->isPointInCollides_People(corner), cornerInWall);
        const engine::Vec2 expected = cornerInWall ? b->getPosition() : corner;
        EXPECT_FLOAT_EQ(s->getPositionX(), expected.x);
        EXPECT_FLOAT_EQ(s->getPositionY(), expected.y);
        // This extra frame is not searched for newcomers, but the spiders come about 60 frames
        // apart, so none is missed.
        frame();
        EXPECT_EQ(s->getm_eCurActionState(), kSp01StateWalk);
        EXPECT_TRUE(s->isVisible());
    }
    EXPECT_EQ(joined, 19);
}

std::string cornerName(const ::testing::TestParamInfo<bool>& i) { return i.param ? "InAWall" : "Free"; }
INSTANTIATE_TEST_SUITE_P(Corners, SpiderSpawnTest, ::testing::Bool(), cornerName);

TEST_F(SteeringTest, TheSecondBossHurtsTheHeroHalfAPointAFrameOfContact) {
    buildOn({});
    Sp01* b = walker("boss2_1", {640.0f, 320.0f}, 0.0f);
    b->setm_eCurActionState(kSp01StateSummonWait);
    // A spider has to be alive, or the boss would leave the waiting state and turn back during the
    // update.
    spawn("zhizhu_1", {100.0f, 100.0f});
    placeHero({640.0f, 320.0f});
    hero->updateBodyTwoBoundingBox();
    // After the hero's boxes have been brought to his new place, the boss's attack box is laid
    // exactly over his body, so contact does not depend on any animation frame.
    b->setm_rRedRect(hero->getm_rBodyGreenRect());
    const float hp = hero->getm_fHP();
    b->update(kDt);
    EXPECT_NEAR(hero->getm_fHP(), hp - 0.5f, 1e-4);
    EXPECT_EQ(b->getm_eCurActionState(), kSp01StateSummonWait);
}

TEST_F(SteeringTest, TheThirdBossSplitsIntoACopyNearbyAtFullHealth) {
    buildOn({});
    placeHero({1200.0f, 320.0f});
    Sp01* b = walker("boss03_1", {300.0f, 320.0f}, 0.0f);
    b->setm_nVariationCount(1);
    b->setm_nHP(0);
    const size_t before = activeCount();
    // The split hangs on the end of the get-up clip, so the state is set and the clip's end
    // reported by hand. The count of enemies is taken before, to show that one was added.
    b->setm_eCurActionState(kSp01StateGetUp);
    b->animationDone(b->getm_pAnim());
    ASSERT_EQ(activeCount(), before + 1);
    Sp01* copy = active(activeCount() - 1);
    EXPECT_EQ(copy->getKind(), kSp01Boss03);
    EXPECT_EQ(copy->getm_eCurActionState(), kSp01StateSplit);
    // The copy takes over the variation count, and the original's stays 1 as well, so the split
    // itself does not advance it and a copy gets no fresh set of splits.
    EXPECT_EQ(copy->getm_nVariationCount(), 1);
    const float d = copy->getPosition().distance(b->getPosition());
    // The copy appears in a ring around the original, at least 10 and less than 20 px away.
    EXPECT_GE(d, 10.0f);
    EXPECT_LT(d, 20.0f);
    EXPECT_EQ(b->getm_nHP(), b->getMaxHP());
    EXPECT_EQ(b->getm_nVariationCount(), 1);
    // The original walks off on a short wander of 20 frames after splitting, instead of going
    // straight on at the hero.
    EXPECT_EQ(b->getm_nSleepWalkingCount(), 20);
}

// Killed whenever it stands up again, one third boss and its line split three times each: eight
// bosses at most, never more at once, and the fourth time the first one falls to zero it dies.
TEST_F(SteeringTest, TheThirdBossMakesAtMostEightFromOneAndItsFourthZeroKills) {
    buildOn({});
    placeHero({1200.0f, 600.0f});
    Sp01* first = walker("boss03_1", {500.0f, 320.0f}, 0.0f);
    std::vector<Sp01*> seen{first};
    int firstZeros = 0;
    size_t mostAtOnce = 0;
    int frames = 0;
    // Bosses are hit just while they walk or attack with health left. Hitting one that lies down,
    // gets up or splits would blur the count of falls.
    auto standing = [](const Sp01* e) {
        return e->getKind() == kSp01Boss03 && e->getm_nHP() > 0 &&
               (e->getm_eCurActionState() == kSp01StateWalk || e->getm_eCurActionState() == kSp01StateAttack);
    };
    for (; frames < 60 * 120; ++frames) {
        // Works on a copy of the list, since a hit may change the director's list while the loop
        // is running.
        std::vector<Sp01*> now;
        for (engine::Ref* r : *director->getm_pSp01s()) now.push_back(static_cast<Sp01*>(r));
        size_t alive = 0;
        for (Sp01* e : now) {
            if (e->getKind() != kSp01Boss03) continue;
            if (std::find(seen.begin(), seen.end(), e) == seen.end()) seen.push_back(e);
            const int32_t st = e->getm_eCurActionState();
            // A boss that is dying or disappearing no longer counts as alive, though it may still
            // be in the list.
            if (st != kSp01StateDie && st != kSp01StateDisappear) ++alive;
            if (!standing(e)) continue;
            // With one point left a single hit brings the boss to zero, so one hit is one fall.
            e->setm_nHP(1);
            hit(e);
            if (e == first) {
                ++firstZeros;
                // The first three falls lay the boss down, to rise and split; the fourth kills it.
                EXPECT_EQ(e->getm_eCurActionState(), firstZeros < 4 ? kSp01StateLieDown : kSp01StateDie)
                    << firstZeros;
            }
        }
        mostAtOnce = std::max(mostAtOnce, alive);
        // Ends when the last boss is dying. Reaching the limit of 7200 frames, two minutes, fails
        // the check after the loop.
        if (alive == 0) break;
        tick(1);
    }
    EXPECT_LT(frames, 60 * 120) << "the bosses never all died";
    EXPECT_EQ(firstZeros, 4);
    // Three rounds of doubling, 1 to 2 to 4 to 8, if each copy splits as often as its original has
    // left. The list of those seen keeps the dead ones too, so it counts bosses ever made.
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_LE(mostAtOnce, 8u);
    EXPECT_GE(mostAtOnce, 4u);  // the last generation of four stands at once
}

}  // namespace
