// The free offers in a battle: the HUD's claim when it is built, the popups its offer requests
// open, and the item popup's bomb and freeze used from the running battle's stock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/system/AudioEngine.h"
#include "shop/FreeLiao.h"
#include "shop/sdkLiBao.h"
#include "ui/SpriteButton.h"

namespace {

using battletest::StageTest;

class FreeOfferBattleTest : public StageTest {
protected:
    // The switch goes into the state before build(), because the HUD reads it while it is being
    // constructed; set afterwards, the coin claim would not open with it.
    void start(bool switchOn) {
        state->m_bFreeOfferSwitch = switchOn;
        build();
        stage->setm_nGameState(kGameStateRunning);
        // No enemy moves while the popups are pressed.
        state->setStopSp01Move(true);
    }
    // The downcast relies on the class name the search matched. The result is a separate list of
    // borrowed pointers, valid until the nodes are removed.
    std::vector<FreeLiao*> offers() const {
        std::vector<FreeLiao*> found;
        for (engine::Node* n : testsupport::findAllByClass(runningScene(), "FreeLiao"))
            found.push_back(static_cast<FreeLiao*>(n));
        return found;
    }
    std::vector<sdkLiBao*> items() const {
        std::vector<sdkLiBao*> found;
        for (engine::Node* n : testsupport::findAllByClass(runningScene(), "sdkLiBao"))
            found.push_back(static_cast<sdkLiBao*>(n));
        return found;
    }
    void closeAll() {
        // offers() returns its own list, so removing nodes does not disturb the loop. The frame at
        // the end lets the scene settle before the next case counts popups.
        for (FreeLiao* offer : offers()) offer->removeFromParentAndCleanup(true);
        for (sdkLiBao* item : items()) item->removeFromParentAndCleanup(true);
        tick(1);
    }
    void press(const engine::Node* n) {
        ASSERT_NE(n, nullptr);
        const engine::Vec2 at =
            n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
        tap(at.x, at.y);
    }
    bool granted() const { return logContains("UISetLayerb", "shopIndex = "); }
    // The engine's list holds earlier plays too, so a test takes the count before the press and
    // compares the difference.
    static int effectCount(const std::string& effect) {
        int n = 0;
        for (const auto& p : engine::AudioEngine::getInstance()->playedEffectPaths()) n += p == effect;
        return n;
    }
    sdkLiBao* openItem(int kind) {
        sdkLiBao* item = sdkLiBao::create(kind, 0);
        // An ASSERT cannot be used in a function that returns a value, so a failed creation is
        // recorded here and the null is handed on for the caller to assert.
        EXPECT_NE(item, nullptr);
        if (item) hud->addChild(item, sdkLiBao::kDepth);
        tick(1);
        return item;
    }
};

TEST_F(FreeOfferBattleTest, WithTheSwitchOffTheBattleShowsNoPopupAndLeavesTheRequests) {
    start(false);
    state->m_bOfferRequestBomb = true;
    state->m_bOfferRequestFrozen = true;
    state->m_bOfferRequestGems = true;
    // Sixty frames are one second at the default step of 1/60 s, many more than the single frame
    // in which a request is served under the switch.
    tick(60);
    const std::string dump = dumpScene();
    EXPECT_EQ(dump.find("FreeLiao"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("sdkLiBao"), std::string::npos) << dump;
    EXPECT_TRUE(state->m_bOfferRequestBomb);
    EXPECT_TRUE(state->m_bOfferRequestFrozen);
    EXPECT_TRUE(state->m_bOfferRequestGems);
}

TEST_F(FreeOfferBattleTest, UnderTheSwitchTheHudOpensTheCoinClaimWhenBuilt) {
    start(true);
    const auto found = offers();
    ASSERT_EQ(found.size(), 1u) << dumpScene();
    EXPECT_EQ(found[0]->getParent(), hud);
    EXPECT_EQ(found[0]->getZOrder(), 222);
    EXPECT_EQ(found[0]->getKind(), 2003);
    EXPECT_EQ(found[0]->getFollowUp(), 100);
    EXPECT_EQ(found[0]->getArgument(), 2);
}

TEST_F(FreeOfferBattleTest, EachRaisedRequestOpensItsPopupOnceAndIsCleared) {
    struct Case {
        const char* name;
        // Points at the flag inside the state, so one loop can raise and check a different request
        // in each row.
        bool* request;
        int bombs;
        int freezes;
        int kind;
        int followUp;
    };
    start(true);
    // The follow-up depends on the stock of the offered item: one bomb gives 2004, the bomb item
    // popup, and no bomb gives 901. The rows without stock hold some of the other item, so reading
    // the wrong count would give the wrong follow-up.
    const Case cases[] = {
        {"bomb offer with bombs", &state->m_bOfferRequestBomb, 1, 0, 2001, 2004},
        {"bomb offer without", &state->m_bOfferRequestBomb, 0, 5, 2001, 901},
        {"freeze offer with freezes", &state->m_bOfferRequestFrozen, 0, 2, 2003, 2005},
        {"freeze offer without", &state->m_bOfferRequestFrozen, 3, 0, 2003, 1001},
        {"gem offer", &state->m_bOfferRequestGems, 0, 0, 2002, 701},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's popup, and in the first row the coin claim that the HUD opened
        // in start().
        closeAll();
        state->m_nBombNum = c.bombs;
        state->m_nFrozenNum = c.freezes;
        *c.request = true;
        tick(1);
        EXPECT_FALSE(*c.request);
        auto found = offers();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->getParent(), hud);
        EXPECT_EQ(found[0]->getZOrder(), 222);
        EXPECT_EQ(found[0]->getKind(), c.kind);
        EXPECT_EQ(found[0]->getFollowUp(), c.followUp);
        EXPECT_EQ(found[0]->getArgument(), 0);
        // The flag is down by now, so thirty more frames must not add a second popup.
        tick(30);
        EXPECT_EQ(offers().size(), 1u);
    }
    closeAll();
    state->m_bOfferRequestBomb = state->m_bOfferRequestFrozen = state->m_bOfferRequestGems = true;
    tick(1);
    EXPECT_EQ(offers().size(), 3u);
    EXPECT_FALSE(state->m_bOfferRequestBomb || state->m_bOfferRequestFrozen || state->m_bOfferRequestGems);
}

TEST_F(FreeOfferBattleTest, TheBombPopupUsesOneBombOfTheRunningBattle) {
    start(false);
    state->m_nBombNum = 2;
    // Saves the count of 2 first, so the later match with a count of 1 proves that using the bomb
    // wrote the save again.
    GameRecord::SaveGameProgress();
    sdkLiBao* item = openItem(2004);
    ASSERT_NE(item, nullptr);
    ASSERT_FALSE(stage->isBombSequenceActive());
    press(item->getConfirmButton());
    EXPECT_EQ(state->m_nBombNum, 1);
    EXPECT_TRUE(saveMatchesState());
    EXPECT_TRUE(stage->isBombSequenceActive());
    EXPECT_FALSE(granted()) << logText();
    tick(1);
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(offers().empty());
}

TEST_F(FreeOfferBattleTest, TheFreezePopupUsesOneFreezeOfTheRunningBattle) {
    start(false);
    state->m_nFrozenNum = 1;
    GameRecord::SaveGameProgress();
    const int ice = effectCount("raw/ice.mp3");
    sdkLiBao* item = openItem(2005);
    ASSERT_NE(item, nullptr);
    press(item->getConfirmButton());
    EXPECT_EQ(state->m_nFrozenNum, 0);
    EXPECT_TRUE(saveMatchesState());
    EXPECT_EQ(effectCount("raw/ice.mp3"), ice + 1);
    EXPECT_FALSE(stage->isBombSequenceActive());
    EXPECT_FALSE(granted());
}

TEST_F(FreeOfferBattleTest, WithoutTheStockOrARunningBattleTheItemPopupTakesNothing) {
    struct Case {
        const char* name;
        int kind;
        int bombs;
        int freezes;
        int32_t gameState;
    };
    const Case cases[] = {
        {"no bomb left", 2004, 0, 3, kGameStateRunning},
        {"no freeze left", 2005, 3, 0, kGameStateRunning},
        {"bomb after the win", 2004, 2, 2, kGameStateWin},
        {"freeze after the loss", 2005, 2, 2, kGameStateFailed},
        {"bomb in a lesson", 2004, 2, 2, kGameStateTeaching},
    };
    start(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row may have left the battle won, lost or in a lesson.
        stage->setm_nGameState(kGameStateRunning);
        state->m_nBombNum = c.bombs;
        state->m_nFrozenNum = c.freezes;
        GameRecord::SaveGameProgress();
        // Raw bytes are compared, so any change to the save shows, not just one in the two counts.
        const std::vector<uint8_t> saved = readSave();
        const int ice = effectCount("raw/ice.mp3");
        sdkLiBao* item = openItem(c.kind);
        ASSERT_NE(item, nullptr);
        // The state changes after the popup is open, as when a battle ends with the popup on
        // screen, so the check has to happen at the press.
        stage->setm_nGameState(c.gameState);
        press(item->getConfirmButton());
        EXPECT_EQ(state->m_nBombNum, c.bombs);
        EXPECT_EQ(state->m_nFrozenNum, c.freezes);
        EXPECT_EQ(readSave(), saved);
        EXPECT_FALSE(stage->isBombSequenceActive());
        EXPECT_EQ(effectCount("raw/ice.mp3"), ice);
        tick(1);
        EXPECT_TRUE(items().empty());
    }
    EXPECT_FALSE(granted());
}

TEST_F(FreeOfferBattleTest, ABombPopupLeftAfterItsBattleTakesNothing) {
    start(false);
    state->m_nBombNum = 4;
    GameRecord::SaveGameProgress();
    engine::Scene* battle = runningScene();
    // The extra references keep the scene and the popup alive after the battle layer goes; each is
    // matched by a release at the end.
    battle->retain();
    sdkLiBao* item = sdkLiBao::create(2004, 0);
    ASSERT_NE(item, nullptr);
    item->retain();
    hud->addChild(item, sdkLiBao::kDepth);
    // The battle layer goes; the popup's handler still runs.
    stage->removeFromParentAndCleanup(true);
    engine::safeRelease(stage);
    tick(1);
    ASSERT_EQ(StageScene::stageScene, nullptr);
    item->BuyCallBack(nullptr);
    EXPECT_EQ(state->m_nBombNum, 4);
    EXPECT_TRUE(saveMatchesState());
    // Unchanged stock alone could also mean that the handler returned for another reason; the log
    // line names this one.
    EXPECT_TRUE(logContains("sdkLiBao", "no running battle"));
    item->release();
    battle->release();
}

}  // namespace
