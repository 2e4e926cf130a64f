// The weapons tab's gun cards: their looks by state, taps on the picture and on the button, the
// purchase with its offers, the gatling card and the list's scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "StoreTabsFixture.h"
#include "engine/Engine.h"
#include "engine/system/Clock.h"
#include "menus/ScreenSeams.h"
#include "state/GameRecord.h"
#include "ui/GeneralDialog.h"
#include "ui/UILoadingi.h"

namespace {

using shoptest::StoreTabsTest;

// Drives the weapons tab through real touches and checks the cards, the dialogs and the list. A
// test sets the guns, prices and money, opens the hub, scrolls a card into the visible band and
// taps it, then reads the result from the state, the card and the hub's children. Dialogs fade
// out, so frames have to be ticked before a test expects one to be gone. `GunListScrollTest`
// builds on the same helpers and adds drags whose speed is set through the engine clock. Tests
// that loop over cases and open the hub call `restart()` first in each round.
class GunCardsTest : public StoreTabsTest {
protected:
    // Looks at the hub's direct children only and returns the last match, or null when there is no
    // hub or no such dialog. A dialog that is still fading out is found too.
    GeneralDialog* dialogOnHub(int depth) const {
        if (!hub()) return nullptr;
        GeneralDialog* last = nullptr;
        for (engine::Node* child : hub()->getChildren())
            if (auto* d = dynamic_cast<GeneralDialog*>(child); d && d->getZOrder() == depth) last = d;
        return last;
    }
    // Taps the card's button (scrolled into view first).
    void tapButton(int gun) {
        showCard(gun);
        SelectGunItem* c = card(gun);
        // A fatal assertion in a helper leaves only that helper and the calling test goes on,
        // which is why the card is checked here again after `showCard`.
        ASSERT_NE(c, nullptr);
        tapAt(c->getm_pBtnBg());
    }
    // Puts the card in the list's visible band.
    void showCard(int gun) {
        SelectGunItem* c = card(gun);
        ASSERT_NE(c, nullptr);
        const int index = static_cast<int>(list()->getm_pPageLayer()->indexOfObject(c));
        // A move still running on the list would overwrite the position set next.
        list()->stopAllActions();
        // Rows are 114 high, so the card at index 5 needs y = 570. Near the end the clamp takes
        // over: with 17 cards index 16 would need 1824, but the list stops at 1596 and the card
        // sits lower in the band.
        list()->setPositionY(std::clamp(static_cast<float>(index) * 114.0f, 0.0f, list()->getScrollMax()));
    }
    void pressYes() {
        GeneralDialog* d = dialogOnHub(SelectGunItem::kDialogDepth);
        ASSERT_NE(d, nullptr);
        tapAt(d->getLeftButton());
    }
    // Gun 4 for 3000 coins and 10 gems, with 7000 and 25 to spend, its buy dialog open.
    GeneralDialog* openBuyDialog() {
        // The arguments are the unlocked guns, the bought guns and the four equipment slots. 22 in
        // a slot means that it is empty.
        setGuns({0, 4}, {0}, {0, 22, 22, 22});
        setGunPrice(4, 3000, 10);
        m_state->setCoinsValue(7000);
        m_state->setGemsValue(25);
        openHub();
        tapButton(4);
        // Null when the tap opened nothing, so callers have to check it.
        return dialogOnHub(SelectGunItem::kDialogDepth);
    }
    // Counts copies, so a purchase carried out twice shows as 2 where a lookup would only say that
    // the gun is there.
    int boughtCount(int gun) const {
        return static_cast<int>(
            std::count(m_state->m_vBoughtGuns.begin(), m_state->m_vBoughtGuns.end(), gun));
    }
};

// ---- looks ----------------------------------------------------------------------------------------

TEST_F(GunCardsTest, StateSetsFrameTintButtonAndLabel) {
    struct Case {
        bool unlocked, bought, equipped;
        GunCardState state;
        const char* frame;
        engine::Color3B tint;
        const char* button;
        const char* label;
    };
    const engine::Color3B white{255, 255, 255};
    // The rows follow a gun from locked to equipped. Owned and equipped cards share the button
    // picture, so only the label tells them apart, and only the locked card is tinted.
    const Case cases[] = {
        {false,
         false,
         false,
         GunCard_Locked,
         "kuang_zb_hui.png",
         {120, 120, 120},
         "an_wjiesuo.png",
         "zi_wjiesuo.png"},
        {true, false, false, GunCard_Buyable, "kuang_zb.png", white, "an_goumai.png", "zi_goumai.png"},
        {true, true, false, GunCard_Owned, "kuang_zb.png", white, "an_xiezai.png", "zi_zhuangbei.png"},
        {true, true, true, GunCard_Equipped, "kuang_zb.png", white, "an_xiezai.png", "zi_xiezai.png"},
    };
    const int gun = 6;
    for (const Case& c : cases) {
        // Gun 0 stays in every list. The equipped row puts the gun in slot 2, behind an empty slot
        // 1, so a search that stopped at the first empty slot would miss it.
        setGuns(c.unlocked ? std::vector<int>{0, gun} : std::vector<int>{0},
                c.bought ? std::vector<int>{0, gun} : std::vector<int>{0},
                c.equipped ? std::vector<int>{0, 22, gun, 22} : std::vector<int>{0, 22, 22, 22});
        SelectGunItem* item = SelectGunItem::create();
        ASSERT_NE(item, nullptr);
        // The tag is the gun's number. This card isn't made by the list, so the test has to set it
        // before asking for the state or the pictures.
        item->setTag(gun);
        SCOPED_TRACE(c.frame + std::string("/") + c.label);
        EXPECT_EQ(item->getState(), c.state);
        EXPECT_EQ(item->getGun(), gun);
        EXPECT_EQ(item->getFrameSprite()->getFrameName(), c.frame);
        EXPECT_EQ(item->getGunSprite()->getFrameName(), "sandan2.png");
        EXPECT_EQ(item->getGunSprite()->getColor(), c.tint);
        EXPECT_EQ(item->getm_pBtnBg()->getFrameName(), c.button);
        EXPECT_EQ(item->getBtnLabel()->getFrameName(), c.label);
    }
}

TEST_F(GunCardsTest, GunPicturesByFamilyAndLevel) {
    // Up to gun 15 the rows fit a grid of four families: the remainder by 4 picks the family and
    // the quotient plus 1 the level, so gun 14 is family 2 at level 4. Guns 16 and 17 have
    // pictures of their own, and 22, the empty slot, gives an empty name.
    const std::pair<int, const char*> cases[] = {
        {0, "shouqiang1.png"}, {1, "jiqiang1.png"}, {3, "juji1.png"},
        {4, "shouqiang2.png"}, {14, "sandan4.png"}, {15, "juji4.png"},
        {16, "jiatl.png"},     {17, "rpg.png"},     {22, ""}};
    for (const auto& [gun, frame] : cases) EXPECT_EQ(SelectGunItem::gunPictureFrame(gun), frame) << gun;
}

TEST_F(GunCardsTest, ButtonSitsInTheCardsBottomRightCorner) {
    SelectGunItem* item = SelectGunItem::create();
    ASSERT_NE(item, nullptr);
    // The corner is checked through the box's edges: the right edge lies on the frame's width and
    // the bottom edge on 0, whatever the button's size or anchor.
    const engine::Rect box = item->getm_pBtnBg()->boundingBox();
    EXPECT_FLOAT_EQ(box.origin.x + box.size.width, item->getFrameSprite()->getContentSize().width);
    EXPECT_FLOAT_EQ(box.origin.y, 0.0f);
    EXPECT_FALSE(item->getGlow()->isVisible());
}

// ---- taps -----------------------------------------------------------------------------------------

TEST_F(GunCardsTest, TapOnThePictureOnlySelectsAndGlows) {
    // Gun 5 is unlocked but not bought, so a tap on its button would open the buy dialog. That
    // makes the missing dialog below a real check.
    setGuns({0, 1, 5}, {0}, {0, 22, 22, 22});
    openHub();
    showCard(5);
    SelectGunItem* c = card(5);
    // The top-left part of the card: picture, not button.
    const engine::Vec2 at = c->convertToWorldSpace(engine::Vec2{20.0f, 95.0f});
    // Guards the test itself: if a new layout put the button under this point, the test would stop
    // here instead of failing for a misleading reason.
    ASSERT_FALSE(c->getm_pBtnBg()->boundingBox().containsPoint(engine::Vec2{20.0f, 95.0f}));
    tap(at.x, at.y);
    EXPECT_EQ(SelectGunScrollView::m_nCurSelectItemGunType, 5);
    EXPECT_TRUE(c->getGlow()->isVisible());
    EXPECT_FALSE(card(0)->getGlow()->isVisible());
    EXPECT_EQ(dialogOnHub(SelectGunItem::kDialogDepth), nullptr);
    EXPECT_EQ(c->getState(), GunCard_Buyable);
    EXPECT_EQ(panel()->getGunNameSprite()->getFrameName(), "zi_bu02.png");
}

TEST_F(GunCardsTest, CardLocalCoordinatesFollowTheListsScroll) {
    setGuns({0, 1, 2, 3, 4, 5, 6, 7, 8}, {0});
    openHub();
    // Card 7's button, scrolled so that card 7 sits on the band's second row.
    list()->setPositionY(6.0f * 114.0f);
    tick();
    tapAt(card(7)->getm_pBtnBg());
    EXPECT_NE(dialogOnHub(SelectGunItem::kDialogDepth), nullptr);
    EXPECT_EQ(SelectGunScrollView::m_nCurSelectItemGunType, 7);
}

// ---- buying ---------------------------------------------------------------------------------------

TEST_F(GunCardsTest, BuyingPaysOnlyWithBothCurrencies) {
    struct Case {
        int coins, gems;
        bool bought;
        int offerKind, offerDepth;
    };
    // The price is 3000 coins and 10 gems, so the rows sit exactly on it or one below. Missing
    // coins bring offer 2 at depth 2000 and missing gems offer 5 at depth 20000. When both are
    // short only the coin offer appears. The -1 values are placeholders that the bought branch
    // doesn't read.
    const Case cases[] = {{3000, 10, true, -1, -1},
                          {2999, 10, false, 2, 2000},
                          {3000, 9, false, 5, 20000},
                          {2999, 9, false, 2, 2000}};
    for (const Case& c : cases) {
        // The setup below has to follow the restart, so that no gun, money or offer from the
        // previous row counts.
        restart();
        SCOPED_TRACE(std::to_string(c.coins) + "/" + std::to_string(c.gems));
        setGuns({0, 1, 4}, {0}, {0, 22, 22, 22});
        setGunPrice(4, 3000, 10);
        m_state->setCoinsValue(c.coins);
        m_state->setGemsValue(c.gems);
        openHub();
        tapButton(4);
        GeneralDialog* buy = dialogOnHub(SelectGunItem::kDialogDepth);
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->getTag(), SelectGunItem::kBuyDialogTag);
        EXPECT_EQ(buy->getCoinCounter()->getValue(), 3000);
        EXPECT_EQ(buy->getGemCounter()->getValue(), 10);
        pressYes();
        // Ten frames outlast the dialog's fade. Before that its tag would still be found on the
        // hub.
        tick(10);
        if (c.bought) {
            EXPECT_EQ(m_state->getCoinsValue(), 0);
            EXPECT_EQ(m_state->getGemsValue(), 0);
            EXPECT_EQ(boughtCount(4), 1);
            EXPECT_EQ(card(4)->getState(), GunCard_Owned);
            EXPECT_EQ(hub()->getChildByTag(SelectGunItem::kBuyDialogTag), nullptr);
            EXPECT_TRUE(offers().empty());
            EXPECT_TRUE(logContains("JNI-sendMobBuy-ch=shouqiang_2,number=1,price=0.000000"));
            // The purchase is in the save.
            UISetLayerb::purgeShared();
            // The shared state was dropped just before, so the values checked now can only come
            // from the file. They are read through `shared()` and no longer through `m_state`.
            GameRecord::LoadGameProgress();
            EXPECT_TRUE(UISetLayerb::shared()->isGunHasBuy(4));
            EXPECT_EQ(UISetLayerb::shared()->getCoinsValue(), 0);
        } else {
            // Neither currency may be touched, not even the one there was enough of.
            EXPECT_EQ(m_state->getCoinsValue(), c.coins);
            EXPECT_EQ(m_state->getGemsValue(), c.gems);
            EXPECT_EQ(boughtCount(4), 0);
            ASSERT_EQ(offers().size(), 1u);
            EXPECT_EQ(offers()[0].first, c.offerKind);
            EXPECT_EQ(offers()[0].second, c.offerDepth);
            // The buy dialog stays open under the offer.
            EXPECT_NE(hub()->getChildByTag(SelectGunItem::kBuyDialogTag), nullptr);
        }
    }
}

TEST_F(GunCardsTest, SecondYesDuringTheFadePaysOnce) {
    GeneralDialog* buy = openBuyDialog();
    ASSERT_NE(buy, nullptr);
    pressYes();
    tick(2);  // inside the 0.1 s fade
    // Makes sure the dialog is still on the hub, so the second press really reaches it.
    ASSERT_EQ(hub()->getChildByTag(SelectGunItem::kBuyDialogTag), buy);
    pressYes();
    tick(10);
    // One payment leaves 4000 coins and 15 gems, which would still cover a second one. A repeated
    // purchase would therefore show as 1000 and 5 and not be hidden by a lack of money.
    EXPECT_EQ(m_state->getCoinsValue(), 4000);
    EXPECT_EQ(m_state->getGemsValue(), 15);
    EXPECT_EQ(boughtCount(4), 1);
    EXPECT_EQ(hub()->getChildByTag(SelectGunItem::kBuyDialogTag), nullptr);
}

TEST_F(GunCardsTest, YesForAGunAlreadyBoughtOnlyCloses) {
    ASSERT_NE(openBuyDialog(), nullptr);
    m_state->m_vBoughtGuns.push_back(4);  // bought meanwhile, as a gift pack grants it
    pressYes();
    tick(10);
    // The money would have covered the price, so the unchanged amounts show that ownership is
    // looked up again when Yes is pressed, not just when the dialog opens.
    EXPECT_EQ(m_state->getCoinsValue(), 7000);
    EXPECT_EQ(m_state->getGemsValue(), 25);
    EXPECT_EQ(boughtCount(4), 1);
    EXPECT_EQ(hub()->getChildByTag(SelectGunItem::kBuyDialogTag), nullptr);
    EXPECT_TRUE(offers().empty());
}

TEST_F(GunCardsTest, PurchaseMarksTheGunsGiftPack) {
    struct Case {
        int gun;
        int pack;  // -1: none
    };
    // The pack marked by a purchase follows its own mapping and isn't simply the pack that grants
    // the gun: index 1700 hands out gun 7 with pack 2, yet buying gun 7 from its card marks none.
    const Case cases[] = {{11, 2}, {14, 4}, {2, 0}, {7, -1}};
    for (const Case& c : cases) {
        restart();
        SCOPED_TRACE(c.gun);
        setGuns({0, c.gun}, {0}, {0, 22, 22, 22});
        setGunPrice(c.gun, 100, 1);
        m_state->setCoinsValue(100);
        m_state->setGemsValue(1);
        // Cleared so that a 2 found afterwards can only come from this purchase. The loop at the
        // end looks at every pack, not just the expected one.
        for (int& p : m_state->m_aWeaponPackStates) p = 0;
        openHub();
        tapButton(c.gun);
        pressYes();
        tick(10);
        ASSERT_EQ(boughtCount(c.gun), 1);
        for (int pack = 0; pack < UISetLayerb::kWeaponPackNum; ++pack)
            EXPECT_EQ(m_state->m_aWeaponPackStates[pack], pack == c.pack ? 2 : 0) << pack;
    }
}

// ---- equip, unload, locked ----------------------------------------------------------------------

TEST_F(GunCardsTest, EquippedCardsButtonEmptiesEverySlotHoldingTheGun) {
    // Gun 5 sits in slots 0 and 2. Both have to become 22 with one tap, while gun 0 in slot 1
    // stays and gun 5 remains bought.
    setGuns({0, 1, 5}, {0, 5}, {5, 0, 5, 22});
    openHub();
    ASSERT_EQ(card(5)->getState(), GunCard_Equipped);
    tapButton(5);
    EXPECT_EQ(m_state->getGunTypeOfID(0), 22);
    EXPECT_EQ(m_state->getGunTypeOfID(1), 0);
    EXPECT_EQ(m_state->getGunTypeOfID(2), 22);
    EXPECT_EQ(card(5)->getState(), GunCard_Owned);
    EXPECT_EQ(card(5)->getBtnLabel()->getFrameName(), "zi_zhuangbei.png");
}

TEST_F(GunCardsTest, OwnedCardsButtonEquipsIntoFirstEmptySlotElseShifts) {
    // Slots 1 and 3 are empty. Gun 5 goes into slot 1 and gun 6 into slot 3, which leaves 0, 5, 1,
    // 6.
    setGuns({0, 1, 2, 3, 5, 6}, {0, 1, 2, 3, 5, 6}, {0, 22, 1, 22});
    openHub();
    tapButton(5);
    EXPECT_EQ(m_state->getGunTypeOfID(1), 5);
    EXPECT_EQ(card(5)->getState(), GunCard_Equipped);
    tapButton(6);
    EXPECT_EQ(m_state->getGunTypeOfID(3), 6);
    // Full: the table's shift drops slot 0's gun and puts the new one last.
    tapButton(3);
    // The shift turns 0, 5, 1, 6 into 5, 1, 6, 3. Gun 0 falls out, and its card has to show that
    // although it wasn't the one tapped.
    EXPECT_EQ(m_state->getGunTypeOfID(0), 5);
    EXPECT_EQ(m_state->getGunTypeOfID(1), 1);
    EXPECT_EQ(m_state->getGunTypeOfID(2), 6);
    EXPECT_EQ(m_state->getGunTypeOfID(3), 3);
    EXPECT_EQ(card(0)->getState(), GunCard_Owned);
}

TEST_F(GunCardsTest, LockedCardsButtonNamesTheLevelThatUnlocksIt) {
    setGuns({0}, {0}, {0, 22, 22, 22});
    openHub();
    tapButton(5);  // unlocked by the first difficulty, chapter 2, level 4
    GeneralDialog* d = dialogOnHub(SelectGunItem::kDialogDepth);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(testsupport::findByText(d, "2:4"), nullptr);
    EXPECT_NE(testsupport::findByFrame(d, "zi_putong.png"), nullptr);
    // The gatling has a hint picture of its own, which must not appear for an ordinary locked gun.
    EXPECT_EQ(testsupport::findByFrame(d, "zi_jiatltishi.png"), nullptr);
    tapAt(d->getLeftButton());
    tick(10);
    EXPECT_EQ(dialogOnHub(SelectGunItem::kDialogDepth), nullptr);
}

TEST_F(GunCardsTest, LockedGatlingOffersItAndYesOpensTheShop) {
    std::vector<std::pair<engine::Node*, int>> opened;
    // Records the request instead of opening a shop. The lambda holds `opened` by reference, so it
    // is only valid while this test's body runs.
    ScreenSeams::setShopDialogOpener(
        [&](engine::Node* parent, int depth) { opened.emplace_back(parent, depth); });
    setGuns({0}, {0, 16}, {0, 22, 22, 22});
    // Leaves gun 0 as the only bought gun, so the gatling counts as locked when its card is asked
    // for its state.
    m_state->m_vBoughtGuns = {0};
    openHub();
    SelectGunItem* gatling = SelectGunItem::create();
    ASSERT_NE(gatling, nullptr);
    // The tab adds no gatling card until it is bought; this one is the same card off the list.
    gatling->setTag(16);
    hub()->addChild(gatling, 50);
    ASSERT_EQ(gatling->getState(), GunCard_Locked);
    const engine::Rect box = gatling->getm_pBtnBg()->boundingBox();
    // The click goes straight to the card, in the card's own coordinates, instead of through a tap
    // on the screen.
    gatling->onClicked(box.getMidX(), box.getMidY());
    GeneralDialog* d = dialogOnHub(SelectGunItem::kDialogDepth);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(testsupport::findByFrame(d, "zi_jiatltishi.png"), nullptr);
    // The hint alone must not open the shop. That happens only after the left button is pressed.
    EXPECT_TRUE(opened.empty());
    tapAt(d->getLeftButton());
    tick(10);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, hub());
    EXPECT_EQ(opened[0].second, 100);
    EXPECT_EQ(dialogOnHub(SelectGunItem::kDialogDepth), nullptr);
}

// ---- the gatling card and scrolling -------------------------------------------------------------

TEST_F(GunCardsTest, BoughtGatlingGoesAboveTheRocketLauncherOnce) {
    setGuns({0}, {0}, {0, 22, 22, 22});
    openHub();
    // Without the gatling the list has 17 cards and the rocket launcher is the last of them, at
    // index 16.
    ASSERT_EQ(list()->getItemCount(), 17);
    EXPECT_EQ(card(16), nullptr);
    m_state->m_vBoughtGuns.push_back(16);
    list()->updateItemView();
    ASSERT_EQ(list()->getItemCount(), 18);
    EXPECT_EQ(list()->getItem(16)->getTag(), 16);
    EXPECT_EQ(list()->getItem(17)->getTag(), 17);
    // The card at index i sits at -(i + 1) * 114. The gatling takes index 16 at -1938, and the
    // launcher moves down one row to -2052.
    EXPECT_FLOAT_EQ(list()->getItem(16)->getPositionY(), -17.0f * 114.0f);
    EXPECT_FLOAT_EQ(list()->getItem(17)->getPositionY(), -18.0f * 114.0f);
    EXPECT_EQ(list()->getItem(17)->getParent(), list());
    // A second refresh finds the gatling already there and must not add another.
    list()->updateItemView();
    EXPECT_EQ(list()->getItemCount(), 18);
    int gatlings = 0;
    // Counts the list's child nodes as well, because a surplus card could be drawn without
    // appearing in the item count.
    for (engine::Node* child : list()->getChildren())
        if (auto* c = dynamic_cast<SelectGunItem*>(child)) gatlings += c->getTag() == 16;
    EXPECT_EQ(gatlings, 1);
}

// Adds flings to the card helpers. Release speed depends on the clock, which the tests move by
// hand, so a fling gives the same result on every run.
class GunListScrollTest : public GunCardsTest {
protected:
    // A drag from one point to another taking `seconds` on the clock, then the settling frames.
    void drag(float x, float fromY, float toY, double seconds) {
        touchBegan(1, x, fromY);
        touchMoved(1, x, (fromY + toY) / 2.0f);
        touchMoved(1, x, toY);
        // The clock has to move before the touch ends, because the fling's speed is the distance
        // over this time: 280 px in 0.05 s make 5600 px/s.
        engine::Clock::advance(seconds);
        touchEnded(1, x, toY);
        tick(120);
    }
};

TEST_F(GunListScrollTest, SeventeenCardsScrollFromZeroTo1596AndFlingsSettleAtTheEnds) {
    setGuns({0}, {0}, {0, 22, 22, 22});
    openHub();
    EXPECT_FLOAT_EQ(list()->getScrollMin(), 0.0f);
    // 17 rows are 1938 high. Less 1596 that leaves 342, so the last three rows are in view at the
    // end.
    EXPECT_FLOAT_EQ(list()->getScrollMax(), 1596.0f);
    // A fast fling goes 800 px: from 1000 that is past the end.
    list()->setPositionY(1000.0f);
    // The finger moves the list from 1000 to 1280 and the fling would carry it to 2080, so it has
    // to stop at 1596. The drag back goes from 600 to 320 and then aims at -480, which ends at 0.
    drag(70.0f, 100.0f, 380.0f, 0.05);
    EXPECT_FLOAT_EQ(list()->getPositionY(), 1596.0f);
    list()->setPositionY(600.0f);
    drag(70.0f, 380.0f, 100.0f, 0.05);  // and down past the start
    EXPECT_FLOAT_EQ(list()->getPositionY(), 0.0f);
    // A slow fling lands between: 300 * (|v| / 600)^2 over |v| / 600 seconds.
    list()->setPositionY(0.0f);
    drag(70.0f, 100.0f, 220.0f, 0.2);  // 120 px in 0.2 s: v = 600, h = 1, 300 px
    EXPECT_NEAR(list()->getPositionY(), 120.0f + 300.0f, 0.01f);
    // The ease overshoots on the way: the move is not wrapped in anything that loses it.
    list()->setPositionY(0.0f);
    // Written out instead of using `drag`, which ticks until the list rests and would hide the
    // highest point on the way.
    touchBegan(1, 70.0f, 100.0f);
    touchMoved(1, 70.0f, 220.0f);
    engine::Clock::advance(0.2);
    touchEnded(1, 70.0f, 220.0f);
    float highest = 0.0f;
    for (int i = 0; i < 90; ++i) {
        tick();
        highest = std::max(highest, list()->getPositionY());
    }
    // The resting place is 420, so half a pixel above it is more than rounding and needs a real
    // overshoot.
    EXPECT_GT(highest, 420.5f);
}

TEST_F(GunListScrollTest, FlingAtOneClockReadingStaysFinite) {
    setGuns({0}, {0}, {0, 22, 22, 22});
    openHub();
    // Sideways: no vertical speed at all, over no time.
    list()->setPositionY(500.0f);
    // The clock isn't advanced between the two touches. A speed taken as 0 px over 0 s would be no
    // number at all and would spoil the list's position.
    touchBegan(1, 20.0f, 200.0f);
    touchEnded(1, 120.0f, 200.0f);
    tick(120);
    EXPECT_FLOAT_EQ(list()->getPositionY(), 500.0f);
    // Downwards over no time: the fastest fling there is, held at its longest.
    list()->setPositionY(1000.0f);
    drag(70.0f, 300.0f, 200.0f, 0.0);
    EXPECT_TRUE(std::isfinite(list()->getPositionY()));
    // The finger takes 100 px and the longest fling 800, so the list ends at 100, well clear of
    // the lower end. The result therefore shows the fling's own limit and not the clamp.
    EXPECT_FLOAT_EQ(list()->getPositionY(), 1000.0f - 100.0f - 800.0f);
}

TEST_F(GunListScrollTest, DragStartingOutsideTheListMovesNothing) {
    setGuns({0}, {0}, {0, 22, 22, 22});
    openHub();
    list()->setPositionY(300.0f);
    drag(160.0f, 100.0f, 380.0f, 0.05);  // right of the list's rectangle
    EXPECT_FLOAT_EQ(list()->getPositionY(), 300.0f);
    // This drag starts at y = 65 and then runs up across the list. Where the touch begins decides,
    // not where it passes.
    drag(70.0f, 65.0f, 380.0f, 0.05);  // below it (above the back button)
    EXPECT_FLOAT_EQ(list()->getPositionY(), 300.0f);
}

TEST_F(GunListScrollTest, ListDoesNotDragWhileTheLessonWaitsForTheBuyOrTheEquip) {
    struct Case {
        std::vector<int32_t> done;
        bool moves;
    };
    // The list moves only when both 101 and 103 are done; either one alone still holds it.
    const Case cases[] = {{{}, false}, {{101}, false}, {{103}, false}, {{101, 103}, true}};
    for (const Case& c : cases) {
        restart();
        setGuns({0}, {0}, {0, 22, 22, 22});
        openHub();
        // Set after the hub is open, so the list has to look at the lesson when the touch arrives
        // and can't rely on what held at opening.
        m_state->m_bStoreTeachingDone = false;
        m_state->m_vTeachingComplete = c.done;
        list()->stopAllActions();
        list()->setPositionY(300.0f);
        touchBegan(1, 70.0f, 200.0f);
        touchMoved(1, 70.0f, 260.0f);
        EXPECT_FLOAT_EQ(list()->getPositionY(), c.moves ? 360.0f : 300.0f) << c.done.size();
        // Cancelled rather than ended, so the touch is closed without a release that could start a
        // fling.
        touchCancelled(1, 70.0f, 260.0f);
    }
}

}  // namespace
