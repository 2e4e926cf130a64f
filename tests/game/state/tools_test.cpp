/*
 * Checks the stateless helpers in Tools and StringTools: calendar numbers, turning, clip names,
 * gun families, text splitting, random points and geometry. The tests are independent of each
 * other and mostly compare one call with a worked result. Those that set the clock, script random
 * draws or create nodes run on the StateTest fixture, and the purely computational ones are plain
 * tests. Several expectations pin unusual results, such as a day number that repeats, which saves
 * and the daily tasks depend on.
 */
#include <cmath>

#include "StateFixture.h"
#include "state/StringTools.h"
#include "state/Tools.h"
#include "engine/core/Node.h"

namespace statetest {
namespace {

using ToolsCalendar = StateTest;

// The number is (year - 2000) * 365 + month * 30 + day, without leap days. For 2015-07-15 that is
// 5475 + 210 + 15 = 5700. It can repeat, as on January 31 and February 1, or jump, as from 88 to
// 91 at the end of February.
TEST_F(ToolsCalendar, DayNumberUsesThirtyDayMonths) {
    struct Case {
        int y, m, d;
        int64_t day;
    };
    const Case cases[] = {
        {2015, 7, 15, 5700},          {2026, 1, 31, 26 * 365 + 61}, {2026, 2, 1, 26 * 365 + 61},
        {2026, 2, 28, 26 * 365 + 88}, {2026, 3, 1, 26 * 365 + 91},  {2000, 1, 1, 31},
    };
    for (const Case& k : cases) {
        engine::Clock::setFixed(unixOf(k.y, k.m, k.d), 0, 0);
        EXPECT_EQ(Tools::dayNow(), k.day) << k.y << "-" << k.m << "-" << k.d;
    }
    EXPECT_TRUE(logContains("year 0"));
}

// The day changes at local midnight: 23:00 plus two hours is 01:00 on the 11th, so the day part is
// 11 and not 10.
TEST_F(ToolsCalendar, DayNumberFollowsTheLocalZone) {
    // 23:00 UTC on the 10th is already the 11th two hours east.
    engine::Clock::setFixed(unixOf(2026, 5, 10, 23), 0, 2 * 3600);
    EXPECT_EQ(Tools::dayNow(), 26 * 365 + 5 * 30 + 11);
}

// The result is in seconds, built from 365-day years and 30-day months. It is not Unix time and is
// good for comparing with itself only.
TEST_F(ToolsCalendar, MillisecondNowCountsCalendarSeconds) {
    engine::Clock::setFixed(unixOf(2026, 3, 14, 0) + 3 * 3600 + 25 * 60 + 7, 0, 0);
    EXPECT_DOUBLE_EQ(Tools::millisecondNow(),
                     2026.0 * 31536000 + 3 * 2592000.0 + 14 * 86400.0 + 3 * 3600 + 25 * 60 + 7);
    // Midnight after a 31st equals the start of that 31st.
    engine::Clock::setFixed(unixOf(2026, 3, 31, 0), 0, 0);
    // March 31 is 3 * 30 + 31 = 121 and April 1 is 4 * 30 + 1 = 121, so the value falls back by 24
    // hours at this midnight. A span measured across it comes out a day short.
    const double start31 = Tools::millisecondNow();
    engine::Clock::setFixed(unixOf(2026, 4, 1, 0), 0, 0);
    EXPECT_DOUBLE_EQ(Tools::millisecondNow(), start31);
}

// The result need not lie between 0 and 360. From 350 by 11 it wraps to 1, but from 10 towards 350
// with a step of 30 it lands on the target as -10. Compare directions with that in mind.
TEST(ToolsTurning, StepsTheShorterWayRound) {
    struct Case {
        float current, target, step, result;
    };
    // A step larger than the remaining angle stops at the target: 100 to 95 by 10 gives 95. At
    // exactly 180 degrees apart, 170 to 350 turns upwards to 181; at 181 apart, 20 to 201 turns
    // downwards to 9.
    const Case cases[] = {
        {350, 10, 11, 1}, {100, 95, 10, 95},  {10, 350, 5, 5},          {10, 350, 30, -10},
        {0, 90, 11, 11},  {90, 90, 11, 90},   {-10, 20, 11, 361 - 360}, {170, 350, 11, 181},
        {20, 201, 11, 9}, {200, 20, 500, 20},
    };
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(Tools::getNextTendDegreesCurToWill_180(k.current, k.target, k.step), k.result)
            << k.current << " -> " << k.target << " by " << k.step;
}

// An unknown state, direction or model gives an empty name, so callers have to expect one.
TEST(ToolsClipNames, HeroAndGunClips) {
    EXPECT_EQ(Tools::getHeroAnimNameFromStateADir(0, 9), "stand_zshang2");
    EXPECT_EQ(Tools::getHeroAnimNameFromStateADir(2, 3), "stand_right");
    EXPECT_EQ(Tools::getHeroAnimNameFromStateADir(3, 19), "walk_yxia3");
    EXPECT_EQ(Tools::getHeroAnimNameFromStateADir(1, 5), "");
    EXPECT_EQ(Tools::getHeroAnimNameFromStateADir(4, 0), "");
    // The model picks the prefix, with one prefix for a whole family, and states 2 and 3 add
    // "fire" where 0 and 1 don't.
    EXPECT_EQ(Tools::getGunAnimName(6, 2, 1), "sdq_fire_down");
    EXPECT_EQ(Tools::getGunAnimName(17, 0, 3), "rpg_right");
    EXPECT_EQ(Tools::getGunAnimName(16, 3, 16), "jtl_fire_ys1");
    EXPECT_EQ(Tools::getGunAnimName(1, 0, 8), "jq_zs1");
    EXPECT_EQ(Tools::getGunAnimName(12, 1, 12), "sq_zx2");
    EXPECT_EQ(Tools::getGunAnimName(15, 2, 14), "jjq_fire_ys3");
    EXPECT_EQ(Tools::getGunAnimName(22, 0, 3), "");
    EXPECT_EQ(Tools::getGunAnimName(0, 0, 6), "");
}

// Models 0 to 15 repeat four families by remainder, so model 6 belongs with 2, 10 and 14. Models
// 16 and 17 are families of their own.
TEST(ToolsGunFamily, FamiliesByModel) {
    for (int g = 0; g < 16; ++g) {
        EXPECT_EQ(Tools::isShouQiang(g), g % 4 == 0) << g;
        EXPECT_EQ(Tools::isJiQiang(g), g % 4 == 1) << g;
        EXPECT_EQ(Tools::isSanDanQiang(g), g % 4 == 2) << g;
        EXPECT_EQ(Tools::isJujiQiang(g), g % 4 == 3) << g;
        EXPECT_FALSE(Tools::isJiaTeLing(g) || Tools::isHuojian(g));
    }
    EXPECT_TRUE(Tools::isJiaTeLing(16));
    EXPECT_TRUE(Tools::isHuojian(17));
    // These need a range check besides the remainder: 16, 20 and -4 all leave 0 when divided by 4,
    // 17 leaves 1 and 22 leaves 2, so the remainder alone would put them in a family.
    for (int g : {16, 17, 20, 22, -4})
        EXPECT_FALSE(Tools::isShouQiang(g) || Tools::isJiQiang(g) || Tools::isSanDanQiang(g) ||
                     Tools::isJujiQiang(g));
}

// The number of pieces is the number of delimiters plus one, so positions stay meaningful even
// when a piece is empty. The delimiter is matched as a whole string, and an empty one returns the
// text unsplit.
TEST(ToolsTexts, SplitKeepsEmptyPiecesAndNothingAfterTheLast) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Tools::split("a,b", ","), (V{"a", "b"}));
    EXPECT_EQ(Tools::split("a,,b", ","), (V{"a", "", "b"}));
    EXPECT_EQ(Tools::split("a,b,", ","), (V{"a", "b", ""}));
    EXPECT_EQ(Tools::split("", ","), (V{""}));
    EXPECT_EQ(Tools::split("drop_12", "drop_"), (V{"", "12"}));
    EXPECT_EQ(Tools::split("x--y", "--"), (V{"x", "y"}));
    EXPECT_EQ(Tools::split("abc", ""), (V{"abc"}));
    EXPECT_EQ(Tools::split("", ""), (V{""}));
}

// Unlike Tools::split, each character of the second argument is a delimiter by itself, and a run
// of them counts as one. A leading run still gives one empty piece, while a trailing run gives
// none.
TEST(ToolsTexts, SplitStringMergesDelimiterRuns) {
    using V = std::vector<std::string>;
    V out;
    StringTools::splitString(",a,,b,", ",", out);
    EXPECT_EQ(out, (V{"", "a", "b"}));
    out.clear();
    StringTools::splitString("zombie_max_3", "_", out);
    EXPECT_EQ(out, (V{"zombie", "max", "3"}));
    // Results are appended, so a caller that reuses the vector has to clear it first.
    out = {"keep"};
    StringTools::splitString("a;b,c", ",;", out);
    EXPECT_EQ(out, (V{"keep", "a", "b", "c"}));
    out.clear();
    StringTools::splitString("", ",", out);
    EXPECT_EQ(out, (V{""}));
    out.clear();
    StringTools::splitString("a,b", "", out);
    EXPECT_EQ(out, (V{"a,b"}));
    out.clear();
    // The whole text is one leading run, which leaves a single empty piece, the same as for an
    // empty text.
    StringTools::splitString(",,,", ",", out);
    EXPECT_EQ(out, (V{""}));
}

// The cut is at the first underscore, so the second part keeps any later ones. Without an
// underscore both calls return the whole text, so equal results mean that nothing was split.
TEST(ToolsTexts, FirstSecondSplitAndNumbers) {
    EXPECT_EQ(Tools::getFirstSplit_OfChar("12_hurt"), "12");
    EXPECT_EQ(Tools::getSecondSplit_OfChar("12_hurt_x"), "hurt_x");
    EXPECT_EQ(Tools::getFirstSplit_OfChar("plain"), "plain");
    EXPECT_EQ(Tools::getSecondSplit_OfChar("plain"), "plain");
    EXPECT_EQ(Tools::str2num("  42px"), 42);
    EXPECT_EQ(Tools::str2num("-7"), -7);
    EXPECT_EQ(Tools::str2num("x1"), 0);
    // Too large a number stops at the largest int instead of wrapping. Text without leading digits
    // gives 0, which can't be told apart from a real "0".
    EXPECT_EQ(Tools::str2num("99999999999"), 2147483647);
    int out = -1;
    EXPECT_TRUE(Tools::getCharLastNum("drop_3", "drop_", &out));
    EXPECT_EQ(out, 3);
    out = -1;
    // With no digits after the prefix the call reports false and leaves the output alone, so its
    // value counts only after a true result.
    EXPECT_FALSE(Tools::getCharLastNum("drop_", "drop_", &out));
    EXPECT_EQ(out, -1);
}

using ToolsRandom = StateTest;

TEST_F(ToolsRandom, PointsInCircleAndRect) {
    // The first draw is the distance beyond the minimum and the second the angle in degrees: 10 +
    // 7 = 17 at 90 degrees, straight up from the centre.
    engine::Random::script({7, 90});
    const engine::Vec2 p = Tools::createARandomPointInCircle({100, 100}, 20, 10);
    EXPECT_NEAR(p.x, 100.0f, 1e-3f);
    EXPECT_NEAR(p.y, 117.0f, 1e-3f);
    for (int i = 0; i < 500; ++i) {
        // The radius is cut to a whole number and the offset stays below it: 5.9 becomes 5, so the
        // distance is 15 to 19.
        const engine::Vec2 q = Tools::createARandomPointInCircle({0, 0}, 5.9f, 15);
        const float d = q.length();
        EXPECT_GE(d, 15.0f - 1e-3f);
        EXPECT_LT(d, 20.0f);
    }
    // The fraction of the origin is lost on an axis that draws: 10.5 with a draw of 13 gives 23,
    // not 23.5.
    engine::Random::script({13, 4});
    const engine::Vec2 r = Tools::createARandomPointInRect({10.5f, 20.25f, 100, 50});
    EXPECT_FLOAT_EQ(r.x, 23.0f);
    EXPECT_FLOAT_EQ(r.y, 24.0f);
    // Narrower than a pixel: the origin on that axis, and no division by zero.
    engine::Random::script({13, 4});
    const engine::Vec2 thin = Tools::createARandomPointInRect({10, 20, 0.5f, 0});
    EXPECT_FLOAT_EQ(thin.x, 10.0f);
    EXPECT_FLOAT_EQ(thin.y, 20.0f);
    // ...the origin itself, not its whole part; a wide axis beside it still draws.
    engine::Random::script({13, 4});
    const engine::Vec2 sliver = Tools::createARandomPointInRect({10.75f, 20.5f, 0.9f, 50});
    EXPECT_FLOAT_EQ(sliver.x, 10.75f);
    // 24 is 20 plus the second draw. The thin x axis thus still uses up the first draw, even
    // though its result doesn't depend on it.
    EXPECT_FLOAT_EQ(sliver.y, 24.0f);
    // A radius of 0 must not end in a division by zero; the point then lies exactly at the minimum
    // distance.
    engine::Random::script({3, 0});
    const engine::Vec2 c = Tools::createARandomPointInCircle({0, 0}, 0.0f, 10);
    EXPECT_NEAR(c.length(), 10.0f, 1e-3f);
}

TEST_F(ToolsRandom, SpreadAngleDistribution) {
    // Despite its name this is a tenth of the largest int. Adding 5 to a multiple of it puts the
    // draw just inside the next band.
    const int third = 2147483647 / 10;
    struct Case {
        int draw;
        float angle;
    };
    // The angles are in radians: 0.01745 is one degree and 0.0349 two. The bands starting at 0 and
    // 1 tenths give one degree, those at 4 and 5 give two, and those at 2 and 9 give none.
    const Case cases[] = {{0, 0.017453292f},
                          {third + 5, 0.017453292f},
                          {2 * third + 5, 0.0f},
                          {4 * third + 5, 0.034906585f},
                          {5 * third + 5, 0.034906585f},
                          {9 * third + 5, 0.0f}};
    for (const Case& k : cases) {
        engine::Random::script({k.draw});
        EXPECT_FLOAT_EQ(Tools::getRandomDEGREEN1_2(), k.angle) << k.draw;
    }
}

TEST(ToolsShapes, FormationRows) {
    const auto three = Tools::createOrderPointFromStartPos({0, 0}, 0.0f, 3, 5);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_NEAR(three[0].y, 5.0f, 1e-4f);
    EXPECT_NEAR(three[1].y, 0.0f, 1e-4f);
    EXPECT_NEAR(three[2].y, -5.0f, 1e-4f);
    // An even row is not evenly spread about its centre: with a spacing of 2 the outer points are
    // at 4 and -4, where even gaps would put them at 3 and -3.
    const auto four = Tools::createOrderPointFromStartPos({0, 0}, 0.0f, 4, 2);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_NEAR(four[0].y, 4.0f, 1e-4f);
    EXPECT_NEAR(four[3].y, -4.0f, 1e-4f);
    EXPECT_EQ(Tools::createOrderPointFromStartPos({0, 0}, 0.0f, 5, 8).size(), 5u);
    const auto seven = Tools::createOrderPointFromStartPos({1, 1}, 1.5707963f, 7, 2);
    ASSERT_EQ(seven.size(), 7u);
    // The row stands across the direction of flight. Turned by 90 degrees, the first of seven
    // points is three spacings of 2 to the left: 1 - 6 = -5.
    EXPECT_NEAR(seven[0].x, 1.0f - 6.0f, 1e-3f);  // left of an upward shot
    // A count of 6 has no formation and gives an empty list, so callers can't index the result
    // without checking its size.
    EXPECT_TRUE(Tools::createOrderPointFromStartPos({0, 0}, 0.0f, 6, 5).empty());
}

// Both control points are 60 above the start: 100 gives 160 and 80 gives 140. Going right they sit
// at a quarter and half of the way across, going left at half and three quarters.
TEST(ToolsShapes, DropArcControlPoints) {
    engine::Vec2 c1, c2;
    EXPECT_TRUE(Tools::createTwoBezierPoint_dropGoods({0, 100}, {40, 80}, &c1, &c2));
    EXPECT_FLOAT_EQ(c1.x, 10.0f);
    EXPECT_FLOAT_EQ(c2.x, 20.0f);
    EXPECT_FLOAT_EQ(c1.y, 160.0f);
    EXPECT_FLOAT_EQ(c2.y, 160.0f);
    Tools::createTwoBezierPoint_dropGoods({0, 80}, {-40, 100}, &c1, &c2);
    EXPECT_FLOAT_EQ(c1.x, -20.0f);
    EXPECT_FLOAT_EQ(c2.x, -30.0f);
    EXPECT_FLOAT_EQ(c1.y, 140.0f);
    // A straight drop has no width to divide, and both points stay on the start's x.
    Tools::createTwoBezierPoint_dropGoods({5, 80}, {5, 10}, &c1, &c2);
    EXPECT_FLOAT_EQ(c1.x, 5.0f);
    EXPECT_FLOAT_EQ(c2.x, 5.0f);
}

using ToolsNodes = StateTest;

TEST_F(ToolsNodes, MapPositionsAndAnimationBoxes) {
    // The result is the middle of the tile, and rows count from the top while y grows upwards: x =
    // 2 * 32 + 16 = 80, y = 640 - 16 = 624.
    const engine::Vec2 p = Tools::TiledMapPos_to_FixPos(2, 0, {32, 32}, {320, 640});
    EXPECT_FLOAT_EQ(p.x, 80.0f);
    EXPECT_FLOAT_EQ(p.y, 624.0f);
    engine::Node* node = engine::Node::create();
    node->retain();
    node->setPosition({100, 200});
    // The box is relative to the node and scaled before it is moved: 100 - 10 * 1.5 = 85, with a
    // width of 20 * 1.5 = 30.
    const engine::Rect plain = Tools::getRectFromMigAnim({-10, 5, 20, 30}, node, 1.5f, 1.0f);
    EXPECT_FLOAT_EQ(plain.origin.x, 85.0f);
    EXPECT_FLOAT_EQ(plain.origin.y, 205.0f);
    EXPECT_FLOAT_EQ(plain.size.width, 30.0f);
    // A negative scale swaps left and right, so the new left edge comes from the box's old right
    // edge, 10 * -1.5 = -15. The width has to stay positive.
    const engine::Rect mirrored = Tools::getRectFromMigAnim({-10, 5, 20, 30}, node, -1.5f, 1.0f);
    EXPECT_FLOAT_EQ(mirrored.origin.x, 100.0f - 1.5f * 10.0f);
    EXPECT_FLOAT_EQ(mirrored.size.width, 30.0f);
    node->release();
}

// The grandchild is the point of this test: a walk over the direct children alone would leave it
// running.
TEST_F(ToolsNodes, PauseAndResumeWalkTheWholeTree) {
    engine::Node* root = engine::Node::create();
    root->retain();
    engine::Node* child = engine::Node::create();
    engine::Node* grandChild = engine::Node::create();
    root->addChild(child);
    child->addChild(grandChild);
    Tools::pauseAllChildren(root);
    EXPECT_TRUE(root->isPaused());
    EXPECT_TRUE(child->isPaused());
    EXPECT_TRUE(grandChild->isPaused());
    Tools::resumeAllChildren(root);
    EXPECT_FALSE(grandChild->isPaused());
    EXPECT_FALSE(root->isPaused());
    // A null root has to be accepted and do nothing; the test passes if the call returns.
    Tools::pauseAllChildren(nullptr);
    root->release();
}

}  // namespace
}  // namespace statetest
