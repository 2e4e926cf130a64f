// The --autoplay player's rules on a battle put together as the loader does: it fires at an enemy
// in reach and only then, walks away from a close one, buys bullets for an empty magazine, closes
// offers by their cancel button, and reads the end of the battle into its one line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/GameFailedLayer.h"
#include "battle/XGamingDialog.h"
#include "game/battle/BattleFixture.h"
#include "shell/host/BattleBot.h"
#include "shop/towcoms.h"
#include "state/GunSlotAttributes.h"

namespace {

using platform::BattleBot;

class BattleBotTest : public battletest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        select(0, 2, 3);  // a level without lessons
        build();
        ASSERT_EQ(stage->getm_nGameState(), kGameStateRunning);
    }
    // One look of the bot, then one frame.
    void step(BattleBot& bot) {
        bot.beforeFrame(m_frame++);
        tick(1);
    }
    std::string endLine(bool win, int32_t hits, int frames);
    bool offerShown() const { return findByClass("towcoms") != nullptr; }
    // The ammunition offer as the HUD opens it: no coins for one bullet of an empty magazine.
    void emptyMagazineWithoutCoins() {
        state->setCoinsValue(0);
        WeaponManager* weapons = stage->getm_pWeaponManager();
        state->getGunSlotAttributes(weapons->getm_nCurGun())[GunSlotAttributes::kBulletsLeft] = 0.0f;
        ASSERT_TRUE(weapons->isCurIdBulletIsNULL());
    }
    int64_t m_frame = 0;
};

TEST_F(BattleBotTest, HoldsFireWhileAnEnemyIsInReachAndOnlyThen) {
    struct Case {
        float distance;
        bool shooting;
    };
    // Along the map's longer side, toward its far end, so every place is on the map.
    const float side = hero->getPositionX() < StageScene::m_FMapWidth / 2.0f ? 1.0f : -1.0f;
    for (const Case c : {Case{300.0f, true}, Case{440.0f, true}, Case{460.0f, false}, Case{560.0f, false}}) {
        BattleBot bot("0 2 3", 1);
        director->getm_pSp01s()->removeAllObjects();
        const engine::Vec2 at = hero->getPosition() + engine::Vec2{side * c.distance, 0.0f};
        ASSERT_GT(at.x, Sp01::kEdgeMargin);
        ASSERT_LT(at.x, StageScene::m_FMapWidth - Sp01::kEdgeMargin);
        Sp01* enemy = addWalkingSp01(at);
        ASSERT_NE(enemy, nullptr);
        enemy->setm_bStopMoveTemp(true);
        bot.beforeFrame(0);
        EXPECT_EQ(HudLayer::m_bIsShooting, c.shooting) << c.distance;
        // Out of reach again: the finger comes off.
        enemy->setPosition(hero->getPosition() + engine::Vec2{side * 600.0f, 0.0f});
        bot.beforeFrame(1);
        EXPECT_FALSE(HudLayer::m_bIsShooting) << c.distance;
    }
}

// Twin sticks: the fire knob is dragged the way the enemy is.
TEST_F(BattleBotTest, InTheTwinStickModeDragsTheFireKnobTowardTheEnemy) {
    state->m_nControlMode = 1;
    const float side = hero->getPositionX() < StageScene::m_FMapWidth / 2.0f ? 1.0f : -1.0f;
    struct Case {
        engine::Vec2 offset;
    };
    for (const Case c : {Case{{side * 300.0f, 0.0f}}, Case{{0.0f, 150.0f}}, Case{{side * 200.0f, -150.0f}}}) {
        BattleBot bot("0 2 3", 1);
        director->getm_pSp01s()->removeAllObjects();
        Sp01* enemy = addWalkingSp01(hero->getPosition() + c.offset);
        ASSERT_NE(enemy, nullptr);
        enemy->setm_bStopMoveTemp(true);
        bot.beforeFrame(0);
        ASSERT_TRUE(HudLayer::m_bIsShooting);
        const engine::Vec2 aim{hud->getm_fShootRadiansCos(), hud->getm_fShootRadiansSin()};
        EXPECT_GT(aim.dot(c.offset.normalized()), 0.99f) << c.offset.x << "," << c.offset.y;
        enemy->setPosition(hero->getPosition() + engine::Vec2{side * 600.0f, 0.0f});
        bot.beforeFrame(2);
    }
}

TEST_F(BattleBotTest, WalksAwayFromACloseEnemy) {
    struct Case {
        engine::Vec2 offset;
        engine::Vec2 away;
    };
    for (const Case c : {Case{{120.0f, 0.0f}, {-1.0f, 0.0f}}, Case{{0.0f, -120.0f}, {0.0f, 1.0f}}}) {
        BattleBot bot("0 2 3", 1);
        director->getm_pSp01s()->removeAllObjects();
        Sp01* enemy = addWalkingSp01(hero->getPosition() + c.offset);
        ASSERT_NE(enemy, nullptr);
        bot.beforeFrame(0);
        ASSERT_TRUE(HudLayer::m_bIsHeld);
        const engine::Vec2 way{hud->getm_fMoveRadiansCos(), hud->getm_fMoveRadiansSin()};
        EXPECT_GT(way.dot(c.away), 0.9f) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(BattleBotTest, BuysBulletsForAnEmptyMagazineWhenNoReloadRuns) {
    BattleBot bot("0 2 3", 1);
    WeaponManager* weapons = stage->getm_pWeaponManager();
    const int32_t slot = weapons->getm_nCurGun();
    state->getGunSlotAttributes(slot)[GunSlotAttributes::kBulletsLeft] = 0.0f;
    ASSERT_TRUE(weapons->isCurIdBulletIsNULL());
    const int32_t asked = hud->getAmmoAskCount();
    bot.beforeFrame(0);
    EXPECT_EQ(hud->getAmmoAskCount(), asked + 1);
    // A reload under way: no second ask.
    hud->setReloadFlag(slot, 1);
    state->getGunSlotAttributes(slot)[GunSlotAttributes::kBulletsLeft] = 0.0f;
    bot.beforeFrame(100);
    EXPECT_EQ(hud->getAmmoAskCount(), asked + 1);
}

// Ten enemies within the bomb's 500 px: the bomb goes off when there is stock, and no offer
// opens when there is none.
TEST_F(BattleBotTest, PressesTheBombIntoACrowdOnlyWithStock) {
    for (const int32_t stock : {0, 2}) {  // the empty stock first: a press starts the cool-down
        SCOPED_TRACE(stock);
        BattleBot bot("0 2 3", 1);
        director->getm_pSp01s()->removeAllObjects();
        state->m_nBombNum = stock;
        for (int i = 0; i < BattleBot::kBombCrowd; ++i) {
            const float a = static_cast<float>(i) * 0.6283185f;
            Sp01* enemy = addWalkingSp01(hero->getPosition() + engine::Vec2{std::cos(a), std::sin(a)} * 240.0f);
            ASSERT_NE(enemy, nullptr);
        }
        bot.beforeFrame(1000);
        EXPECT_EQ(state->m_nBombNum, stock > 0 ? stock - 1 : 0);
        bool offer = false;
        for (const engine::Node* n : stage->getChildren()) offer = offer || dynamic_cast<const towcoms*>(n);
        for (const engine::Node* n : hud->getChildren()) offer = offer || dynamic_cast<const towcoms*>(n);
        EXPECT_FALSE(offer);
    }
}

// An offer takes every touch and closes only by its cancel: the bot presses that button (never the
// purchase), also when the offer sits over a story dialog, which it then leaves for later taps.
TEST_F(BattleBotTest, ClosesAnOfferInTheBattleByItsCancelButtonWithinAFewFrames) {
    enum class Opener { Hud, Bot, HudOverAStory };
    struct Case {
        const char* name;
        Opener opener;
        int frames;  // the bot's look budget, from the first look
    };
    // The bot's own ammunition tap is followed by its next tap no sooner than the tap gap.
    for (const Case c : {Case{"the HUD's ammunition offer", Opener::Hud, 3},
                         Case{"the offer after the bot's ammunition tap", Opener::Bot,
                              static_cast<int>(BattleBot::kTapGap) + 3},
                         Case{"the offer over a story", Opener::HudOverAStory, 3}}) {
        SCOPED_TRACE(c.name);
        BattleBot bot("0 2 3", 1);
        director->getm_pSp01s()->removeAllObjects();
        stage->setm_bHasTellPlayerBulletMoneyNotEnoughGoToStore(false);  // once per battle
        emptyMagazineWithoutCoins();
        clearLog();
        if (c.opener == Opener::HudOverAStory) {
            stage->showTextDialog("d101", false);
            ASSERT_EQ(XGamingDialog::liveCount(), 1);
        }
        if (c.opener != Opener::Bot) {
            hud->onAndBulletBtnPressed(nullptr);
            ASSERT_TRUE(offerShown());
        }
        const int32_t asked = hud->getAmmoAskCount();
        int looks = 0;
        bool opened = offerShown();
        while (looks < c.frames && (!opened || offerShown())) {
            step(bot);
            ++looks;
            opened = opened || offerShown();
        }
        EXPECT_TRUE(opened);
        EXPECT_FALSE(offerShown()) << "after " << looks << " frames";
        EXPECT_TRUE(logContains("vexmoth: qixiao"));
        EXPECT_FALSE(logContains("vexmoth: queren"));
        EXPECT_EQ(state->getCoinsValue(), 0);
        EXPECT_EQ(hud->getAmmoAskCount(), asked + (c.opener == Opener::Bot ? 1 : 0));
        if (c.opener == Opener::HudOverAStory) {
            // The press went to the offer: the story is still on its first line.
            EXPECT_EQ(XGamingDialog::liveCount(), 1);
            for (int i = 0; i < 400 && XGamingDialog::liveCount() > 0; ++i) step(bot);
            EXPECT_EQ(XGamingDialog::liveCount(), 0);
        }
    }
}

// The defeat dialog ends the bot's battle even under the offer its revive opens: it writes its
// line and presses nothing there.
TEST_F(BattleBotTest, StopsAtTheDefeatDialogUnderAnOffer) {
    BattleBot bot("0 2 3", 1);
    for (int i = 0; i < 3; ++i) step(bot);
    state->m_nFuhuoNum = 0;
    state->setGemsValue(0);
    stage->do_GameFailed();
    auto* failed = dynamic_cast<GameFailedLayer*>(hud->getChildByTag(HudLayer::kFailedDialogTag));
    ASSERT_NE(failed, nullptr);
    if (!offerShown()) failed->onRebirthPressed(nullptr);
    ASSERT_TRUE(offerShown());
    clearLog();
    for (int i = 0; i < 3 * BattleBot::kTapGap; ++i) step(bot);
    ASSERT_TRUE(bot.result().has_value());
    EXPECT_NE(bot.result()->find(" result=lost "), std::string::npos) << *bot.result();
    EXPECT_TRUE(offerShown());
    EXPECT_FALSE(logContains("vexmoth: qixiao"));
}

// The bot's line after `frames` frames of battle that began at host frame 40, once the battle is
// won or lost with `hits` hits on the hero.
std::string BattleBotTest::endLine(bool win, int32_t hits, int frames) {
    BattleBot bot("0 2 3", 1);
    director->getm_pSp01s()->removeAllObjects();
    m_frame = 40;  // the host's frames before the battle do not count
    for (int i = 0; i < frames; ++i) step(bot);
    EXPECT_FALSE(bot.result().has_value());
    hero->setm_nHasGetHurtNum(hits);
    if (win) {
        stage->do_GameWin();
    } else {
        stage->do_GameFailed();
    }
    bot.beforeFrame(m_frame);
    EXPECT_EQ(bot.firstRunningFrame(), 40);
    return bot.result().value_or("no line");
}

TEST_F(BattleBotTest, AWonBattleIsOneLine) {
    EXPECT_EQ(endLine(true, 3, 5), "battle: level=0-2-3 result=won frames=5 hits=3");
}

TEST_F(BattleBotTest, ALostBattleIsOneLine) {
    EXPECT_EQ(endLine(false, 7, 12), "battle: level=0-2-3 result=lost frames=12 hits=7");
}

}  // namespace
