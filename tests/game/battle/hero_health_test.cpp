// The hero's health: hits, dodges, the defence boost, the hurt state and flash, death and the
// lost battle, protection after a revival, the blinking bar, pickups and the gun switch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EnemyFixture.h"
#include "state/GunSlotAttributes.h"

namespace {

class HeroHealthTest : public battletest::EnemyTest {
protected:
    // The scripted draw settles the dodge roll for this one hit: kNo lets the hit land. The script
    // is cleared straight after, so it does not reach draws made by later frames.
    void hurt(float damage, int draw = kNo) {
        engine::Random::script({draw});
        hero->do_Hurt(damage);
        engine::Random::clearScript();
    }
    engine::Node* flash() const { return findByFrame(Hero::kHurtFlashFrame); }
    // The bar shows health as its horizontal scale, so 101 of 120 reads 101/120.
    float bar() const { return hud->getm_pHP_green()->getScaleX(); }
};

TEST_F(HeroHealthTest, AHitInTheThreeSecondsAfterRevivalChangesNothing) {
    buildPools();
    hero->setm_fHP(0.0f);
    hero->changeAction(kHeroDie, hero->getm_eDirection(), true);
    stage->setm_nGameState(kGameStateFailed);
    stage->rebirthHero();
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroStand);
    EXPECT_FLOAT_EQ(hero->getm_fHP(), 100.0f);
    // 191 frames of 1/64 s leave 1/64 s of protection; the 192nd lands on exactly 0.
    tick(191, 1.0f / 64.0f);
    hurt(10.0f);
    EXPECT_FLOAT_EQ(hero->getm_fHP(), 100.0f);
    EXPECT_EQ(hero->getm_nHasGetHurtNum(), 0);
    EXPECT_FALSE(stage->getm_bIsZhengPing());
    // 1/64 is exact in binary, so 3 s minus 192 such steps is exactly 0; steps of 1/60 could leave
    // a rounding remnant.
    tick(1, 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(hero->getHeroStateLeft(0), 0.0f);
    hurt(10.0f);
    EXPECT_FLOAT_EQ(hero->getm_fHP(), 90.0f);
    EXPECT_TRUE(stage->getm_bIsZhengPing());
}

TEST_F(HeroHealthTest, RevivalUnderAHeldMoveStickWalks) {
    buildPools();
    hero->changeAction(kHeroDie, hero->getm_eDirection(), true);
    // The flag is static and outlasts the test, so it is put back at the end.
    HudLayer::m_bIsHeld = true;
    stage->rebirthHero();
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroWalk);
    stage->isHoldingDirection(hud, 3, 0.0f);
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroWalk);
    HudLayer::m_bIsHeld = false;
}

TEST_F(HeroHealthTest, DodgesAndTheDefenceBoost) {
    buildPools();
    setSkill(4, 100.0f);
    // With the dodge skill at 100 even the largest int as the draw dodges, and a dodged hit is not
    // counted.
    for (int i = 0; i < 10; ++i) hurt(10.0f, 2147483647);
    EXPECT_FLOAT_EQ(hero->getm_fHP(), 100.0f);
    EXPECT_EQ(hero->getm_nHasGetHurtNum(), 0);
    EXPECT_NE(findByFrame("icon_shanbi.png"), nullptr);
    setSkill(4, 0.0f);
    stage->addAutoSkill(1);
    // With auto skill 1 on, the damage is halved: 30 takes 15, leaving 85.
    hurt(30.0f);
    EXPECT_FLOAT_EQ(hero->getm_fHP(), 85.0f);
    EXPECT_EQ(hero->getm_nHasGetHurtNum(), 1);
}

TEST_F(HeroHealthTest, TheSecondHerosExtraHealthTakesHitsWithoutTheHurtState) {
    state->m_nSecondHeroState = 2;
    buildPools();
    ASSERT_FLOAT_EQ(hero->getm_fMaxHP(), 120.0f);
    hero->setm_fHP(105.0f);
    // 105 - 4 = 101 stays above the ordinary 100, so the hit costs health and is counted but shows
    // no hurt state. The later 6 brings 101 down to 95 and does.
    hurt(4.0f);
    EXPECT_FLOAT_EQ(hero->getm_fHP(), 101.0f);
    EXPECT_NE(hero->getm_eCurActionState(), kHeroHurt);
    EXPECT_EQ(flash(), nullptr);
    EXPECT_EQ(hero->getm_nHasGetHurtNum(), 1);
    EXPECT_FLOAT_EQ(bar(), 101.0f / 120.0f);
    tick(40);  // the shake is over
    hurt(6.0f);
    EXPECT_FLOAT_EQ(hero->getm_fHP(), 95.0f);
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroHurt);
    ASSERT_NE(flash(), nullptr);
    EXPECT_EQ(flash()->getParent(), stage);
    EXPECT_EQ(flash()->getZOrder(), Hero::kHurtFlashZ);
    tick(40);  // 0.5 s: the flash removed itself
    EXPECT_EQ(flash(), nullptr);
}

TEST_F(HeroHealthTest, AHitPastZeroLeavesZeroAndFailsTheBattleOnce) {
    buildPools();
    hero->setm_fHP(10.0f);
    // 10 - 15 would be -5; health is held at 0. The second hit finds the hero dead and is not
    // counted, so the number stays 1.
    hurt(15.0f);
    EXPECT_FLOAT_EQ(hero->getm_fHP(), 0.0f);
    EXPECT_EQ(hero->getm_eCurActionState(), kHeroDie);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateFailed);
    hurt(15.0f);
    EXPECT_NE(hud->getChildByTag(HudLayer::kFailedDialogTag), nullptr);
    EXPECT_EQ(hero->getm_nHasGetHurtNum(), 1);
}

TEST_F(HeroHealthTest, HealingStopsAtTheMaximumAndTheBarBlinksFromSeventyPercent) {
    buildPools();
    hero->setm_fHP(95.0f);
    hero->hitProps(3, 0);
    EXPECT_FLOAT_EQ(hero->getm_fHP(), 100.0f);
    EXPECT_FLOAT_EQ(bar(), 1.0f);
    hero->setm_fHP(81.0f);
    hurt(10.0f);
    EXPECT_FLOAT_EQ(hero->getm_fHP(), 71.0f);
    EXPECT_FALSE(hero->isLowHealthWarningOn());
    tick(40);
    // The limit itself counts: 71 of 100 gives no warning, and this hit brings exactly 70.
    hurt(1.0f);
    EXPECT_TRUE(hero->isLowHealthWarningOn());
    hero->hitProps(3, 0);  // 100: the blink stops, fully opaque
    EXPECT_FALSE(hero->isLowHealthWarningOn());
    EXPECT_EQ(hud->getm_pHP_green()->getOpacity(), 255);
}

TEST_F(HeroHealthTest, PickupEffects) {
    buildPools();
    const int coins = state->getCoinsValue();
    const int gems = state->getGemsValue();
    for (int kind : {0, 1, 2}) {
        hero->hitProps(kind, 0);
        EXPECT_TRUE(stage->isHasAutoSkill(kind)) << kind;
    }
    hero->hitProps(6, 30);
    EXPECT_EQ(state->getCoinsValue(), coins + 30);
    EXPECT_FALSE(saveMatchesState());  // coins wait for the next save
    // Kind 6 takes its amount from the second argument, while 40 adds 5 with a 0 there: 30 + 5 =
    // 35.
    hero->hitProps(40, 0);
    EXPECT_EQ(state->getCoinsValue(), coins + 35);
    hero->hitProps(42, 0);
    EXPECT_EQ(state->getGemsValue(), gems + 1);
    EXPECT_TRUE(saveMatchesState());  // a gem is saved at once
    // Kinds 99 and 41 leave both coins and gems as they were.
    hero->hitProps(99, 0);
    hero->hitProps(41, 0);
    EXPECT_EQ(state->getCoinsValue(), coins + 35);
    EXPECT_EQ(state->getGemsValue(), gems + 1);
    EXPECT_NE(findByClass("ParticleSystem"), nullptr);
}

TEST_F(HeroHealthTest, TemporaryGunsSwitchOrRefillAndThePreviousSlotStays) {
    buildPools();
    WeaponManager* weapons = stage->getm_pWeaponManager();
    weapons->setm_nCurGun(1);
    hero->hitProps(43, 0);
    // Slots 4 and 5 are the temporary guns and are not remembered as the previous one: going 1, 4,
    // 5, 2 keeps 1, and only the change from 2 to 3 records 2.
    EXPECT_EQ(weapons->getm_nCurGun(), 4);
    EXPECT_EQ(weapons->getm_nPreGun(), 1);
    // A reference into the state, so the refill made by the pickup is read back through it.
    GunSlotAttributes& gatling = state->getGunSlotAttributes(4);
    gatling[GunSlotAttributes::kCapacity] = 100.0f;
    gatling[GunSlotAttributes::kBulletsLeft] = 3.0f;
    hero->hitProps(5, 0);  // the gatling in hand: refilled
    EXPECT_EQ(weapons->getm_nCurGun(), 4);
    EXPECT_FLOAT_EQ(gatling[GunSlotAttributes::kBulletsLeft], 100.0f);
    hero->hitProps(44, 0);
    EXPECT_EQ(weapons->getm_nCurGun(), 5);
    EXPECT_EQ(weapons->getm_nPreGun(), 1);
    hero->changeGunType(2);
    EXPECT_EQ(weapons->getm_nPreGun(), 1);
    hero->changeGunType(3);
    EXPECT_EQ(weapons->getm_nPreGun(), 2);
}

TEST_F(HeroHealthTest, AHeroWithoutAMaximumShowsAnEmptyBar) {
    // Set before buildPools(), because the hero takes its maximum when it is made. Health over
    // maximum is then 0/0, which would give NaN as the bar's scale without a special case.
    setSkill(3, 0.0f);
    buildPools();
    ASSERT_FLOAT_EQ(hero->getm_fMaxHP(), 0.0f);
    hurt(5.0f);
    EXPECT_FALSE(std::isnan(bar()));
    EXPECT_EQ(bar(), 0.0f);
}

}  // namespace
