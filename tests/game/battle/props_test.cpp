// Drop points, the props manager and the pickups: boxes, coins, gems, gun gifts and the blast.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "actors/Prop.h"
#include "animation/MigSpriteNode.h"
#include "battle/DropPointInfo.h"
#include "engine/core/Director.h"
#include "engine/draw/Sprite.h"
#include "engine/system/AudioEngine.h"
#include "engine/system/Random.h"

namespace {

using battletest::StageTest;

// Fixture with a built, running stage, no props on the ground and the hero out of reach. A test
// drops what it needs near (500, 300) and then moves the hero there.
class PropsTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The stage, the map and the hero are used from here on, so the build comes before the
        // state changes below.
        build();
        stage->setm_nGameState(kGameStateRunning);
        state->setStopSp01Move(true);  // the waves stay out of the way
        // The map's gun gifts are left out but where a test asks for them.
        for (engine::Ref* r : *props()->getm_pProps()) static_cast<Prop*>(r)->removeFromParentAndCleanup(true);
        // The manager's list is separate from the node tree, so a prop has to leave both. The list
        // is cleared only after the loop that walks over it.
        props()->getm_pProps()->removeAllObjects();
        far();
    }

    ppavger* props() const { return stage->getm_pSp01PP(); }
    size_t propCount() const { return props()->getm_pProps()->count(); }
    // The index must be below propCount(), and the cast relies on the manager's list holding
    // nothing but props.
    Prop* prop(size_t i) const { return static_cast<Prop*>(props()->getm_pProps()->objectAtIndex(i)); }
    std::vector<Prop*> propsOfKind(int32_t kind) const {
        std::vector<Prop*> out;
        for (engine::Ref* r : *props()->getm_pProps()) {
            auto* p = static_cast<Prop*>(r);
            if (p->getm_nClass_Id() == kind) out.push_back(p);
        }
        return out;
    }
    // The hero far from everything the tests drop near (500, 300).
    void far() { hero->setPosition(1200.0f, 600.0f); }
    // Counts the exact path over the effects recorded so far, not just those since the last tick.
    int effectCount(const std::string& path) const {
        int n = 0;
        for (const std::string& p : engine::AudioEngine::getInstance()->playedEffectPaths()) n += p == path ? 1 : 0;
        return n;
    }
    // For props that a test still reads after the manager has dropped them. The added reference is
    // given back in TearDown.
    Prop* keep(Prop* p) {
        kept.push_back(p);
        p->retain();
        return p;
    }
    void TearDown() override {
        for (Prop* p : kept) p->release();
        StageTest::TearDown();
    }
    // Owns one reference for each entry, taken in keep().
    std::vector<Prop*> kept;
};

// ---- drop points ------------------------------------------------------------------------------

TEST_F(PropsTest, AHealPointDropsEachTimeItIsNamedAtTwoPoints) {
    // Two different draws give two different points of the area (600, 100, 96, 64).
    engine::Random::script({0, 0, 2147483646, 2147483646});
    // The four scripted draws serve two drops: 0 and 0 place the first, the two large values the
    // second. Point numbers start at 1, so this is the map's entry 0.
    stage->initDropPoint(1, 0);
    stage->initDropPoint(1, 0);
    ASSERT_EQ(propCount(), 2u);
    const engine::Rect area{600.0f, 100.0f, 96.0f, 64.0f};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(prop(i)->getm_nClass_Id(), kDropAddHp);
        EXPECT_TRUE(area.containsPoint(prop(i)->getPosition()));
        // A box from a drop point appears where it will lie, with no flight from a start to an
        // end.
        EXPECT_EQ(prop(i)->getPosition(), prop(i)->getm_pEndPos());
    }
    EXPECT_NE(prop(0)->getPosition(), prop(1)->getPosition());
    // The stored 30 is no roll: both came.
    auto* point = static_cast<DropPointInfo*>(map->getm_pDropPoints()->objectAtIndex(0));
    EXPECT_EQ(point->getm_pDropGood()->getm_nProbability(), 30);
}

TEST_F(PropsTest, DropPointGoodsByName) {
    struct Case {
        const char* name;
        size_t props;
        int32_t kind;
        int32_t value;
    };
    const Case cases[] = {
        {"drop_2", 1, kDropCoins, 50},     // the coins good carries its count
        {"drop_3", 1, kDropJiatelin, 0},   // the last of several properties wins
        {"drop", 0, 0, 0},                 // no number
        {"drop_0", 0, 0, 0},
        {"drop_4", 0, 0, 0},               // past the map's points
        {"drop_99", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Empties the list so that the count after the next call belongs to this case alone.
        props()->getm_pProps()->removeAllObjects();
        // The number after the underscore in the name chooses the drop point. Names that lead to
        // no point leave the list empty.
        director->createASp01(0.0f, c.name, 1, {0.0f, 0.0f});
        ASSERT_EQ(propCount(), c.props) << c.name;
        if (c.props == 0) continue;
        EXPECT_EQ(prop(0)->getm_nClass_Id(), c.kind) << c.name;
        EXPECT_EQ(prop(0)->getm_nValue(), c.value) << c.name;
    }
}

TEST_F(PropsTest, TheLastMatchingPropertyWinsAndOthersAreIgnored) {
    engine::ValueMap object;
    object["x"] = engine::Value(10.0f);
    object["y"] = engine::Value(20.0f);
    object["width"] = engine::Value(30.0f);
    object["height"] = engine::Value(40.0f);
    object["add_movespeed"] = engine::Value(7);
    object["colour"] = engine::Value(3);
    // This key comes last both by insertion and in alphabetical order, after add_movespeed and the
    // unknown colour.
    object["drop_coins"] = engine::Value(50);
    DropPointInfo* point = DropPointInfo::create();
    ASSERT_TRUE(point->init(object, 2));
    // The second argument of init() is the number counted from 1, so 2 is stored as index 1.
    EXPECT_EQ(point->getIndex(), 1);
    ASSERT_NE(point->getm_pDropGood(), nullptr);
    EXPECT_EQ(point->getm_pDropGood()->getm_eType(), kDropCoins);
    // For coins the 50 goes into the count and the probability is fixed at 100; for the heal point
    // above, the property's 30 is the probability.
    EXPECT_EQ(point->getm_pDropGood()->getm_nProbability(), 100);
    EXPECT_EQ(point->getm_pDropGood()->getm_nNum(), 50);
}

// ---- the manager's depth and removal ------------------------------------------------------------

TEST_F(PropsTest, PickupsGoOnAtTheSingleDepthAndAreSortedNextFrame) {
    // Floats between 2^30 and 2^31 are 128 apart, so 2147483348 is rounded to the nearest
    // multiple, 2147483392. The depth given at creation is therefore coarse, and neighbours can
    // share one.
    Prop* gem = props()->createSunShine({500.0f, 300.0f}, {500.0f, 300.0f});
    // 2^31 - 300 in single precision is 2147483392, below the saturation.
    EXPECT_EQ(gem->getZOrder(), 2147483392);
    // A negative y would push the depth past the largest 32-bit int: 2^31 + 1000 does not fit, so
    // the value stops at 2147483647.
    Prop* high = props()->createSunShine({500.0f, -1000.0f}, {500.0f, -1000.0f});
    EXPECT_EQ(high->getZOrder(), 2147483647);  // saturated
    // The manager's per-frame sort works out the depth afresh, now exact to the unit: 2147483347
    // for y 300.
    tick(1);
    EXPECT_EQ(gem->getZOrder(), 2147483647 - 300);
    EXPECT_EQ(high->getZOrder(), 2147483647);
    // Sorted by its y the blast would get 2147483047. It keeps the top depth instead, even while
    // it falls.
    Prop* blast = props()->createFullScreenBomb2({500.0f, 600.0f}, {500.0f, 300.0f});
    EXPECT_EQ(blast->getZOrder(), 2147483647);
    tick(10);
    EXPECT_EQ(blast->getZOrder(), 2147483647);
    EXPECT_LT(blast->getPositionY(), 600.0f);
}

TEST_F(PropsTest, AFinishedBlastIsCleanedUpAHealBoxIsNot) {
    Prop* blast = keep(props()->createFullScreenBomb2({500.0f, 600.0f}, {500.0f, 300.0f}));
    // 0.3 s of fall, 1.2 s of blast pictures.
    ASSERT_TRUE(tickUntil([&] { return blast->getParent() == nullptr; }, 200));
    // Fall and blast last 1.5 s, about 90 frames, well inside the limit of 200. The state stays at
    // exploding, so removal cannot be told from the state.
    EXPECT_EQ(blast->getm_eCurActionState(), kPropBombExploding);
    EXPECT_EQ(blast->getChildrenCount(), 0u);
    EXPECT_EQ(blast->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(propCount(), 0u);

    stage->initDropPoint(1, 0);
    Prop* box = keep(prop(0));
    tick(1);
    const size_t children = box->getChildrenCount();
    // Only raises a flag; the manager takes the box off during the next tick. The child count is
    // read beforehand to compare with.
    box->setm_bRemove(true);
    tick(1);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_EQ(propCount(), 0u);
    EXPECT_EQ(box->getChildrenCount(), children);  // taken off without cleanup
    tick(5);  // nothing runs on what was taken off
}

// ---- drop-point boxes ---------------------------------------------------------------------------

TEST_F(PropsTest, ABoxOpensAfterItsDelayAndIsTakenOnlyOnceOpen) {
    DropGood* good = DropGood::create(kDropAddHp, 30, 0);
    // The last argument is the delay in frames. For the first 119 updates the box stays hidden,
    // and update 120 starts the opening.
    Prop* box = props()->createDropPointGoods(good, {500.0f, 300.0f}, {500.0f, 300.0f}, 120);
    ASSERT_NE(box->getm_pAnim(), nullptr);
    EXPECT_FLOAT_EQ(box->getm_fLifeLength(), 600.0f);
    tick(119);
    EXPECT_FALSE(box->getm_pAnim()->isVisible());
    EXPECT_EQ(findByFrame("zi_wuzi.png"), nullptr);
    // On the box while it opens: not taken.
    hero->setPosition(500.0f, 300.0f);
    tick(1);
    EXPECT_TRUE(box->getm_pAnim()->isVisible());
    EXPECT_NE(findByFrame("zi_wuzi.png"), nullptr);
    // -1 marks a delay that has run out.
    EXPECT_EQ(box->getm_nDelayCount(), -1);
    EXPECT_EQ(box->getm_eCurActionState(), kPropAppearing);
    // The opening animation and the lying box are two nodes, and one is shown at a time: they swap
    // when the state turns to on the ground.
    EXPECT_FALSE(box->getm_pSprite()->isVisible());
    EXPECT_FALSE(box->getm_bRemove());
    // Lowered so that there is room for the heal to show as a rise.
    hero->setm_fHP(1.0f);
    ASSERT_TRUE(tickUntil([&] { return box->getm_eCurActionState() == kPropOnGround; }, 300));
    EXPECT_FALSE(box->getm_pAnim()->isVisible());
    EXPECT_TRUE(box->getm_pSprite()->isVisible());
    // The hero has been standing on the box all along, so the first update after the opening is
    // enough to take it.
    tick(1);
    EXPECT_EQ(effectCount("raw/jiequ.mp3"), 1);
    EXPECT_EQ(propCount(), 0u);
    EXPECT_GT(hero->getm_fHP(), 1.0f);
}

TEST_F(PropsTest, ABoxIsTakenUnderFiftyPixels) {
    const struct {
        float dx;
        bool taken;
    } cases[] = {{49.9f, true}, {50.0f, false}, {0.0f, true}};
    for (const auto& c : cases) {
        props()->getm_pProps()->removeAllObjects();
        // The hero still stands where the last case left him and would take the new box as soon as
        // it opens.
        far();
        Prop* box = props()->createDropPointGoods(DropGood::create(kDropCoins, 100, 50), {500.0f, 300.0f},
                                                  {500.0f, 300.0f}, 0);
        ASSERT_TRUE(tickUntil([&] { return box->getm_eCurActionState() == kPropOnGround; }, 300));
        // Read when the box is open and the hero still far away, so the difference below is this
        // box's 50 coins.
        const int32_t coins = state->getCoinsValue();
        // Same y as the box, so dx is the whole distance. The limit itself is outside: 49.9 takes
        // the box and 50 does not.
        hero->setPosition(500.0f + c.dx, 300.0f);
        tick(1);
        EXPECT_EQ(propCount(), c.taken ? 0u : 1u) << c.dx;
        EXPECT_EQ(state->getCoinsValue(), coins + (c.taken ? 50 : 0)) << c.dx;
    }
}

TEST_F(PropsTest, ABoxWithNoDelayOpensAtItsFirstUpdate) {
    Prop* box = props()->createDropPointGoods(DropGood::create(kDropAddHurt, 5, 0), {500.0f, 300.0f},
                                              {500.0f, 300.0f}, 0);
    EXPECT_FALSE(box->getm_pAnim()->isVisible());
    // Even with a delay of 0 the animation does not start on creation; it takes one update.
    tick(1);
    EXPECT_TRUE(box->getm_pAnim()->isVisible());
    EXPECT_NE(findByFrame("zi_wuzi.png"), nullptr);
}

TEST_F(PropsTest, AnUntouchedBoxGoesWithoutEffect) {
    Prop* box = props()->createDropPointGoods(DropGood::create(kDropAddHurt, 5, 0), {500.0f, 300.0f},
                                              {500.0f, 300.0f}, 0);
    ASSERT_TRUE(tickUntil([&] { return box->getm_eCurActionState() == kPropOnGround; }, 300));
    // The last second of its 600, at 1/64 s a frame.
    box->setm_fLifeLength(1.0f);
    // 1/64 is exact in binary, so 63 steps leave exactly 1/64 of the second and the next step
    // reaches zero. Steps of 1/60 would carry rounding errors and could miss the frame.
    tick(63, 1.0f / 64.0f);
    EXPECT_EQ(propCount(), 1u);
    tick(1, 1.0f / 64.0f);
    EXPECT_EQ(propCount(), 0u);
    // Expiry must not count as a pickup: neither the skill nor the pickup sound may appear.
    EXPECT_FALSE(stage->isHasAutoSkill(kDropAddHurt));
    EXPECT_EQ(effectCount("raw/jiequ.mp3"), 0);
}

// ---- coins and gems -----------------------------------------------------------------------------

TEST_F(PropsTest, ACoinFliesItsCurveToTenPixelsBelowItsEnd) {
    Prop* coin = props()->createCoins({500.0f, 300.0f}, {560.0f, 280.0f});
    // The flight lasts about 24 frames: at 12 the coin is above its start, at 23 still flying and
    // at 25 on the ground.
    tick(12);
    EXPECT_GT(coin->getPositionY(), 300.0f);  // over the top of its curve
    tick(11);
    EXPECT_EQ(coin->getm_eCurActionState(), kPropAppearing);
    tick(2);
    EXPECT_EQ(coin->getm_eCurActionState(), kPropOnGround);
    EXPECT_EQ(coin->getPosition(), (engine::Vec2{560.0f, 270.0f}));
    EXPECT_NE(findByFrame("add_jinbi03.png"), nullptr);  // 0.2 s a picture
}

TEST_F(PropsTest, ACoinIsTakenWithinNinetyPixels) {
    const struct {
        float dx;
        bool taken;
    } cases[] = {{90.0f, true}, {91.0f, false}};
    for (const auto& c : cases) {
        props()->getm_pProps()->removeAllObjects();
        far();
        // The end is given as y 310 because a coin lands 10 lower. It then lies at y 300, level
        // with the hero, and dx is the whole distance.
        Prop* coin = props()->createCoins({500.0f, 310.0f}, {500.0f, 310.0f});
        tick(25);
        ASSERT_EQ(coin->getm_eCurActionState(), kPropOnGround);
        const int32_t coins = state->getCoinsValue();
        // Here the limit belongs to the reach: 90 takes the coin and 91 does not, unlike the box,
        // whose 50 is already too far.
        hero->setPosition(500.0f + c.dx, 300.0f);
        tick(1);
        EXPECT_EQ(coin->getm_eCurActionState(), c.taken ? kPropCollected : kPropOnGround) << c.dx;
        // Payment comes at the end of the flight to the hero, not at the touch: 0.1 s is 6 frames,
        // and one more is allowed.
        tick(7);  // 0.1 s of flight
        EXPECT_EQ(state->getCoinsValue(), coins + (c.taken ? 5 : 0)) << c.dx;
        EXPECT_EQ(propCount(), c.taken ? 0u : 1u) << c.dx;
    }
}

TEST_F(PropsTest, WithTheMagnetACoinComesFromAnywhereOnceLanded) {
    state->m_bHasXijin = true;
    // The hero is over 1300 pixels from where the coin lands, far beyond the usual 90.
    hero->setPosition(20.0f, 620.0f);
    Prop* coin = props()->createCoins({1200.0f, 40.0f}, {1200.0f, 40.0f});
    // The magnet leaves a coin alone while it is still flying its curve; the pull starts one
    // update after landing.
    tick(23);
    EXPECT_EQ(coin->getm_eCurActionState(), kPropAppearing);
    ASSERT_TRUE(tickUntil([&] { return coin->getm_eCurActionState() != kPropAppearing; }, 3));
    EXPECT_EQ(coin->getm_eCurActionState(), kPropOnGround);
    tick(1);
    EXPECT_EQ(coin->getm_eCurActionState(), kPropCollected);
    const int32_t coins = state->getCoinsValue();
    // 0.3 s of flight, its first 1/60 s in the frame that started it.
    tick(16);
    // 0.3 s is 18 frames. The starting frame and these 16 make 17, so the payment falls on the
    // next one.
    EXPECT_EQ(state->getCoinsValue(), coins);
    tick(1);
    EXPECT_EQ(state->getCoinsValue(), coins + 5);
}

TEST_F(PropsTest, ACoinLiesFiveHundredFramesThenFadesStillCollectable) {
    Prop* coin = props()->createCoins({500.0f, 310.0f}, {500.0f, 310.0f});
    ASSERT_TRUE(tickUntil([&] { return coin->getm_eCurActionState() == kPropOnGround; }, 60));
    tick(499);
    EXPECT_EQ(coin->getm_eCurActionState(), kPropOnGround);
    // The 500 frames are counted from the landing, so this tick is the last of them and starts the
    // fade.
    tick(1);
    EXPECT_EQ(coin->getm_eCurActionState(), kPropFading);
    // Halfway through the 10 s fade the coin is paler, yet the hero can still take it.
    tick(5 * 60);
    EXPECT_LT(static_cast<engine::Sprite*>(coin->getm_pSprite())->getOpacity(), 255);
    const int32_t coins = state->getCoinsValue();
    hero->setPosition(500.0f, 300.0f);
    tick(10);
    EXPECT_EQ(state->getCoinsValue(), coins + 5);
    EXPECT_EQ(propCount(), 0u);

    // Untouched, it is gone after its 10 s.
    far();
    Prop* other = keep(props()->createCoins({500.0f, 310.0f}, {500.0f, 310.0f}));
    ASSERT_TRUE(tickUntil([&] { return other->getm_eCurActionState() == kPropFading; }, 600));
    // The fade is 600 frames long: after 598 the coin is still listed, and after 602 it has gone
    // without paying.
    tick(10 * 60 - 2);
    EXPECT_EQ(propCount(), 1u);
    tick(4);
    EXPECT_EQ(propCount(), 0u);
    EXPECT_EQ(state->getCoinsValue(), coins + 5);
}

TEST_F(PropsTest, ACoinTakenWhileFadingIsPaidOnce) {
    // Kept, because the callback is called on this coin by hand below and its state must stay
    // readable once the manager has let it go.
    Prop* coin = keep(props()->createCoins({500.0f, 310.0f}, {500.0f, 310.0f}));
    ASSERT_TRUE(tickUntil([&] { return coin->getm_eCurActionState() == kPropFading; }, 600));
    tick(60);
    ASSERT_NE(coin->getActionByTag(Prop::kFadeTag), nullptr);
    const int32_t coins = state->getCoinsValue();
    hero->setPosition(500.0f, 300.0f);
    // A single update both marks the coin as collected and stops the fade. A fade left running
    // would reach the same callback at its own end.
    tick(1);
    ASSERT_EQ(coin->getm_eCurActionState(), kPropCollected);
    EXPECT_EQ(coin->getActionByTag(Prop::kFadeTag), nullptr);  // collecting ends the fade
    // Both ends reaching the callback in the collected state pay once.
    coin->actionCallBack();
    coin->actionCallBack();
    EXPECT_EQ(state->getCoinsValue(), coins + 5);
    // 720 frames outlast the 10 s fade, so a leftover action would have ended by now and shown up
    // as a second payment.
    tick(12 * 60);
    EXPECT_EQ(state->getCoinsValue(), coins + 5);
    EXPECT_EQ(propCount(), 0u);
}

TEST_F(PropsTest, AGemIsTakenAtOnceWithTheHudsFlight) {
    const int32_t gems = state->getGemsValue();
    Prop* gem = keep(props()->createSunShine({500.0f, 300.0f}, {540.0f, 300.0f}));
    EXPECT_EQ(gem->getm_eCurActionState(), kPropOnGround);
    // The gem starts at the first point and is on the ground from the start, with no appearing
    // phase to wait for.
    EXPECT_EQ(gem->getPosition(), (engine::Vec2{500.0f, 300.0f}));
    tick(1);
    EXPECT_EQ(propCount(), 1u);
    hero->setPosition(580.0f, 300.0f);
    tick(1);
    // A taken gem goes to the fading state, not to collected as a coin does. It is counted and
    // dropped from the manager in the same frame, while its icon goes on flying.
    EXPECT_EQ(gem->getm_eCurActionState(), kPropFading);
    EXPECT_EQ(propCount(), 0u);
    EXPECT_EQ(state->getGemsValue(), gems + 1);
    EXPECT_NE(findByFrame("iconL_zuanshi.png"), nullptr);
    EXPECT_TRUE(saveMatchesState());
}

// ---- gun gifts ----------------------------------------------------------------------------------

TEST_F(PropsTest, AGiftForAnOwnedGunShowsItsNoticeForThreeSeconds) {
    // Owned before the gift is touched, since this decides whether the notice appears.
    state->m_vBoughtGuns.push_back(5);
    map->createGunGift({500.0f, 300.0f}, 2);
    // Kind 47 is 45 plus gift id 2. at() throws if the gift was not laid, so the test cannot go on
    // with a bad pointer.
    Prop* gift = propsOfKind(47).at(0);
    EXPECT_EQ(Prop::giftGun(47), 5);
    // 99 pixels away, just inside the reach, which ends before 100.
    hero->setPosition(599.0f, 300.0f);
    tick(1);
    EXPECT_EQ(propsOfKind(47).size(), 0u);
    (void)gift;
    engine::Node* notice = findByFrame("zi_ygmlb.png");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getParent(), hud);
    EXPECT_EQ(notice->getPosition(), (engine::Vec2{400.0f, 100.0f}));
    // Three seconds are 180 frames; the window around them allows a few for the frame in which the
    // notice was made.
    tick(3 * 60 - 3);
    EXPECT_NE(findByFrame("zi_ygmlb.png"), nullptr);
    tick(5);
    EXPECT_EQ(findByFrame("zi_ygmlb.png"), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
}

TEST_F(PropsTest, AGiftForAGunNotOwnedGrantsNothing) {
    // A copy and not a reference, so that a gun added later would show up as a difference.
    const std::vector<int32_t> guns = state->m_vBoughtGuns;
    map->createGunGift({500.0f, 300.0f}, 3);
    ASSERT_EQ(propsOfKind(48).size(), 1u);
    hero->setPosition(600.0f, 300.0f);  // 100: not closer than 100
    tick(1);
    EXPECT_EQ(propsOfKind(48).size(), 1u);
    hero->setPosition(599.0f, 300.0f);
    tick(1);
    EXPECT_EQ(propsOfKind(48).size(), 0u);
    EXPECT_EQ(effectCount("raw/anjian.mp3"), 2);
    EXPECT_EQ(state->m_vBoughtGuns, guns);
    EXPECT_EQ(findByFrame("zi_ygmlb.png"), nullptr);
}

}  // namespace
