// The purchase confirmation: what each offer shows and does on confirm, cancel and grants.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/Sprite.h"
#include "game/menus/MenuFixture.h"
#include "shop/towcoms.h"

namespace {

// Opens the purchase dialog on a running scene, presses its buttons and reads the outcome from the
// log, the analytics events, the balances and whether the dialog is still in the scene. SetUp
// clears the stored rating reward first, since that value lives outside the game state and would
// decide whether the rate prompt pays. The table test covers kinds 0 to 15, and the tests after it
// take the cases where order or timing matters: a repeated confirm, a paused director, and a grant
// that comes before or after opening.
class ConfirmTest : public menutest::MenuWorldTest {
protected:
    void SetUp() override {
        MenuWorldTest::SetUp();
        engine::UserDefault::getInstance()->setIntegerForKey("hasGivenDiamond", 0);
        m_scene = engine::Scene::create();
        runScene(m_scene);
        tick();
    }
    // Creating the dialog does not attach it, so it is added to the scene here. A null result is
    // passed on for the caller to assert, because ASSERT macros cannot be used in a function that
    // returns a value.
    towcoms* open(int kind) {
        towcoms* dialog = towcoms::create(kind, m_scene);
        EXPECT_NE(dialog, nullptr);
        if (dialog) m_scene->addChild(dialog, 2000, 8787);
        return dialog;
    }
    // Takes the direct children of the background in child order, which puts the price first and
    // the body second for kinds in the table. The dialog must not be null.
    static std::vector<engine::LabelTTF*> labels(towcoms* dialog) {
        std::vector<engine::LabelTTF*> out;
        for (engine::Node* n : dialog->getChildByTag(towcoms::kBackgroundTag)->getChildren())
            if (auto* label = dynamic_cast<engine::LabelTTF*>(n)) out.push_back(label);
        return out;
    }
    static std::string text(const char* key) {
        return engine::FileUtils::getInstance()->getValueMapFromFile("stringsScript.xml").stringFor(key);
    }
    // Searches the scene instead of keeping a pointer, so it can be asked after the dialog has
    // been removed.
    bool open() const { return testsupport::findByClass(m_scene, "towcoms") != nullptr; }

    engine::Scene* m_scene = nullptr;
};

// One offer and what confirming it should lead to. The two keys name entries in the strings file,
// so the expected texts follow that file and are not repeated here.
struct KindCase {
    int kind;
    const char* priceKey;
    const char* bodyKey;
    const char* buyPicture;
    const char* analytics;  // "" for none
    int purchases;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << "kind " << c.kind;
}

class ConfirmKindTest : public ConfirmTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ConfirmKindTest, ShowsItsTextsAndButtonAndConfirmSendsItsEventAndPurchase) {
    const KindCase& c = GetParam();
    towcoms* dialog = open(c.kind);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(logContains("vexmoth: tagindex " + std::to_string(c.kind)));
    const auto shown = labels(dialog);
    ASSERT_EQ(shown.size(), 2u);
    // Two empty strings would compare equal below, so the price text is first shown to exist.
    EXPECT_FALSE(text(c.priceKey).empty()) << c.priceKey;
    EXPECT_EQ(shown[0]->getString(), text(c.priceKey));
    EXPECT_EQ(shown[0]->getScale(), 0.95f);
    EXPECT_EQ(shown[1]->getString(), text(c.bodyKey));
    ASSERT_NE(dialog->getBuyButton(), nullptr);
    EXPECT_TRUE(dialog->getBuyButton()->getFace()->getFileName().ends_with(c.buyPicture));
    EXPECT_TRUE(dialog->getCancelButton()->getFace()->getFileName().ends_with("extension/quxiao1.png"));

    // The press takes the dialog out of the scene, so nothing after this line may read through the
    // pointer.
    press(dialog->getBuyButton());

    EXPECT_FALSE(open());
    EXPECT_EQ(logCount("vexmoth: buyFeature!"), c.purchases);
    // Comparing whole lists also catches a second or unexpected event; an empty name expects no
    // events at all.
    const std::vector<std::string> events =
        std::string(c.analytics).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.analytics};
    EXPECT_EQ(m_analytics, events);
}

// Kinds 0 to 13 share the body text and buy picture and start one purchase each. Kinds 14 and 15
// have their own texts and pictures and start none.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ConfirmKindTest,
    ::testing::Values(KindCase{0, "shikuai", "kefu", "extension/goumai.png", "Store/Golden Gun", 1},
                      KindCase{1, "liangkuai", "kefu", "extension/goumai.png", "Store/Revival Bag", 1},
                      KindCase{2, "liangkuai", "kefu", "extension/goumai.png", "Store/Gold Coins", 1},
                      KindCase{3, "liukuai", "kefu", "extension/goumai.png", "Store/Gold Coins", 1},
                      KindCase{4, "liangkuai", "kefu", "extension/goumai.png", "Store/Lottery Ticket", 1},
                      KindCase{5, "liangkuai", "kefu", "extension/goumai.png", "Store/Gems", 1},
                      KindCase{6, "liukuai", "kefu", "extension/goumai.png", "Store/Gems", 1},
                      KindCase{7, "liangkuai", "kefu", "extension/goumai.png", "", 1},
                      KindCase{8, "liukuai", "kefu", "extension/goumai.png", "", 1},
                      KindCase{9, "liukuai", "kefu", "extension/goumai.png", "", 1},
                      KindCase{10, "sikuai", "kefu", "extension/goumai.png", "", 1},
                      KindCase{11, "shikuai", "kefu", "extension/goumai.png", "", 1},
                      KindCase{12, "sikuai", "kefu", "extension/goumai.png", "", 1},
                      KindCase{13, "liukuai", "kefu", "extension/goumai.png", "", 1},
                      KindCase{14, "rateme", "rateme_exp", "extension/btn_rateme.png", "", 0},
                      KindCase{15, "watch_video", "watch_video_exp", "extension/btn_watch_video.png",
                               "Gameplay/Watch video for Diamonds", 0}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return "Kind" + std::to_string(info.param.kind); });

TEST_F(ConfirmTest, AKindOutsideTheTableHasNoPriceAndBuysNothing) {
    // 16 is one past the last kind in the table above. The dialog still opens and its button still
    // closes it, but the body is the one label left.
    towcoms* dialog = open(16);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(labels(dialog).size(), 1u);
    press(dialog->getBuyButton());
    EXPECT_FALSE(open());
    EXPECT_EQ(logCount("vexmoth: buyFeature!"), 0);
}

TEST_F(ConfirmTest, TheRatePromptPaysItsGemsOncePerInstallation) {
    const int gems = m_state->getGemsValue();
    // Both rounds expect the same total: the first adds 100 and stores the mark, the second finds
    // the mark and adds nothing. The log count of 2 after the loop proves that the second press
    // did reach the rating branch.
    for (int round = 0; round < 2; ++round) {
        towcoms* dialog = open(towcoms::kRateKind);
        ASSERT_NE(dialog, nullptr);
        press(dialog->getBuyButton());
        EXPECT_EQ(m_state->getGemsValue(), gems + 100) << round;
    }
    EXPECT_EQ(logCount("vexmoth: towcoms case rateme"), 2);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("hasGivenDiamond", 0), 1);
}

TEST_F(ConfirmTest, TheVideoOfferAsksForTheVideoAndGrantsNothing) {
    const int gems = m_state->getGemsValue();
    const int coins = m_state->getCoinsValue();
    towcoms* dialog = open(towcoms::kVideoKind);
    ASSERT_NE(dialog, nullptr);
    press(dialog->getBuyButton());
    EXPECT_TRUE(logContains("vexmoth: towcoms case watch video"));
    EXPECT_EQ(m_state->getGemsValue(), gems);
    EXPECT_EQ(m_state->getCoinsValue(), coins);
}

TEST_F(ConfirmTest, AConfirmStartsOnePurchaseAndRemovesTheDialogInTheSameCall) {
    towcoms* dialog = open(5);
    ASSERT_NE(dialog, nullptr);
    // Keeps the object alive after queren() takes it off the scene; without this hold the reads
    // and the second call below could touch freed memory. The release() at the end balances it.
    dialog->retain();
    dialog->queren(nullptr);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(dialog->isArmed());
    dialog->queren(nullptr);  // a second press that still reached it
    EXPECT_EQ(logCount("vexmoth: buyFeature!"), 1);
    // Two entries here against one purchase show that the second call did run and was turned away
    // inside queren().
    EXPECT_EQ(logCount("vexmoth: queren - actual buy is checked here!"), 2);
    EXPECT_EQ(m_analytics.size(), 1u);
    dialog->release();
}

TEST_F(ConfirmTest, CancelClosesAndResumesAPausedDirector) {
    // Paused before the dialog opens, so the check below shows that cancelling is what set the
    // director going again.
    engine::Director::getInstance()->pause();
    towcoms* dialog = open(8);
    ASSERT_NE(dialog, nullptr);
    press(dialog->getCancelButton());
    EXPECT_FALSE(open());
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(logContains("vexmoth: qixiao"));
    EXPECT_EQ(logCount("vexmoth: buyFeature!"), 0);
}

TEST_F(ConfirmTest, ATouchOutsideTheButtonsIsSwallowedAndChangesNothing) {
    towcoms* dialog = open(2);
    ASSERT_NE(dialog, nullptr);
    tap(5, 5);
    EXPECT_TRUE(open());
    EXPECT_EQ(logCount("vexmoth: buyFeature!"), 0);
}

TEST_F(ConfirmTest, AGrantWhileOpenClosesItOnTheNextFrame) {
    towcoms* dialog = open(2);
    ASSERT_NE(dialog, nullptr);
    // A frame with the dialog open and no grant must leave it up, so the later closing can be put
    // down to the grant.
    tick();
    ASSERT_TRUE(open());
    m_state->iapResultSuccess(400);
    EXPECT_TRUE(open()) << "not within the grant's own call";
    tick();
    EXPECT_FALSE(open());
    // The closing also uses up the flag, so it cannot close the next dialog.
    EXPECT_FALSE(m_state->m_bPurchaseGranted);
}

TEST_F(ConfirmTest, AGrantBeforeItOpenedDoesNotCloseIt) {
    // The grant of a purchase whose dialog closed itself long ago.
    m_state->iapResultSuccess(200);
    // The flag has to be still set when the dialog opens, or the case would prove nothing. Three
    // frames then pass, where a grant made after opening closes the dialog in one.
    ASSERT_TRUE(m_state->m_bPurchaseGranted);
    open(5);
    tick(3);
    EXPECT_TRUE(open());
}

}  // namespace
