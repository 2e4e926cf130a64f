// The weapon-obtained notice over a running battle's HUD: the gun picture by shop index, only the
// four gun-slot buttons reachable while it shows, and the slot pressed next taking the gun.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/UIPause.h"
#include "engine/draw/Sprite.h"
#include "game/battle/BattleFixture.h"
#include "shop/BuyGunGiftReplaceGun.h"
#include "state/Tools.h"
#include "ui/SpriteButton.h"

namespace {

// Checks the gun notice on a battle stage in the running state, first by building it directly for
// single shop indexes and then by letting a grant put it on the HUD. In the second case the notice
// limits touches to the four gun slots, and the press on a slot equips the gun, takes the notice
// away and lets the paused stage go on.
class GiftNoticeTest : public battletest::StageTest {
protected:
    void startRunning() {
        build();
        stage->setm_nGameState(kGameStateRunning);
    }
    static std::string frameOf(const engine::Node* node) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite ? sprite->getFrameName() : "";
    }
};

TEST_F(GiftNoticeTest, IsMadeOnlyForTheGunGrantsWithTheirPictures) {
    startRunning();
    // Shop index and the gun picture it must show; an index between two of them, such as 1550, is
    // refused and not rounded.
    const std::vector<std::pair<int, const char*>> made = {
        {100, "jiatlx.png"},     {1500, "sandanx1.png"}, {1600, "jiqiangx2.png"}, {1700, "jujix2.png"},
        {1800, "jiqiangx3.png"}, {1900, "sandanx3.png"}, {2000, "jiqiangx4.png"},
    };
    for (const auto& [index, picture] : made) {
        SCOPED_TRACE(index);
        BuyGunGiftReplaceGun* notice = BuyGunGiftReplaceGun::create(index);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getShopIndex(), index);
        const engine::Node* frame = testsupport::findByFrame(notice, "tishi_hdwq.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getPosition(), engine::Vec2(403, 183));
        // The frame lies at -1, below the gun picture that is drawn over it.
        EXPECT_EQ(frame->getZOrder(), -1);
        const engine::Node* gun = testsupport::findByFrame(notice, picture);
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->getPosition(), engine::Vec2(403, 217));
        // One delegate for each gun slot; these are found because a battle is running.
        EXPECT_EQ(notice->delegateCount(), 4u);
    }
    // Covers the whole loop, so a picture name missing from the sprite frames would show up here.
    EXPECT_FALSE(logContains("no frame")) << logText();
    for (int index : {0, 200, 1400, 1550, 2100, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(BuyGunGiftReplaceGun::create(index), nullptr);
    }
    EXPECT_TRUE(logContains("BuyGunGiftReplaceGun", "no gun notice for shop index 1550"));
}

TEST_F(GiftNoticeTest, OnlyTheGunSlotsTakeTouchesAndTheNextSlotPressTakesTheGun) {
    startRunning();
    // Pack 2 (gun 7) granted while the battle runs: the grant table shows the notice on the HUD.
    state->m_nSceneId = 6;
    // Holds the battle first, so that the last check can tell that the slot press resumed it.
    Tools::pauseAllChildren(hud->getParent());
    state->iapResultSuccess(1700);
    BuyGunGiftReplaceGun* notice = state->getm_pBuyGunGiftReplaceGun();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getParent(), hud);
    EXPECT_EQ(notice->getZOrder(), 100);
    EXPECT_NE(testsupport::findByFrame(notice, "jujix2.png"), nullptr);
    for (SpriteButton* button :
         {hud->getm_pFirstGun(), hud->getm_pSecondGun(), hud->getm_pThirdGun(), hud->getm_pFourGun()})
        EXPECT_TRUE(notice->hasDelegate(button));
    tick(20);

    tap(771, 447);  // the pause button: held by the notice
    EXPECT_TRUE(testsupport::findAllByClass(hud, "UIPause").empty());
    tap(400, 240);  // an empty spot
    // Neither tap may dismiss the notice, or the granted gun would end up in no slot.
    EXPECT_EQ(state->getm_pBuyGunGiftReplaceGun(), notice);
    EXPECT_EQ(notice->getParent(), hud);

    tap(440, 40);  // gun slot 2
    // Slots count from 0, so slot 2 is the third gun button, and shop index 1700 brought gun 7.
    EXPECT_EQ(state->m_mEquipGuns[2], 7);
    EXPECT_EQ(frameOf(hud->getm_pThirdGun()->getFace()), "jujix2.png");
    EXPECT_EQ(state->getm_pBuyGunGiftReplaceGun(), nullptr);
    EXPECT_TRUE(testsupport::findAllByClass(hud, "BuyGunGiftReplaceGun").empty());
    EXPECT_FALSE(stage->isPaused());
}

}  // namespace
