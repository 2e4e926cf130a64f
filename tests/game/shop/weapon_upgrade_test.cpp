// The upgrade panel: rows of the selected gun, upgrades paid in gems, the top grade, guns not
// bought, and the store lesson's attack step.
#include <gtest/gtest.h>

#include "StoreTabsFixture.h"
#include "battle/HelpShieldLayer.h"
#include "engine/Engine.h"
#include "state/GameRecord.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

namespace {

using shoptest::StoreTabsTest;

constexpr int kGun = 4;

// Every test starts from gun 4 selected, bought and at grade 0 in all its attributes. Gun 4's
// attack has three grades, and task slot 0 holds a running upgrade task at progress 0. A test then
// only sets the gems and whatever differs.
class WeaponUpgradeTest : public StoreTabsTest {
protected:
    void SetUp() override {
        StoreTabsTest::SetUp();
        setGuns({0, kGun}, {0, kGun}, {0, kGun, 22, 22});
        // Attack: three grades, 5 gems for the first.
        setAttribute(kGun, "hurt", 3, {5, 7, 9, 0}, {"10", "14", "19", "25"});
        // All eight attributes go back to 0, not just the four the panel shows, so each expected
        // grade counts from 0.
        for (int a = 0; a < 8; ++a) m_state->m_aGunGrades[kGun][a] = 0;
        SelectGunScrollView::m_nCurSelectItemGunType = kGun;
        // A running gun-upgrade task to count on.
        m_state->m_aTasks[0] = DailyTaskSlot{9, DailyTaskSlot::kStateRunning, 0, 10, 100, 1};
    }
    SpriteButton* attack() const { return panel()->getButton(0); }
    // The frame name tells a filled pip, shuzhi_jineng.png, from an empty one,
    // shuzhi_jineng02.png.
    std::string pip(int row, int i) const { return panel()->getPip(row, i)->getFrameName(); }
};

// Five gems against a price of 5 is the boundary: the purchase must go through and leave 0. The
// row then moves one step along its lists, value 10 to 14 and price 5 to 7.
TEST_F(WeaponUpgradeTest, UpgradeWithExactGemsFillsThePipAndCelebrates) {
    m_state->setGemsValue(5);
    openHub();
    panel()->updateFourLinePointUI();
    EXPECT_EQ(panel()->getValueLabel(0)->getString(), "10");
    EXPECT_EQ(panel()->getPriceCounter(0)->getValue(), 5);
    EXPECT_EQ(pip(0, 0), "shuzhi_jineng02.png");
    // The row shows as many pips as the attribute has grades, so with three grades pips 0 to 2 are
    // visible and pip 3 is hidden.
    EXPECT_TRUE(panel()->getPip(0, 2)->isVisible());
    EXPECT_FALSE(panel()->getPip(0, 3)->isVisible());

    tapAt(attack());
    EXPECT_EQ(m_state->getGemsValue(), 0);
    EXPECT_EQ(m_state->getGradeOfGunAttribute(kGun, 0), 1);
    EXPECT_EQ(pip(0, 0), "shuzhi_jineng.png");
    EXPECT_EQ(pip(0, 1), "shuzhi_jineng02.png");
    EXPECT_EQ(panel()->getValueLabel(0)->getString(), "14");
    EXPECT_EQ(panel()->getPriceCounter(0)->getValue(), 7);
    EXPECT_TRUE(hub()->getm_pDengJiSprite()->isVisible());
    EXPECT_GT(hub()->getm_pDengJiSprite()->numberOfRunningActions(), 0u);
    EXPECT_EQ(m_state->m_aTasks[0].m_nProgress, 1);
    EXPECT_EQ(effectCount("raw/levelup.mp3"), 1);
    EXPECT_EQ(hub()->getGemCounter()->getValue(), 0);
    // The log carries the price just paid, 5, and not the 7 now on the counter; the suffix is the
    // row number plus 1.
    EXPECT_TRUE(logContains("JNI-sendMobUse-ch=UpdateGunAttrib_1,number=1,price=5.000000"));
    EXPECT_TRUE(offers().empty());
    // Saved.
    UISetLayerb::purgeShared();
    // The gems are read through shared() again, because m_state was taken before the purge.
    GameRecord::LoadGameProgress();
    EXPECT_EQ(UISetLayerb::shared()->getGemsValue(), 0);
}

// Starts at grade 2 of 3, so one purchase at 9 gems reaches the top: 100 - 9 = 91. The full look
// and the disabled button must both be there right after that tap, without another redraw call.
TEST_F(WeaponUpgradeTest, ReachingTheTopShowsItAndTakesNoTouchInTheSameRedraw) {
    m_state->m_aGunGrades[kGun][0] = 2;
    m_state->setGemsValue(100);
    openHub();
    panel()->updateFourLinePointUI();
    ASSERT_TRUE(attack()->getEnable());
    tapAt(attack());
    EXPECT_EQ(m_state->getGradeOfGunAttribute(kGun, 0), 3);
    EXPECT_EQ(m_state->getGemsValue(), 91);
    EXPECT_EQ(attack()->getFace()->getFrameName(), "an_manji.png");
    EXPECT_FALSE(attack()->getEnable());
    // A button at the top grade is disabled but keeps its full colour; the grey 166 is for guns
    // not bought.
    EXPECT_EQ(attack()->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_FALSE(panel()->getGemIcon(0)->isVisible());
    // The price of grade 3 is 0: its counter goes.
    EXPECT_FALSE(panel()->getPriceCounter(0)->isVisible());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pip(0, i), "shuzhi_jineng.png") << i;
    // The second tap comes 120 ticks later, which shows that the button stays closed and not just
    // for the moment after the purchase.
    tick(120);
    tapAt(attack());
    EXPECT_EQ(m_state->getGradeOfGunAttribute(kGun, 0), 3);
    EXPECT_EQ(m_state->getGemsValue(), 91);
    // The other rows keep their own state.
    EXPECT_TRUE(panel()->getGemIcon(1)->isVisible() || !panel()->getButton(1)->getEnable());
}

TEST_F(WeaponUpgradeTest, GunNotBoughtGreysAllFourButtons) {
    // Gun 5 is in the first list but not in the second, which is what makes it a gun not bought.
    setGuns({0, kGun, 5}, {0, kGun}, {0, kGun, 22, 22});
    setAttribute(5, "hurt", 3, {5, 7, 9, 0}, {"1", "2", "3", "4"});
    m_state->setGemsValue(100);
    openHub();
    SelectGunScrollView::m_nCurSelectItemGunType = 5;
    panel()->updateFourLinePointUI();
    for (int row = 0; row < GunUpdateLayer::kRows; ++row) {
        EXPECT_FALSE(panel()->getButton(row)->getEnable()) << row;
        EXPECT_EQ(panel()->getButton(row)->getColor(), (engine::Color3B{166, 166, 166})) << row;
    }
    EXPECT_EQ(panel()->getGunNameSprite()->getFrameName(), "zi_bu02.png");
    // Its grades and prices still show.
    EXPECT_EQ(panel()->getPriceCounter(0)->getValue(), 5);
    // With 100 gems against a price of 5, only the missing purchase of the gun can hold this
    // upgrade back.
    tapAt(attack());
    EXPECT_EQ(m_state->getGradeOfGunAttribute(5, 0), 0);
    EXPECT_EQ(m_state->getGemsValue(), 100);
}

// One gem short of the price of 5. The grade, the gems, the task and the sound must all stay
// untouched, and exactly one offer opens.
TEST_F(WeaponUpgradeTest, TooFewGemsOpensTheGemOfferAndChangesNothing) {
    m_state->setGemsValue(4);
    openHub();
    panel()->updateFourLinePointUI();
    tapAt(attack());
    EXPECT_EQ(m_state->getGemsValue(), 4);
    EXPECT_EQ(m_state->getGradeOfGunAttribute(kGun, 0), 0);
    EXPECT_EQ(m_state->m_aTasks[0].m_nProgress, 0);
    EXPECT_EQ(effectCount("raw/levelup.mp3"), 0);
    ASSERT_EQ(offers().size(), 1u);
    EXPECT_EQ(offers()[0].first, 5);
    EXPECT_EQ(offers()[0].second, 20000);
}

// The rows don't follow the attribute indices: rows 0 to 3 raise attributes 0, 5, 1 and 2. A
// changed row order has to change this table too.
TEST_F(WeaponUpgradeTest, EachRowRaisesItsOwnAttribute) {
    const std::pair<int, const char*> rows[] = {
        {0, "hurt"}, {5, "bulletInterval"}, {1, "capacity"}, {2, "loadSpeed"}};
    for (const auto& [attribute, key] : rows) setAttribute(kGun, key, 2, {3, 4, 0}, {"a", "b", "c"});
    m_state->setGemsValue(100);
    openHub();
    panel()->updateFourLinePointUI();
    for (int row = 0; row < GunUpdateLayer::kRows; ++row) {
        tapAt(panel()->getButton(row));
        tick(60);
        // All four attributes are checked after each tap: those up to the tapped row stand at 1
        // and the later ones still at 0, so a button wired to another row's attribute fails at
        // once.
        for (int r = 0; r < GunUpdateLayer::kRows; ++r)
            EXPECT_EQ(m_state->getGradeOfGunAttribute(kGun, rows[r].first), r <= row ? 1 : 0)
                << "row " << row << " attr " << rows[r].second;
        EXPECT_TRUE(logContains("UpdateGunAttrib_" + std::to_string(row + 1) + ",number=1,price=3.000000"));
    }
    // Four first grades at 3 gems each: 100 - 12 = 88.
    EXPECT_EQ(m_state->getGemsValue(), 88);
}

TEST_F(WeaponUpgradeTest, AttackPressDuringTheLessonCompletesItsStepEvenWhenItFails) {
    m_state->setGemsValue(0);
    openHub();
    panel()->updateFourLinePointUI();
    // Steps 101 to 103 are marked as done and the lesson as a whole as not, which leaves 104 as
    // the step to take.
    m_state->m_bStoreTeachingDone = false;
    m_state->m_vTeachingComplete = {101, 102, 103};
    hub()->showTeaching(104, nullptr);
    auto* shield = dynamic_cast<HelpShieldLayer*>(hub()->getChildByTag(104));
    ASSERT_NE(shield, nullptr);
    ASSERT_TRUE(shield->isHighlighted(attack()));
    // With 0 gems the upgrade fails and the offer opens, yet the press itself finishes the step,
    // so a player without gems can't get stuck in the lesson.
    tapAt(attack());
    EXPECT_TRUE(m_state->isThisTeachingComplete(104));
    EXPECT_EQ(shield->highlightedCount(), 0u);
    EXPECT_EQ(m_state->getGradeOfGunAttribute(kGun, 0), 0);
    ASSERT_EQ(offers().size(), 1u);
    EXPECT_EQ(offers()[0].first, 5);
}

}  // namespace
