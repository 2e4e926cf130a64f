// Map turrets on a small battle: waking from the wave script, coming out, attacking the hero
// within reach on the attack clip's key frame, hits, death and what a gone turret ignores.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DirectorFixture.h"
#include "actors/Bullet.h"
#include "actors/Prop.h"
#include "actors/Turret.h"
#include "animation/MigSprite.h"
#include "animation/MigSpriteNode.h"
#include "engine/system/Random.h"

namespace {

using battletest::MapPlan;

// Shared by the map plan and the hero's placement, so distances in the tests are measured from the
// turret's real position.
constexpr float kTurretX = 300.0f;
constexpr float kTurretY = 300.0f;

// Puts one turret on the map and lets tests set its state by hand or through the wave script. Most
// tests force a state, run a few frames and then compare state and clip together, since both have
// to change in step.
class TurretTest : public battletest::DirectorTest {
protected:
    // One turret "pt_a" of the table entry "paota_1"; the given waves, or one that never fires.
    void buildWith(const std::vector<battletest::Wave>& waves = {{{1000.0f, {{1, 0.0f, {"chef_1"}}}}}}) {
        MapPlan plan;
        // "pt_a" is the name the wave script and getTurret() use; the plist value picks the table
        // entry with the turret's numbers.
        plan.turrets = {{"pt_a", kTurretX, kTurretY, {{"plist", "paota_1"}}}};
        build(waves, plan);
        // The turret can only be looked up once build() has placed it on the map.
        turret = director->getTurret("pt_a");
        ASSERT_NE(turret, nullptr);
    }
    // Name of the clip now playing, or an empty string when there is no animation or no current
    // sprite.
    std::string clip() const {
        MigSprite* s = turret->getm_pAnim() ? turret->getm_pAnim()->getCurrentSprite() : nullptr;
        return s ? s->getName() : std::string();
    }
    // Standing with the hero `distance` px to its right.
    void standWithHeroAt(float distance) {
        // State and clip are both set, so a test starts from a matching pair whatever the turret
        // was doing before. The hero stands at the same height, which makes the distance purely
        // horizontal.
        turret->setTurretState(kTurretStanding);
        turret->getm_pAnim()->runAnimation("stand", 0);
        hero->setPosition(kTurretX + distance, kTurretY);
    }
    size_t bulletCount() const { return stage->getm_pWeaponManager()->getm_pBullets()->count(); }
    // Counts the props now on the stage whose class id equals kind; each match adds 1 through the
    // bool.
    int propsOfKind(int32_t kind) const {
        int n = 0;
        for (engine::Ref* r : *stage->getm_pSp01PP()->getm_pProps()) n += static_cast<Prop*>(r)->getm_nClass_Id() == kind;
        return n;
    }
    // Hurt of the gun in hand, before any boost. The hit tests derive the expected HP from it, so
    // they follow the gun table when it is retuned.
    float gunHurt() const {
        return state->getValueOfGunAttribute(stage->getm_pWeaponManager()->getCurGunType(), 0, 2);
    }

    // Set by buildWith() and not owned here; it is null until then.
    Turret* turret = nullptr;
};

// The update that uses up the wait also brings the turret out, so a wait of 3 gives two updates of
// counting and comes out in the third. Waits of 0 and 1 both come out in the first.
TEST_F(TurretTest, AWaitOfNFramesComesOutInTheNthUpdate) {
    struct Case {
        float wait;
        int comesOutAt;
    };
    buildWith();
    for (const Case c : {Case{3.0f, 3}, Case{0.0f, 1}, Case{1.0f, 1}}) {
        SCOPED_TRACE(c.wait);
        // One turret serves all cases, so each begins by putting it back to sleep.
        turret->setTurretState(kTurretDormant);
        EXPECT_EQ(turret->getTurretState(), kTurretDormant);
        EXPECT_TRUE(turret->bCanNotHurtPT());
        turret->activeThisTurret(c.wait);
        // Runs for updates 1 and 2 when the wait is 3, and not at all for the waits of 0 and 1.
        for (int i = 1; i < c.comesOutAt; ++i) {
            tick(1);
            EXPECT_EQ(turret->getTurretState(), kTurretCountingDown) << "update " << i;
        }
        tick(1);
        EXPECT_EQ(turret->getTurretState(), kTurretComingOut);
        EXPECT_EQ(clip(), "show");
        // The show clip's end: standing, and only now can it be hurt.
        ASSERT_TRUE(tickUntil([&] { return turret->getTurretState() == kTurretStanding; }));
        EXPECT_EQ(clip(), "stand");
        EXPECT_FALSE(turret->bCanNotHurtPT());
    }
}

// The first name of a queue waits 0 frames and the second one delay, here 3. The turret is updated
// in the frame that wakes it, so after one frame 2 are left.
TEST_F(TurretTest, TheWaveScriptWakesItByName) {
    // The second name of a queue 3 frames apart: a wait of 3.
    buildWith({{{0.0f, {{1, 3.0f, {"chef_1", "pt_a"}}}}}});
    EXPECT_EQ(turret->getTurretState(), kTurretDormant);
    tick(1);
    EXPECT_EQ(turret->getTurretState(), kTurretCountingDown);
    EXPECT_FLOAT_EQ(turret->getCountdown(), 2.0f);
}

// The reach is exclusive: at exactly that distance the turret keeps standing, one pixel closer it
// attacks.
TEST_F(TurretTest, AttacksOnlyWhenTheHeroIsCloserThanTheAttackDistance) {
    buildWith();
    const int reach = turret->getAttackDistance();
    ASSERT_GT(reach, 0);
    struct Case {
        float distance;
        int32_t after;
        const char* clip;
    };
    for (const Case c : {Case{static_cast<float>(reach), kTurretStanding, "stand"},
                         Case{static_cast<float>(reach - 1), kTurretAttacking, "attack"},
                         Case{static_cast<float>(reach + 50), kTurretStanding, "stand"}}) {
        SCOPED_TRACE(c.distance);
        // Resets the state as well as the distance, otherwise the attack of the second case would
        // still be playing in the third.
        standWithHeroAt(c.distance);
        tick(1);
        EXPECT_EQ(turret->getTurretState(), c.after);
        EXPECT_EQ(clip(), c.clip);
    }
}

// The hero is within reach the whole time, so only the hurt clip can be what holds the attack
// back.
TEST_F(TurretTest, NoAttackWhileTheHurtClipPlays) {
    buildWith();
    standWithHeroAt(100.0f);
    turret->changeToHurt(20);
    ASSERT_EQ(turret->getTurretState(), kTurretHurt);
    tick(1);
    EXPECT_EQ(turret->getTurretState(), kTurretHurt);
    EXPECT_EQ(clip(), "hurt");
    ASSERT_TRUE(tickUntil([&] { return turret->getTurretState() != kTurretHurt; }));
    // The clip's end stands it; the next update sees the hero.
    EXPECT_EQ(turret->getTurretState(), kTurretStanding);
    tick(1);
    EXPECT_EQ(turret->getTurretState(), kTurretAttacking);
}

// The shot depends on the game state at the key frame, not on the state in which the attack began.
// Each round starts the attack in a running battle and then switches the state under it.
TEST_F(TurretTest, TheAttackKeyFrameFiresAShotAtTheHeroOnlyWhileTheBattleRuns) {
    buildWith();
    // Running has to come last: the first three rounds fire nothing, so exactly one bullet is left
    // for the checks after the loop.
    for (const int32_t gameState : {kGameStateFailed, kGameStateWin, kGameStateTeachingMove, kGameStateRunning}) {
        SCOPED_TRACE(gameState);
        stage->setm_nGameState(kGameStateRunning);  // turrets are updated only then
        standWithHeroAt(150.0f);
        tick(1);
        ASSERT_EQ(turret->getTurretState(), kTurretAttacking);
        stage->setm_nGameState(gameState);
        // Counted once the attack has begun but before its key frame. The clip is then played to
        // its end, which also happens in the states where turrets are not updated.
        const size_t before = bulletCount();
        ASSERT_TRUE(tickUntil([&] { return turret->getTurretState() != kTurretAttacking; }));
        EXPECT_EQ(bulletCount() - before, gameState == kGameStateRunning ? 1u : 0u);
    }
    ASSERT_EQ(bulletCount(), 1u);
    auto* shot = static_cast<Bullet*>(stage->getm_pWeaponManager()->getm_pBullets()->objectAtIndex(0));
    EXPECT_EQ(shot->getm_nClass_Id(), 27);
    EXPECT_FLOAT_EQ(shot->getm_fSpeed(), turret->getMoveSpeed());
    EXPECT_GT(turret->getMoveSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(shot->getm_fHurtToHero(), turret->getHurtToHero());
    // From the attack box's top-left corner, along the line to the hero.
    const engine::Rect box = turret->getm_rRedRect();
    // The y axis points up, so the top edge is the origin plus the height.
    const engine::Vec2 muzzle(box.origin.x, box.origin.y + box.size.height);
    const float angle = (hero->getPosition() - muzzle).angle();
    EXPECT_NEAR(shot->getm_fRadiansCos(), std::cos(angle), 1e-4);
    EXPECT_NEAR(shot->getm_fRadiansSin(), std::sin(angle), 1e-4);
}

// The shot starts at the attack box's top-left corner of the key frame that fires it and then flies
// its "moveSpeed" in pixels every frame, whatever the frame time, along the line to the hero.
TEST_F(TurretTest, TheShotLeavesTheMuzzleAndFliesItsSpeedEachFrame) {
    buildWith();
    stage->setm_nGameState(kGameStateRunning);
    standWithHeroAt(200.0f);
    hero->setPositionY(kTurretY + 90.0f);  // off the level line, so both axes move
    tick(1);
    ASSERT_EQ(turret->getTurretState(), kTurretAttacking);
    const size_t before = bulletCount();
    // The event is raised by hand so that the box read below is still the one the shot started
    // from; waiting for the clip could move on to another frame.
    turret->KeyFrameEvent(turret->getm_pAnim(), nullptr);
    ASSERT_EQ(bulletCount(), before + 1);
    auto* shot = static_cast<Bullet*>(stage->getm_pWeaponManager()->getm_pBullets()->lastObject());
    const engine::Rect box = turret->getm_rRedRect();
    // With a box of no height the top and bottom corners would coincide and the muzzle check would
    // prove less.
    ASSERT_GT(box.size.height, 0.0f);
    const engine::Vec2 muzzle(box.origin.x, box.origin.y + box.size.height);
    EXPECT_FLOAT_EQ(shot->getPositionX(), muzzle.x);
    EXPECT_FLOAT_EQ(shot->getPositionY(), muzzle.y);
    const float speed = turret->getMoveSpeed();
    // Unit vector towards the hero: the difference scaled by one over its length, so multiplying
    // it by the speed gives the step per axis.
    const engine::Vec2 along = (hero->getPosition() - muzzle) * (1.0f / (hero->getPosition() - muzzle).length());
    // The second frame lasts twice as long and must still move the shot by the same step.
    for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(dt);
        const engine::Vec2 from = shot->getPosition();
        tick(1, dt);
        // Still on the map, so the position compared next is that of a shot in flight and not of
        // one already taken off.
        ASSERT_EQ(shot->getParent(), static_cast<engine::Node*>(map));
        EXPECT_NEAR(shot->getPositionX() - from.x, speed * along.x, 1e-3f);
        EXPECT_NEAR(shot->getPositionY() - from.y, speed * along.y, 1e-3f);
    }
}

TEST_F(TurretTest, AFatalHitGoesBelowZeroDropsDiesAndDisappears) {
    buildWith();
    // The hero is kept far away so that the changes seen here come from the hit and not from an
    // attack.
    standWithHeroAt(1000.0f);
    const float hurt = gunHurt();
    // The 5 HP set below are only fatal if the gun takes more than that.
    ASSERT_GT(hurt, 5.0f);
    turret->setm_nHP(5);
    // Must be in place before the hit, because the drop is rolled inside changeToHurt(): the coins
    // are counted below without a frame in between.
    engine::Random::script({0, 0});  // the coin roll passes, the fewest coins
    turret->changeToHurt(20);
    // The result is cut towards zero but not held at zero. With a hurt of 20.5, 5 - 20.5 = -15.5
    // becomes -15.
    EXPECT_EQ(turret->getm_nHP(), static_cast<int32_t>(std::trunc(5.0f - hurt)));
    EXPECT_LT(turret->getm_nHP(), 0);
    EXPECT_EQ(propsOfKind(40), turret->getCoinMin());
    EXPECT_EQ(turret->getTurretState(), kTurretDying);
    EXPECT_EQ(clip(), "die");
    EXPECT_TRUE(turret->bCanNotHurtPT());
    ASSERT_TRUE(tickUntil([&] { return turret->getTurretState() == kTurretGone; }));
    // The clip's name is spelled this way in the animation data, so the string has to match it as
    // it stands.
    EXPECT_EQ(clip(), "diappear");
    // Gone for good: more hits change nothing.
    const int32_t hp = turret->getm_nHP();
    turret->changeToHurt(20);
    EXPECT_EQ(turret->getm_nHP(), hp);
    EXPECT_EQ(turret->getTurretState(), kTurretGone);
}

TEST_F(TurretTest, AHitTakesTheGunsHurtRaisedByTheAttackBoostAndPlaysHurt) {
    buildWith();
    standWithHeroAt(1000.0f);
    const int32_t full = turret->getm_nHP();
    const float hurt = gunHurt();
    turret->changeToHurt(20);
    // The HP are whole numbers and the hurt is not, so the fraction is cut once, after the
    // subtraction.
    EXPECT_EQ(turret->getm_nHP(), static_cast<int32_t>(std::trunc(static_cast<float>(full) - hurt)));
    EXPECT_EQ(turret->getHPBeforeHurt(), full);
    EXPECT_EQ(turret->getTurretState(), kTurretHurt);
    EXPECT_EQ(clip(), "hurt");
    // The first hit left the turret in its hurt state; it is stood up again so that the second hit
    // starts like the first.
    standWithHeroAt(1000.0f);
    stage->addAutoSkill(0);
    const int32_t before = turret->getm_nHP();
    turret->changeToHurt(20);
    // The boost applies to the hurt before the cut. From 100 HP with a hurt of 10.5, 100 - 13.65 =
    // 86.35 gives 86, while cutting the hurt to 13 first would give 87.
    EXPECT_EQ(turret->getm_nHP(), static_cast<int32_t>(std::trunc(static_cast<float>(before) - hurt * 1.3f)));
}

// Covers both reasons for ignoring a hit: the state, and a position too near the map's edge.
TEST_F(TurretTest, HitsAreIgnoredWhileDormantCountingComingOutAndAtTheEdge) {
    buildWith();
    const int32_t full = turret->getm_nHP();
    for (const int32_t s : {kTurretDormant, kTurretCountingDown, kTurretComingOut, kTurretDying, kTurretGone}) {
        turret->setTurretState(s);
        turret->changeToHurt(20);
        EXPECT_EQ(turret->getm_nHP(), full) << "state " << s;
    }
    // Standing can be hurt, so from here on only the position at x = 4 can be what protects it.
    turret->setTurretState(kTurretStanding);
    turret->setPosition(4.0f, kTurretY);
    turret->changeToHurt(20);
    EXPECT_EQ(turret->getm_nHP(), full);
}

// With 1 HP left any damage at all would kill, which makes the bomb's lack of effect plain. The
// bomb goes first because the rocket ends the turret.
TEST_F(TurretTest, ARocketBlastKillsOneAndTheBombNeverReachesIt) {
    buildWith();
    standWithHeroAt(1000.0f);
    turret->setm_nHP(1);
    director->hurtSp01_from_fullScreenBomb(turret->getPosition(), 100000);
    EXPECT_EQ(turret->getm_nHP(), 1);
    EXPECT_EQ(turret->getTurretState(), kTurretStanding);
    director->hurtSp01_from_rpg(turret->getPosition(), 50);
    EXPECT_LT(turret->getm_nHP(), 1);
    EXPECT_EQ(turret->getTurretState(), kTurretDying);
    ASSERT_TRUE(tickUntil([&] { return turret->getTurretState() == kTurretGone; }));
    EXPECT_EQ(clip(), "diappear");
}

TEST_F(TurretTest, ARepeatedNameLeavesAGoneTurretGoneAndAFightingOneAsItIs) {
    // The script names "pt_a" at the start and again 60 frames later.
    buildWith({{{0.0f, {{1, 0.0f, {"pt_a"}}}}, {1.0f, {{1, 0.0f, {"pt_a"}}}}, {1000.0f, {{1, 0.0f, {"chef_1"}}}}}});
    tick(1);
    ASSERT_EQ(turret->getTurretState(), kTurretComingOut);
    // A turret that is coming out ignores hits, so it is made to stand before the fatal one.
    turret->setm_nHP(1);
    turret->setTurretState(kTurretStanding);
    turret->changeToHurt(20);
    ASSERT_TRUE(tickUntil([&] { return turret->getTurretState() == kTurretGone; }));
    // HP and coins are noted after the death has dropped its coins, so a second death or a revival
    // would show as a difference.
    const int32_t hp = turret->getm_nHP();
    const int coins = propsOfKind(40);
    // 1.1 s lies past the second timeline's start at 1 s; the 30 frames after it give a wrongly
    // woken turret time to show itself.
    ASSERT_TRUE(tickUntil([&] { return script->getm_fHasRunTime() > 1.1f; }, 200));
    tick(30);
    EXPECT_EQ(turret->getTurretState(), kTurretGone);
    EXPECT_EQ(clip(), "diappear");
    EXPECT_EQ(turret->getm_nHP(), hp);
    EXPECT_TRUE(turret->bCanNotHurtPT());
    EXPECT_EQ(propsOfKind(40), coins);
    // A standing one named again keeps standing and fighting.
    turret->setTurretState(kTurretStanding);
    // Were the call obeyed, the wait of 5 would put the turret into its countdown.
    turret->activeThisTurret(5.0f);
    EXPECT_EQ(turret->getTurretState(), kTurretStanding);
}

}  // namespace
