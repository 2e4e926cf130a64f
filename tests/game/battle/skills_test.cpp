// The battle's skills and effects: the full-screen bomb and freeze, the offer for an empty stock,
// the screen shake, the timed boosts with their icons, the edge arrow and the zombie sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "actors/Prop.h"
#include "battle/DropPointInfo.h"
#include "engine/core/Director.h"
#include "engine/draw/Sprite.h"
#include "engine/system/AudioEngine.h"
#include "engine/system/Random.h"
#include "shop/towcoms.h"

namespace {

using battletest::StageTest;

// An enemy that counts the hits it takes and their sources.
class CountingSp01 : public Sp01 {
public:
    // Two-step creation: the object is autoreleased once init succeeds, so whoever calls this has
    // to hand it to a parent or an array that keeps it. A failed init deletes it and gives null; a
    // failed allocation also ends there, where deleting null does nothing.
    static CountingSp01* create(int32_t kind) {
        auto* e = new (std::nothrow) CountingSp01();
        if (e && e->init(kind, 0.0f)) {
            e->autorelease();
            return e;
        }
        delete e;
        return nullptr;
    }
    // Records the source before passing the hit on, so a call counts even if the base class then
    // does nothing with it.
    void changeToHurt(int32_t source) override {
        sources.push_back(source);
        Sp01::changeToHurt(source);
    }
    std::vector<int32_t> sources;
};

// A running battle with enemy movement stopped and the prop list emptied, so the blasts and hits a
// test counts come from its own skill presses.
class SkillsTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        build();
        stage->setm_nGameState(kGameStateRunning);
        state->setStopSp01Move(true);
        // Props are held by the node tree as well as by the array. Both are emptied here, as
        // blasts() reads the array and would count leftovers.
        for (engine::Ref* r : *stage->getm_pSp01PP()->getm_pProps()) static_cast<Prop*>(r)->removeFromParentAndCleanup(true);
        stage->getm_pSp01PP()->getm_pProps()->removeAllObjects();
    }
    // The Director is a singleton and the skill offer pauses it. A test that leaves early on a
    // failed ASSERT would otherwise hand its pause to the next test.
    void TearDown() override {
        engine::Director::getInstance()->resume();
        StageTest::TearDown();
    }
    // Keeps the array's order, which lets the ring test take each run of eight entries as one
    // ring.
    std::vector<Prop*> blasts() const {
        std::vector<Prop*> out;
        for (engine::Ref* r : *stage->getm_pSp01PP()->getm_pProps()) {
            auto* p = static_cast<Prop*>(r);
            if (p->getm_nClass_Id() == kPropFullScreenBomb) out.push_back(p);
        }
        return out;
    }
    // Counts over the engine's list of played effects, so a test with several cases has to compare
    // with a count taken beforehand.
    int effectCount(const std::string& path) const {
        int n = 0;
        for (const std::string& p : engine::AudioEngine::getInstance()->playedEffectPaths()) n += p == path ? 1 : 0;
        return n;
    }
    // The enemy goes into the map as a node and into the director's list, the one the tests empty
    // and refill to decide which enemies exist.
    CountingSp01* addCountingSp01(const engine::Vec2& p) {
        CountingSp01* enemy = CountingSp01::create(kSp01Chef);
        enemy->setPosition(p);
        enemy->setm_eCurActionState(kSp01StateWalk);
        map->addChild(enemy, mapdepth::forY(p.y));
        director->getm_pSp01s()->addObject(enemy);
        return enemy;
    }
    engine::Sprite* arrow() const { return map->getm_pNearestSp01Dir(); }
    engine::Sprite* arrowHead() const { return map->getm_pNearestSp01Tou(); }
};

// ---- the full-screen bomb -----------------------------------------------------------------------

TEST_F(SkillsTest, TheBombsRingsAndOverlayFollowTheSkillGrade) {
    struct Case {
        int grade;
        int rings;
    };
    // Grades 5 and 6, then 12 and 13, sit on either side of the steps to two and three rings.
    const Case cases[] = {{1, 1}, {5, 1}, {6, 2}, {12, 2}, {13, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        state->m_aSkillGrades[0] = c.grade;
        // Drops the blasts of the grade before, so the sizes checked below start from zero.
        stage->getm_pSp01PP()->getm_pProps()->removeAllObjects();
        const engine::Vec2 h = hero->getPosition();
        stage->skillButtonPressed(0);
        EXPECT_EQ(stage->getBombRingCount(), c.rings);
        // The press only sets the sequence up; the first ring needs a frame to pass.
        EXPECT_EQ(stage->getBombRingsPlayed(), 0);
        ASSERT_NE(findByFrame("fullScreen03.png"), nullptr);
        EXPECT_EQ(findByFrame("fullScreen03.png")->getParent(), stage);
        EXPECT_EQ(findByFrame("fullScreen03.png")->getZOrder(), 2147483647);
        // The first ring in the sequencer's next step; frames of 1/64 s from here.
        constexpr float kStep = 1.0f / 64.0f;
        // 1/64 is a power of two, so 32 steps add up to exactly 0.5 without rounding. Steps of
        // 1/60 could not tell reaching half a second from exceeding it.
        tick(1, kStep);
        int frames = 1;
        EXPECT_EQ(stage->getBombRingsPlayed(), 1);
        for (int ring = 1; ring <= c.rings; ++ring) {
            const std::vector<Prop*> bombs = blasts();
            ASSERT_EQ(bombs.size(), 8u * static_cast<size_t>(ring));
            // Ring 1 has a radius of 180, ring 2 of 270 and ring 3 of 360, measured from where the
            // hero stood at the press.
            const float radius = static_cast<float>(ring * 90 + 90);
            // Looks at the newest eight alone: for ring 2 these are entries 8 to 15. Within a ring
            // the targets are 45 degrees apart, 0.785398163 being a quarter of pi, starting on the
            // hero's right.
            for (size_t i = 8 * static_cast<size_t>(ring - 1); i < bombs.size(); ++i) {
                const engine::Vec2 end = bombs[i]->getm_pEndPos();
                EXPECT_NEAR(end.distance(h), radius, 0.01f);
                const float angle = static_cast<float>(i % 8) * 0.785398163f;
                EXPECT_NEAR(end.x, h.x + radius * std::cos(angle), 0.01f);
            }
            if (ring < c.rings) {
                // The next ring once the timer, from 0, exceeds 0.5 s: not at exactly 0.5.
                tick(32, kStep);
                EXPECT_EQ(stage->getBombRingsPlayed(), ring);
                tick(1, kStep);
                frames += 33;
                EXPECT_EQ(stage->getBombRingsPlayed(), ring + 1);
            }
        }
        // The overlay goes rings x 0.5 s after the press, whatever the rings did.
        const int overlayFrames = c.rings * 32;
        // Stops one frame short of the overlay's end. With two rings, 34 frames have gone by and
        // the overlay lasts 64, so 29 more lead to frame 63, where it must still be there; two
        // frames later it must be gone.
        if (overlayFrames - 1 > frames) tick(overlayFrames - 1 - frames, kStep);
        EXPECT_NE(findByFrame("fullScreen03.png"), nullptr);
        tick(2, kStep);
        EXPECT_EQ(findByFrame("fullScreen03.png"), nullptr);
        EXPECT_FALSE(stage->isBombSequenceActive());
        EXPECT_EQ(blasts().size(), 8u * static_cast<size_t>(c.rings));
        tick(200);  // the blasts run out
    }
}

TEST_F(SkillsTest, BombsFallFromThreeHundredAboveTheirTargets) {
    state->m_aSkillGrades[0] = 1;
    stage->doFullScreenBomb();
    tick(1);
    const std::vector<Prop*> bombs = blasts();
    ASSERT_EQ(bombs.size(), 8u);
    for (Prop* b : bombs) {
        EXPECT_EQ(b->getm_eCurActionState(), kPropBombTravelling);
        // A coarse check before the exact one: the first frame covers 300 x (1/60) / 0.3 = 16.67
        // of the fall, which leaves the bomb about 283.33 above its target.
        EXPECT_GT(b->getPositionY(), b->getm_pEndPos().y + 250.0f);
        // 300 above, less the first of the 0.3 s fall's frames, stepped in the frame that made it.
        EXPECT_NEAR(b->getPositionY() - b->getm_pEndPos().y, 300.0f - 300.0f * (1.0f / 60.0f) / 0.3f, 0.01f);
        // The fall is straight down, so x already matches the target.
        EXPECT_NEAR(b->getPositionX(), b->getm_pEndPos().x, 0.01f);
    }
    // The 0.3 s fall takes 18 frames. With the one already run this makes 19, one past the
    // landing.
    tick(18);
    for (Prop* b : bombs) EXPECT_EQ(b->getm_eCurActionState(), kPropBombExploding);
    // One sound for the whole ring, not one for each of its eight bombs.
    EXPECT_EQ(effectCount("raw/zadan.mp3"), 1);  // 0.3 s after the ring
}

TEST_F(SkillsTest, TheBombHurtsOnceAtHalfASecondWithinFiveHundred) {
    // Grade 13 gives three rings, so a hit dealt per ring would show up as more than one entry.
    state->m_aSkillGrades[0] = 13;
    const engine::Vec2 h = hero->getPosition();
    // Exactly 500 away, so the limit itself counts as within reach.
    CountingSp01* inside = addCountingSp01({h.x + 500.0f, h.y});
    // Just out of reach: offsets of 300 and 400 would give exactly 500, and 401 makes it about
    // 500.8.
    CountingSp01* outside = addCountingSp01({h.x - 300.0f, h.y + 401.0f});
    stage->skillButtonPressed(0);
    // 29 frames are about 0.483 s and 31 about 0.517 s, which brackets the hit at half a second.
    tick(29);
    EXPECT_TRUE(inside->sources.empty());
    tick(2);
    EXPECT_EQ(inside->sources, (std::vector<int32_t>{26}));
    EXPECT_TRUE(outside->sources.empty());
    tick(120);  // three rings, still one hit
    EXPECT_EQ(inside->sources.size(), 1u);
}

TEST_F(SkillsTest, SkillsAreRefusedInTheirStates) {
    struct Case {
        int32_t gameState;
        bool bomb;
        bool freeze;
        bool offer;
    };
    const Case cases[] = {
        {kGameStateRunning, true, true, true},
        {kGameStateTeaching, false, false, false},
        {kGameStateTeachingMove, false, false, false},
        {kGameStateTeachingKillASp01, true, true, false},
        {kGameStateTeachingFillDanJia, true, true, false},
        {kGameStateTeachingBombKill, true, false, false},
        {kGameStateTeachingUseJiQiang, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameState);
        stage->setm_nGameState(c.gameState);
        engine::AudioEngine::getInstance()->stopAllEffects();
        // Taken afresh for each state, so that ice sounds from earlier cases do not count for this
        // one.
        const int ice = effectCount("raw/ice.mp3");
        // A sequence of zero rings replaces whatever the case before left behind. The ring count
        // can then be above 0 only if the press below was accepted.
        stage->startBombSequence(0, 0.5f, 0.0f);
        stage->skillButtonPressed(0);
        EXPECT_EQ(stage->isBombSequenceActive() && stage->getBombRingCount() > 0, c.bomb);
        stage->skillButtonPressed(1);
        EXPECT_EQ(effectCount("raw/ice.mp3") - ice, c.freeze ? 1 : 0);
        stage->addBoomAndBing(8);
        // The offer and the pause go together: a state that refuses the offer must leave the
        // Director running.
        EXPECT_EQ(engine::Director::getInstance()->isPaused(), c.offer);
        auto* offer = dynamic_cast<towcoms*>(findByClass("towcoms"));
        EXPECT_EQ(offer != nullptr, c.offer);
        if (offer) {
            EXPECT_EQ(offer->getParent(), stage);
            EXPECT_EQ(offer->getZOrder(), StageScene::kSkillOfferDepth);
            EXPECT_EQ(offer->getPositionY(), 50.0f);
            EXPECT_EQ(offer->getKind(), 8);
            // Paused: the battle stands still until the offer closes.
            const float y = hero->getPositionY();
            tick(5);
            EXPECT_EQ(hero->getPositionY(), y);
            // Closing resumes the Director at once, while the offer's node is looked for again
            // only after a further frame.
            offer->qixiao(nullptr);
            EXPECT_FALSE(engine::Director::getInstance()->isPaused());
            tick(1);
            EXPECT_EQ(findByClass("towcoms"), nullptr);
        }
        // Keeps actions started on the stage in this case from running on into the next state.
        stage->stopAllActions();
        tick(1);
    }
}

TEST_F(SkillsTest, TheBombLessonsPointerGoesWithTheBomb) {
    stage->setm_nGameState(kGameStateTeachingBombKill);
    hud->addChild(engine::Node::create(), 5, StageScene::kTeachingBombPointerTag);
    hud->addChild(engine::Node::create(), 5, StageScene::kTeachingBombPointerTag + 1);
    stage->skillButtonPressed(0);
    // Written as plain numbers, so the test also pins the tag constant to 1118. Both nodes must be
    // gone right after the press, with no frame in between.
    EXPECT_EQ(hud->getChildByTag(1118), nullptr);
    EXPECT_EQ(hud->getChildByTag(1119), nullptr);
}

// ---- the shake ----------------------------------------------------------------------------------

TEST_F(SkillsTest, TheShakeRunsItsTimeOnceAndPutsTheSceneBack) {
    // The shake moves the stage's parent, so the position to watch is the parent's and not the
    // stage's own.
    engine::Node* scene = stage->getParent();
    const engine::Vec2 start = scene->getPosition();
    stage->doZhengPing();
    EXPECT_TRUE(stage->getm_bIsZhengPing());
    bool moved = false;
    float largest = 0.0f;
    // 18 frames are 0.3 s, half of the shake. A random offset may be zero in one frame, so one
    // move among them is enough.
    for (int i = 0; i < 18; ++i) {
        tick(1);
        const engine::Vec2 d = scene->getPosition() - start;
        moved = moved || d != engine::Vec2{};
        largest = std::max({largest, std::fabs(d.x), std::fabs(d.y)});
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(largest, 3.0f);
    stage->doZhengPing();  // a second hit mid-shake adds nothing
    // This reaches frame 35 of the 36 in 0.6 s, and the next tick goes to 37. Had the second call
    // restarted the shake, it would last until about frame 54.
    tick(17);
    EXPECT_TRUE(stage->getm_bIsZhengPing());
    tick(2);
    EXPECT_FALSE(stage->getm_bIsZhengPing());
    EXPECT_EQ(scene->getPosition(), start);
    tick(10);
    EXPECT_EQ(scene->getPosition(), start);
}

// With every draw at 0 each step puts the scene at (start - 3t, start - 3t): the offset grows with the
// shake's progress t to its strength of 3 by the end of its 0.6 s.
TEST_F(SkillsTest, TheShakeGrowsToItsStrengthByTheEnd) {
    engine::Node* scene = stage->getParent();
    const engine::Vec2 start = scene->getPosition();
    // Fixed draws take the randomness out, so that the growth alone is left to see: halfway
    // through, the offset is about -1.5 on both axes.
    engine::Random::script(std::vector<int>(400, 0));
    stage->doZhengPing();
    float last = 0.0f;
    // One frame short of the full 36, as the end of the shake puts the scene back and would hide
    // the largest offset.
    for (int i = 0; i < 35; ++i) {
        tick(1);
        const engine::Vec2 d = scene->getPosition() - start;
        EXPECT_FLOAT_EQ(d.x, d.y) << i;
        EXPECT_LE(d.x, last) << i;  // never back towards the start
        last = d.x;
    }
    engine::Random::clearScript();
    // Near the end t is about 35/36, which gives an offset of roughly -2.9, between the two
    // bounds.
    EXPECT_LT(last, -2.8f);
    EXPECT_GE(last, -3.0f);
    tick(3);
    EXPECT_EQ(scene->getPosition(), start);
}

// ---- boosts -------------------------------------------------------------------------------------

class BoostsTest : public SkillsTest {
protected:
    // Gives the HUD three hidden icons whose index is the boost slot they stand for. They start
    // hidden, so an icon that shows was turned on by a boost.
    void SetUp() override {
        SkillsTest::SetUp();
        engine::Array* icons = engine::Array::create();
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("n_shoubing_L.png");
            ASSERT_NE(icon, nullptr);
            icon->setVisible(false);
            hud->addChild(icon);
            icons->addObject(icon);
        }
        hud->setm_pAutoSkillIcons(icons);
    }
    engine::Sprite* icon(size_t i) const {
        return static_cast<engine::Sprite*>(hud->getm_pAutoSkillIcons()->objectAtIndex(i));
    }
    // The sprite's description contains its frame name, so callers search it for the name instead
    // of comparing the whole text.
    std::string iconFrame(size_t i) const { return icon(i)->describeExtra(); }
};

TEST_F(BoostsTest, IconsShowTheirSlotsAndHideWhenTheyEmpty) {
    stage->addAutoSkill(kDropAddMoveSpeed);
    stage->addAutoSkill(kDropAddHurt);
    stage->addAutoSkill(kDropAddFangyu);
    const char* frames[] = {"icon_sudu.png", "icon_gongji.png", "icon_fangyu.png"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(icon(i)->isVisible()) << i;
        EXPECT_NE(iconFrame(i).find(frames[i]), std::string::npos) << iconFrame(i);
    }
    stage->addAutoSkill(kDropAddHp);  // a fourth kind is lost
    EXPECT_FALSE(stage->isHasAutoSkill(kDropAddHp));
    // A boost lasts 20 s. Halfway through, slot 1 starts again, so slots 0 and 2 end at frame 1200
    // and slot 1 at 1800; the checks come at 1202 and 1802.
    tick(10 * 60);
    stage->addAutoSkill(kDropAddHurt);  // restarts slot 1
    tick(10 * 60 + 2);
    for (size_t i : {0u, 2u}) EXPECT_FALSE(icon(i)->isVisible()) << i;
    EXPECT_TRUE(icon(1)->isVisible());
    tick(10 * 60);
    EXPECT_FALSE(icon(1)->isVisible());
}

TEST_F(BoostsTest, OneTypeInTwoSlotsAfterAnExpiry) {
    stage->addAutoSkill(kDropAddMoveSpeed);  // slot 0
    tick(10 * 60);
    stage->addAutoSkill(kDropAddHurt);  // slot 1
    tick(10 * 60 + 2);
    // 7 is the type an empty slot holds. Without an empty slot 0 the next call would show nothing
    // about which slot is picked.
    ASSERT_EQ(stage->getAutoSkills().at(0).m_eType, 7);
    // An empty slot that comes first is taken even though slot 1 already runs the same boost, so
    // the two then run out separately.
    stage->addAutoSkill(kDropAddHurt);  // the first empty slot wins
    EXPECT_EQ(stage->getAutoSkills().at(0).m_eType, kDropAddHurt);
    EXPECT_EQ(stage->getAutoSkills().at(1).m_eType, kDropAddHurt);
    // Slot 1 began at frame 600 and is over by 1802. Slot 0 began at 1202 and lasts until 2402, so
    // the boost as a whole is still on.
    tick(10 * 60);
    EXPECT_EQ(stage->getAutoSkills().at(1).m_eType, 7);
    EXPECT_TRUE(stage->isHasAutoSkill(kDropAddHurt));
    EXPECT_FALSE(icon(1)->isVisible());
    EXPECT_TRUE(icon(0)->isVisible());
    tick(10 * 60 + 2);
    EXPECT_FALSE(stage->isHasAutoSkill(kDropAddHurt));
    EXPECT_FALSE(icon(0)->isVisible());
}

// ---- the edge arrow -----------------------------------------------------------------------------

TEST_F(SkillsTest, TheArrowPointsAtTheFirstListedEnemyFromTheScreenEdge) {
    // The hero at (640, 320) on the 1280 x 640 map: the screen is (240, 80, 800, 480).
    struct Case {
        const char* name;
        std::vector<engine::Vec2> enemies;
        std::vector<int32_t> states;
        bool shown;
        engine::Vec2 at;
        float rotation;
    };
    // The screen spans x 240 to 1040 and y 80 to 560. For the enemy at (40, 20) the direction is
    // (-600, -300): the line meets x = 240 after two thirds of the way, at y = 320 - 200 = 120.
    // Rotation grows clockwise, so straight up is -90.
    const Case cases[] = {
        {"right", {{1200, 320}}, {kSp01StateWalk}, true, {1040, 320}, 0.0f},
        {"straight above", {{640, 620}}, {kSp01StateWalk}, true, {640, 560}, -90.0f},
        {"left and below", {{40, 20}}, {kSp01StateWalk}, true, {240, 120}, 153.434952f},
        {"one on screen", {{1200, 320}, {700, 300}}, {kSp01StateWalk, kSp01StateWalk}, false, {}, 0.0f},
        {"a dying one on screen", {{1200, 320}, {700, 300}}, {kSp01StateWalk, kSp01StateDie}, true, {1040, 320}, 0.0f},
        {"the first listed, not the nearest", {{640, 620}, {1100, 320}}, {kSp01StateWalk, kSp01StateWalk}, true,
         {640, 560}, -90.0f},
        {"the disappearing skipped", {{1200, 320}, {640, 620}}, {kSp01StateDisappear, kSp01StateWalk}, true,
         {640, 560}, -90.0f},
        {"only the disappearing", {{1200, 320}}, {kSp01StateDisappear}, false, {}, 0.0f},
    };
    hero->setPosition(640.0f, 320.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order of the list decides which enemy is pointed at, so each case starts from an
        // empty one.
        director->getm_pSp01s()->removeAllObjects();
        for (size_t i = 0; i < c.enemies.size(); ++i) {
            Sp01* e = addWalkingSp01(c.enemies[i]);
            e->setm_eCurActionState(c.states[i]);
        }
        // Moved away first, so a position left by the case before cannot pass for a new one.
        arrow()->setPosition(0.0f, 0.0f);
        stage->updateNearestSp01Dir();
        EXPECT_EQ(arrow()->isVisible(), c.shown);
        EXPECT_EQ(arrowHead()->isVisible(), c.shown);
        // A hidden arrow has no expected position; the case holds just placeholders for it.
        if (!c.shown) continue;
        EXPECT_NEAR(arrow()->getPositionX(), c.at.x, 0.01f);
        EXPECT_NEAR(arrow()->getPositionY(), c.at.y, 0.01f);
        EXPECT_NEAR(arrow()->getRotation(), c.rotation, 0.001f);
        // The head 84 px back along the direction.
        const engine::Vec2 dir = (c.at - hero->getPosition()) * (1.0f / (c.at - hero->getPosition()).length());
        // For the enemy on the right the direction is (1, 0), which puts the head at (956, 320)
        // behind the arrow at 1040.
        EXPECT_NEAR(arrowHead()->getPositionX(), c.at.x - 84.0f * dir.x, 0.01f);
        EXPECT_NEAR(arrowHead()->getPositionY(), c.at.y - 84.0f * dir.y, 0.01f);
    }
}

TEST_F(SkillsTest, TheArrowRunsInTheFrameDriver) {
    hero->setPosition(640.0f, 320.0f);
    addWalkingSp01({1200.0f, 320.0f});
    // No direct call to the update here: the frame itself has to show the arrow, and hide it again
    // once the list is empty.
    tick(1);
    EXPECT_TRUE(arrow()->isVisible());
    director->getm_pSp01s()->removeAllObjects();
    tick(1);
    EXPECT_FALSE(arrow()->isVisible());
}

// ---- zombie sounds ------------------------------------------------------------------------------

TEST_F(SkillsTest, ZombieSoundsEveryThreeToSevenSecondsOnlyWithEnemies) {
    engine::Node* node = stage->getCorpseYellNode();
    auto yells = [&] {
        return effectCount("raw/jiao1.mp3") + effectCount("raw/jiao2.mp3") + effectCount("raw/jiao3.mp3");
    };
    // No enemy: the timer keeps going round, silent.
    director->getm_pSp01s()->removeAllObjects();
    // 20 s is well past the longest wait of 7 s, so the timer has come round more than once in
    // silence.
    tick(20 * 60);
    EXPECT_EQ(yells(), 0);
    // Still a single action after several rounds: the timer carries on without piling up copies.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    addWalkingSp01({1200.0f, 320.0f});
    // Each sound 3 to 7 s after the one before.
    ASSERT_TRUE(tickUntil([&] { return yells() == 1; }, 7 * 60 + 2));
    for (int n = 2; n <= 6; ++n) {
        int frames = 0;
        // The cap of 480 frames ends the wait if no sound comes, and the upper bound of 421 below
        // then fails instead of the test hanging.
        while (yells() < n && frames < 8 * 60) {
            tick(1);
            ++frames;
        }
        EXPECT_GE(frames, 3 * 60 - 1) << n;
        EXPECT_LE(frames, 7 * 60 + 1) << n;
    }
}

}  // namespace
