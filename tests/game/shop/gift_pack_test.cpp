// The weapon-pack offer: its build from the pack table, a buy that grants the pack once through the
// grant table while the store buttons are armed, and its close re-arming them and resuming what
// the opener held: the director always, the battle's nodes only in a running battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "battle/StageScene.h"
#include "engine/core/Array.h"
#include "engine/core/Director.h"
#include "engine/draw/Sprite.h"
#include "game/battle/BattleFixture.h"
#include "shop/BuyGunGiftDialog.h"
#include "shop/UINStoreDialog.h"
#include "state/Tools.h"
#include "ui/UILoadingi.h"

namespace shoptest {
namespace {

// Opens the weapon-pack offer on a menu layer and over a battle HUD, presses its buy and back
// buttons and follows the effect on the grant log, the player state and the paused nodes. A buy
// runs through the grant table and is checked in money, guns, pack state and the shop row behind
// the offer. Both buttons let the offer fade before it leaves the tree, so the tests check the
// effect first and the removal some frames later. The battle tests share one routine that differs
// by game state and scene id.
class GiftPackTest : public DialogWorldTest {
protected:
    void TearDown() override {
        // The director is shared by the whole process, so a test that pauses it and then fails
        // would leave the next ones frozen.
        engine::Director::getInstance()->resume();
        DialogWorldTest::TearDown();
    }
    BuyGunGiftDialog* openOffer(int code) {
        BuyGunGiftDialog* offer = BuyGunGiftDialog::create(code);
        EXPECT_NE(offer, nullptr);
        if (offer) m_screen->addChild(offer, 100);
        tick(20);
        return offer;
    }
    SpriteButton* buyButton(engine::Node* offer) { return buttonShowing(offer, "renwu_an_queding.png"); }
    SpriteButton* backButton(engine::Node* offer) { return buttonShowing(offer, "zhuanpan_an_guanbi.png"); }
    int granted(int shopIndex) const { return logCount("shopIndex = " + std::to_string(shopIndex)); }
    int owned(int gun) const {
        return static_cast<int>(std::count(m_state->m_vBoughtGuns.begin(), m_state->m_vBoughtGuns.end(), gun));
    }
    static std::vector<int> countersOf(engine::Node* offer) {
        std::vector<int> values;
        for (engine::Node* n : testsupport::findAllByClass(offer, "UILoadingi"))
            values.push_back(static_cast<UILoadingi*>(n)->getValue());
        // Sorted because the order in the tree is not part of the check; the test proves which
        // values are shown, not which counter shows which.
        std::sort(values.begin(), values.end());
        return values;
    }
};

TEST_F(GiftPackTest, ShowsWhatEachPackHoldsAndItsPrices) {
    struct Case {
        int code;
        const char* gun;
        std::vector<int> counters;  // gems, coins, old and special price, in order of value
    };
    // Pack 48 holds 8 gems and 2000 coins, as the buy test below confirms, which leaves 4 and 8 as
    // its prices and explains the double 8.
    const std::vector<Case> cases = {
        {46, "pai_wuqi01.png", {3, 5, 6, 2000}},     {47, "pai_wuqi02.png", {4, 6, 8, 3000}},
        {48, "pai_wuqi03.png", {4, 8, 8, 2000}},     {49, "pai_wuqi04.png", {6, 10, 12, 5000}},
        {50, "pai_wuqi05.png", {6, 12, 15, 3000}},   {51, "pai_wuqi06.png", {10, 18, 20, 5000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        BuyGunGiftDialog* offer = openOffer(c.code);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getPackCode(), c.code);
        const engine::Node* gun = testsupport::findByFrame(offer, c.gun);
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->getPosition(), engine::Vec2(383, 279));
        EXPECT_EQ(countersOf(offer), c.counters);
        EXPECT_EQ(offer->delegateCount(), 2u);
        offer->removeFromParent();
        tick();
    }
    EXPECT_FALSE(loggedNoFrame()) << logText();
    // 45 and 52 lie just outside the codes 46 to 51 and must give null.
    for (int code : {0, 45, 52}) EXPECT_EQ(BuyGunGiftDialog::create(code), nullptr) << code;
    EXPECT_TRUE(logContains("BuyGunGiftDialog", "no weapon pack of code 52"));
}

TEST_F(GiftPackTest, PackTwoGrantsItsContentsOnceAndTheShopRowShowsItBought) {
    m_state->m_aWeaponPackStates[2] = 1;  // offered
    ScreenSeams::openShopDialog(m_screen, 100);
    auto* shop = dynamic_cast<UINStoreDialog*>(testsupport::findByClass(m_screen, "UINStoreDialog"));
    ASSERT_NE(shop, nullptr);
    tick(20);
    engine::Node* packButton = nullptr;
    // The list holds other nodes too, hence the cast. A button's tag is the pack number, and the
    // offer's code is 46 more: tag 2 opens code 48.
    for (engine::Ref* ref : *shop->getGiftNodes())
        if (auto* b = dynamic_cast<SpriteButton*>(ref); b && b->getTag() == 2) packButton = b;
    ASSERT_NE(packButton, nullptr);
    press(packButton);
    auto* offer = dynamic_cast<BuyGunGiftDialog*>(testsupport::findByClass(m_screen, "BuyGunGiftDialog"));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getPackCode(), 48);
    tick(20);

    const int coins = m_state->getCoinsValue();
    const int gems = m_state->getGemsValue();
    // A buy is ignored while this flag is off, so the press below would prove nothing without it.
    ASSERT_TRUE(m_state->getm_bStoreBtnEnable());
    clearLog();
    press(buyButton(offer));
    EXPECT_EQ(granted(1700), 1);
    EXPECT_EQ(m_state->getGemsValue(), gems + 8);
    EXPECT_EQ(m_state->getCoinsValue(), coins + 2000);
    EXPECT_EQ(owned(7), 1);
    EXPECT_EQ(m_state->m_aWeaponPackStates[2], 2);
    EXPECT_TRUE(m_state->getm_bStoreBtnEnable()) << "the grant arms the buttons again";
    EXPECT_EQ(offer->getParent(), m_screen) << "it fades first";

    // A second press during the fade does nothing.
    press(buyButton(offer));
    EXPECT_EQ(granted(1700), 1);
    EXPECT_EQ(owned(7), 1);
    EXPECT_EQ(m_state->getGemsValue(), gems + 8);

    tick();
    bool shownBought = false;
    for (engine::Ref* ref : *shop->getGiftNodes()) {
        auto* node = static_cast<engine::Node*>(ref);
        // Both pictures must sit under the same node, or another pack's bought mark would satisfy
        // the check.
        if (testsupport::findByFrame(node, "libao03.png") && testsupport::findByFrame(node, "yigoumai.png"))
            shownBought = true;
    }
    EXPECT_TRUE(shownBought) << "the row shows pack 2 bought on the next frame";
    tick(7);
    EXPECT_EQ(testsupport::findByClass(m_screen, "BuyGunGiftDialog"), nullptr);
    EXPECT_EQ(granted(1700), 1);
}

TEST_F(GiftPackTest, ABuyWithTheStoreButtonsDisarmedDoesNothing) {
    BuyGunGiftDialog* offer = openOffer(48);
    // Disarmed after the offer is up, so the offer itself is built normally and just the buy is
    // blocked.
    m_state->setm_bStoreBtnEnable(false);
    const int gems = m_state->getGemsValue();
    clearLog();
    const int clicksBefore = clicks();
    press(buyButton(offer));
    EXPECT_EQ(granted(1700), 0);
    EXPECT_EQ(m_state->getGemsValue(), gems);
    EXPECT_EQ(owned(7), 0);
    // No click is counted either, so the press is turned away before it has any effect.
    EXPECT_EQ(clicks(), clicksBefore);
    // Longer than the 7 frames after which a closed offer is gone, so a fade started by mistake
    // would be noticed.
    tick(10);
    EXPECT_EQ(offer->getParent(), m_screen) << "the offer stays";
}

TEST_F(GiftPackTest, CloseOnAMenuArmsTheButtonsAndResumesTheDirector) {
    BuyGunGiftDialog* offer = openOffer(46);
    // The flag and the pause are set as an opener would leave them, so that the close has
    // something to undo.
    m_state->setm_bStoreBtnEnable(false);
    engine::Director::getInstance()->pause();
    const int clicksBefore = clicks();
    press(backButton(offer));
    EXPECT_TRUE(m_state->getm_bStoreBtnEnable());
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(clicks() - clicksBefore, 1);
    EXPECT_EQ(offer->getParent(), m_screen) << "it fades first";
    tick(7);
    EXPECT_EQ(testsupport::findByClass(m_screen, "BuyGunGiftDialog"), nullptr);
    // Closing must not buy the pack.
    EXPECT_EQ(granted(1500), 0);
}

class GiftPackBattleTest : public battletest::StageTest {
protected:
    void TearDown() override {
        engine::Director::getInstance()->resume();
        StageTest::TearDown();
    }
    void press(const engine::Node* n) {
        ASSERT_NE(n, nullptr);
        // Taps the middle of the node: half its content size, turned into world coordinates so
        // that parents and their offsets are counted in.
        const engine::Vec2 at = n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
        tap(at.x, at.y);
    }
    void closeOverTheBattle(int gameState, int sceneId, bool resumed);
};

// The offer over the HUD with the battle's nodes paused, closed: whether they run again.
void GiftPackBattleTest::closeOverTheBattle(int gameState, int sceneId, bool resumed) {
    build();
    stage->setm_nGameState(gameState);
    state->m_nSceneId = sceneId;
    // The hold comes before the offer is added, so it covers the battle's nodes and not the offer,
    // whose fade still has to run.
    Tools::pauseAllChildren(hud->getParent());
    BuyGunGiftDialog* offer = BuyGunGiftDialog::create(49);
    ASSERT_NE(offer, nullptr);
    hud->addChild(offer, 100);
    tick(20);
    // Stays null if the button is missing, and press() then reports it as a failure.
    SpriteButton* back = nullptr;
    for (engine::Node* n : testsupport::findAllByClass(offer, "SpriteButton"))
        if (static_cast<SpriteButton*>(n)->getFace()->getFrameName() == "zhuanpan_an_guanbi.png")
            back = static_cast<SpriteButton*>(n);
    press(back);
    EXPECT_EQ(!stage->isPaused(), resumed);
    EXPECT_EQ(!hud->isPaused(), resumed);
    // The buttons are armed again whether or not the battle resumes.
    EXPECT_TRUE(state->getm_bStoreBtnEnable());
    tick(7);
    EXPECT_EQ(testsupport::findByClass(hud, "BuyGunGiftDialog"), nullptr);
}

TEST_F(GiftPackBattleTest, CloseInARunningBattleResumesItsNodes) {
    closeOverTheBattle(kGameStateRunning, 6, true);
}
// Only the game state differs from the resuming case, so a won battle is enough to keep the nodes
// held.
TEST_F(GiftPackBattleTest, CloseAfterTheBattleIsWonLeavesItsNodesHeld) {
    closeOverTheBattle(kGameStateWin, 6, false);
}
// Here the battle counts as running but the scene id is 4 instead of 6, which shows that both
// conditions are needed to resume.
TEST_F(GiftPackBattleTest, CloseOutsideTheBattleSceneLeavesTheNodesHeld) {
    closeOverTheBattle(kGameStateRunning, 4, false);
}

}  // namespace
}  // namespace shoptest
