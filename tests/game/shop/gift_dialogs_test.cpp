// The weapon-pack offer and the gun-gift notice as the grant table and the shop dialog use them.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/menus/MenuFixture.h"
#include "shop/BuyGunGiftDialog.h"
#include "shop/BuyGunGiftReplaceGun.h"

namespace {

class GiftDialogsTest : public menutest::MenuWorldTest {};

TEST_F(GiftDialogsTest, PackOfferKeepsItsCodeAndItsCloseArmsTheBuyButtonsAndRunsTheDirector) {
    engine::Scene* scene = engine::Scene::create();
    runScene(scene);
    tick();
    BuyGunGiftDialog* offer = BuyGunGiftDialog::create(49);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getPackCode(), 49);
    scene->addChild(offer, 100);
    m_state->setm_bStoreBtnEnable(false);
    engine::Director::getInstance()->pause();

    tick(20);
    tap(400, 240);  // beside the buttons: nothing
    EXPECT_FALSE(m_state->getm_bStoreBtnEnable());
    press(buttonShowing(offer, "zhuanpan_an_guanbi.png"));

    EXPECT_TRUE(m_state->getm_bStoreBtnEnable());
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    tick(7);  // the fade, then the offer is gone
    EXPECT_EQ(findByClass("BuyGunGiftDialog"), nullptr);
}

TEST_F(GiftDialogsTest, GunNoticeKeepsItsShopIndexAndTakesNoTouchOutsideABattle) {
    BuyGunGiftReplaceGun* notice = BuyGunGiftReplaceGun::create(2000);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getShopIndex(), 2000);
    EXPECT_EQ(notice->delegateCount(), 0u);
}

}  // namespace
