// The store lesson walked by touches through its spotlights: the first visit buys the second gun,
// equips it, presses attack and Start; the next one raises a skill and goes back to Start.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "StoreTabsFixture.h"
#include "battle/HelpShieldLayer.h"
#include "engine/Engine.h"
#include "shop/UIChoosePlayer.h"
#include "state/GameRecord.h"
#include "state/RecordStore.h"
#include "ui/GeneralDialog.h"
#include "ui/SpriteButton.h"

namespace {

using shoptest::StoreTabsTest;

constexpr int kSecondGun = 1;

class StoreLessonTest : public StoreTabsTest {
protected:
    // A save with the lesson's flag clear and no store step done, gun 1 unlocked but not bought,
    // and the coins and gems for it and for one attack upgrade.
    void writeLessonSave() {
        m_state->m_bStoreTeachingDone = false;
        m_state->m_vTeachingComplete.erase(
            std::remove_if(m_state->m_vTeachingComplete.begin(), m_state->m_vTeachingComplete.end(),
                           [](int32_t id) { return id >= 101 && id <= 109; }),
            m_state->m_vTeachingComplete.end());
        m_state->m_vUnClockGuns = {0, kSecondGun};
        m_state->m_vBoughtGuns = {0};
        m_state->m_mEquipGuns = {{0, 0}, {1, 22}, {2, 22}, {3, 22}, {4, 22}, {5, 22}};
        m_coins = SelectGunItem::coinPriceOf(kSecondGun);
        m_gems = SelectGunItem::gemPriceOf(kSecondGun) + GunUpdateLayer::priceOf(kSecondGun, 0);
        // What the hub gives a first visit that is short (2000 coins up to 4999, 2 gems up to 4).
        m_coinsLeft = m_coins <= 4999 ? 2000 : 0;
        m_gemsLeft = m_gems <= 4 ? 2 : 0;
        m_state->setCoinsValue(m_coins);
        m_state->setGemsValue(m_gems);
        GameRecord::SaveGameProgress();
        reload();
    }
    void reload() {
        UISetLayerb::purgeShared();
        GameRecord::LoadGameProgress();
        m_state = UISetLayerb::shared();
    }
    HelpShieldLayer* spotlight(int step) const {
        return hub() ? dynamic_cast<HelpShieldLayer*>(hub()->getChildByTag(step)) : nullptr;
    }
    bool done(int step) const { return m_state->isThisTeachingComplete(step); }
    // The step is complete and the save file holds the state as it now stands.
    bool doneAndSaved(int step) const {
        std::ifstream in(RecordStore::getFilename(RecordStore::kSaveBaseName), std::ios::binary);
        const std::vector<uint8_t> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return done(step) && saved == GameRecord::encode(*m_state);
    }
    // Every store step in the saved list at most once; the ones given there.
    void expectSaved(std::initializer_list<int> steps, bool flag) {
        reload();
        for (int step = 101; step <= 109; ++step) {
            const auto n =
                std::count(m_state->m_vTeachingComplete.begin(), m_state->m_vTeachingComplete.end(), step);
            const bool wanted = std::find(steps.begin(), steps.end(), step) != steps.end();
            EXPECT_EQ(n, wanted ? 1 : 0) << step;
        }
        EXPECT_EQ(m_state->m_bStoreTeachingDone, flag);
    }
    // Lets a celebration run out (about 1.3 s).
    void celebrate() { tick(120); }

    int32_t m_coins = 0;
    int32_t m_gems = 0;
    int32_t m_coinsLeft = 0;
    int32_t m_gemsLeft = 0;
};

TEST_F(StoreLessonTest, FirstVisitBuysEquipsUpgradesAndStartsThenTheNextRaisesASkill) {
    writeLessonSave();
    // ---- first visit ----
    openHub();
    HelpShieldLayer* buyCard = spotlight(101);
    ASSERT_NE(buyCard, nullptr);
    SelectGunItem* second = card(kSecondGun);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(buyCard->isHighlighted(second->getm_pBtnBg()));
    // The spotlight keeps everything else: the character tab does not switch.
    tapAt(hub()->getCharacterTab());
    EXPECT_EQ(hub()->getm_pChoosePlayer()->getParent(), nullptr);

    tapAt(second->getm_pBtnBg());
    EXPECT_EQ(spotlight(101), nullptr);
    auto* buy = dynamic_cast<GeneralDialog*>(hub()->getChildByTag(SelectGunItem::kBuyDialogTag));
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(buy->getChildByTag(102), nullptr);
    tapAt(buy->getLeftButton());
    tick(10);
    EXPECT_TRUE(m_state->isGunHasBuy(kSecondGun));
    EXPECT_TRUE(doneAndSaved(101));
    EXPECT_TRUE(doneAndSaved(102));
    HelpShieldLayer* equip = spotlight(103);
    ASSERT_NE(equip, nullptr);
    EXPECT_TRUE(equip->isHighlighted(second->getm_pBtnBg()));

    tapAt(second->getm_pBtnBg());
    EXPECT_TRUE(m_state->isGunHasEquip(kSecondGun));
    EXPECT_TRUE(doneAndSaved(103));
    EXPECT_EQ(spotlight(103), nullptr);
    HelpShieldLayer* attack = spotlight(104);
    ASSERT_NE(attack, nullptr);
    SpriteButton* attackButton = panel()->getm_pBtnHurtUpdate();
    ASSERT_TRUE(attack->isHighlighted(attackButton));
    EXPECT_EQ(SelectGunScrollView::m_nCurSelectItemGunType, kSecondGun);

    tapAt(attackButton);
    EXPECT_EQ(m_state->getGradeOfGunAttribute(kSecondGun, 0), 1);
    EXPECT_EQ(m_state->getGemsValue(), m_gemsLeft);
    EXPECT_EQ(m_state->getCoinsValue(), m_coinsLeft);
    EXPECT_TRUE(doneAndSaved(104));
    EXPECT_EQ(attack->highlightedCount(), 0u);
    celebrate();
    EXPECT_EQ(spotlight(104), nullptr);
    HelpShieldLayer* start = spotlight(105);
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->isHighlighted(weapons()->getStartButton()));
    tapAt(weapons()->getStartButton());
    EXPECT_TRUE(doneAndSaved(105));
    EXPECT_FALSE(m_state->m_bStoreTeachingDone);
    expectSaved({101, 102, 103, 104, 105}, false);

    // ---- the next visit, back from the battle with the menu sheets ----
    m_state->releaseAndRetainCCSpriteFrameCache_Game2UI();
    setSkill(0, 3, {300, 400, 0}, {1, 2, 0}, {"0_1", "0_2", "0_3"});
    m_state->m_aSkillGrades[0] = 1;
    m_state->setCoinsValue(5300);
    m_state->setGemsValue(6);
    openHub();
    EXPECT_EQ(spotlight(101), nullptr);
    HelpShieldLayer* skillsTab = spotlight(106);
    ASSERT_NE(skillsTab, nullptr);
    tapAt(hub()->getSkillsTab());
    EXPECT_EQ(spotlight(106), nullptr);
    EXPECT_TRUE(doneAndSaved(106));
    auto* skills = dynamic_cast<SkillUpdateView*>(hub()->getm_pJiNengLayer());
    ASSERT_NE(skills, nullptr);
    HelpShieldLayer* raise = spotlight(107);
    ASSERT_NE(raise, nullptr);
    ASSERT_TRUE(raise->isHighlighted(skills->getm_pBtnUpdate()));
    tapAt(skills->getm_pBtnUpdate());
    EXPECT_EQ(m_state->getGradeOfSkillUpdate(0), 2);
    EXPECT_EQ(raise->highlightedCount(), 0u);
    celebrate();
    EXPECT_TRUE(doneAndSaved(107));
    EXPECT_EQ(spotlight(107), nullptr);
    ASSERT_NE(spotlight(108), nullptr);
    tapAt(hub()->getWeaponsTab());
    EXPECT_TRUE(doneAndSaved(108));
    EXPECT_EQ(spotlight(108), nullptr);
    ASSERT_NE(spotlight(109), nullptr);
    tapAt(weapons()->getStartButton());
    EXPECT_TRUE(doneAndSaved(109));
    EXPECT_TRUE(m_state->m_bStoreTeachingDone);
    expectSaved({101, 102, 103, 104, 105, 106, 107, 108, 109}, true);
}

TEST_F(StoreLessonTest, AttackStepEndsEvenWithoutTheGemsForTheUpgrade) {
    writeLessonSave();
    openHub();
    tapAt(card(kSecondGun)->getm_pBtnBg());
    tapAt(dynamic_cast<GeneralDialog*>(hub()->getChildByTag(SelectGunItem::kBuyDialogTag))->getLeftButton());
    tick(10);
    tapAt(card(kSecondGun)->getm_pBtnBg());
    ASSERT_NE(spotlight(104), nullptr);
    m_state->setGemsValue(0);
    tapAt(panel()->getm_pBtnHurtUpdate());
    EXPECT_EQ(m_state->getGradeOfGunAttribute(kSecondGun, 0), 0);
    EXPECT_TRUE(done(104));
    ASSERT_EQ(offers().size(), 1u);
    EXPECT_EQ(offers()[0].first, 5);
}

}  // namespace
