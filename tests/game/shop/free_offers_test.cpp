// The free-claim popup and the item popup it leads to, away from a battle: their layout, the
// follow-up both buttons run, the grants, and the screens that open them behind the remote switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "engine/draw/Sprite.h"
#include "menus/UIBigLevelLayer.h"
#include "menus/UILittleLevelLayer.h"
#include "menus/UIMainMenuLayer.h"
#include "shop/FreeLiao.h"
#include "shop/sdkLiBao.h"

namespace shoptest {
namespace {

// Drives the free-claim popup and the item popup by pressing their buttons, then reads the outcome
// from the scene tree, the player state, the save and the log. The fixture puts a popup on a fresh
// layer kept in m_screen and runs one frame; a test presses a button and compares grants(), parsed
// from the log, with the expected indexes. The log and the player state carry over from one table
// row to the next, so rows clear the log or measure differences. The later tests build real
// screens with m_bFreeOfferSwitch set and check which popup each one opens, and with what
// follow-up.
constexpr const char* kGrantLog = "shopIndex = ";

// Fixture for both popups; its finders search by class name below a given root, so a test can look
// at one screen or at the whole running scene.
class FreeOfferTest : public ShopWorldTest {
protected:
    // Shop indexes granted since the test began, in order, as the grant table logs them.
    std::vector<int> grants() const {
        std::vector<int> found;
        for (const engine::LogLine& line : logLines()) {
            // The tag and the prefix must both match, so other log lines are skipped. atoi starts
            // right behind the prefix and stops at the first character that is not a digit, so
            // "shopIndex = 2001" yields 2001.
            if (line.tag == "UISetLayerb" && line.text.starts_with(kGrantLog))
                found.push_back(std::atoi(line.text.c_str() + std::string(kGrantLog).size()));
        }
        return found;
    }
    // The match is on the class name and the result holds plain nodes, so callers downcast with
    // static_cast once they have checked the count.
    static std::vector<engine::Node*> freeOffers(engine::Node* root) {
        return testsupport::findAllByClass(root, "FreeLiao");
    }
    static std::vector<engine::Node*> itemPopups(engine::Node* root) {
        return testsupport::findAllByClass(root, "sdkLiBao");
    }
    // The popup on a plain screen of its own.
    FreeLiao* open(int kind, int followUp, int argument) {
        // A new layer per call keeps the popup of one table row away from the next, and m_screen
        // is then the parent that a follow-up popup is expected on.
        m_screen = show<engine::Layer>();
        FreeLiao* popup = FreeLiao::create(kind, followUp, argument);
        // The fatal ASSERT form cannot be used in a function that returns a value, so a null popup
        // is recorded here, not added, and handed back for the caller to assert on.
        EXPECT_NE(popup, nullptr);
        if (popup) m_screen->addChild(popup, FreeLiao::kDepth);
        tick(1);
        return popup;
    }
    // The item popup on a plain screen of its own.
    sdkLiBao* openItem(int kind) {
        m_screen = show<engine::Layer>();
        sdkLiBao* popup = sdkLiBao::create(kind, 0);
        EXPECT_NE(popup, nullptr);
        if (popup) m_screen->addChild(popup, sdkLiBao::kDepth);
        tick(1);
        return popup;
    }
    // A null node or one that is not a sprite gives an empty string, because dynamic_cast yields
    // null for both.
    static std::string fileOf(const engine::Node* n) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(n);
        return sprite ? sprite->getFileName() : std::string();
    }
    // The one child picture on the board that is not a button.
    static std::string prizeOf(engine::Node* board) {
        std::string found;
        for (engine::Node* child : board->getChildren())
            if (dynamic_cast<engine::Sprite*>(child)) found = fileOf(child);
        return found;
    }

    // Layer shown last by open() or openItem(), or by the test itself; it is replaced at each of
    // those calls, so don't keep an older copy.
    engine::Layer* m_screen = nullptr;
};

TEST_F(FreeOfferTest, TheFreeClaimPopupIsLaidOutOnItsBoardByKind) {
    struct Case {
        int kind;
        const char* picture;
        float claimHeight;
    };
    // Kind 100 has its claim button a little lower, at 0.12 of the board height, where the three
    // 200x kinds use 0.15.
    const Case cases[] = {
        {100, "extension/chaifen/shouchongSDK.png", 0.12f},
        {2001, "extension/chaifen/choujiangquan.png", 0.15f},
        {2002, "extension/chaifen/liuzuanshi.png", 0.15f},
        {2003, "extension/chaifen/liuqianjinbi.png", 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FreeLiao* popup = open(c.kind, 5, 0);
        ASSERT_NE(popup, nullptr);
        engine::Sprite* board = popup->getBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getFileName(), "extension/chaifen/diban.png");
        EXPECT_EQ(board->getPosition(), engine::Vec2(400, 240));
        const engine::Size size = board->getContentSize();
        // The button positions below are fractions of this size; with a width of zero the
        // horizontal checks would pass at 0 and prove nothing.
        ASSERT_GT(size.width, 0.0f);
        EXPECT_EQ(prizeOf(board), c.picture);

        SpriteButton* close = popup->getCloseButton();
        SpriteButton* claim = popup->getClaimButton();
        ASSERT_NE(close, nullptr);
        ASSERT_NE(claim, nullptr);
        EXPECT_EQ(close->getParent(), board);
        EXPECT_EQ(claim->getParent(), board);
        EXPECT_TRUE(close->getFace()->getFileName().ends_with("extension/chaifen/guanbi.png"));
        EXPECT_TRUE(claim->getFace()->getFileName().ends_with("extension/chaifen/queren.png"));
        EXPECT_EQ(close->getPosition(), engine::Vec2(size.width * 0.98f, size.height * 0.98f));
        EXPECT_EQ(claim->getPosition(), engine::Vec2(size.width * 0.5f, size.height * c.claimHeight));
        EXPECT_TRUE(close->getZoomInOnHighlight());
        EXPECT_TRUE(claim->getZoomInOnHighlight());
        // The count of two together with the two lookups shows that the close and claim buttons
        // are the popup's sole touch delegates.
        EXPECT_EQ(popup->delegateCount(), 2u);
        EXPECT_TRUE(popup->hasDelegate(close));
        EXPECT_TRUE(popup->hasDelegate(claim));
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(FreeOfferTest, TheItemPopupIsLaidOutOnItsBoardByKind) {
    // One layer serves both kinds here, so each popup is removed at the end of its pass before the
    // next is added.
    m_screen = show<engine::Layer>();
    for (int kind : {2004, 2005}) {
        SCOPED_TRACE(kind);
        sdkLiBao* popup = sdkLiBao::create(kind, 0);
        ASSERT_NE(popup, nullptr);
        m_screen->addChild(popup, sdkLiBao::kDepth);
        engine::Sprite* board = popup->getBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getPosition(), engine::Vec2(400, 240));
        EXPECT_EQ(prizeOf(board), kind == 2004 ? "extension/chaifen/quanpinghongzha.png"
                                               : "extension/chaifen/bingdongdaoju.png");
        const engine::Size size = board->getContentSize();
        // The close button sits on the board's right edge at full width, unlike the free-claim
        // popup's, which is drawn in to 0.98.
        EXPECT_EQ(popup->getCloseButton()->getPosition(), engine::Vec2(size.width, size.height * 0.98f));
        EXPECT_EQ(popup->getConfirmButton()->getPosition(), engine::Vec2(size.width * 0.5f, size.height * 0.12f));
        EXPECT_TRUE(popup->getConfirmButton()->getFace()->getFileName().ends_with("queren.png"));
        EXPECT_EQ(popup->delegateCount(), 2u);
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(FreeOfferTest, KindsWithoutALayoutGiveNoPopup) {
    // These are neighbours of the kinds that do have a layout, 100 and 2001 to 2003. The follow-up
    // of 100 is a working one, so the null comes from the kind alone.
    for (int kind : {0, 99, 101, 2000, 2004}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(FreeLiao::create(kind, 100, 0), nullptr);
        EXPECT_TRUE(logContains("FreeLiao", "no free offer of kind " + std::to_string(kind)));
    }
    // The two popups share no kind: 2004 is refused above and built by sdkLiBao, while 100 and
    // 2003 are refused here and built by FreeLiao. create() answers null and logs the kind, so a
    // caller must test the result before adding it.
    for (int kind : {100, 800, 2003, 2006}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(sdkLiBao::create(kind, 0), nullptr);
        EXPECT_TRUE(logContains("sdkLiBao", "no item popup of kind " + std::to_string(kind)));
    }
}

TEST_F(FreeOfferTest, BothButtonsRunTheFollowUpAndThenClose) {
    struct Case {
        int followUp;
        int argument;
        bool claim;
        std::vector<int> granted;
    };
    // The argument can veto a follow-up: 100 grants with 0 or 2 but not with 1, and 800 grants
    // with 0 or 1 but not with 2. Follow-ups 1100, 101, 701 and 901 add a second grant that tells
    // the buttons apart, 1000 for close and 1001 for claim, so {1100, 0, true} logs 1100 and then
    // 1001. Follow-ups 5 and 0 grant nothing.
    const Case cases[] = {
        {100, 0, false, {100}},      {100, 1, false, {}},         {100, 2, true, {100}},
        {800, 1, true, {800}},       {800, 0, false, {800}},      {800, 2, true, {}},
        {1100, 0, false, {1100, 1000}}, {1100, 0, true, {1100, 1001}}, {101, 9, false, {101, 1000}},
        {701, 0, true, {701, 1001}}, {901, 3, false, {901, 1000}}, {5, 0, true, {}},
        {0, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.followUp << "/" << c.argument << (c.claim ? " claim" : " close"));
        // Without this the grants of earlier rows would still be in the log and be counted again.
        clearLog();
        // Kind 100 keeps the rows clean: with a follow-up other than 0 its claim adds no grant of
        // its own, as the row {5, 0, true} shows with its empty list.
        FreeLiao* popup = open(100, c.followUp, c.argument);
        ASSERT_NE(popup, nullptr);
        press(c.claim ? popup->getClaimButton() : popup->getCloseButton());
        // Read before the next frame, so the grants have to happen within the press itself; the
        // popup's removal is given one frame.
        EXPECT_EQ(grants(), c.granted);
        tick(1);
        EXPECT_TRUE(freeOffers(runningScene()).empty());
        EXPECT_TRUE(itemPopups(runningScene()).empty());
    }
}

// The item popup must hang on the free popup's parent, because the free popup is itself going away
// and would take a child with it.
TEST_F(FreeOfferTest, AFollowUpOfAnItemKindOpensThatPopupOnTheParent) {
    for (int item : {2004, 2005}) {
        for (bool claim : {false, true}) {
            SCOPED_TRACE(testing::Message() << item << (claim ? " claim" : " close"));
            clearLog();
            FreeLiao* popup = open(2001, item, 0);
            ASSERT_NE(popup, nullptr);
            press(claim ? popup->getClaimButton() : popup->getCloseButton());
            tick(1);
            // The claim's own kind is the sole grant here; an item kind as follow-up opens a popup
            // and grants nothing by itself.
            EXPECT_EQ(grants(), claim ? std::vector<int>{2001} : std::vector<int>{});
            const auto items = itemPopups(runningScene());
            ASSERT_EQ(items.size(), 1u);
            auto* opened = static_cast<sdkLiBao*>(items[0]);
            EXPECT_EQ(opened->getParent(), m_screen);
            EXPECT_EQ(opened->getZOrder(), 222);
            EXPECT_EQ(opened->getKind(), item);
            EXPECT_EQ(opened->getValue(), 0);
            EXPECT_TRUE(freeOffers(runningScene()).empty());
        }
    }
}

TEST_F(FreeOfferTest, AClaimGrantsItsKindBeforeTheFollowUp) {
    const int gems = m_state->getGemsValue();
    FreeLiao* popup = open(2002, 100, 0);
    ASSERT_NE(popup, nullptr);
    press(popup->getClaimButton());
    // The order matters as well as the content: the claimed kind is logged first and the follow-up
    // second.
    EXPECT_EQ(grants(), (std::vector<int>{2002, 100}));
    // Six gems of the claim and the golden-gun pack's sixty.
    EXPECT_EQ(m_state->getGemsValue(), gems + 66);

    struct Case {
        int kind;
        int followUp;
        std::vector<int> granted;
    };
    // Kind 100 grants itself on a claim with follow-up 0 but not with follow-up 5. With follow-up
    // 100 a single 100 is logged, not two, so the same pack is not paid twice.
    const Case cases[] = {
        {2001, 5, {2001}}, {2003, 800, {2003, 800}}, {100, 0, {100}}, {100, 5, {}}, {100, 100, {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " then " << c.followUp);
        clearLog();
        FreeLiao* next = open(c.kind, c.followUp, 0);
        ASSERT_NE(next, nullptr);
        press(next->getClaimButton());
        EXPECT_EQ(grants(), c.granted);
    }
}

TEST_F(FreeOfferTest, TheClaimsPayTicketsGemsOrCoinsAndSave) {
    struct Case {
        int kind;
        int tickets;
        int gems;
        int coins;
    };
    // Follow-up 5 grants nothing, so each difference measured below comes from the claim alone: 6
    // tickets, 6 gems or 6000 coins, with the other two amounts unchanged.
    const Case cases[] = {{2001, 6, 0, 0}, {2002, 0, 6, 0}, {2003, 0, 0, 6000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Taken anew for each row, since the player state keeps what the rows before it paid.
        const int tickets = m_state->m_nChoujiangNum;
        const int gems = m_state->getGemsValue();
        const int coins = m_state->getCoinsValue();
        FreeLiao* popup = open(c.kind, 5, 0);
        ASSERT_NE(popup, nullptr);
        press(popup->getClaimButton());
        EXPECT_EQ(m_state->m_nChoujiangNum, tickets + c.tickets);
        EXPECT_EQ(m_state->getGemsValue(), gems + c.gems);
        EXPECT_EQ(m_state->getCoinsValue(), coins + c.coins);
        // The stored bytes must equal an encoding of the state as it is now, which fails if the
        // save is left out or is made before the payment.
        EXPECT_EQ(saveBytes(), GameRecord::encode(*m_state));
    }
}

TEST_F(FreeOfferTest, TheItemPopupsCloseOffersTheGoldenGunOnlyForTheBomb) {
    for (int kind : {2004, 2005}) {
        SCOPED_TRACE(kind);
        sdkLiBao* popup = openItem(kind);
        ASSERT_NE(popup, nullptr);
        press(popup->getCloseButton());
        tick(1);
        EXPECT_TRUE(itemPopups(runningScene()).empty());
        const auto offers = freeOffers(runningScene());
        // Closing the 2005 popup ends the chain; closing the 2004 popup leads on to one more
        // offer.
        if (kind == 2005) {
            EXPECT_TRUE(offers.empty());
            continue;
        }
        ASSERT_EQ(offers.size(), 1u);
        auto* offer = static_cast<FreeLiao*>(offers[0]);
        EXPECT_EQ(offer->getParent(), m_screen);
        EXPECT_EQ(offer->getZOrder(), 222);
        EXPECT_EQ(offer->getKind(), 100);
        // Follow-up 0 ends the chain at this offer: by the tables above its close grants nothing
        // and its claim grants 100 once.
        EXPECT_EQ(offer->getFollowUp(), 0);
        EXPECT_EQ(offer->getArgument(), 0);
    }
    // The log is not cleared between the two kinds, so this covers both closes.
    EXPECT_TRUE(grants().empty());
}

TEST_F(FreeOfferTest, TheItemPopupsConfirmAwayFromABattleTakesNothing) {
    // Both stocks start above zero so that an item taken by mistake would show as a lower count.
    m_state->m_nBombNum = 3;
    m_state->m_nFrozenNum = 4;
    // Saved before the snapshot so that it already holds the counts 3 and 4; otherwise a later
    // harmless save would make the bytes differ.
    GameRecord::SaveGameProgress();
    const std::vector<uint8_t> saved = saveBytes();
    for (int kind : {2004, 2005}) {
        SCOPED_TRACE(kind);
        sdkLiBao* popup = openItem(kind);
        ASSERT_NE(popup, nullptr);
        press(popup->getConfirmButton());
        tick(1);
        EXPECT_TRUE(itemPopups(runningScene()).empty());
        // Confirm differs from close here: even the 2004 popup leads to no further offer.
        EXPECT_TRUE(freeOffers(runningScene()).empty());
    }
    EXPECT_EQ(m_state->m_nBombNum, 3);
    EXPECT_EQ(m_state->m_nFrozenNum, 4);
    EXPECT_EQ(saveBytes(), saved);
    EXPECT_TRUE(grants().empty());
    EXPECT_TRUE(logContains("sdkLiBao", "no running battle"));
}

// ---- the screens that open the popup ------------------------------------------------------------

struct Opened {
    int kind;
    int followUp;
    int argument;
    // Expected z order under the parent, 22 on the main menu and 222 on the other screens.
    int depth;
};

// A failed ASSERT leaves this helper alone and the calling test runs on, so a caller that then
// uses the offer has to check HasFatalFailure() first.
void expectOne(const std::vector<engine::Node*>& offers, engine::Node* parent, const Opened& want) {
    ASSERT_EQ(offers.size(), 1u);
    auto* offer = static_cast<FreeLiao*>(offers[0]);
    EXPECT_EQ(offer->getParent(), parent);
    EXPECT_EQ(offer->getKind(), want.kind);
    EXPECT_EQ(offer->getFollowUp(), want.followUp);
    EXPECT_EQ(offer->getArgument(), want.argument);
    EXPECT_EQ(offer->getZOrder(), want.depth);
}

TEST_F(FreeOfferTest, TheMainMenuOpensTheTicketClaimHalfASecondAfterItIsBuilt) {
    m_state->m_bFreeOfferSwitch = true;
    UIMainMenuLayer* menu = show<UIMainMenuLayer>();
    ASSERT_NE(menu, nullptr);
    tick(27);  // 0.45 s
    EXPECT_TRUE(freeOffers(menu).empty());
    // This makes 33 frames, or 0.55 s at 60 frames a second, so the opening must fall between 0.45
    // s and 0.55 s.
    tick(6);
    expectOne(freeOffers(menu), menu, {2001, 100, 0, 22});
    // A further second must not add another popup, so the delayed opening runs once.
    tick(60);
    EXPECT_EQ(freeOffers(menu).size(), 1u);
}

TEST_F(FreeOfferTest, TheLevelScreensAndTheHubOpenTheirClaimWhenBuilt) {
    m_state->m_bFreeOfferSwitch = true;
    UIBigLevelLayer* chapters = show<UIBigLevelLayer>();
    // No tick comes between building the screen and this check, unlike on the main menu. The
    // search starts at the screen itself, so popups of another screen don't count.
    expectOne(freeOffers(chapters), chapters, {2002, 100, 0, 222});
    UILittleLevelLayer* levels = show<UILittleLevelLayer>();
    expectOne(freeOffers(levels), levels, {2003, 100, 0, 222});
    UIStoreLayer* hub = showHub();
    // Follow-up 1100 sets the hub's claim apart from the level screen's, although both offer kind
    // 2003.
    expectOne(freeOffers(hub), hub, {2003, 1100, 0, 222});
}

// The switch is never touched here; the test relies on the fixture starting with it off.
TEST_F(FreeOfferTest, WithTheSwitchOffNoScreenOpensAPopup) {
    UIMainMenuLayer* menu = show<UIMainMenuLayer>();
    // One second is well past the half second after which the main menu would open its claim.
    tick(60);
    EXPECT_TRUE(freeOffers(menu).empty()) << dumpScene();
    show<UIBigLevelLayer>();
    tick(60);
    EXPECT_TRUE(freeOffers(runningScene()).empty()) << dumpScene();
    show<UILittleLevelLayer>();
    tick(60);
    EXPECT_TRUE(freeOffers(runningScene()).empty()) << dumpScene();
    // Both level screens have run for a second by now, so an unchanged 15 shows that the timer
    // stands still as well.
    EXPECT_FLOAT_EQ(m_state->m_fOfferTimer, 15.0f);

    setLoadout({22, 1, 22, 22});
    UIStoreLayer* hub = showHub();
    EXPECT_TRUE(freeOffers(hub).empty());
    press(weapons(hub)->getStartButton());
    EXPECT_TRUE(freeOffers(runningScene()).empty());
    EXPECT_TRUE(itemPopups(runningScene()).empty());
    // With no popup in between, the press on start goes straight to the loading screen.
    EXPECT_EQ(routed(), std::vector<std::string>{"LoadingLayer"});
    EXPECT_TRUE(grants().empty());
}

TEST_F(FreeOfferTest, UnderTheSwitchStartOpensTheCoinClaimAndGoesOnWhenItCloses) {
    for (bool claim : {false, true}) {
        SCOPED_TRACE(claim ? "claim" : "close");
        // The hub is built with the switch off, or it would open its own claim of kind 2003 and
        // expectOne below would find two offers. The switch goes on just before start is pressed.
        m_state->m_bFreeOfferSwitch = false;
        setLoadout({1, 22, 22, 22});
        UIStoreLayer* hub = showHub();
        m_state->m_bFreeOfferSwitch = true;
        // Forgets the screens routed in the previous pass, so that routed() reports this press
        // alone.
        UISetLayerb::clearRouterBuiltScreens();
        clearLog();
        press(weapons(hub)->getStartButton());
        // Start is held back at this point; the route to the loading screen runs when a button of
        // the popup is pressed.
        EXPECT_TRUE(routed().empty());
        expectOne(freeOffers(hub), hub, {2003, 101, 9, 222});
        if (HasFatalFailure()) return;
        auto* offer = static_cast<FreeLiao*>(freeOffers(hub)[0]);
        tick(1);
        press(claim ? offer->getClaimButton() : offer->getCloseButton());
        // Claiming pays 2003, then follow-up 101 and its claim mark 1001; closing skips the 2003
        // and ends in 1000.
        EXPECT_EQ(grants(), claim ? (std::vector<int>{2003, 101, 1001}) : (std::vector<int>{101, 1000}));
        EXPECT_EQ(routed(), std::vector<std::string>{"LoadingLayer"});
        EXPECT_EQ(m_state->m_nSceneId, 5);
    }
}

TEST_F(FreeOfferTest, TheLevelScreensRunTheOfferTimerDownOnlyUnderTheSwitch) {
    struct Case {
        bool chapters;
        bool on;
        int frames;
        float left;
    };
    // At 60 frames a second, 60 frames take the 15 seconds down to 14 and 120 frames to 13. The
    // runs of 960 and 1200 frames last 16 and 20 seconds, longer than the timer, and must stop at
    // 0.
    const Case cases[] = {
        {true, false, 60, 15.0f}, {true, true, 60, 14.0f},  {false, false, 120, 15.0f},
        {false, true, 120, 13.0f}, {true, true, 960, 0.0f}, {false, true, 1200, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.chapters ? "chapters " : "levels ") << c.on << " " << c.frames);
        m_state->m_bFreeOfferSwitch = c.on;
        m_state->m_fOfferTimer = UISetLayerb::kOfferTimerSeconds;
        if (c.chapters) {
            show<UIBigLevelLayer>();
        } else {
            show<UILittleLevelLayer>();
        }
        // The frame that entered the scene ran the screen's first update.
        m_state->m_fOfferTimer = UISetLayerb::kOfferTimerSeconds;
        tick(c.frames);
        // The time is a sum of many float steps, so the comparison allows a small tolerance.
        EXPECT_NEAR(m_state->m_fOfferTimer, c.left, 1e-3f);
    }
}

TEST_F(FreeOfferTest, TheOfferTimerStopsAtZeroAndIgnoresNonPositiveSteps) {
    m_state->m_bFreeOfferSwitch = true;
    m_state->m_fOfferTimer = 1.0f;
    m_state->countDownOfferTimer(0.25f);
    EXPECT_FLOAT_EQ(m_state->m_fOfferTimer, 0.75f);
    // A negative step would wind the timer up, to 3.75 here, if it were simply subtracted.
    m_state->countDownOfferTimer(-3.0f);
    m_state->countDownOfferTimer(0.0f);
    EXPECT_FLOAT_EQ(m_state->m_fOfferTimer, 0.75f);
    // The step is larger than the 0.75 left, so the result is held at 0 and does not go below it.
    m_state->countDownOfferTimer(5.0f);
    EXPECT_FLOAT_EQ(m_state->m_fOfferTimer, 0.0f);
    // With the switch off even an ordinary step is ignored and the 2 seconds stay.
    m_state->m_bFreeOfferSwitch = false;
    m_state->m_fOfferTimer = 2.0f;
    m_state->countDownOfferTimer(1.0f);
    EXPECT_FLOAT_EQ(m_state->m_fOfferTimer, 2.0f);
}

}  // namespace
}  // namespace shoptest
