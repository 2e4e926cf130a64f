// The skills tab: the grid, the selected skill's details, upgrades paid in coins and gems, the top
// grade and the two offers.
#include <gtest/gtest.h>

#include "StoreTabsFixture.h"
#include "battle/HelpShieldLayer.h"
#include "engine/Engine.h"
#include "engine/draw/LabelBMFont.h"
#include "state/GameRecord.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

namespace {

using shoptest::StoreTabsTest;

// Gives the skills-tab tests known prices, with skill 0 having three grades, skill 4 two, and all
// grades starting at 1. Grades count from 1 but the price lists from 0, so grade g pays entry g -
// 1: skill 0 costs 500 coins and 2 gems at grade 1, then 800 and 4 at grade 2. The entry for the
// top grade is 0.
class SkillUpgradeTest : public StoreTabsTest {
protected:
    void SetUp() override {
        StoreTabsTest::SetUp();
        setSkill(0, 3, {500, 800, 0}, {2, 4, 0}, {"0_10%", "0_20%", "0_35%"});
        setSkill(4, 2, {90, 0}, {1, 0}, {"0_1s", "0_2s"});
        for (int32_t& g : m_state->m_aSkillGrades) g = 1;
        // A running task at progress 0 lets the tests tell whether an upgrade was counted.
        m_state->m_aTasks[0] = DailyTaskSlot{15, DailyTaskSlot::kStateRunning, 0, 10, 100, 1};
    }
    // Calls the tab's handler directly instead of tapping it, then ticks before anyone reads the
    // layer. The cast yields null if the layer has another type, so callers assert on the result
    // first.
    SkillUpdateView* openSkills() {
        openHub();
        hub()->onJiNengPressed(nullptr);
        tick();
        return dynamic_cast<SkillUpdateView*>(hub()->getm_pJiNengLayer());
    }
    UILoadingi* gridCounter(SkillUpdateView* v, int skill) const {
        return dynamic_cast<UILoadingi*>(v->getChildByTag(SkillUpdateView::kGradeCounterTag + skill));
    }
};

TEST_F(SkillUpgradeTest, GridShowsEverySkillWithItsTaggedPieces) {
    // One grade that differs from the rest shows that each counter reads its own skill's entry.
    m_state->m_aSkillGrades[7] = 3;
    SkillUpdateView* v = openSkills();
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < SkillUpdateView::kSkillCount; ++i) {
        SCOPED_TRACE(i);
        auto* icon = dynamic_cast<engine::Sprite*>(v->getChildByTag(i));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getFrameName(), SkillUpdateView::iconFrame(i));
        // Each kind of piece has its own block of ten tags, with the skill's index added: skill 4
        // has its button at 44 and its ring at 64. An eleventh skill would run into the next
        // block.
        EXPECT_FALSE(v->getChildByTag(10 + i)->isVisible());
        EXPECT_TRUE(v->getChildByTag(20 + i)->isVisible());
        EXPECT_EQ(gridCounter(v, i)->getValue(), i == 7 ? 3 : 1);
        EXPECT_NE(dynamic_cast<SpriteButton*>(v->getChildByTag(40 + i)), nullptr);
        EXPECT_EQ(static_cast<engine::Sprite*>(v->getChildByTag(50 + i))->getFrameName(),
                  SkillUpdateView::nameFrame(i));
        // The tab opens with skill 0 selected, so only its two selection marks are visible.
        EXPECT_EQ(v->getChildByTag(60 + i)->isVisible(), i == 0);
        EXPECT_EQ(v->getChildByTag(70 + i)->isVisible(), i == 0);
    }
    // Row 1, column 2.
    EXPECT_FLOAT_EQ(v->getChildByTag(5)->getPositionX(), 257.0f + 2 * 191.0f);
    EXPECT_FLOAT_EQ(v->getChildByTag(5)->getPositionY(), -69.0f - 87.0f - 2.0f);
    // The loop compares frames with these same helpers, so literal names are needed to catch a
    // helper that is itself wrong.
    EXPECT_EQ(SkillUpdateView::nameFrame(8), std::string("zi_jn_dnhj03.png"));
    EXPECT_EQ(SkillUpdateView::iconFrame(3), std::string("icon_zd03.png"));
}

TEST_F(SkillUpgradeTest, SelectingASkillMovesTheRingAndShowsItsPrices) {
    SkillUpdateView* v = openSkills();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getCoinCounter()->getValue(), 500);
    EXPECT_EQ(v->getGemCounter()->getValue(), 2);
    tapAt(v->getChildByTag(40 + 4));
    EXPECT_EQ(v->getSelectedSkill(), 4);
    EXPECT_FALSE(v->getChildByTag(60)->isVisible());
    EXPECT_TRUE(v->getChildByTag(64)->isVisible());
    EXPECT_TRUE(v->getChildByTag(74)->isVisible());
    EXPECT_EQ(v->getTitleSprite()->getFrameName(), "skillTitle_4.png");
    EXPECT_EQ(v->getInfoSprite()->getFrameName(), "skillInfo_4.png");
    EXPECT_EQ(v->getCoinCounter()->getValue(), 90);
    EXPECT_EQ(v->getGemCounter()->getValue(), 1);
    // The label drops everything up to the underscore: the table's "0_1s" is shown as "1s".
    EXPECT_EQ(v->getCurrentLabel()->getString(), "1s");
    EXPECT_EQ(v->getNextLabel()->getString(), "2s");
    EXPECT_GE(clicks(), 1);
}

// Both balances equal the price exactly, so a check that asked for more than the price would fail
// here. The balances must land on 0, not merely go down.
TEST_F(SkillUpgradeTest, ExactPricesUpgradeAndTheGridCounterFollowsAtOnce) {
    m_state->setCoinsValue(500);
    m_state->setGemsValue(2);
    SkillUpdateView* v = openSkills();
    ASSERT_NE(v, nullptr);
    tapAt(v->getm_pBtnUpdate());
    EXPECT_EQ(m_state->getCoinsValue(), 0);
    EXPECT_EQ(m_state->getGemsValue(), 0);
    EXPECT_EQ(m_state->getGradeOfSkillUpdate(0), 2);
    EXPECT_EQ(gridCounter(v, 0)->getValue(), 2);
    // The shown value is checked as well as the target value, since a counter that rolls towards
    // its target could still display the old grade.
    EXPECT_EQ(gridCounter(v, 0)->getShownValue(), 2);
    EXPECT_EQ(v->getCoinCounter()->getValue(), 800);
    EXPECT_EQ(v->getCurrentLabel()->getString(), "20%");
    EXPECT_EQ(m_state->m_aTasks[0].m_nProgress, 1);
    EXPECT_EQ(effectCount("raw/levelup.mp3"), 1);
    EXPECT_TRUE(hub()->getm_pDengJiSprite()->isVisible());
    EXPECT_EQ(hub()->getCoinCounter()->getValue(), 0);
    // The test never saves by itself, so the reloaded values prove that the upgrade wrote them.
    // m_state was taken before the purge, so the checks below go through shared() instead.
    UISetLayerb::purgeShared();
    GameRecord::LoadGameProgress();
    EXPECT_EQ(UISetLayerb::shared()->getGradeOfSkillUpdate(0), 2);
    EXPECT_EQ(UISetLayerb::shared()->getCoinsValue(), 0);
}

TEST_F(SkillUpgradeTest, TopGradeShowsItsCaptionHidesPricesAndGreysTheButton) {
    // Grade 2 is one step below skill 0's top. The upgrade costs 800 coins and 4 gems, leaving 200
    // of 1000 and 6 of 10.
    m_state->m_aSkillGrades[0] = 2;
    m_state->setCoinsValue(1000);
    m_state->setGemsValue(10);
    SkillUpdateView* v = openSkills();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->getNextCaption()->getFrameName(), "zi_xyj.png");
    tapAt(v->getm_pBtnUpdate());
    EXPECT_EQ(m_state->getGradeOfSkillUpdate(0), 3);
    EXPECT_EQ(v->getNextCaption()->getFrameName(), "zi_manji.png");
    for (engine::Node* n : std::vector<engine::Node*>{
             v->getNextLabel(), v->getCoinIcon(), v->getCoinCounter(), v->getGemIcon(), v->getGemCounter()})
        EXPECT_FALSE(n->isVisible());
    EXPECT_FALSE(v->getm_pBtnUpdate()->getEnable());
    EXPECT_EQ(v->getm_pBtnUpdate()->getColor(), (engine::Color3B{166, 166, 166}));
    EXPECT_EQ(v->getCurrentLabel()->getString(), "35%");
    // Lets the celebration run out before the second tap. The price entry at the top grade is 0,
    // so the balances alone would not stop another upgrade; grade and balances must all stay put.
    tick(120);
    tapAt(v->getm_pBtnUpdate());
    EXPECT_EQ(m_state->getGradeOfSkillUpdate(0), 3);
    EXPECT_EQ(m_state->getCoinsValue(), 200);
    EXPECT_EQ(m_state->getGemsValue(), 6);
}

TEST_F(SkillUpgradeTest, ShortCoinsOfferCoinsFirstThenShortGemsOfferGems) {
    struct Case {
        int coins, gems;
        int kind, depth;
    };
    // With both short (499 coins, 0 gems) only the coin offer, kind 2, may appear. The gem offer,
    // kind 5, needs enough coins and too few gems, as in 500 and 1.
    const Case cases[] = {{499, 0, 2, 2000}, {499, 2, 2, 2000}, {500, 1, 5, 20000}};
    for (const Case& c : cases) {
        // Each case starts afresh, because exactly one recorded offer is expected below.
        restart();
        SCOPED_TRACE(std::to_string(c.coins) + "/" + std::to_string(c.gems));
        m_state->setCoinsValue(c.coins);
        m_state->setGemsValue(c.gems);
        SkillUpdateView* v = openSkills();
        ASSERT_NE(v, nullptr);
        tapAt(v->getm_pBtnUpdate());
        EXPECT_EQ(m_state->getCoinsValue(), c.coins);
        EXPECT_EQ(m_state->getGemsValue(), c.gems);
        EXPECT_EQ(m_state->getGradeOfSkillUpdate(0), 1);
        EXPECT_EQ(m_state->m_aTasks[0].m_nProgress, 0);
        ASSERT_EQ(offers().size(), 1u);
        EXPECT_EQ(offers()[0].first, c.kind);
        EXPECT_EQ(offers()[0].second, c.depth);
    }
}

TEST_F(SkillUpgradeTest, UpgradeDuringTheLessonReleasesItsSpotlight) {
    m_state->setCoinsValue(500);
    m_state->setGemsValue(2);
    SkillUpdateView* v = openSkills();
    ASSERT_NE(v, nullptr);
    // The lesson state is set only after the tab is open, so the spotlight under test comes from
    // the explicit call below. That call passes no node, yet the upgrade button must be lit, so
    // step 107 finds its own target.
    m_state->m_bStoreTeachingDone = false;
    m_state->m_vTeachingComplete = {101, 102, 103, 104, 105, 106};
    hub()->showTeaching(107, nullptr);
    auto* shield = dynamic_cast<HelpShieldLayer*>(hub()->getChildByTag(107));
    ASSERT_NE(shield, nullptr);
    ASSERT_TRUE(shield->isHighlighted(v->getm_pBtnUpdate()));
    tapAt(v->getm_pBtnUpdate());
    EXPECT_EQ(m_state->getGradeOfSkillUpdate(0), 2);
    EXPECT_EQ(shield->highlightedCount(), 0u);
}

TEST_F(SkillUpgradeTest, BackGoesToTheLevelScreen) {
    SkillUpdateView* v = openSkills();
    ASSERT_NE(v, nullptr);
    SpriteButton* back = buttonShowing(v, "an_return.png");
    ASSERT_NE(back, nullptr);
    // Counted after the tab has opened, so that only the click of the back button is measured.
    const int before = clicks();
    tapAt(back);
    ASSERT_FALSE(routed().empty());
    EXPECT_EQ(routed().back(), "UILittleLevelLayer");
    EXPECT_EQ(clicks(), before + 1);
}

}  // namespace
