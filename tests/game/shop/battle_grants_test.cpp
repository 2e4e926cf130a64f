// Grants that reach into a running battle: the weapon packs' gun prompt and the coin magnet.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/HudLayer.h"
#include "game/battle/BattleFixture.h"
#include "shop/BuyGunGiftReplaceGun.h"
#include "state/Tools.h"

namespace {

// Grants purchases through iapResultSuccess() while a battle is up, then looks at the hud and the
// state for what followed. SetUp clears the magnet flag before build() and then puts the battle in
// the state the gun prompt asks for: scene 6, running, enemies not stopped. The NoPromptTest cases
// each break one of these conditions, and the last test relies on the hud holding the magnet's
// offer button.
class BattleGrantTest : public battletest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        state->m_bHasXijin = false;
        build();
        stage->setm_nGameState(kGameStateRunning);
        state->m_nSceneId = 6;
        tick();
    }
    std::vector<BuyGunGiftReplaceGun*> prompts() const {
        std::vector<BuyGunGiftReplaceGun*> out;
        // The search goes by class name, so the cast below rests on the name matching the type.
        for (engine::Node* n : testsupport::findAllByClass(hud, "BuyGunGiftReplaceGun"))
            out.push_back(static_cast<BuyGunGiftReplaceGun*>(n));
        return out;
    }
};

TEST_F(BattleGrantTest, APackGrantedInTheRunningBattleShowsTheGunPrompt) {
    state->iapResultSuccess(1800);
    const auto shown = prompts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getParent(), hud);
    EXPECT_EQ(shown[0]->getZOrder(), 100);
    EXPECT_EQ(shown[0]->getShopIndex(), 1800);
    EXPECT_EQ(state->getm_pBuyGunGiftReplaceGun(), shown[0]);
    EXPECT_TRUE(hud->getm_bNextPressGunIsReplace());
    EXPECT_EQ(hud->getm_eWillReplaceGunType(), 9);
    // A second pack replaces the prompt.
    state->iapResultSuccess(2000);
    // Gathered afresh, because the prompt in shown has left the hud by now and its pointer may be
    // dead.
    const auto again = prompts();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->getShopIndex(), 2000);
    EXPECT_EQ(state->getm_pBuyGunGiftReplaceGun(), again[0]);
    EXPECT_EQ(hud->getm_eWillReplaceGunType(), 13);
}

struct NoPromptCase {
    const char* name;
    int sceneId;
    int32_t gameState;
    bool stopped;
};

// GoogleTest finds this by argument lookup and prints the name in a failure instead of the
// struct's raw bytes.
void PrintTo(const NoPromptCase& c, std::ostream* os) {
    *os << c.name;
}

class NoPromptTest : public BattleGrantTest, public ::testing::WithParamInterface<NoPromptCase> {};

TEST_P(NoPromptTest, APackGrantedOutsideARunningBattleShowsNoPrompt) {
    const NoPromptCase& c = GetParam();
    state->m_nSceneId = c.sceneId;
    stage->setm_nGameState(c.gameState);
    state->setStopSp01Move(c.stopped);
    // Read before the grant, as the check below is on the rise and not on a fixed total.
    const int packs = state->m_aWheelCounters[2];
    state->iapResultSuccess(1600);
    EXPECT_TRUE(prompts().empty());
    EXPECT_EQ(state->getm_pBuyGunGiftReplaceGun(), nullptr);
    EXPECT_FALSE(hud->getm_bNextPressGunIsReplace());
    // Only the prompt is held back: the pack itself still counts, with 1600 setting entry 1 to
    // state 2.
    EXPECT_EQ(state->m_aWeaponPackStates[1], 2);
    EXPECT_EQ(state->m_aWheelCounters[2], packs + 1);
}

// Each row differs from a running battle in one field, so a failing row points at its condition.
INSTANTIATE_TEST_SUITE_P(Conditions, NoPromptTest,
                         ::testing::Values(NoPromptCase{"NotTheBattleScene", 4, kGameStateRunning, false},
                                           NoPromptCase{"BattleNotRunning", 6, kGameStateFailed, false},
                                           NoPromptCase{"EnemiesStopped", 6, kGameStateRunning, true}),
                         [](const ::testing::TestParamInfo<NoPromptCase>& info) { return info.param.name; });

TEST_F(BattleGrantTest, TheMagnetInBattleTakesItsOfferButtonAwayAndResumesTheBattle) {
    ASSERT_NE(hud->getChildByTag(HudLayer::kCoinMagnetTag), nullptr);
    Tools::pauseAllChildren(stage->getParent());
    // Without this the checks after the grant would pass even if nothing had been resumed.
    ASSERT_TRUE(stage->isPaused());
    state->iapResultSuccess(800);
    EXPECT_TRUE(state->m_bHasXijin);
    EXPECT_EQ(hud->getChildByTag(HudLayer::kCoinMagnetTag), nullptr);
    EXPECT_FALSE(stage->isPaused());
    EXPECT_FALSE(hud->isPaused());
    EXPECT_TRUE(saveMatchesState());
}

}  // namespace
