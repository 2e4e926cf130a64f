/*
 * Checks how the hero turns angles into one of sixteen facings, picks body and gun clips, places
 * the gun and the hit boxes, moves against walls, aims by itself and completes the move lesson.
 * Most tests build a battle through the fixture, set the hero's state and the HUD's controls, run
 * frames and read the hero back. The held and shooting flags are static in HudLayer and outlive a
 * test, so the tests that raise them lower them again at the end. The aim and lesson tests run in
 * the teaching move state, where no enemy moves to disturb the positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "BattleFixture.h"
#include "actors/Hero.h"
#include "actors/Sp01.h"
#include "battle/Sp01Boss.h"
#include "battle/Sp01Pool.h"
#include "animation/MigFrame.h"
#include "animation/MigSprite.h"
#include "animation/MigSpriteNode.h"
#include "battle/HudLayer.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"

namespace {

using battletest::StageTest;

class HeroTest : public StageTest {
protected:
    // Gives an empty name when the node or its clip is missing, so a comparison fails with
    // readable text instead of a crash.
    static std::string clipOf(const MigSpriteNode* node) {
        return node && node->getCurrentSprite() ? node->getCurrentSprite()->getName() : std::string();
    }
    std::string bodyClip() const { return clipOf(hero->getm_pBodyAnim()); }
    std::string gunClip() const { return clipOf(hero->getm_pGunAnim()); }

    // Walks the hero along the HUD's move angle for one step, as the sticks would set it.
    void aimMove(float radians) {
        hud->setm_fMoveRadians(radians);
        hud->setm_fMoveRadiansCos(std::cos(radians));
        hud->setm_fMoveRadiansSin(std::sin(radians));
    }
};

// ---- facings -----------------------------------------------------------------------------------

TEST(HeroFacing, ScreenAnglesGiveTheirSectors) {
    struct Case {
        float degrees;
        int32_t facing;
    };
    // Sectors are 22.5 degrees wide and centred on multiples of 22.5, with y pointing down, so 90
    // is facing 1, down. A shared edge goes to the straight facing where one is next to it (11.25
    // gives 3, 78.75 gives 1) and otherwise to the sector nearer 0 (33.75 gives 19).
    const Case cases[] = {
        {0.0f, 3},      {11.25f, 3},    {11.26f, 19},   {33.75f, 19},   {33.76f, 18},   {56.25f, 18},
        {56.26f, 17},   {78.74f, 17},   {78.75f, 1},    {90.0f, 1},     {101.25f, 1},   {101.26f, 11},
        {123.75f, 11},  {123.76f, 12},  {146.25f, 12},  {146.26f, 13},  {168.74f, 13},  {168.75f, 2},
        {180.0f, 2},    {-11.25f, 3},   {-11.26f, 16},  {-33.75f, 16},  {-33.76f, 15},  {-56.25f, 15},
        {-56.26f, 14},  {-78.74f, 14},  {-78.75f, 0},   {-101.25f, 0},  {-101.26f, 8},  {-123.75f, 8},
        {-123.76f, 9},  {-146.25f, 9},  {-146.26f, 10}, {-168.74f, 10}, {-168.75f, 2},  {-180.0f, 2},
        {200.0f, 2},
    };
    // The 7 is a fallback that no row expects. 200 is not wrapped round to -160, which would give
    // 10; it falls to 2, left.
    for (const Case& c : cases) EXPECT_EQ(Hero::dirForDegrees(c.degrees, 7), c.facing) << c.degrees;
    // NaN fails every ordered comparison, so no sector matches and the fallback comes back.
    EXPECT_EQ(Hero::dirForDegrees(std::nanf(""), 7), 7);
}

TEST_F(HeroTest, AnglesAndPointsTurnIntoFacings) {
    build();
    // y points up on the map, so a positive angle is up the screen.
    EXPECT_EQ(hero->getDir_From_To_Point(0.0f), 3);
    EXPECT_EQ(hero->getDir_From_To_Point(static_cast<float>(M_PI / 2)), 0);
    EXPECT_EQ(hero->getDir_From_To_Point(static_cast<float>(-M_PI / 2)), 1);
    EXPECT_EQ(hero->getDir_From_To_Point(static_cast<float>(M_PI)), 2);
    // The sign is turned for the screen: -45 degrees on the map is 45 on the screen, which lies in
    // sector 18.
    EXPECT_EQ(hero->getDir_From_To_Point(static_cast<float>(-M_PI / 4)), 18);
    // The two-point form keeps the angle as the hero's radians.
    EXPECT_EQ(hero->getDir_From_To_Point(engine::Vec2{100, 100}, engine::Vec2{50, 150}), 9);
    // The difference is (-50, 50), 135 degrees on the map; as -135 on the screen it lies in sector
    // 9, between -146.25 and -123.75.
    EXPECT_FLOAT_EQ(hero->getm_fRadians(), static_cast<float>(3 * M_PI / 4));
}

// ---- set-up ------------------------------------------------------------------------------------

TEST_F(HeroTest, SetUpStandsFacingDownWithHiddenRingAndGlow) {
    build();
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroStand);
    EXPECT_EQ(hero->getm_eDirection(), kDirDown);
    EXPECT_EQ(bodyClip(), "stand_down");
    EXPECT_EQ(gunClip(), "sq_down");  // the new game's slot 0 holds pistol 0
    // A new game has the first hero in use, whose animations are the "_1" pair.
    ASSERT_EQ(state->m_nFirstHeroState, 2);
    EXPECT_EQ(hero->getm_pBodyAnim()->getXmlName(), "anim/hero_1.dat");
    EXPECT_EQ(hero->getm_pGunAnim()->getXmlName(), "anim/guns_1.dat");
    // Both animations report to the hero, which is how the end of a firing clip reaches
    // animationDone().
    EXPECT_EQ(hero->getm_pBodyAnim()->getKeyFrameEventHandle(), hero);
    EXPECT_EQ(hero->getm_pGunAnim()->getKeyFrameEventHandle(), hero);

    engine::ProgressTimer* ring = hero->getm_pAndBulletProgressTimer();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible());
    EXPECT_EQ(ring->getPosition(), (engine::Vec2{0, 40}));
    EXPECT_EQ(ring->getZOrder(), 100);
    EXPECT_NE(testsupport::findByFrame(ring, "jiazai02.png"), nullptr);
    engine::Node* backing = testsupport::findByFrame(ring, "jiazai01.png");
    ASSERT_NE(backing, nullptr);
    EXPECT_EQ(backing->getZOrder(), -1);
    hero->updateAndBulletProgress(0.25f);
    EXPECT_FLOAT_EQ(ring->getPercentage(), 25.0f);

    ASSERT_NE(hero->getm_pInvincibleSprite(), nullptr);
    EXPECT_NE(testsupport::findByFrame(hero, "fz05.png"), nullptr);
    EXPECT_FALSE(hero->getm_pInvincibleSprite()->isVisible());
    EXPECT_EQ(hero->getm_pInvincibleSprite()->getZOrder(), -1);

    for (const char* line : {"Hero::init-start", "Hero::init-start-01", "Hero::init-start-1", "Hero::init-start-2",
                             "Hero::init-start-3", "Hero::init-end"}) {
        EXPECT_TRUE(logContains(line)) << line;
    }
    EXPECT_FALSE(logContains("Hero::init-start-02"));
}

TEST_F(HeroTest, HitPointsAndSpeedByTheHeroInUse) {
    struct Case {
        int32_t first, second;
        const char* body;
        const char* gun;
        float speed, hpFactor;
    };
    // A state of 2 marks the hero in use. The second hero walks 1.1 times as fast (137.5 to
    // 151.25) and has 1.2 times the health; a second state of 1 leaves the first hero's figures.
    const Case cases[] = {
        {1, 0, "anim/hero0.dat", "anim/guns0.dat", 137.5f, 1.0f},
        {2, 1, "anim/hero_1.dat", "anim/guns_1.dat", 137.5f, 1.0f},
        {1, 2, "anim/hero0.dat", "anim/guns0.dat", 151.25f, 1.2f},
    };
    for (const Case& c : cases) {
        state->m_nFirstHeroState = c.first;
        state->m_nSecondHeroState = c.second;
        Hero* h = Hero::create();
        ASSERT_NE(h, nullptr);
        const float base = state->getCurSkillUpdateValue(3);
        // With a base of 0 the health checks below would hold for any factor.
        ASSERT_GT(base, 0.0f);
        EXPECT_EQ(h->getm_pBodyAnim()->getXmlName(), c.body) << c.first << c.second;
        EXPECT_EQ(h->getm_pGunAnim()->getXmlName(), c.gun) << c.first << c.second;
        EXPECT_FLOAT_EQ(h->getm_fWalkSpeed(), c.speed) << c.first << c.second;
        EXPECT_FLOAT_EQ(h->getm_fMaxHP(), base * c.hpFactor) << c.first << c.second;
        EXPECT_FLOAT_EQ(h->getm_fHP(), base * c.hpFactor) << c.first << c.second;
        EXPECT_FALSE(h->isHeroHasAHeroState(0));
    }
}

// ---- boxes and the gun's place ------------------------------------------------------------------

TEST_F(HeroTest, TheGunSitsOnTheBodysAttackBoxCornerAndBoxesFollowTheHero) {
    build();
    hero->setPosition(300.0f, 200.0f);
    hero->changeAction(kHeroWalk, 18, false);
    // The boxes belong to the current frame, so the frames are fetched after the action has picked
    // its clips.
    MigFrame* body = hero->getm_pBodyAnim()->getCurrentFrame();
    MigFrame* gun = hero->getm_pGunAnim()->getCurrentFrame();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(gun, nullptr);
    const engine::Rect red = body->getRectRed();
    const engine::Rect green = body->getRectGreen();
    ASSERT_GT(red.size.height, 0.0f);
    ASSERT_GT(green.size.width, 0.0f);

    // Places the gun on the body, and so comes before updateGunBoundingBox(), whose result
    // contains the gun's position.
    hero->rightGunAndBodyPosition();
    EXPECT_EQ(hero->getm_rBodyRedRect().origin, (engine::Vec2{300 + red.origin.x, 200 + red.origin.y}));
    EXPECT_EQ(hero->getm_rBodyGreenRect().origin, (engine::Vec2{300 + green.origin.x, 200 + green.origin.y}));
    EXPECT_EQ(hero->getm_rBodyGreenRect().size.width, green.size.width);
    // With y up this is the top left corner of the attack box: the origin raised by the height.
    const engine::Vec2 mount{red.origin.x, red.origin.y + red.size.height};
    EXPECT_EQ(hero->getm_pGunAnim()->getPosition(), mount);

    hero->updateGunBoundingBox();
    // The muzzle box is measured from the gun, the gun from the body, so both offsets are added to
    // the hero's place.
    const engine::Rect muzzle = gun->getRectRed();
    EXPECT_EQ(hero->getm_rGunRedRect().origin,
              (engine::Vec2{300 + muzzle.origin.x + mount.x, 200 + muzzle.origin.y + mount.y}));
    EXPECT_EQ(hero->getm_rGunRedRect().size.width, muzzle.size.width);

    // A mirrored body leaves the gun where it was.
    hero->getm_pGunAnim()->setPosition(5.0f, 5.0f);
    hero->getm_pBodyAnim()->setScaleX(-1.0f);
    hero->rightGunAndBodyPosition();
    EXPECT_EQ(hero->getm_pGunAnim()->getPosition(), (engine::Vec2{5, 5}));
    // Mirroring turns a span from x to x + w into one from -(x + w) to -x: with x 10 and w 20 the
    // box starts at 300 - 30 = 270.
    EXPECT_EQ(hero->getm_rBodyRedRect().origin.x, 300 - (red.origin.x + red.size.width));
}

// ---- states and clips --------------------------------------------------------------------------

TEST_F(HeroTest, AnUnchangedActionLeavesTheClipsRunningAndForceRestartsThem) {
    build();
    // Moves both clips off 0, so that a restart can be told from clips left running.
    tick(5);
    const float body = hero->getm_pBodyAnim()->getElapsed();
    const float gun = hero->getm_pGunAnim()->getElapsed();
    ASSERT_GT(body, 0.0f);
    ASSERT_GT(gun, 0.0f);
    hero->changeAction(kHeroStand, kDirDown, false);
    EXPECT_FLOAT_EQ(hero->getm_pBodyAnim()->getElapsed(), body);
    EXPECT_FLOAT_EQ(hero->getm_pGunAnim()->getElapsed(), gun);
    hero->changeAction(kHeroStand, kDirDown, true);
    EXPECT_FLOAT_EQ(hero->getm_pBodyAnim()->getElapsed(), 0.0f);
    EXPECT_FLOAT_EQ(hero->getm_pGunAnim()->getElapsed(), 0.0f);
}

TEST_F(HeroTest, ClipsFollowStateAndFacingAndHurtKeepsThem) {
    build();
    struct Case {
        int32_t state, direction;
        const char* body;
        const char* gun;
        // 0 repeats the clip without end; a firing clip has 1, so it plays once and its end
        // returns the hero to standing or walking.
        uint32_t gunLoops;
    };
    // Row order matters: the hurt and death rows expect the clips started by the stand row before
    // them, although the hero's state and facing do change.
    const Case cases[] = {
        {kHeroWalk, 18, "walk_yxia2", "sq_yx2", 0},
        {kHeroStandFire, 9, "stand_zshang2", "sq_fire_zs2", 1},
        {kHeroWalkFire, 3, "walk_right", "sq_fire_right", 1},
        {kHeroStand, 0, "stand_up", "sq_up", 0},
        // Hurt and death show what was playing.
        {kHeroHurt, 2, "stand_up", "sq_up", 0},
        {kHeroDie, 12, "stand_up", "sq_up", 0},
    };
    for (const Case& c : cases) {
        hero->changeAction(c.state, c.direction, false);
        EXPECT_EQ(hero->getm_eCurActionState(), c.state);
        EXPECT_EQ(hero->getm_eDirection(), c.direction);
        EXPECT_EQ(bodyClip(), c.body) << c.state << "/" << c.direction;
        EXPECT_EQ(gunClip(), c.gun) << c.state << "/" << c.direction;
        EXPECT_EQ(hero->getm_pBodyAnim()->getLoopCount(), 0u);
        EXPECT_EQ(hero->getm_pGunAnim()->getLoopCount(), c.gunLoops) << c.state;
    }
}

TEST_F(HeroTest, TheEndOfAFiringClipGoesBackToWalkingOrStanding) {
    build();
    struct Case {
        int32_t from;
        bool held, shooting;
        int32_t after;
    };
    // After a firing clip only the move stick counts, so walking fire with the fire stick held
    // still ends in walking. After hurt both sticks count and firing can resume. Walking and death
    // are left alone by a finished clip.
    const Case cases[] = {
        {kHeroStandFire, false, false, kHeroStand}, {kHeroStandFire, true, false, kHeroWalk},
        {kHeroWalkFire, false, true, kHeroStand},   {kHeroWalkFire, true, true, kHeroWalk},
        {kHeroHurt, true, true, kHeroWalkFire},     {kHeroHurt, true, false, kHeroWalk},
        {kHeroHurt, false, true, kHeroStandFire},   {kHeroHurt, false, false, kHeroStand},
        {kHeroWalk, false, false, kHeroWalk},       {kHeroDie, true, true, kHeroDie},
    };
    for (const Case& c : cases) {
        hero->changeAction(c.from, 16, true);
        HudLayer::m_bIsHeld = c.held;
        HudLayer::m_bIsShooting = c.shooting;
        hero->animationDone(hero->getm_pGunAnim());
        EXPECT_EQ(hero->getm_eCurActionState(), c.after) << c.from << c.held << c.shooting;
        EXPECT_EQ(hero->getm_eDirection(), 16);
    }
    HudLayer::m_bIsHeld = HudLayer::m_bIsShooting = false;
    // Through the animation itself: the gun's firing clip plays once and then the hero stands.
    hero->changeAction(kHeroStandFire, kDirDown, false);
    ASSERT_TRUE(tickUntil([this] { return hero->getm_eCurActionState() == kHeroStand; }, 120));
    EXPECT_EQ(gunClip(), "sq_down");
}

// ---- movement ----------------------------------------------------------------------------------

TEST_F(HeroTest, WalksAtItsSpeedAndFasterWithTheBoost) {
    struct Case {
        int32_t secondHero;
        bool boost;
        float perSecond;
    };
    // Each row multiplies the base speed at most once: 137.5 * 1.1 = 151.25 for the second hero,
    // 137.5 * 1.3 = 178.75 with the boost.
    const Case cases[] = {{0, false, 137.5f}, {2, false, 151.25f}, {0, true, 137.5f * 1.3f}};
    for (const Case& c : cases) {
        // The hero takes its speed from this state when it is created, so it is set before build()
        // and each row gets a battle of its own.
        state->m_nSecondHeroState = c.secondHero;
        build();
        stage->setm_nGameState(kGameStateRunning);
        if (c.boost) stage->addAutoSkill(2);
        aimMove(0.0f);
        hero->setPosition(300.0f, 400.0f);
        hero->changeAction(kHeroWalk, 3, false);
        tick(1);
        EXPECT_NEAR(hero->getPositionX() - 300.0f, c.perSecond / 60.0f, 1e-3) << c.secondHero << c.boost;
        EXPECT_NEAR(hero->getStep().x, c.perSecond / 60.0f, 1e-3);
        tick(59);
        EXPECT_NEAR(hero->getPositionX() - 300.0f, c.perSecond, 0.05) << c.secondHero << c.boost;
        EXPECT_FLOAT_EQ(hero->getPositionY(), 400.0f);
        // Drops this row's stage so that the next build() starts afresh.
        engine::safeRelease(stage);
    }
    // The boosted frame is the figure the battle is tuned for.
    EXPECT_NEAR(137.5f * 1.3f / 60.0f, 2.98f, 0.005f);
}

TEST_F(HeroTest, StatesThatMoveAndStatesThatStand) {
    build();
    stage->setm_nGameState(kGameStateRunning);
    aimMove(static_cast<float>(M_PI / 2));  // up the map
    struct Case {
        int32_t state;
        bool held;
        bool moves;
    };
    // Walking and walking fire move even with the stick free, since the state alone decides; the
    // hurt state moves only while the stick is held.
    const Case cases[] = {
        {kHeroStand, true, false},   {kHeroWalk, false, true},  {kHeroStandFire, true, false},
        {kHeroWalkFire, false, true}, {kHeroHurt, true, true},  {kHeroHurt, false, false},
        {kHeroDie, true, false},
    };
    for (const Case& c : cases) {
        hero->setPosition(300.0f, 300.0f);
        hero->changeAction(c.state, 0, true);
        HudLayer::m_bIsHeld = c.held;
        tick(1);
        EXPECT_EQ(hero->getPositionY() > 300.0f, c.moves) << c.state << c.held;
    }
    HudLayer::m_bIsHeld = false;
}

TEST_F(HeroTest, StepsKeepTheMarginsAndSlideAlongWalls) {
    build("map/walls.tmx");
    const float w = StageScene::m_FMapWidth;
    const float h = StageScene::m_FMapHeight;
    ASSERT_FLOAT_EQ(w, 1280.0f);
    ASSERT_FLOAT_EQ(h, 640.0f);
    struct Case {
        const char* name;
        engine::Vec2 from, step, to;
    };
    // x and y are tried apart, and a refused part is dropped whole: from x 25 a step of -10 would
    // reach 15, so x stays 25 while y goes from 300 to 306. The right and top edges can be reached
    // (1255 + 5 = 1260), the bottom one cannot (21 - 1 = 20 is refused). The upright begins at x
    // 800, and touching it is refused too.
    const Case cases[] = {
        {"free", {300, 300}, {3, -4}, {303, 296}},
        {"left margin keeps x, applies y", {25, 300}, {-10, 6}, {25, 306}},
        {"right edge reachable", {w - 25, 300}, {5, 0}, {w - 20, 300}},
        {"beyond the right edge", {w - 20, 300}, {0.5f, 0}, {w - 20, 300}},
        {"top edge reachable", {300, h - 21}, {0, 1}, {300, h - 20}},
        {"bottom margin", {300, 21}, {0, -1}, {300, 21}},
        {"into the upright: slides along y", {795, 250}, {10, 5}, {795, 255}},
        {"onto the lintel from below: slides along x", {750, 295}, {4, 10}, {754, 295}},
        {"a wall's border counts as wall", {795, 250}, {5, 0}, {795, 250}},
        {"the inner corner stops", {795, 295}, {10, 10}, {795, 295}},
        {"a map corner stops", {25, 25}, {-10, -10}, {25, 25}},
    };
    for (const Case& c : cases) {
        hero->setPosition(c.from);
        hero->checkCollidesToAddPos(c.step);
        EXPECT_EQ(hero->getPosition(), c.to) << c.name;
    }
}

TEST_F(HeroTest, WalkingDiagonallyIntoTheUprightRunsAlongIt) {
    build("map/walls.tmx");
    stage->setm_nGameState(kGameStateRunning);
    aimMove(static_cast<float>(M_PI / 4));  // up and to the right
    hero->setPosition(790.0f, 220.0f);
    hero->changeAction(kHeroWalk, 15, false);
    // Each frame moves about 1.62 px on either axis. x reaches 799.72 after six frames and the
    // seventh step would cross 800, so it is refused whole; y goes on to about 252.4 by frame 20.
    // This is why the bounds allow a gap of a step before the wall.
    tick(20);
    EXPECT_LT(hero->getPositionX(), 800.0f);
    EXPECT_GE(hero->getPositionX(), 797.0f);
    EXPECT_GT(hero->getPositionY(), 250.0f);
    EXPECT_LT(hero->getPositionY(), 300.0f);
    tick(60);  // then into the corner under the lintel, where it stays
    EXPECT_LT(hero->getPositionX(), 800.0f);
    EXPECT_LT(hero->getPositionY(), 300.0f);
    EXPECT_GT(hero->getPositionY(), 297.0f);
}

// ---- automatic aim -----------------------------------------------------------------------------

TEST_F(HeroTest, AutomaticAimTurnsTheHeroTowardTheNearestEnemy) {
    build();
    stage->setm_nGameState(kGameStateTeachingMove);  // hero and HUD run, enemies stay put
    hero->setPosition(600.0f, 300.0f);
    struct Case {
        int32_t mode;
        float distance;
        int32_t facing;
    };
    // Mode 0 aims by itself and mode 1 does not, even at 100 px. The reach ends between 446 and
    // 447 px.
    const Case cases[] = {{0, 446.0f, kDirRight}, {0, 447.0f, kDirDown}, {1, 100.0f, kDirDown}};
    for (const Case& c : cases) {
        state->m_nControlMode = c.mode;
        hero->changeAction(kHeroStand, kDirDown, false);
        Sp01* enemy = addWalkingSp01({600.0f + c.distance, 300.0f});
        ASSERT_NE(enemy, nullptr);
        tick(5);
        EXPECT_EQ(hero->getm_eDirection(), c.facing) << c.mode << "/" << c.distance;
        EXPECT_EQ(hero->getm_eCurActionState(), kHeroStand);
        // Taken out of the director's list as well as off the map, so the next row has no leftover
        // enemy to aim at.
        director->getm_pSp01s()->removeObject(enemy);
        enemy->removeFromParent();
    }
}

TEST_F(HeroTest, FiringInAutomaticAimAimsAtTheTarget) {
    build();
    stage->setm_nGameState(kGameStateTeachingMove);
    state->m_nControlMode = 0;
    hero->setPosition(600.0f, 300.0f);
    hero->setm_fRadians(0.0f);
    HudLayer::m_bIsShooting = true;
    // No target: the aim is the hero's own angle.
    tick(1);
    EXPECT_FLOAT_EQ(hero->getm_fAimRadians(), 0.0f);
    // 200 px straight above the hero, well within reach, which makes the angle pi/2.
    addWalkingSp01({600.0f, 500.0f});
    tick(1);
    EXPECT_FLOAT_EQ(hero->getm_fAimRadians(), static_cast<float>(M_PI / 2));
    EXPECT_FLOAT_EQ(hero->getm_fRadians(), static_cast<float>(M_PI / 2));
    // With the move stick free, the walk direction follows the hero's angle a frame later.
    tick(1);
    EXPECT_FLOAT_EQ(hud->getm_fMoveRadians(), static_cast<float>(M_PI / 2));
    // The move stick held: the walk keeps its own direction.
    hud->setm_fMoveRadians(1.0f);
    HudLayer::m_bIsHeld = true;
    tick(1);
    EXPECT_FLOAT_EQ(hud->getm_fMoveRadians(), 1.0f);
    HudLayer::m_bIsHeld = HudLayer::m_bIsShooting = false;
    // Not firing: the facing turns, the angles stay.
    hero->setm_fRadians(0.0f);
    hero->setm_fAimRadians(0.0f);
    tick(1);
    EXPECT_EQ(hero->getm_eDirection(), kDirUp);
    EXPECT_FLOAT_EQ(hero->getm_fRadians(), 0.0f);
    EXPECT_FLOAT_EQ(hero->getm_fAimRadians(), 0.0f);
}

// ---- the move lesson ---------------------------------------------------------------------------

class MoveLessonTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        build();
        stage->setm_nGameState(kGameStateTeachingMove);
        // The lesson finds its pictures by tag. Plain sprites under the same tags let the tests
        // see whether they were removed.
        for (int tag : {1111, 1112, 1113}) map->addChild(engine::Sprite::create(), 2147483000, tag);
        for (int tag : {1129, 1130}) hud->addChild(engine::Sprite::create(), 99, tag);
        aimMove(0.0f);  // walking to the right, away from the lesson's ring
    }
    // True only when all five tags are gone; a single one left makes it false.
    bool lessonPicturesGone() const {
        for (int tag : {1111, 1112, 1113})
            if (map->getChildByTag(tag)) return false;
        for (int tag : {1129, 1130})
            if (hud->getChildByTag(tag)) return false;
        return true;
    }
};

TEST_F(MoveLessonTest, ArrivingWithin20PxStartsTheShootingStep) {
    // 21 px right of the ring's centre at 1080, and the walk to the right leads further out, so
    // this frame must not count as an arrival.
    hero->setPosition(1080.0f + 21.0f, 455.0f);
    hero->changeAction(kHeroWalk, 3, false);
    tick(1);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingMove);
    EXPECT_FALSE(lessonPicturesGone());
    EXPECT_EQ(hud->getChildByTag(1114), nullptr);

    // 19 px is inside the limit. The step of about 2.29 px in the same frame would end at 21.29,
    // so the distance is taken before the hero moves.
    hero->setPosition(1080.0f + 19.0f, 455.0f);
    tick(1);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingKillASp01);
    EXPECT_TRUE(lessonPicturesGone());
    engine::Node* arrow = hud->getChildByTag(1114);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getZOrder(), 100);
    EXPECT_NE(testsupport::findByFrame(arrow, "jiantou.png"), nullptr);
    engine::Node* hint = hud->getChildByTag(1115);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getPosition(), (engine::Vec2{721, 224.5f}));
    EXPECT_EQ(hint->getZOrder(), 101);
    // The arrow bobs between 155 and 175.
    float low = 1000.0f, high = 0.0f;
    // Seventy frames, a little over a second, take in both ends of the bob. Positions are sampled
    // once a frame, hence the tolerance of 0.5.
    for (int i = 0; i < 70; ++i) {
        tick(1);
        low = std::min(low, arrow->getPositionY());
        high = std::max(high, arrow->getPositionY());
    }
    EXPECT_NEAR(low, 155.0f, 0.5f);
    EXPECT_NEAR(high, 175.0f, 0.5f);
    // The hero walked on in the frame he arrived.
    EXPECT_GT(hero->getPositionX(), 1099.0f);
}

TEST_F(MoveLessonTest, ArrivingSendsTheLessonsEnemyFromTheFirstEntry) {
    director->addASp01ToPool(kSp01Girl);
    Sp01* pooled = static_cast<Sp01*>(director->getPool(kSp01Girl)->getm_pSp01s()->objectAtIndex(0));
    hero->setPosition(1080.0f + 19.0f, 455.0f);
    hero->changeAction(kHeroWalk, 3, false);
    tick(1);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingKillASp01);
    auto* enemy = dynamic_cast<Sp01*>(map->getChildByTag(StageScene::kTeachingSp01Tag));
    ASSERT_EQ(enemy, pooled);
    EXPECT_EQ(enemy->getSpawnName(), "boy_10");
    EXPECT_EQ(enemy->getPosition(), map->getm_pEntrys().front());
    // The order falls as y rises, so an enemy lower on the screen is drawn over one higher up: y
    // 100 gives 2147483547.
    EXPECT_EQ(enemy->getZOrder(), 2147483647 - static_cast<int>(enemy->getPositionY()));
    EXPECT_TRUE(director->getm_pSp01s()->containsObject(enemy));
    EXPECT_FALSE(logContains("move lesson: no enemy"));
}

TEST_F(MoveLessonTest, WithoutAnEnemyToSendTheLessonGoesOn) {
    // The fixture's waves pool no enemy of the lesson's kind: one is made for it. A pooled one
    // still on the map is not sent twice.
    for (bool pooled : {false, true}) {
        // The first pass has moved the lesson on, so its state is set back, and the log emptied,
        // before the second.
        stage->setm_nGameState(kGameStateTeachingMove);
        clearLog();
        if (pooled) {
            // The enemy sent in the first pass still carries the lesson's tag and would be found
            // by the second pass's search.
            if (engine::Node* made = map->getChildByTag(StageScene::kTeachingSp01Tag)) made->removeFromParent();
            director->addASp01ToPool(kSp01Girl);
            // Taken from the pool and put on the map, the enemy counts as busy, and the lesson has
            // to leave it there.
            Sp01* busy = director->getPool(kSp01Girl)->getASp01();
            map->addChild(busy);
        }
        hero->setPosition(1080.0f + 19.0f, 455.0f);
        hero->changeAction(kHeroWalk, 3, false);
        tick(1);
        EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingKillASp01) << pooled;
        auto* sent = dynamic_cast<Sp01*>(map->getChildByTag(StageScene::kTeachingSp01Tag));
        if (pooled) {
            EXPECT_EQ(sent, nullptr);
            EXPECT_TRUE(logContains("Hero", "move lesson: no enemy of kind 3")) << pooled;
        } else {
            ASSERT_NE(sent, nullptr);
            EXPECT_EQ(sent->getKind(), kSp01Girl);
            EXPECT_EQ(sent->getPosition(), map->getm_pEntrys().front());
            EXPECT_TRUE(director->getm_pSp01s()->containsObject(sent));
        }
    }
}

TEST_F(MoveLessonTest, AMapWithoutEntryPointsSendsNoEnemy) {
    // Loading refuses such a map; the lesson does not rely on that.
    map->setm_pEntrys({});
    // An enemy is ready in the pool, so the missing entry point alone keeps it from being sent.
    director->addASp01ToPool(kSp01Girl);
    hero->setPosition(1080.0f + 19.0f, 455.0f);
    hero->changeAction(kHeroWalk, 3, false);
    tick(1);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingKillASp01);
    EXPECT_EQ(map->getChildByTag(StageScene::kTeachingSp01Tag), nullptr);
    EXPECT_TRUE(logContains("Hero", "move lesson: no enemy of kind 3"));
}

TEST_F(MoveLessonTest, OnlyTheMoveLessonWatchesTheRing) {
    stage->setm_nGameState(kGameStateRunning);
    // Right on the ring's centre, where the move lesson would count an arrival at once.
    hero->setPosition(1080.0f, 455.0f);
    hero->changeAction(kHeroWalk, 3, false);
    tick(1);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateRunning);
    EXPECT_FALSE(lessonPicturesGone());
}

// ---- protection glow ---------------------------------------------------------------------------

TEST_F(HeroTest, TheGlowShowsExactlyWhileProtected) {
    build();
    stage->setm_nGameState(kGameStateRunning);
    hero->addOneHeroState(0);
    tick(1);
    EXPECT_TRUE(hero->getm_pInvincibleSprite()->isVisible());
    // This makes 178 of the 180 frames of a 3 s protection; the four after it make 182, passing
    // the end with room for rounding.
    tick(177);  // 2.97 s
    EXPECT_TRUE(hero->getm_pInvincibleSprite()->isVisible());
    tick(4);
    EXPECT_FALSE(hero->isHeroHasAHeroState(0));
    EXPECT_FALSE(hero->getm_pInvincibleSprite()->isVisible());
}

}  // namespace
