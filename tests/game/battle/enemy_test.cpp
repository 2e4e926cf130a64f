// The enemy: re-arming by difficulty, entry, tint and freeze, the state machine and its clips,
// damage with criticals, boosts and boss guards, the bosses' phases, deaths, tasks and the
// kill streak.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "actors/Prop.h"
#include "ui/UILoadingi.h"

namespace {

using battletest::EnemyStats;

// Both unnamed namespace blocks of this file are the same namespace, so the tests in the last
// block use this same fixture class, as gtest demands within one suite.
class EnemyTest : public battletest::EnemyTest {};

// The inputs are the difficulty and the two speed draws, and the rest is expected from a table
// entry of 300 HP, hurt 10 and speed 1. On difficulties 1 and 2 the speed is 60 * (1.1 +
// first/1000 - second/1000): draws 42 and 7 give 60 * 1.135 = 68.1.
struct RearmCase {
    int difficulty;
    int first, second;
    float speed;
    int hp;
    float hurt;
};

TEST_F(EnemyTest, RearmingRaisesStatsByTheDifficultyAndDrawsTheSpeed) {
    setEnemy("chef_1", {300, 10.0f, 1.0f});
    buildPools();
    const RearmCase cases[] = {
        {2, 42, 7, 68.1f, 400, 25.0f},  {2, 99, 0, 71.94f, 400, 25.0f}, {2, 0, 99, 60.06f, 400, 25.0f},
        {1, 0, 0, 66.0f, 350, 15.0f},   {0, 10, 10, 60.0f, 300, 10.0f},
    };
    // The pool is asked only when it has entries, so an empty one fails the assertion below
    // instead of the test running on.
    Sp01* e = director->getPool(kSp01Chef)->getm_pSp01s()->count() ? director->getPool(kSp01Chef)->getASp01()
                                                                    : nullptr;
    ASSERT_NE(e, nullptr);
    for (const RearmCase& c : cases) {
        state->m_nCurDifficult = c.difficulty;
        engine::Random::script({c.first, c.second});
        e->rebirth(0.0f, "chef_1");
        EXPECT_NEAR(e->getMoveSpeed(), c.speed, 0.001f) << c.difficulty << " " << c.first << " " << c.second;
        EXPECT_EQ(e->getMaxHP(), c.hp);
        EXPECT_EQ(e->getm_nHP(), c.hp);
        EXPECT_FLOAT_EQ(e->getHurtToHero(), c.hurt);
        // Every re-arm puts the enemy back to hidden and waiting, even with a delay of 0; showing
        // it is left to its first update.
        EXPECT_EQ(e->getm_eCurActionState(), kSp01StateWaiting);
        EXPECT_FALSE(e->isVisible());
    }
}

TEST_F(EnemyTest, AnEntryDelayOfNShowsTheEnemyAtUpdateNPlusOneWithAFreshBodyBox) {
    setEnemy("chef_1", {});
    buildPools();
    // The delay of 3 keeps it hidden and out of reach for updates 1 to 3, and update 4 shows it
    // already walking.
    director->createASp01(3.0f, "chef_1", 1, {500.0f, 300.0f});
    Sp01* e = active(0);
    // The box of an earlier life, where it died.
    const engine::Rect stale{{20.0f, 20.0f}, {10.0f, 10.0f}};
    e->setm_rGreenRect(stale);
    for (int frame = 1; frame <= 3; ++frame) {
        tick(1);
        EXPECT_FALSE(e->isVisible()) << frame;
        EXPECT_TRUE(e->bCanNotHurt()) << frame;
    }
    tick(1);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->getm_eCurActionState(), kSp01StateWalk);
    // The box must be rebuilt in the frame that shows the enemy. Otherwise its first frame would
    // be tested for hits at the place where its last life ended.
    EXPECT_NE(e->getm_rGreenRect(), stale);
    // Only x is tested against the spawn point; the box's own middle is used for y, as the body
    // need not be centred on the position.
    EXPECT_TRUE(e->getm_rGreenRect().containsPoint({500.0f, e->getm_rGreenRect().getMidY()}));
}

TEST_F(EnemyTest, AnEliteStaysRedWithItsRingAndOthersTurnWhite) {
    // The fourth value marks the elite. Both enemies own a ring node, and for the plain one it is
    // merely hidden.
    setEnemy("chef_1", {1000, 10.0f, 1.0f, 1});
    setEnemy("chef_2", {});
    buildPools();
    Sp01* elite = spawn("chef_1");
    Sp01* plain = spawn("chef_2", {300.0f, 500.0f});
    ASSERT_NE(elite->getm_pLightCircle(), nullptr);
    // Checked frame by frame, so a tint that was lost and put back between two looks would still
    // be caught.
    for (int i = 0; i < 120; ++i) {
        tick(1);
        ASSERT_EQ(elite->getm_pAnim()->getColor(), Sp01::kRedTint) << i;
        ASSERT_TRUE(elite->getm_pLightCircle()->isVisible()) << i;
        ASSERT_EQ(plain->getm_pAnim()->getColor(), Sp01::kNoTint) << i;
    }
    EXPECT_FALSE(plain->getm_pLightCircle()->isVisible());
    // A hit's red lasts 0.05 s on the first boss, 0.1 s on the others.
    hit(plain);
    EXPECT_EQ(plain->getm_eCurActionState(), kSp01StateHurt);
}

TEST_F(EnemyTest, RequestsWithoutForceAreRefusedInAttackAndDieStatesAndWhenNothingChanges) {
    setEnemy("chef_1", {});
    buildPools();
    Sp01* e = spawn("chef_1");
    // Each state is written directly, so the refusal is tested alone. The request differs in both
    // state and facing, so it cannot have been turned down for changing nothing.
    for (int32_t s : {2, 4, 6, 7, 10}) {
        e->setm_eCurActionState(s);
        e->setm_eDirection(5);
        e->changeAction(kSp01StateWalk, 4, false);
        EXPECT_EQ(e->getm_eCurActionState(), s);
        EXPECT_EQ(e->getm_eDirection(), 5);
        e->changeAction(kSp01StateWalk, 4, true);
        EXPECT_EQ(e->getm_eCurActionState(), kSp01StateWalk) << s;
    }
    for (int32_t s : {1, 3, 8, 9, 11}) {
        e->setm_eCurActionState(s);
        e->changeAction(kSp01StateHurt, 5, false);
        EXPECT_EQ(e->getm_eCurActionState(), kSp01StateHurt) << s;
    }
    // Unchanged state and facing: the running clip goes on.
    e->changeAction(kSp01StateWalk, 7, true);
    tick(3);
    const float elapsed = e->getm_pAnim()->getElapsed();
    ASSERT_GT(elapsed, 0.0f);
    // The same request without force must leave the clip alone. Restarting it at every repeated
    // request would hold a walking enemy on its first pictures.
    e->changeAction(kSp01StateWalk, 7, false);
    EXPECT_FLOAT_EQ(e->getm_pAnim()->getElapsed(), elapsed);
}

struct MirrorCase {
    int32_t state;
    int32_t facing;
    const char* clip;
    bool mirrored;
};

TEST_F(EnemyTest, ClipsFollowTheFacingAndTheMirrorRules) {
    setEnemy("chef_1", {});
    setEnemy("boss2_1", {});
    buildPools();
    Sp01* e = spawn("chef_1");
    // Facings 4 and 5 use the up and down clips as drawn; 6 and 7 use the same two clips mirrored.
    const MirrorCase cases[] = {
        {1, 4, "walk_up", false},   {1, 5, "walk_down", false}, {1, 6, "walk_up", true},
        {1, 7, "walk_down", true},  {2, 6, "attack_up", true},  {3, 5, "hurt_down", false},
    };
    for (const MirrorCase& c : cases) {
        // Forced, because an enemy left attacking by one row would refuse the next row's request.
        e->changeAction(c.state, c.facing, true);
        EXPECT_EQ(clip(e), c.clip) << c.state << " " << c.facing;
        EXPECT_EQ(e->getm_pAnim()->getFlipX(), c.mirrored) << c.state << " " << c.facing;
    }
    // "die" keeps the mirror of the clip before, whatever the facing.
    e->changeAction(1, 7, true);
    e->changeAction(kSp01StateDie, 4, true);
    EXPECT_EQ(clip(e), "die");
    EXPECT_TRUE(e->getm_pAnim()->getFlipX());
    e->changeAction(1, 4, true);
    e->changeAction(kSp01StateDie, 7, true);
    EXPECT_FALSE(e->getm_pAnim()->getFlipX());

    Sp01* boss = spawn("boss2_1", {600.0f, 500.0f});
    // At the same facing 7 the transform clip is not mirrored but the summon clip is, so the
    // mirror depends on the clip as well as on the facing.
    boss->changeAction(kSp01StateTransform, 7, true);
    EXPECT_EQ(clip(boss), "bianshen_1");
    EXPECT_FALSE(boss->getm_pAnim()->getFlipX());
    boss->changeAction(kSp01StateSummon, 7, true);
    EXPECT_EQ(clip(boss), "men");
    EXPECT_TRUE(boss->getm_pAnim()->getFlipX());
}

TEST_F(EnemyTest, AnAttackEndingWithTheHeroInReachAttacksAgainElseWalks) {
    setEnemy("chef_1", {});
    buildPools();
    const engine::Vec2 h = hero->getPosition();
    Sp01* e = spawn("chef_1", {h.x + 30.0f, h.y});
    e->changeAction(kSp01StateAttack, 4, true);
    int restarts = 0;
    float last = 0.0f;
    for (int i = 0; i < 200; ++i) {
        tick(1);
        ASSERT_EQ(e->getm_eCurActionState(), kSp01StateAttack) << i;
        const float now = e->getm_pAnim()->getElapsed();
        // The clip's time only runs backwards when it starts again, so each drop counts one new
        // attack. The state alone cannot show this, as it stays the same throughout.
        restarts += now < last;
        last = now;
    }
    EXPECT_GE(restarts, 2);

    // Moved away in the middle of an attack. The enemy still plays that clip to its end and only
    // then sees that the hero is out of reach, hence the wait of up to 200 frames.
    e->setPosition(h.x + 300.0f, h.y);
    ASSERT_TRUE(tickUntil([e] { return e->getm_eCurActionState() != kSp01StateAttack; }, 200));
    EXPECT_EQ(e->getm_eCurActionState(), kSp01StateWalk);
}

TEST_F(EnemyTest, AFrozenEnemyThatDiesPlaysItsDieClipAndLeaves) {
    setEnemy("chef_1", {10});
    buildPools();
    // The skill is set after the battle was built and still works, because the freeze chance is
    // read at the hit. At 100 even the draw kNo succeeds.
    setSkill(8, 100.0f);
    Sp01* e = spawn("chef_1");
    // One hit both kills and freezes: 10 from the gun plus 5 is more than the 10 HP, and the
    // freeze roll succeeds too.
    hit(e);
    ASSERT_EQ(e->getm_eCurActionState(), kSp01StateDie);
    ASSERT_EQ(e->getm_nSp01PauseCount(), Sp01::kFreezeFrames);
    tick(1);
    // Dying ends the freeze at the next update. If the pause were kept, the die clip would stand
    // still and the enemy would stay in the list, holding up the end of the wave.
    EXPECT_EQ(e->getm_nSp01PauseCount(), -1);
    EXPECT_FALSE(e->getm_bPauseUpdate());
    EXPECT_EQ(clip(e), "die");
    const float elapsed = e->getm_pAnim()->getElapsed();
    tick(2);
    EXPECT_GT(e->getm_pAnim()->getElapsed(), elapsed);
    // Retained because the enemy is read after it has left the active list.
    e->retain();
    EXPECT_TRUE(tickUntil([this] { return activeCount() == 0; }, 99));
    EXPECT_TRUE(e->getm_bRemove());
    EXPECT_EQ(e->getm_eCurActionState(), kSp01StateDisappear);
    e->release();
}

TEST_F(EnemyTest, APerHitFreezeStaysBlueForItsHundredFrames) {
    setEnemy("chef_1", {});
    buildPools();
    setSkill(8, 100.0f);
    Sp01* e = spawn("chef_1");
    hit(e);
    // Frames 1 to kFreezeFrames - 1 are blue and held. The last frame of the count clears both the
    // tint and the pause.
    for (int frame = 1; frame < Sp01::kFreezeFrames; ++frame) {
        tick(1);
        ASSERT_EQ(e->getm_pAnim()->getColor(), Sp01::kFrozenTint) << frame;
        ASSERT_TRUE(e->getm_bPauseUpdate()) << frame;
    }
    tick(1);
    EXPECT_EQ(e->getm_pAnim()->getColor(), Sp01::kNoTint);
    EXPECT_FALSE(e->getm_bPauseUpdate());
}

// Without a critical the hit is the gun's 10 plus the add of 5. A critical doubles the gun's part
// alone, 2 * 10 + 5 = 25, and in these rows the attack boost brings 10 more and the second hero 3
// more.
struct DamageCase {
    const char* what;
    float critical;
    bool attackBoost;
    bool secondHero;
    int dealt;
};

TEST_F(EnemyTest, DamageIsTheGunsHurtWithCriticalAddAndBoosts) {
    setEnemy("chef_1", {});
    buildPools();
    const DamageCase cases[] = {
        {"critical", 100.0f, false, false, 25},
        {"critical and attack boost", 100.0f, true, false, 35},
        {"no critical", 0.0f, false, false, 15},
        {"critical, second hero", 100.0f, false, true, 28},
    };
    for (const DamageCase& c : cases) {
        Sp01* e = spawn("chef_1");
        // hit() draws kNo for the critical, so the chance decides everything: 100 always succeeds
        // and 0 never does.
        setSkill(5, c.critical);
        state->m_nSecondHeroState = c.secondHero ? 2 : 0;
        if (c.attackBoost) stage->addAutoSkill(0);
        hit(e);
        EXPECT_EQ(e->getm_nHP(), 1000 - c.dealt) << c.what;
        EXPECT_FLOAT_EQ(e->getm_pHP_green()->getScaleX(), (1000.0f - c.dealt) / 1000.0f) << c.what;
        // The critical mark comes before the number.
        int iconAt = -1, numberAt = -1, i = 0;
        for (engine::Node* child : e->getChildren()) {
            if (dynamic_cast<Sp01HurtFS*>(child)) numberAt = i;
            // The critical mark is recognised by what it is and where: a plain sprite at y 60 that
            // is not a hurt number.
            if (auto* s = dynamic_cast<engine::Sprite*>(child); s && !dynamic_cast<Sp01HurtFS*>(child) &&
                                                                 child->getPositionY() == 60.0f)
                iconAt = i;
            ++i;
        }
        EXPECT_GE(numberAt, 0) << c.what;
        if (c.critical > 0.0f) {
            EXPECT_TRUE(iconAt >= 0 && iconAt < numberAt) << c.what;
        } else {
            EXPECT_EQ(iconAt, -1) << c.what;
        }
        director->remvoeASp01(e);
        // Runs the boost's time out, so that the attack boost of the second row does not add to
        // the rows after it.
        stage->updateAutoSkillAI(1000.0f);
    }
}

// A guarding boss takes half of the usual 15, and 7.5 is cut to 7. The third boss takes nothing at
// all in states 16 and 18.
struct GuardCase {
    const char* name;
    int32_t state;
    int dealt;  // -1: the hit is ignored
};

TEST_F(EnemyTest, BossGuardsHalveOrStopHitsAndTheBombUsesItsSkill) {
    setEnemy("boss01_1", {});
    setEnemy("boss2_1", {});
    setEnemy("boss03_1", {});
    setEnemy("chef_1", {});
    buildPools();
    const GuardCase cases[] = {
        {"boss2_1", 12, 7}, {"boss2_1", 15, 7}, {"boss2_1", 1, 15},  {"boss01_1", 8, 7},
        {"boss01_1", 11, 7}, {"boss01_1", 1, 15}, {"boss03_1", 16, -1}, {"boss03_1", 18, -1},
        {"boss03_1", 1, 15},
    };
    for (const GuardCase& c : cases) {
        Sp01* e = spawn(c.name, {400.0f, 400.0f});
        // Counted before the hit, because a pooled boss comes back for several rows and only the
        // number added by this hit matters.
        const int numbers = countNumbers(e);
        e->setm_eCurActionState(c.state);
        setSkill(8, 100.0f);  // bosses never freeze
        // Both draws are 0. That would pass a freeze chance of 100, so only the boss rule stops
        // the freeze, while the critical still fails because its chance is 0.
        hit(e, 20, {kYes, kYes});
        setSkill(8, 0.0f);
        const std::string what = std::string(c.name) + " in " + std::to_string(c.state);
        EXPECT_LE(e->getm_nSp01PauseCount(), 0) << what;
        if (c.dealt < 0) {
            EXPECT_EQ(e->getm_nHP(), 1000) << what;
            EXPECT_EQ(countNumbers(e), numbers) << what;
            EXPECT_FLOAT_EQ(e->getm_pHP_green()->getScaleX(), 1.0f) << what;
        } else {
            EXPECT_EQ(e->getm_nHP(), 1000 - c.dealt) << what;
            EXPECT_EQ(countNumbers(e), numbers + 1) << what;
            EXPECT_EQ(e->getm_eCurActionState(), c.state) << what << ": a boss takes no hurt clip";
        }
        director->remvoeASp01(e);
    }
    Sp01* e = spawn("chef_1");
    // Source 26 takes its base from skill 0 instead of the gun: 40 plus the add of 5 makes 45.
    hit(e, 26);
    EXPECT_EQ(e->getm_nHP(), 1000 - 45);
}

TEST_F(EnemyTest, TheFirstBossShieldsAtSeventyPercentAndTheSecondTransformsBeforeDying) {
    setEnemy("boss01_1", {});
    setEnemy("boss2_1", {});
    buildPools();
    setGunHurt(95.0f);  // 100 with the add
    Sp01* first = spawn("boss01_1", {400.0f, 400.0f});
    // 750 of 1000 is above the 70 percent line and the hit of 100 takes it to 650, so this one hit
    // crosses the line and raises the shield.
    first->setm_nHP(750);
    hit(first);
    EXPECT_EQ(first->getm_nHP(), 650);
    EXPECT_EQ(first->getm_eCurActionState(), kSp01StateShieldUp);
    EXPECT_FLOAT_EQ(first->getBossTimer(), 15.0f);
    EXPECT_EQ(clip(first), "max_down");

    setGunHurt(595.0f);
    Sp01* second = spawn("boss2_1", {600.0f, 400.0f});
    second->setm_nHP(500);
    hit(second);
    // The hit is 600 against 500 HP, and the HP is held at 0 instead of going to -100. This first
    // zero starts the transformation; the next hit is the one that kills.
    EXPECT_EQ(second->getm_nHP(), 0);
    EXPECT_EQ(second->getm_eCurActionState(), kSp01StateTransform);
    hit(second);
    EXPECT_EQ(second->getm_eCurActionState(), kSp01StateDie);
}

TEST_F(EnemyTest, TheThirdBossSplitsAtItsFirstThreeZerosAndDiesAtTheFourth) {
    setEnemy("boss03_1", {100});
    buildPools();
    // 205 with the add, against 100 HP, so each hit empties a whole life at once.
    setGunHurt(200.0f);
    Sp01* e = spawn("boss03_1", {400.0f, 400.0f});
    const int before = e->getm_nVariationCount();
    for (int zero = 1; zero <= 3; ++zero) {
        hit(e);
        EXPECT_EQ(e->getm_eCurActionState(), kSp01StateLieDown) << zero;
        EXPECT_EQ(e->getm_nVariationCount(), before + zero);
        EXPECT_FALSE(e->getm_pHP_green()->isVisible());
        // What the split does: a fresh life, walking.
        e->setm_nHP(100);
        e->changeAction(kSp01StateWalk, 5, true);
    }
    // The count has reached its limit of 3, so a fourth zero no longer lies the boss down and the
    // count stays where it is.
    hit(e);
    EXPECT_EQ(e->getm_eCurActionState(), kSp01StateDie);
    EXPECT_EQ(e->getm_nVariationCount(), 3);
}

TEST_F(EnemyTest, KillsRaiseTheirTasksAndDropCoinsAndGems) {
    // Both chances are 100, so the rolls succeed whatever is drawn. The fixture sets least and
    // most equal, which fixes the drop at two coins and one gem.
    setEnemy("chef_1", {10, 10.0f, 1.0f, 0, 100, 100});
    setEnemy("chef_2", {10});
    setEnemy("boss01_1", {10});
    buildPools();
    GameTask::shared();
    // Task rows: 0-2 enemy kills, 3-5 boss kills, 12-14 bomb kills.
    const int ids[] = {0, 3, 12, 6, 9};
    for (int i = 0; i < 5; ++i) {
        state->m_aTasks[i] = DailyTaskSlot{};
        state->m_aTasks[i].m_nTaskID = ids[i];
        state->m_aTasks[i].m_nState = DailyTaskSlot::kStateRunning;
        state->m_aTasks[i].m_nProgress = 0;
        // Far above the few kills made here, so no slot can reach its target and change state in
        // the middle of the test.
        state->m_aTasks[i].m_nTarget = 100;
    }
    const size_t props = stage->getm_pSp01PP()->getm_pProps()->count();
    Sp01* bombed = spawn("chef_1");
    // One bomb kill raises two tasks at once, enemy kills and bomb kills.
    hit(bombed, 26);
    EXPECT_EQ(state->m_aTasks[0].m_nProgress, 1);
    EXPECT_EQ(state->m_aTasks[2].m_nProgress, 1);
    EXPECT_EQ(state->m_aTasks[1].m_nProgress, 0);
    // Two coins and one gem, each flying 15-74 px away.
    ASSERT_EQ(stage->getm_pSp01PP()->getm_pProps()->count(), props + 3);
    int coins = 0, gems = 0;
    for (engine::Ref* r : *stage->getm_pSp01PP()->getm_pProps()) {
        auto* p = static_cast<Prop*>(r);
        coins += p->getm_nClass_Id() == kPropCoin;
        gems += p->getm_nClass_Id() == kPropGem;
        const float d = p->getm_pEndPos().distance(bombed->getPosition());
        EXPECT_GE(d, 15.0f);
        EXPECT_LT(d, 75.0f);
    }
    EXPECT_EQ(coins, 2);
    EXPECT_EQ(gems, 1);

    Sp01* shot = spawn("chef_2");
    hit(shot);
    EXPECT_EQ(state->m_aTasks[0].m_nProgress, 2);
    EXPECT_EQ(state->m_aTasks[2].m_nProgress, 1);

    Sp01* boss = spawn("boss01_1", {500.0f, 300.0f});
    boss->setm_nHP(1);  // below every threshold: the hit kills
    hit(boss, 26);
    EXPECT_EQ(boss->getm_eCurActionState(), kSp01StateDie);
    EXPECT_EQ(state->m_aTasks[1].m_nProgress, 1);
    // A boss raises the boss task alone. Although source 26 killed it, neither the enemy task nor
    // the bomb task moves.
    EXPECT_EQ(state->m_aTasks[0].m_nProgress, 2);
    EXPECT_EQ(state->m_aTasks[2].m_nProgress, 1);
    // Dying: further hits are ignored whole.
    hit(boss);
    EXPECT_EQ(state->m_aTasks[1].m_nProgress, 1);
}

TEST_F(EnemyTest, TheStreakShowsKillsWithinThreeSecondsOfEachOther) {
    setEnemy("chef_1", {10});
    setEnemy("chef_2", {10});
    setEnemy("chef_3", {10});
    setEnemy("chef_4", {10});
    buildPools();
    UILoadingi* number = hud->getSkillNum();
    ASSERT_NE(number, nullptr);
    ASSERT_NE(hud->getSkillBg(), nullptr);
    ASSERT_NE(hud->getSkillText(), nullptr);
    // All four stand ready before the first kill, so between two kills nothing but the Clock calls
    // lets time pass.
    Sp01* e[4] = {spawn("chef_1", {300, 200}), spawn("chef_2", {300, 300}), spawn("chef_3", {300, 400}),
                  spawn("chef_4", {300, 500})};
    engine::Clock::advance(10.0);  // the pools were built well before
    // The first kill has no recent one before it. It only starts the timing, so the count stays 0
    // and the number hidden.
    hit(e[0]);
    EXPECT_FALSE(number->isVisible());
    EXPECT_EQ(state->m_nKillCount, 0);
    engine::Clock::advance(2.0);
    hit(e[1]);
    EXPECT_TRUE(number->isVisible());
    EXPECT_TRUE(hud->getSkillBg()->isVisible());
    EXPECT_TRUE(hud->getSkillText()->isVisible());
    EXPECT_EQ(number->getString(), "1");
    engine::Clock::advance(2.0);
    // Four seconds after the first kill but two after the second: the limit of three runs from the
    // latest kill, not from the start of the streak.
    hit(e[2]);
    EXPECT_EQ(number->getString(), "2");
    EXPECT_EQ(state->m_nKillCount, 2);
    engine::Clock::advance(4.0);
    // Four seconds is too long, so the streak is over. The late kill sets the count to 0, not 1,
    // and becomes the new starting point.
    hit(e[3]);
    EXPECT_FALSE(number->isVisible());
    EXPECT_FALSE(hud->getSkillBg()->isVisible());
    EXPECT_EQ(state->m_nKillCount, 0);
    EXPECT_EQ(number->getString(), "0");
}

TEST_F(EnemyTest, AnEnemyTheTableLacksHasAnEmptyBarAfterAHit) {
    buildPools();
    ASSERT_FALSE(state->getEnemyInfoEntry("chef_none").found);
    Sp01* e = spawn("chef_none");  // no table entry: maximum 0 on difficulty 0
    ASSERT_EQ(e->getMaxHP(), 0);
    hit(e);
    const float scale = e->getm_pHP_green()->getScaleX();
    // The scale is HP over the maximum, and 0/0 would give NaN and spoil the bar's drawing, so a
    // maximum of 0 has to be handled apart.
    EXPECT_FALSE(std::isnan(scale));
    EXPECT_EQ(scale, 0.0f);
}

TEST_F(EnemyTest, AnEnemyHurtsTheHeroOnItsKeyFrames) {
    setEnemy("chef_1", {1000, 7.0f});
    buildPools();
    const engine::Vec2 h = hero->getPosition();
    Sp01* e = spawn("chef_1", {h.x + 20.0f, h.y});
    const float hp = hero->getm_fHP();
    e->changeAction(kSp01StateAttack, 4, true);
    // Stops at the first frame in which the hero has lost HP, so just one key frame is measured,
    // and it takes exactly the 7 of the table.
    ASSERT_TRUE(tickUntil([this, hp] { return hero->getm_fHP() < hp; }, 120));
    EXPECT_FLOAT_EQ(hero->getm_fHP(), hp - 7.0f);
}

}  // namespace

namespace {

TEST_F(EnemyTest, TheSpawnNumberIsWhatFollowsTheUnderscoreOrTheWholeName) {
    buildPools();
    Sp01* e = director->getPool(kSp01Chef)->getASp01();
    // Reading starts after the first underscore and stops at the next character that is no digit,
    // so chef_12_3 gives 12. Without an underscore the whole name is read: 42 stays 42 and chef
    // gives 0.
    const std::pair<const char*, int> cases[] = {{"chef_7", 7}, {"chef_12_3", 12}, {"42", 42}, {"chef", 0}};
    for (const auto& [name, id] : cases) {
        e->rebirth(0.0f, name);
        EXPECT_EQ(e->getm_nIDInSp01Info(), id) << name;
    }
    // Splits made outlive the re-arm.
    e->setm_nVariationCount(2);
    e->rebirth(0.0f, "chef_1");
    EXPECT_EQ(e->getm_nVariationCount(), 2);
}

}  // namespace
