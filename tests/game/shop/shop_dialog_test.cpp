// The shop dialog: its items open the confirmation, its gift row follows the pack states, its
// counters follow the game state, and its close reports the page time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Array.h"
#include "engine/core/Scene.h"
#include "engine/draw/Sprite.h"
#include "game/menus/MenuFixture.h"
#include "menus/ScreenSeams.h"
#include "shop/BuyGunGiftDialog.h"
#include "shop/UINStoreDialog.h"
#include "shop/towcoms.h"
#include "ui/UILoadingi.h"

namespace {

class ShopDialogTest : public menutest::MenuWorldTest {
protected:
    void SetUp() override {
        MenuWorldTest::SetUp();
        m_scene = engine::Scene::create();
        runScene(m_scene);
        // One frame makes the new scene the running one before a dialog is put on it.
        tick();
    }
    UINStoreDialog* openShop() {
        // Opens the dialog through the same seam as the other screens, so the tests also cover
        // that the seam builds the real dialog.
        ScreenSeams::openShopDialog(m_scene, 100);
        auto* shop = dynamic_cast<UINStoreDialog*>(testsupport::findByClass(m_scene, "UINStoreDialog"));
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    // What the gift row shows, left to right: "button:FRAME", "FRAME" or "FRAME+MARK".
    static std::vector<std::string> row(UINStoreDialog* shop) {
        std::vector<std::string> out;
        for (engine::Ref* ref : *shop->getGiftNodes()) {
            auto* node = static_cast<engine::Node*>(ref);
            // The button is tried first. Whatever is not a button is taken to be a sprite by the
            // static cast below, so the row may hold nothing but these two.
            if (auto* button = dynamic_cast<SpriteButton*>(node)) {
                out.push_back("button:" + button->getFace()->getFrameName());
                continue;
            }
            auto* sprite = static_cast<engine::Sprite*>(node);
            std::string shown = sprite->getFrameName();
            for (engine::Node* child : sprite->getChildren())
                if (auto* mark = dynamic_cast<engine::Sprite*>(child)) shown += "+" + mark->getFrameName();
            out.push_back(shown);
        }
        return out;
    }
    void setPacks(const std::vector<int>& states) {
        // Writes only as many states as are given, and the list must not be longer than the array
        // in the game state.
        for (size_t i = 0; i < states.size(); ++i) m_state->m_aWeaponPackStates[i] = states[i];
    }

    engine::Scene* m_scene = nullptr;
};

TEST_F(ShopDialogTest, OpensAtTheDepthGivenAndRegistersItselfUntilItGoes) {
    // With no pack on offer the row has no buttons, so the count of eight below is that of the
    // fixed ones alone.
    setPacks({0, 0, 0, 0, 0, 0});
    UINStoreDialog* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getZOrder(), 100);
    EXPECT_EQ(m_state->getUINStoreDialo(), shop);
    EXPECT_TRUE(shop->getUpdateNext());
    // The close button first, then the seven items.
    EXPECT_EQ(shop->delegateCount(), 8u);
    press(buttonShowing(shop, "an_shangdian02.png"));
    EXPECT_EQ(testsupport::findByClass(m_scene, "UINStoreDialog"), nullptr);
    // The press takes the dialog out of the scene at once, while its registration is checked one
    // frame later.
    tick();
    EXPECT_EQ(m_state->getUINStoreDialo(), nullptr);
}

TEST_F(ShopDialogTest, TheGiftRowFollowsThePackStates) {
    // State 0 shows the plain box, 1 a button with the pack's own picture, and 2 that picture with
    // a mark on it. Here packs 2 and 6 are buttons and pack 3 is marked.
    setPacks({0, 1, 2, 0, 0, 1});
    UINStoreDialog* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const std::vector<std::string> expected = {"libao.png", "button:libao02.png", "libao03.png+yigoumai.png",
                                               "libao.png", "libao.png", "button:libao06.png"};
    EXPECT_EQ(row(shop), expected);
    // Positions along the row, and only offered packs take touches.
    for (size_t i = 0; i < shop->getGiftNodes()->count(); ++i) {
        auto* node = static_cast<engine::Node*>(shop->getGiftNodes()->objectAtIndex(i));
        // The row starts at 85 and goes on by 128, so the third entry stands at 341.
        EXPECT_EQ(node->getPosition(), (engine::Vec2{85.0f + 128.0f * static_cast<float>(i), 65.5f})) << i;
        EXPECT_EQ(shop->hasDelegate(node), dynamic_cast<SpriteButton*>(node) != nullptr) << i;
    }
    EXPECT_EQ(shop->delegateCount(), 8u + 2u);
    // A state changed anywhere shows on the next frame; an unknown state shows nothing.
    setPacks({2, 0, 7, 1, 1, 0});
    tick();
    // Pack 3 has the unknown state 7 and adds no entry, so six states give five nodes. Packs 4 and
    // 5 are the buttons now.
    const std::vector<std::string> after = {"libao01.png+yigoumai.png", "libao.png", "button:libao04.png",
                                            "button:libao05.png", "libao.png"};
    EXPECT_EQ(row(shop), after);
    // Still two above the fixed eight: the buttons of the replaced row have given up their
    // touches. Had they been kept, there would be twelve.
    EXPECT_EQ(shop->delegateCount(), 8u + 2u);
}

TEST_F(ShopDialogTest, AnItemOpensTheConfirmationForItsKind) {
    UINStoreDialog* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const int clicksBefore = clicks();
    press(buttonShowing(shop, "pai_zuanshi01.png"));
    auto* confirm = dynamic_cast<towcoms*>(shop->getChildByTag(UINStoreDialog::kConfirmTag));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getKind(), 5);
    EXPECT_EQ(confirm->getZOrder(), 2000);
    EXPECT_EQ(confirm->getOwner(), shop);
    EXPECT_EQ(shop->getLastKind(), 5);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    // The confirmation takes the touches first: the shop's items are out of reach.
    press(buttonShowing(shop, "pai_fuhuo.png"));
    // A second confirmation would mean that the press had reached the item underneath.
    EXPECT_EQ(testsupport::findAllByClass(shop, "towcoms").size(), 1u);
}

TEST_F(ShopDialogTest, EveryItemOpensItsOwnKind) {
    UINStoreDialog* shop = openShop();
    ASSERT_NE(shop, nullptr);
    for (int kind = 0; kind < UINStoreDialog::kItemCount; ++kind) {
        // An item's tag is its kind, counted from 0, so the loop finds each button by the number
        // it must open.
        auto* item = dynamic_cast<SpriteButton*>(shop->getChildByTag(kind));
        ASSERT_NE(item, nullptr) << kind;
        ASSERT_NE(item->getFace(), nullptr) << kind;
        // Called directly rather than by a touch, because only the link from item to kind is under
        // test.
        item->onPressedUp();
        auto* confirm = dynamic_cast<towcoms*>(shop->getChildByTag(UINStoreDialog::kConfirmTag));
        ASSERT_NE(confirm, nullptr) << kind;
        EXPECT_EQ(confirm->getKind(), kind);
        // Closes the confirmation before the next pass, which looks for the new one under the same
        // tag.
        confirm->qixiao(nullptr);
    }
}

TEST_F(ShopDialogTest, TheSecondPackButtonHeldBeforeReleaseOpensItsOffer) {
    setPacks({0, 1, 2, 0, 0, 1});
    UINStoreDialog* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tick();
    const auto* pack = static_cast<engine::Node*>(shop->getGiftNodes()->objectAtIndex(1));
    // Only the point is kept. The node belongs to a row that is replaced during the ticks below,
    // so it must not be used after them.
    const engine::Vec2 at = centreOf(pack);
    touchBegan(1, at.x, at.y);
    tick(10);  // the row is rebuilt under the finger every frame
    // The finger comes up over a different button object from the one it went down on, and the
    // press must count all the same.
    touchEnded(1, at.x, at.y);
    const auto offers = testsupport::findAllByClass(m_scene, "BuyGunGiftDialog");
    ASSERT_EQ(offers.size(), 1u);
    auto* offer = static_cast<BuyGunGiftDialog*>(offers[0]);
    // 47 is the code of the second pack. The offer hangs on the scene and not on the shop dialog.
    EXPECT_EQ(offer->getPackCode(), 47);
    EXPECT_EQ(offer->getParent(), m_scene);
    EXPECT_EQ(offer->getZOrder(), 100);
}

TEST_F(ShopDialogTest, AGrantShowsOnTheCountersWithinOneFrame) {
    UINStoreDialog* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tick();
    EXPECT_EQ(shop->getCoinCounter()->getShownValue(), m_state->getCoinsValue());
    EXPECT_EQ(shop->getGemCounter()->getShownValue(), m_state->getGemsValue());
    // The amounts before the grants, so that the checks hold for whatever the fixture starts with:
    // result 400 adds 36000 coins, and result 200 adds 60 gems.
    const int coins = m_state->getCoinsValue();
    const int gems = m_state->getGemsValue();
    m_state->iapResultSuccess(400);
    m_state->iapResultSuccess(200);
    tick();
    EXPECT_EQ(shop->getCoinCounter()->getShownValue(), coins + 36000);
    EXPECT_EQ(shop->getGemCounter()->getShownValue(), gems + 60);
}

TEST_F(ShopDialogTest, ClosingSendsThePageTime) {
    UINStoreDialog* shop = openShop();
    ASSERT_NE(shop, nullptr);
    press(buttonShowing(shop, "an_shangdian02.png"));
    // Without the Java clock the time reads 0 at both ends.
    EXPECT_EQ(m_pageTimes, std::vector<std::string>{"Store/0"});
}

TEST_F(ShopDialogTest, ANewerDialogTakesTheRegistrationAndAnyEndClearsIt) {
    UINStoreDialog* first = openShop();
    ASSERT_NE(first, nullptr);
    UINStoreDialog* second = UINStoreDialog::create();
    ASSERT_NE(second, nullptr);
    m_scene->addChild(second, 101);
    // The newer dialog has replaced the first in the game state, although both are on the scene.
    EXPECT_EQ(m_state->getUINStoreDialo(), second);
    second->onReturnPressed(nullptr);
    tick();
    // The first dialog was never closed, yet the registration does not go back to it: code that
    // reads it must expect null even with a shop dialog on screen.
    EXPECT_EQ(m_state->getUINStoreDialo(), nullptr);
}

}  // namespace
