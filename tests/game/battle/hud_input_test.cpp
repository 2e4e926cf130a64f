/*
 * Drives the battle HUD with simulated touches and checks what comes out: which stick claims a
 * finger, where its knob sits, and what the hero does. Fixture tests start from a built stage in
 * the running state, with the stage as the HUD's delegate, so a touch normally travels from the
 * HUD through the stage to the hero. Where the order or number of delegate calls matters, a
 * recording delegate takes the stage's place, and the hero is then no longer steered by those
 * calls. The held and shooting flags are static, so they are shared by all HUD instances and have
 * to be cleared between battles and between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "actors/Hero.h"
#include "actors/WeaponManager.h"
#include "battle/HudLayer.h"
#include "battle/SimpleDPadDelegate.h"
#include "engine/core/Actions.h"
#include "engine/core/Array.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/draw/Sprite.h"
#include "ui/SpriteButton.h"

namespace {

using battletest::StageTest;

// Records the HUD's calls instead of steering a hero.
class DelegateSpy : public SimpleDPadDelegate {
public:
    // The direction goes into the recorded name, so a test can compare a whole sequence such as
    // dir3, dir0, hold18. The float argument is dropped.
    void didChangeDirectionTo(HudLayer*, int32_t dir, float) override { calls.push_back("dir" + std::to_string(dir)); }
    void isHoldingDirection(HudLayer*, int32_t dir, float) override { calls.push_back("hold" + std::to_string(dir)); }
    void simpleDPadTouchEnded(HudLayer*) override { calls.push_back("ended"); }
    // The Vec2 and float overloads record different names, so an expectation also pins which of
    // the two the HUD calls. The tests expect the float form, holdShoot.
    void didChangeShootingDir(HudLayer*, const engine::Vec2&) override { calls.push_back("shootPoint"); }
    void isHoldingShooting(HudLayer*, const engine::Vec2&) override { calls.push_back("holdShootPoint"); }
    void stopShooting(HudLayer*) override { calls.push_back("stop"); }
    void didChangeShootingDir(HudLayer*, float) override { calls.push_back("shoot"); }
    void isHoldingShooting(HudLayer*, float) override { calls.push_back("holdShoot"); }
    std::vector<std::string> calls;
};

// Builds a fresh battle for each test and leaves it running. Tests that need another game state or
// control mode set it themselves before the first touch.
class HudInputTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        build();
        stage->setm_nGameState(kGameStateRunning);
        tick(1);
    }
    void TearDown() override {
        // Static flags survive the fixture object, so a test that fails or returns with a finger
        // still down would otherwise hand a held stick to the next one.
        HudLayer::m_bIsHeld = HudLayer::m_bIsShooting = false;
        StageTest::TearDown();
    }
    // The left knob belongs to the move stick and the right one to the fire stick.
    engine::Sprite* leftKnob() const { return hud->getm_pLeftTouchSprite(); }
    engine::Sprite* rightKnob() const { return hud->getm_pRightTouchSprite(); }
    // Lets the knobs' 0.02 s moves finish.
    void settle() { tick(3); }
    void spyOn() { hud->setm_pDelegate(&spy); }

    // A fixture member is destroyed only after TearDown has run, so the HUD may keep pointing at
    // the spy for the whole test.
    DelegateSpy spy;
};

// ---- registration and the build ----------------------------------------------------------------

TEST_F(HudInputTest, TheSticksListenFromTheFadeInUntilTheHudLeaves) {
    auto* touches = engine::Director::getInstance()->getTouchDispatcher();
    EXPECT_TRUE(touches->hasDelegate(hud));
    ASSERT_NE(leftKnob(), nullptr);
    ASSERT_NE(rightKnob(), nullptr);
    EXPECT_NE(testsupport::findByFrame(hud, "n_shoubing_L02.png"), nullptr);
    EXPECT_NE(testsupport::findByFrame(hud, "n_shoubing_R02.png"), nullptr);
    EXPECT_NE(testsupport::findByFrame(hud, "n_shoubing_L.png"), nullptr);
    EXPECT_NE(testsupport::findByFrame(hud, "n_shoubing_R.png"), nullptr);
    EXPECT_EQ(leftKnob()->getPosition(), HudLayer::kMoveCentre);
    EXPECT_EQ(rightKnob()->getPosition(), HudLayer::kFireCentre);
    // Direction 1 is down, so the HUD starts out aiming down before any finger has touched it.
    EXPECT_EQ(hud->getm_eDir(), 1);
    EXPECT_EQ(hud->getm_pDirTouch()->count(), 0u);
    EXPECT_EQ(hud->getm_pFireTouch()->count(), 0u);

    // A HUD built but not yet in a scene that has finished its fade takes nothing.
    HudLayer* waiting = HudLayer::create();
    EXPECT_FALSE(touches->hasDelegate(waiting));

    // Replacing the running scene takes the HUD off the stage, and it has to unregister as it
    // leaves, or the dispatcher would keep sending touches to a HUD that is out of play.
    runScene(engine::Scene::create());
    EXPECT_FALSE(touches->hasDelegate(hud));
}

TEST_F(HudInputTest, AButtonOverAStickTakesTheTouchFirst) {
    // The same touch on a button lying over the move stick: the button swallows it.
    SpriteButton* button = SpriteButton::createWithFrameName("n_shoubing_L02.png");
    ASSERT_TRUE(button->hasFace());
    button->setPosition(HudLayer::kMoveCentre);
    hud->addChild(button, 5);
    touchBegan(1, 95, 95);
    EXPECT_FALSE(HudLayer::m_bIsHeld);
    touchEnded(1, 95, 95);
    button->removeFromParent();
    // The same point is pressed again with a new finger once the button is gone. This shows that
    // the button, and not the position, kept the stick from claiming the first touch.
    touchBegan(2, 95, 95);
    EXPECT_TRUE(HudLayer::m_bIsHeld);
    touchEnded(2, 95, 95);
}

// ---- the move stick ----------------------------------------------------------------------------

TEST_F(HudInputTest, TheMoveStickPointsTheHeroAndWalksHim) {
    struct Case {
        const char* name;
        float x, y;
        int32_t dir;
    };
    // Each finger is set against the stick's centre at (95, 95). For example (150, 40) is 55 right
    // and 55 below, an exact diagonal, and gives 18. Diagonals have codes of their own and are not
    // a combination of the four main ones.
    const Case cases[] = {
        {"right", 150, 95, 3},      {"below", 95, 40, 1},       {"left", 40, 95, 2},
        {"up", 95, 150, 0},         {"down-right", 150, 40, 18}, {"down-left", 40, 40, 12},
        {"up-left", 40, 150, 9},    {"up-right", 150, 150, 15},
    };
    for (const Case& c : cases) {
        touchBegan(1, c.x, c.y);
        EXPECT_EQ(hud->getm_eDir(), c.dir) << c.name;
        EXPECT_EQ(hero->getm_eDirection(), c.dir) << c.name;
        EXPECT_EQ(hero->getm_eCurActionState(), kHeroWalk) << c.name;
        EXPECT_FLOAT_EQ(hero->getm_fRadians(), hud->getm_fMoveRadians()) << c.name;
        EXPECT_FLOAT_EQ(hud->getm_fMoveRadiansCos(), std::cos(hud->getm_fMoveRadians())) << c.name;
        EXPECT_FLOAT_EQ(hud->getm_fMoveRadiansSin(), std::sin(hud->getm_fMoveRadians())) << c.name;
        // The finger lifts before the next case, so every direction is reached by a fresh press
        // and not by a drag from the previous one.
        touchEnded(1, c.x, c.y);
        EXPECT_EQ(hero->getm_eCurActionState(), kHeroStand) << c.name;
        EXPECT_EQ(hero->getm_eDirection(), c.dir) << c.name;  // he stands the way he walked
    }
    // Walking follows the stick: to the right, 137.5 px a second.
    const engine::Vec2 from = hero->getPosition();
    touchBegan(1, 150, 95);
    tick(60);
    EXPECT_NEAR(hero->getPositionX() - from.x, 137.5f, 0.05f);
    EXPECT_FLOAT_EQ(hero->getPositionY(), from.y);
    touchEnded(1, 150, 95);
}

TEST(HudStick, AnExactBoundaryKeepsTheLastDirection) {
    // These four angles can be held exactly in a float, so the call really lands on the boundary.
    // The previous direction passed in is 7, a code that no case in the table below yields, so
    // getting 7 back can only mean that it was kept.
    for (float edge : {33.75f, 56.25f, 123.75f, 146.25f}) {
        EXPECT_EQ(HudLayer::moveDirForDegrees(edge, 7), 7) << edge;
        EXPECT_EQ(HudLayer::moveDirForDegrees(-edge, 7), 7) << -edge;
    }
    struct Case {
        float degrees;
        int32_t dir;
    };
    // Sixteen sectors of 22.5 degrees, with positive angles pointing down the screen. The four
    // main directions include both of their edges: 11.25 still gives 3, while 11.26 gives 19. The
    // boundaries between the other sectors belong to neither side, so 33.74 gives 19, 33.76 gives
    // 18, and 33.75 itself is left to the test above.
    const Case cases[] = {
        {11.25f, 3},    {11.26f, 19},   {33.74f, 19},   {33.76f, 18},   {56.24f, 18},   {56.26f, 17},
        {78.75f, 1},    {101.25f, 1},   {123.74f, 11},  {123.76f, 12},  {146.24f, 12},  {146.26f, 13},
        {168.75f, 2},   {-168.75f, 2},  {-146.26f, 10}, {-146.24f, 9},  {-123.76f, 9},  {-123.74f, 8},
        {-101.25f, 0},  {-78.75f, 0},   {-56.26f, 14},  {-56.24f, 15},  {-33.76f, 15},  {-33.74f, 16},
        {-11.26f, 16},  {-11.25f, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(HudLayer::moveDirForDegrees(c.degrees, 7), c.dir) << c.degrees;
}

TEST_F(HudInputTest, ClaimsReachExactlyTheRim) {
    struct Case {
        float x, y;
        bool held, shooting;
    };
    // Both sticks reach 78 px from their centres, rim included. (173, 95) is exactly 78 from (95,
    // 95) and is claimed, while (173, 96) is about 78.006 away and is not. The fire stick is
    // centred on (722, 78), so x = 644 is its left rim and x = 800 its right one.
    const Case cases[] = {
        {173, 95, true, false}, {173, 96, false, false}, {17, 95, true, false}, {95, 173, true, false},
        {644, 78, false, true}, {644, 79, false, false}, {800, 78, false, true}, {400, 240, false, false},
    };
    for (const Case& c : cases) {
        touchBegan(1, c.x, c.y);
        EXPECT_EQ(HudLayer::m_bIsHeld, c.held) << c.x << "," << c.y;
        EXPECT_EQ(HudLayer::m_bIsShooting, c.shooting) << c.x << "," << c.y;
        touchEnded(1, c.x, c.y);
        EXPECT_FALSE(HudLayer::m_bIsHeld);
        EXPECT_FALSE(HudLayer::m_bIsShooting);
    }
}

TEST_F(HudInputTest, ATouchSlidingInNeverCounts) {
    spyOn();
    touchBegan(1, 300, 300);
    // Claiming happens only when a touch begins. This finger started outside both sticks, so
    // passing over their centres later changes nothing, and lifting it sends no call to the
    // delegate.
    touchMoved(1, 95, 95);
    touchMoved(1, 722, 78);
    EXPECT_FALSE(HudLayer::m_bIsHeld);
    EXPECT_FALSE(HudLayer::m_bIsShooting);
    touchEnded(1, 722, 78);
    EXPECT_TRUE(spy.calls.empty());
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroStand);
}

TEST_F(HudInputTest, TheKnobStaysOnTheRimAndFollowsTheFinger) {
    touchBegan(1, 120, 95);
    // A press moves the knob with a short action, so the position is read only after some ticks. A
    // drag places the knob at once, which is why the checks after the moves need no settling.
    settle();
    EXPECT_EQ(leftKnob()->getPosition(), (engine::Vec2{120, 95}));
    // The finger is 200 px right of the centre. The knob is held at 78 px in the same direction,
    // so it stops at x = 95 + 78 = 173.
    touchMoved(1, 295, 95);
    EXPECT_EQ(leftKnob()->getPosition(), (engine::Vec2{173, 95}));
    EXPECT_EQ(hud->getm_eDir(), 3);
    touchMoved(1, 95, -300);  // far below: on the rim below, and the direction follows
    EXPECT_TRUE(leftKnob()->getPosition().fuzzyEquals({95, 17}, 1e-3f));
    EXPECT_EQ(hud->getm_eDir(), 1);
    EXPECT_EQ(hero->getm_eDirection(), 1);
    touchEnded(1, 95, -300);
    settle();
    EXPECT_EQ(leftKnob()->getPosition(), HudLayer::kMoveCentre);
}

TEST_F(HudInputTest, WithTwoFingersTheHeroStandsOnlyWhenTheSecondLifts) {
    spyOn();
    touchBegan(1, 150, 95);
    // The second press re-aims at once, although the first finger still holds the stick: the list
    // below has dir0 straight after dir3.
    touchBegan(2, 95, 150);
    EXPECT_EQ(hud->getm_pDirTouch()->count(), 2u);
    touchMoved(1, 150, 40);  // each finger re-aims
    EXPECT_EQ(hud->getm_eDir(), 18);
    touchMoved(2, 40, 150);
    EXPECT_EQ(hud->getm_eDir(), 9);
    touchEnded(1, 150, 40);
    EXPECT_TRUE(HudLayer::m_bIsHeld);
    // A press reports dir and a drag reports hold. Lifting the first finger adds nothing, because
    // the other one still holds the stick.
    EXPECT_EQ(spy.calls, (std::vector<std::string>{"dir3", "dir0", "hold18", "hold9"}));
    // A cancelled touch has to release the stick just as a lifted one does, or the hero would walk
    // on with no finger down.
    touchCancelled(2, 40, 150);
    EXPECT_FALSE(HudLayer::m_bIsHeld);
    EXPECT_EQ(spy.calls.back(), "ended");
    EXPECT_EQ(spy.calls.size(), 5u);
}

TEST_F(HudInputTest, TheStickDelegateSteersTheHero) {
    touchBegan(1, 150, 95);
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroWalk);
    hero->changeAction(kHeroWalkFire, 3, false);  // the weapon manager's state survives a drag
    // The drag turns the hero but must leave his action alone. Setting plain walking here would
    // cut off the firing state.
    touchMoved(1, 95, 40);
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroWalkFire);
    EXPECT_EQ(hero->getm_eDirection(), 1);
    // Lifting the finger does replace the action, even the firing one, and keeps the last
    // direction.
    touchEnded(1, 95, 40);
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroStand);
    EXPECT_EQ(hero->getm_eDirection(), 1);
}

// ---- refusals and the tutorial's pointer -------------------------------------------------------

TEST_F(HudInputTest, TutorialStatesRefuseTheirSticks) {
    struct Case {
        int32_t state;
        bool move, fire;
    };
    // The two flags are independent: a lesson may open the move stick alone, both sticks or
    // neither. The won and failed states still accept both.
    const Case cases[] = {
        {kGameStateRunning, true, true},          {kGameStateTeaching, true, false},
        {kGameStateTeachingMove, true, false},    {kGameStateTeachingKillASp01, true, true},
        {kGameStateTeachingFillDanJia, true, false}, {kGameStateTeachingBombKill, false, false},
        {kGameStateTeachingUseJiQiang, true, true}, {kGameStateWin, true, true},
        {kGameStateFailed, true, true},
    };
    for (const Case& c : cases) {
        stage->setm_nGameState(c.state);
        touchBegan(1, 95, 95);
        touchBegan(2, 722, 78);
        EXPECT_EQ(HudLayer::m_bIsHeld, c.move) << c.state;
        EXPECT_EQ(HudLayer::m_bIsShooting, c.fire) << c.state;
        // Both fingers lift in every round, including those that were refused, so no claim carries
        // over into the next state.
        touchEnded(1, 95, 95);
        touchEnded(2, 722, 78);
    }
}

TEST_F(HudInputTest, InTheKillOneLessonAFireTouchRemovesThePointer) {
    for (int tag : {HudLayer::kFireLessonArrowTag, HudLayer::kFireLessonHintTag}) {
        engine::Sprite* s = engine::Sprite::create();
        hud->addChild(s, 100, tag);
    }
    stage->setm_nGameState(kGameStateTeachingMove);
    touchBegan(1, 722, 78);  // refused here: the pointer stays
    touchEnded(1, 722, 78);
    EXPECT_NE(hud->getChildByTag(HudLayer::kFireLessonArrowTag), nullptr);
    stage->setm_nGameState(kGameStateTeachingKillASp01);
    touchBegan(1, 722, 78);
    // Only a press that the fire stick accepts clears the lesson's sprites, and it takes both away
    // at once.
    EXPECT_EQ(hud->getChildByTag(HudLayer::kFireLessonArrowTag), nullptr);
    EXPECT_EQ(hud->getChildByTag(HudLayer::kFireLessonHintTag), nullptr);
    EXPECT_TRUE(HudLayer::m_bIsShooting);
    touchEnded(1, 722, 78);
}

TEST_F(HudInputTest, ATouchReachingTheHudResumesTheEnemies) {
    engine::Sprite* prompt = engine::Sprite::create();
    hud->addChild(prompt);
    hud->setTouchScreenToContinue(prompt);
    state->setStopSp01Move(true);
    touchBegan(1, 400, 240);  // claimed by no stick, still seen by the HUD
    EXPECT_FALSE(state->getStopSp01Move());
    // The prompt is hidden, and the same touch lets the enemies move again.
    EXPECT_FALSE(prompt->isVisible());
    touchEnded(1, 400, 240);

    // One a button takes first never reaches the HUD.
    SpriteButton* button = SpriteButton::createWithFrameName("n_shoubing_R.png");
    ASSERT_TRUE(button->hasFace());
    button->setPosition(400, 240);
    hud->addChild(button, 5);
    // The stop is set again because the first touch cleared it. It must still be set after the
    // button has taken the second touch at the same point.
    state->setStopSp01Move(true);
    touchBegan(2, 400, 240);
    EXPECT_TRUE(state->getStopSp01Move());
    touchEnded(2, 400, 240);
}

TEST_F(HudInputTest, AFreshFirePressStartsANewBurst) {
    WeaponManager* weapons = stage->getm_pWeaponManager();
    for (int32_t mode : {0, 1}) {
        state->m_nControlMode = mode;
        // The two counts tell the cases apart: 7 must drop to 0 on the first press, while 5 must
        // survive the second finger. Resetting on every finger would restart a burst that is
        // already under way.
        weapons->setm_nCurHasShootNum(7);
        touchBegan(1, 722, 78);
        EXPECT_EQ(weapons->getm_nCurHasShootNum(), 0) << mode;
        weapons->setm_nCurHasShootNum(5);
        touchBegan(2, 700, 90);  // a second finger on the held stick
        EXPECT_EQ(weapons->getm_nCurHasShootNum(), 5) << mode;
        EXPECT_EQ(hud->getm_pFireTouch()->count(), 2u);
        // The stick is let go by its last finger and not by the one that first claimed it.
        touchEnded(1, 722, 78);
        EXPECT_TRUE(HudLayer::m_bIsShooting) << mode;
        touchEnded(2, 700, 90);
        EXPECT_FALSE(HudLayer::m_bIsShooting) << mode;
    }
}

// ---- control modes -----------------------------------------------------------------------------

TEST_F(HudInputTest, AutomaticAimMakesTheFireStickAHeldButton) {
    spyOn();
    state->m_nControlMode = 0;
    touchBegan(1, 700, 60);
    touchMoved(1, 680, 40);
    settle();
    EXPECT_TRUE(HudLayer::m_bIsShooting);
    // In mode 0 the finger's position inside the stick has no effect: the knob stays centred, the
    // angle stays 0, and neither the press, the drag nor the lift reaches the delegate. Only the
    // shooting flag changes.
    EXPECT_EQ(rightKnob()->getPosition(), HudLayer::kFireCentre);
    EXPECT_FLOAT_EQ(hud->getm_fShootRadians(), 0.0f);
    touchEnded(1, 680, 40);
    EXPECT_FALSE(HudLayer::m_bIsShooting);
    EXPECT_TRUE(spy.calls.empty());
}

TEST_F(HudInputTest, TwinSticksAimWithTheFireStick) {
    state->m_nControlMode = 1;
    // This press is 48 px below the centre and so inside the rim, and the knob goes to the finger
    // itself. The drag to x = 1000 further down is cut back to 722 + 78 = 800.
    touchBegan(1, 722, 30);  // straight down
    settle();
    EXPECT_TRUE(HudLayer::m_bIsShooting);
    EXPECT_EQ(rightKnob()->getPosition(), (engine::Vec2{722, 30}));
    EXPECT_EQ(hero->getm_eDirection(), 1);
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroStandFire);  // the held stick fires
    EXPECT_FLOAT_EQ(hero->getm_fRadians(), hud->getm_fShootRadians());
    touchMoved(1, 1000, 78);  // far right: the knob on the rim, the hero faces right
    EXPECT_EQ(rightKnob()->getPosition(), (engine::Vec2{800, 78}));
    EXPECT_EQ(hero->getm_eDirection(), 3);

    // While the fire stick aims, the move stick only steers the walk.
    touchBegan(2, 95, 150);
    // Both sticks write the same HUD direction. It is 3 from the fire stick's aim to the right,
    // and the move finger pointing up must not overwrite it while that aim is held.
    EXPECT_EQ(hud->getm_eDir(), 3);
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroWalk);
    EXPECT_EQ(hero->getm_eDirection(), 3);
    EXPECT_FLOAT_EQ(hero->getm_fRadians(), 0.0f);
    touchMoved(1, 722, 150);  // aiming up while walking
    EXPECT_EQ(hero->getm_eDirection(), 0);
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroWalk);

    // The spy is put in only now, so its list holds nothing but what the lift causes.
    spyOn();
    touchEnded(1, 722, 150);
    EXPECT_FALSE(HudLayer::m_bIsShooting);
    EXPECT_EQ(spy.calls, (std::vector<std::string>{"stop"}));
    settle();
    EXPECT_EQ(rightKnob()->getPosition(), HudLayer::kFireCentre);
    touchEnded(2, 95, 150);
}

TEST_F(HudInputTest, DraggingInAutomaticAimTurnsTowardAnEnemyWithinRange) {
    struct Case {
        float distance;
        bool turns;
    };
    // The enemy stands at the hero's own height, so the distance is purely horizontal: 446 puts it
    // at x = 154 and the hero turns, 447 puts it at x = 153 and he does not.
    const Case cases[] = {{446.0f, true}, {447.0f, false}, {100.0f, true}};
    state->m_nControlMode = 0;
    stage->setm_nGameState(kGameStateTeachingMove);  // no enemy update: the enemy stays put
    for (const Case& c : cases) {
        hero->setPosition(600.0f, 300.0f);
        // He starts out facing down, which is neither the enemy's side nor the stick's, so an
        // unchanged direction is easy to tell from a turn.
        hero->changeAction(kHeroStand, kDirDown, false);
        Sp01* enemy = addWalkingSp01({600.0f - c.distance, 300.0f});  // to the hero's left
        ASSERT_NE(enemy, nullptr);
        spy.calls.clear();
        spyOn();
        touchBegan(1, 95, 150);
        touchMoved(1, 95, 160);  // up
        if (c.turns) {
            // The spy steers nobody, so this turn is made by the HUD itself. It also takes the
            // place of the delegate call: hold0 is missing here and present when the enemy is out
            // of range.
            EXPECT_EQ(hero->getm_eDirection(), kDirLeft) << c.distance;
            EXPECT_EQ(spy.calls, (std::vector<std::string>{"dir0"})) << c.distance;
        } else {
            EXPECT_EQ(hero->getm_eDirection(), kDirDown) << c.distance;
            EXPECT_EQ(spy.calls, (std::vector<std::string>{"dir0", "hold0"})) << c.distance;
        }
        EXPECT_EQ(hero->getm_eCurActionState(), kHeroStand);  // turning keeps the action
        touchEnded(1, 95, 160);
        // The enemy has to leave both the director's list and the scene. If the one at 446 stayed
        // listed, it would still be in range during the 447 round and the hero would turn.
        director->getm_pSp01s()->removeObject(enemy);
        enemy->removeFromParent();
    }
    // In the twin-stick mode a drag never turns toward an enemy.
    state->m_nControlMode = 1;
    addWalkingSp01({500.0f, 300.0f});
    // The stage is the delegate again, so the drag steers the hero. The enemy is 100 px to his
    // left and well within range, yet he faces down with the stick.
    hud->setm_pDelegate(stage);
    touchBegan(1, 95, 150);
    touchMoved(1, 95, 40);
    EXPECT_EQ(hero->getm_eDirection(), kDirDown);
    touchEnded(1, 95, 40);
}

TEST_F(HudInputTest, TheModeIsReadAtEachTouchEvent) {
    spyOn();
    state->m_nControlMode = 0;
    touchBegan(1, 722, 78);
    state->m_nControlMode = 1;  // switched in the pause dialog while the finger stays down
    touchMoved(1, 722, 30);
    // The press in mode 0 was silent, so the delegate gets a hold with no shoot before it. A
    // delegate must not rely on having seen the start.
    EXPECT_EQ(spy.calls, (std::vector<std::string>{"holdShoot"}));
    touchEnded(1, 722, 30);
    EXPECT_EQ(spy.calls.back(), "stop");
}

// ---- a battle replaced while fingers are down ------------------------------------------------

TEST_F(HudInputTest, FlagsDoNotOutliveTheirBattle) {
    touchBegan(1, 150, 95);
    touchBegan(2, 722, 78);
    ASSERT_TRUE(HudLayer::m_bIsHeld);
    ASSERT_TRUE(HudLayer::m_bIsShooting);
    // The scene is replaced with both fingers down: their ends never come.
    runScene(engine::Scene::create());
    EXPECT_FALSE(HudLayer::m_bIsHeld);
    EXPECT_FALSE(HudLayer::m_bIsShooting);
    // The touch sets must be emptied along with the flags, because no end event will come to take
    // these fingers out.
    EXPECT_EQ(hud->getm_pDirTouch()->count(), 0u);
    EXPECT_EQ(hud->getm_pFireTouch()->count(), 0u);
    // The old stage is released only after the last look at its HUD. From build() on, the
    // fixture's pointers refer to the new battle.
    engine::safeRelease(stage);

    // The next battle: nothing held, and the hero stands where he was put.
    build();
    stage->setm_nGameState(kGameStateRunning);
    const engine::Vec2 start = hero->getPosition();
    tick(30);
    EXPECT_FALSE(HudLayer::m_bIsHeld);
    EXPECT_FALSE(HudLayer::m_bIsShooting);
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroStand);
    EXPECT_EQ(hero->getPosition(), start);
    // The old fingers lift at last: the new HUD never claimed them.
    touchEnded(1, 150, 95);
    touchEnded(2, 722, 78);
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroStand);

    // Building a HUD clears flags a stray writer left.
    HudLayer::m_bIsHeld = HudLayer::m_bIsShooting = true;
    // Creating a HUD resets the shared flags even before it enters a scene, so creating one in the
    // middle of a battle would also drop the sticks of the HUD in play.
    HudLayer::create();
    EXPECT_FALSE(HudLayer::m_bIsHeld);
    EXPECT_FALSE(HudLayer::m_bIsShooting);
}

}  // namespace
