// The store tutorial's spotlights and gifts, the tab switches and the level-up celebration.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/core/ActionManager.h"
#include "shop/GunUpdateLayer.h"
#include "shop/SelectGunScrollView.h"
#include "shop/SkillUpdateView.h"
#include "ui/UILoadingi.h"

namespace shoptest {
namespace {

// The largest 32-bit signed value, so no sibling on the hub can have a higher z-order than a
// spotlight.
constexpr int kTopDepth = 2147483647;

// Reads the tutorial's state from the hub's direct children: a spotlight is a shield whose tag is
// its step number. Comparing the whole list of steps also catches a second spotlight left on the
// hub, which a lookup by tag would miss.
class TutorialTest : public ShopWorldTest {
protected:
    // The spotlights on the hub, by step.
    std::vector<int> spotlights(UIStoreLayer* hub) const {
        std::vector<int> steps;
        for (HelpShieldLayer* shield : childrenOf<HelpShieldLayer>(hub)) {
            EXPECT_EQ(shield->getZOrder(), kTopDepth);
            steps.push_back(shield->getTag());
        }
        return steps;
    }
    // Runs a whole celebration.
    void celebrate(UIStoreLayer* hub) {
        // The celebration lasts about 1.3 s and 60 ticks make a second, so 90 ticks (1.5 s) carry
        // it past its end, where the next spotlight may appear.
        hub->createUpdateAnimation();
        tick(90);
    }
};

struct GiftCase {
    int32_t gems;
    int32_t coins;
    int32_t gemsAfter;
    int32_t coinsAfter;
};

TEST_F(TutorialTest, TheFirstStepTopsUpAPlayerShortOfGemsOrCoins) {
    // Gems and coins are topped up independently: up to 4 gems earns 2 more, up to 4999 coins
    // earns 2000 more. So 4 gems and 0 coins become 6 and 2000, while 5 and 5000, just over both
    // limits, stay as they are.
    const GiftCase cases[] = {
        {3, 6000, 5, 6000}, {5, 4999, 5, 6999}, {4, 0, 6, 2000}, {5, 5000, 5, 5000}, {0, 4999, 2, 6999},
    };
    for (const GiftCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gems << " gems, " << c.coins << " coins");
        startStoreTutorial();
        m_state->setGemsValue(c.gems);
        m_state->setCoinsValue(c.coins);
        GameRecord::SaveGameProgress();
        UIStoreLayer* hub = showHub();
        EXPECT_EQ(m_state->getGemsValue(), c.gemsAfter);
        EXPECT_EQ(m_state->getCoinsValue(), c.coinsAfter);
        // The counters must show the amounts after the gift, not those the player came in with.
        EXPECT_EQ(hub->getGemCounter()->getShownValue(), c.gemsAfter);
        EXPECT_EQ(hub->getCoinCounter()->getShownValue(), c.coinsAfter);
        EXPECT_EQ(spotlights(hub), std::vector<int>{101});
        // Overwrites the values in memory, so that the right amounts after the load can only have
        // come from the save file.
        m_state->setGemsValue(-1);
        m_state->setCoinsValue(-1);
        GameRecord::LoadGameProgress();
        EXPECT_EQ(m_state->getGemsValue(), c.gemsAfter) << "saved";
        EXPECT_EQ(m_state->getCoinsValue(), c.coinsAfter);
    }
}

TEST_F(TutorialTest, TheFirstStepPointsAtTheSecondCardWithTheListBackAtItsTop) {
    startStoreTutorial();
    // Owning gun 9 would normally scroll the list down to it. Step 101 needs the second card in
    // view, so the list must be at offset 0 in spite of that.
    m_state->m_vBoughtGuns = {0, 1, 9};
    m_state->m_vUnClockGuns = {0, 1, 9};
    UIStoreLayer* hub = showHub();
    SelectGunScrollView* list = weapons(hub)->getslectGunView();
    EXPECT_FLOAT_EQ(list->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(list->getPositionX(), 10.0f);
    HelpShieldLayer* shield = hub->getTeaching(101);
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(shield->isHighlighted(list->getItem(1)->getm_pBtnBg()));

    // Past the first step the list shows the best bought gun.
    startStoreTutorial({101, 102, 103, 104, 105, 106, 107, 108, 109});
    hub = showHub();
    list = weapons(hub)->getslectGunView();
    // Each card takes 114 units, so gun 9 puts the list at 9 * 114 = 1026.
    EXPECT_FLOAT_EQ(list->getPositionY(), 9.0f * 114.0f);
    EXPECT_TRUE(spotlights(hub).empty());
}

struct EntryCase {
    const char* name;
    std::vector<int32_t> complete;
    int step;  // 0: none
};

TEST_F(TutorialTest, TheHubStartsTheTutorialWhereItStands) {
    // The steps are not simply taken in number order. With only 101 and 102 done the hub goes to
    // 104, although 103 is open too; once 104 and 106 are done, an open 103 comes before an open
    // 105.
    const EntryCase cases[] = {
        {"after the first purchase", {101, 102}, 104},
        {"the first visit done", {101, 102, 103, 104, 105}, 106},
        {"equip left", {101, 102, 104, 106}, 103},
        {"start left", {101, 102, 103, 104, 106}, 105},
        {"all done", {101, 102, 103, 104, 105, 106, 107, 108, 109}, 0},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        startStoreTutorial(c.complete);
        const int32_t coins = m_state->getCoinsValue();
        UIStoreLayer* hub = showHub();
        EXPECT_EQ(m_state->getCoinsValue(), coins) << "gifts belong to the first step";
        EXPECT_EQ(spotlights(hub), c.step ? std::vector<int>{c.step} : std::vector<int>{});
        // With no step left there is no shield to look up, and the empty list was checked above.
        if (!c.step) continue;
        WuQiLayer* tab = weapons(hub);
        // The casts give all arms one pointer type, which the conditional needs. The last arm
        // stands for step 105, so a new case with another step needs its own arm here.
        const engine::Node* expected =
            c.step == 104   ? static_cast<engine::Node*>(tab->getGunUpdateLayer()->getm_pBtnHurtUpdate())
            : c.step == 106 ? static_cast<engine::Node*>(hub->getSkillsTab())
            : c.step == 103 ? static_cast<engine::Node*>(tab->getslectGunView()->getItem(1)->getm_pBtnBg())
                            : static_cast<engine::Node*>(tab->getStartButton());
        HelpShieldLayer* shield = hub->getTeaching(c.step);
        ASSERT_NE(shield, nullptr);
        EXPECT_TRUE(shield->isHighlighted(expected));
        // Exactly one node may be lit, since a second one would let the player leave the lesson's
        // path.
        EXPECT_EQ(shield->highlightedCount(), 1u);
    }
}

struct PointerCase {
    int step;
    engine::Vec2 at;
};

TEST_F(TutorialTest, EachStepPutsThePointerPictureWhereItsTableSays) {
    const PointerCase cases[] = {
        {101, {236.5f, 262.5f}}, {103, {236.5f, 262.5f}}, {104, {688.5f, 369.5f}}, {105, {548.5f, 87.5f}},
        {106, {211.5f, 366.5f}}, {107, {583.5f, 77.5f}},  {108, {133.5f, 371.5f}}, {109, {548.5f, 87.5f}},
    };
    // With every step complete the hub opens without a spotlight of its own, and each one below
    // comes from the explicit call. showTeaching therefore has to show a step even if it is
    // already complete.
    startStoreTutorial({101, 102, 103, 104, 105, 106, 107, 108, 109});
    UIStoreLayer* hub = showHub();
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.step);
        // The same node is passed for each step, so differences in the pointer's position come
        // from the step alone. Steps 101 and 103 share a position, as do 105 and 109.
        hub->showTeaching(c.step, hub->getWeaponsTab());
        HelpShieldLayer* shield = hub->getTeaching(c.step);
        ASSERT_NE(shield, nullptr);
        auto* hint = dynamic_cast<engine::Sprite*>(testsupport::findByFrame(shield, "jx_dianji.png"));
        ASSERT_NE(hint, nullptr);
        EXPECT_FLOAT_EQ(hint->getPositionX(), c.at.x);
        EXPECT_FLOAT_EQ(hint->getPositionY(), c.at.y);
        // Taken away so that the final check, which expects no spotlights at all, sees only what
        // step 102 adds.
        shield->removeFromParent();
    }
    hub->showTeaching(102, hub->getWeaponsTab());
    EXPECT_TRUE(spotlights(hub).empty()) << "the buy-gun dialog draws that one";
}

TEST_F(TutorialTest, ANewGameNeverShowsTheTutorial) {
    // No step is recorded as complete, so the step list alone would start the lesson at 101. The
    // done flag has to hold it back when the hub opens, on a direct call and after a celebration.
    m_state->m_vTeachingComplete.clear();
    ASSERT_TRUE(m_state->m_bStoreTeachingDone);
    UIStoreLayer* hub = showHub();
    EXPECT_TRUE(spotlights(hub).empty());
    hub->showTeaching(105, nullptr);
    celebrate(hub);
    EXPECT_TRUE(spotlights(hub).empty());
}

TEST_F(TutorialTest, TheCelebrationAfterTheUpgradeLessonPointsAtStart) {
    startStoreTutorial({101, 102, 103});
    UIStoreLayer* hub = showHub();
    ASSERT_EQ(spotlights(hub), std::vector<int>{104});
    // The celebration is started directly, without the upgrade button, so its step has to be
    // completed by hand. When the celebration ends, the hub can then move on to 105.
    m_state->doCompleteTeachingType(104);  // as the attack upgrade button does
    celebrate(hub);
    EXPECT_EQ(spotlights(hub), std::vector<int>{105});
    EXPECT_TRUE(hub->getTeaching(105)->isHighlighted(weapons(hub)->getStartButton()));

    press(weapons(hub)->getStartButton());
    EXPECT_TRUE(m_state->isThisTeachingComplete(105));
    // Start on the first visit completes 105 but must leave the flag clear, or the second visit's
    // steps would never be shown.
    EXPECT_FALSE(m_state->m_bStoreTeachingDone);
    EXPECT_EQ(m_state->m_nSceneId, 5);
}

TEST_F(TutorialTest, TheSecondVisitRunsFromTheSkillsTabToStart) {
    startStoreTutorial({101, 102, 103, 104, 105});
    UIStoreLayer* hub = showHub();
    ASSERT_EQ(spotlights(hub), std::vector<int>{106});
    press(hub->getCharacterTab());  // the spotlight swallows it
    EXPECT_EQ(hub->getm_pChoosePlayer()->getParent(), nullptr);

    press(hub->getSkillsTab());
    EXPECT_EQ(hub->getm_pJiNengLayer()->getParent(), hub);
    EXPECT_TRUE(m_state->isThisTeachingComplete(106));
    ASSERT_EQ(spotlights(hub), std::vector<int>{107});
    auto* skills = dynamic_cast<SkillUpdateView*>(hub->getm_pJiNengLayer());
    EXPECT_TRUE(hub->getTeaching(107)->isHighlighted(skills->getm_pBtnUpdate()));

    // Unlike step 104, nothing marks 107 beforehand: the end of the celebration completes it and
    // then lights the weapons tab.
    celebrate(hub);  // as a skill upgrade plays it
    EXPECT_TRUE(m_state->isThisTeachingComplete(107));
    ASSERT_EQ(spotlights(hub), std::vector<int>{108});
    EXPECT_TRUE(hub->getTeaching(108)->isHighlighted(hub->getWeaponsTab()));

    press(hub->getWeaponsTab());
    EXPECT_TRUE(m_state->isThisTeachingComplete(108));
    ASSERT_EQ(spotlights(hub), std::vector<int>{109});
    EXPECT_EQ(weapons(hub)->getParent(), hub);

    press(weapons(hub)->getStartButton());
    EXPECT_TRUE(m_state->isThisTeachingComplete(109));
    EXPECT_TRUE(m_state->m_bStoreTeachingDone);
    // Cleared in memory only, so the load has to bring the flag back from the file.
    m_state->m_bStoreTeachingDone = false;
    GameRecord::LoadGameProgress();
    EXPECT_TRUE(m_state->m_bStoreTeachingDone) << "saved";
}

TEST_F(TutorialTest, ATabSwitchKeepsTheListPositionThePressedSlotAndTheTabsActions) {
    for (int gun = 2; gun < 10; ++gun) m_state->m_vBoughtGuns.push_back(gun);
    UIStoreLayer* hub = showHub();
    WuQiLayer* tab = weapons(hub);
    // The offset and the slot are set to values that a rebuilt tab would be unlikely to have, so
    // finding them again shows that the same tab came back with its state.
    tab->getslectGunView()->setPositionY(321.0f);
    tab->setm_nCurPressBtn(3);
    // Counts the running actions of the tab and everything below it, so that one stopped glow on a
    // nested node changes the sum.
    const auto running = [tab] {
        unsigned n = 0;
        for (engine::Node* node : testsupport::findAll(tab, [](engine::Node*) { return true; }))
            n += engine::Director::getInstance()->getActionManager()->numberOfRunningActionsInTarget(node);
        return n;
    };
    const unsigned actions = running();
    // With no actions at the start, the comparison at the end would pass without proving anything.
    ASSERT_GT(actions, 0u);

    press(hub->getSkillsTab());
    // The tab has no parent from here until it is shown again, yet it is still used below.
    // Something other than the parent has to keep it alive.
    EXPECT_EQ(tab->getParent(), nullptr);
    EXPECT_EQ(hub->getSkillsTab()->getFrameName(), "an_a.png");
    EXPECT_EQ(hub->getWeaponsTab()->getFrameName(), "an_b.png");
    press(hub->getCharacterTab());
    EXPECT_EQ(hub->getm_pJiNengLayer()->getParent(), nullptr);
    EXPECT_EQ(hub->getm_pChoosePlayer()->getParent(), hub);
    press(hub->getCharacterTab());  // again: the same steps
    EXPECT_EQ(hub->getm_pChoosePlayer()->getParent(), hub);
    EXPECT_EQ(hub->getCharacterTab()->getFrameName(), "an_a.png");
    press(hub->getWeaponsTab());
    ASSERT_EQ(tab->getParent(), hub);
    EXPECT_EQ(tab->getZOrder(), 3);
    EXPECT_FLOAT_EQ(tab->getslectGunView()->getPositionY(), 321.0f);
    EXPECT_EQ(tab->getm_nCurPressBtn(), 3);
    EXPECT_EQ(running(), actions) << "removed without cleanup, the tab's glows and sweeps still run";
    // Four presses give four clicks, including the repeated press on the tab that was already
    // open.
    EXPECT_EQ(clicks(), 4);
}

TEST_F(TutorialTest, ACelebrationStartedAgainMidWayRestartsFromItsFirstStep) {
    startStoreTutorial({101, 102, 103, 104, 106});
    UIStoreLayer* hub = showHub();
    ASSERT_EQ(spotlights(hub), std::vector<int>{105});
    // With the spotlight gone, a 105 seen later can only have been put up by the end of a
    // celebration.
    hub->getTeaching(105)->removeFromParent();  // as on the way to it from the upgrade
    engine::Sprite* left = hub->getm_pDengJiSprite();
    engine::Sprite* right = hub->getm_pTiShengSprite();
    engine::Sprite* glow = hub->getm_pGuangQuanSprite();

    hub->createUpdateAnimation();
    EXPECT_TRUE(left->isVisible());
    EXPECT_FALSE(glow->isVisible());
    tick(18);  // 0.3 s: the halves have arrived
    EXPECT_FLOAT_EQ(left->getPositionX(), 355.0f);
    EXPECT_FLOAT_EQ(right->getPositionX(), 478.5f);
    tick(12);  // the glow grows
    EXPECT_TRUE(glow->isVisible());
    EXPECT_GT(glow->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(glow->getPositionX(), 391.5f);
    EXPECT_FLOAT_EQ(glow->getPositionY(), 240.0f);
    // This makes 50 ticks in all, about 0.83 s, so the glow is at its full size but the
    // celebration has not ended.
    tick(20);
    EXPECT_NEAR(glow->getScale(), 1.3f, 0.01f);

    // Everything the first run moved, scaled or faded has to go back to its starting value.
    // Otherwise the second run would begin with the glow at 1.3 and the halves already in the
    // middle.
    hub->createUpdateAnimation();
    EXPECT_FALSE(glow->isVisible());
    EXPECT_FLOAT_EQ(glow->getScale(), 1.0f);
    EXPECT_EQ(glow->getOpacity(), 255);
    EXPECT_FLOAT_EQ(left->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(left->getPositionY(), 173.0f);
    EXPECT_FLOAT_EQ(right->getPositionX(), 800.5f);
    EXPECT_FLOAT_EQ(right->getPositionY(), 290.5f);
    // From the restart the whole 1.3 s runs again, and ends once.
    tick(75);
    // 75 ticks are 1.25 s, just short of the end. Had the first run not been stopped, it would
    // have ended about 28 ticks after the restart, hiding the pictures and lighting Start too
    // early.
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(spotlights(hub).empty());
    tick(10);
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    EXPECT_FALSE(glow->isVisible());
    // Comparing the whole list shows that the ending ran once, as a second ending could have left
    // two spotlights.
    EXPECT_EQ(spotlights(hub), std::vector<int>{105});
}

}  // namespace
}  // namespace shoptest
