// The offer page over a stock dialog: how it opens, the selection and its picture, the confirmation
// it opens for each pack, and its close carrying on with the owner's second action, on the main
// menu's quit dialog too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "menus/UIMainMenuLayer.h"
#include "shop/Libao.h"
#include "shop/towcoms.h"
#include "ui/GeneralDialog.h"
#include "ui/UILoadingi.h"

namespace shoptest {
namespace {

// The stock dialog's opener: its second action closes the dialog, as the screens' handlers do.
class Opener : public engine::Node {
public:
    ENGINE_CREATE_FUNC(Opener)
    std::vector<std::string> events;
    // Only records the call. None of these tests expects it, so an entry here makes every
    // comparison of the event list fail.
    void first(engine::Ref*) { events.emplace_back("first"); }
    void second(engine::Ref* sender) {
        auto* dialog = dynamic_cast<engine::Node*>(sender);
        // Records whether the page is still under the dialog at the moment of the call. The order
        // of closing is thus part of the text, and a plain "second" means that the page was gone
        // already. It must be read before the dialog is removed below.
        events.emplace_back(dialog && testsupport::findByClass(dialog, "Libao") ? "second, page still up" : "second");
        if (dialog) dialog->removeFromParent();
    }
};

class OfferPageTest : public DialogWorldTest {
protected:
    void SetUp() override {
        DialogWorldTest::SetUp();
        // The screen holds the opener once it is added, and the pointer in the fixture is
        // borrowed. The opener therefore outlives the dialog whose actions it receives.
        m_opener = Opener::create();
        m_screen->addChild(m_opener);
    }
    // A quit confirmation over the screen, its right-hand button pressed: the page it opens.
    Libao* openPage() {
        m_dialog = GeneralDialog::create();
        m_dialog->initCannotGamingWithoutGunDialog(m_opener, ENGINE_MENU_SELECTOR(Opener::first),
                                                   ENGINE_MENU_SELECTOR(Opener::second), 1);
        m_screen->addChild(m_dialog, 100);
        // Lets the dialog finish opening before its button is pressed; the second wait below does
        // the same for the page.
        tick(20);
        press(m_dialog->getRightButton());
        auto* page = dynamic_cast<Libao*>(testsupport::findByClass(m_dialog, "Libao"));
        EXPECT_NE(page, nullptr);
        tick(20);
        return page;
    }
    // Looks among the page's direct children by tag and gives null when no confirmation is open.
    // The tests use that null to see that a cancelled one has gone.
    towcoms* confirmation(Libao* page) { return dynamic_cast<towcoms*>(page->getChildByTag(Libao::kConfirmTag)); }

    Opener* m_opener = nullptr;
    GeneralDialog* m_dialog = nullptr;
};

TEST_F(OfferPageTest, TheRightHandButtonOpensThePageOnTheDialog) {
    // Drops the sheet that an earlier screen may have left in the cache, and the next line
    // confirms it. Otherwise a page that forgot to load its own would still find its frames.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("pic/ui_store1.plist");
    ASSERT_EQ(engine::SpriteFrameCache::getInstance()->findSpriteFrame("jf_bg.png"), nullptr);
    Libao* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getParent(), m_dialog);
    EXPECT_EQ(page->getZOrder(), GeneralDialog::kOfferPageDepth);
    EXPECT_EQ(page->getOwner(), m_dialog);
    EXPECT_TRUE(m_opener->events.empty());
    EXPECT_FALSE(loggedNoFrame()) << "the page loads its own sheet: " << logText();
    EXPECT_NE(testsupport::findByFrame(page, "jf_bg.png"), nullptr);
    // 0 means that nothing has been chosen yet, although the picture already shown is that of the
    // first pack.
    EXPECT_EQ(page->getSelected(), 0);
    EXPECT_EQ(page->getSelectedPicture()->getFrameName(), "pai_hjq02.png");
    EXPECT_EQ(page->getSelectedPicture()->getPosition(), engine::Vec2(311.5f, 102.5f));
    for (int tag = 1; tag <= Libao::kPackNum; ++tag) {
        SpriteButton* pack = page->getPackButton(tag);
        ASSERT_NE(pack, nullptr) << tag;
        EXPECT_EQ(pack->getTag(), tag);
        EXPECT_EQ(pack->getZOrder(), 3);
        EXPECT_TRUE(page->hasDelegate(pack));
        // Only the end of the path is compared, because what stands before it is not part of the
        // check.
        EXPECT_TRUE(pack->getFace()->getFileName().ends_with("extension/libao" + std::to_string(tag) + ".png"));
    }
    EXPECT_EQ(page->getPackButton(3)->getPosition(), engine::Vec2(587, 319));
    // The five pack buttons, the buy button and the close button.
    EXPECT_EQ(page->delegateCount(), 7u);

    // The counters follow the state each frame.
    m_state->setCoinsValue(1234);
    m_state->setGemsValue(56);
    tick();
    // The two counters are found by class, so their order is left open. The values 1234 and 56
    // differ, which makes looking for each one enough.
    std::vector<int> shown;
    for (engine::Node* n : testsupport::findAllByClass(page, "UILoadingi"))
        shown.push_back(static_cast<UILoadingi*>(n)->getValue());
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_NE(std::find(shown.begin(), shown.end(), 1234), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), 56), shown.end());
}

TEST_F(OfferPageTest, BuyWithoutASelectionConfirmsTheFirstOffer) {
    Libao* page = openPage();
    press(page->getBuyButton());
    towcoms* confirm = confirmation(page);
    ASSERT_NE(confirm, nullptr);
    // With nothing selected the page falls back to kind 0, the same one that pack 1 opens.
    EXPECT_EQ(confirm->getKind(), 0);
    EXPECT_EQ(confirm->getZOrder(), 20000);
    EXPECT_EQ(confirm->getTag(), 8787);
    EXPECT_EQ(confirm->getOwner(), page);
}

TEST_F(OfferPageTest, EachSelectionShowsItsPictureAndConfirmsItsOffer) {
    struct Case {
        int tag;
        const char* picture;
        int kind;
    };
    // Pack 1 opens kind 0, and packs 2 to 5 open their tag plus 8, so 10 to 13. Pack 2 comes first
    // so that the first press must change the picture, and pack 1 follows to show that it can be
    // chosen again.
    const std::vector<Case> cases = {{2, "pai_th02.png", 10},
                                     {1, "pai_hjq02.png", 0},
                                     {4, "pai_jinbao02.png", 12},
                                     {3, "pai_zuanshi_02.png", 11},
                                     {5, "pai_zhwz02.png", 13}};
    Libao* page = openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        press(page->getPackButton(c.tag));
        EXPECT_EQ(page->getSelected(), c.tag);
        // The selected number changes with the press; the picture is given one frame to follow it.
        tick();
        EXPECT_EQ(page->getSelectedPicture()->getFrameName(), c.picture);
        EXPECT_TRUE(page->getBuyButton()->isVisible());
        press(page->getBuyButton());
        towcoms* confirm = confirmation(page);
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->getKind(), c.kind);
        EXPECT_EQ(confirm->getZOrder(), 20000);
        // A cancelled purchase leaves the page open.
        confirm->qixiao(nullptr);
        // The cancelled confirmation must be gone before the next pass, which finds the new one by
        // the same tag.
        tick();
        EXPECT_EQ(confirmation(page), nullptr);
        EXPECT_EQ(page->getParent(), m_dialog);
    }
    // Five cancelled purchases have not run the owner's second action: that belongs to closing the
    // page, not to closing a confirmation.
    EXPECT_TRUE(m_opener->events.empty());
}

TEST_F(OfferPageTest, ClosingRunsTheOwnersSecondActionOnceInThatFrame) {
    Libao* page = openPage();
    // Opening the page has already pressed a button, so the clicks are counted from here.
    const int clicksBefore = clicks();
    press(page->getCloseButton());
    // In the same frame: the page came off the dialog first, then the second action closed the dialog.
    EXPECT_EQ(m_opener->events, std::vector<std::string>{"second"});
    EXPECT_EQ(clicks() - clicksBefore, 2) << "the page's click, then the dialog's";
    EXPECT_EQ(testsupport::findByClass(m_screen, "Libao"), nullptr);
    // Searched for from the screen, because the fixture's own dialog pointer must not be followed
    // once the dialog has been removed.
    EXPECT_EQ(testsupport::findByClass(m_screen, "GeneralDialog"), nullptr);
    // Waits to see that no delayed call runs the second action again.
    tick(30);
    EXPECT_EQ(m_opener->events, std::vector<std::string>{"second"});
}

TEST_F(OfferPageTest, OnTheMenuQuitThenCancelFadesTheQuitDialogOnlyOnceThePageCloses) {
    auto* scene = engine::Scene::create();
    UIMainMenuLayer* menu = UIMainMenuLayer::create();
    ASSERT_NE(menu, nullptr);
    scene->addChild(menu);
    runScene(scene);
    // Gives the menu time to settle before its quit button is pressed.
    tick(90);
    press(buttonShowing(menu, "fanhui.png"));
    auto* quit = dynamic_cast<GeneralDialog*>(testsupport::findByClass(menu, "GeneralDialog"));
    ASSERT_NE(quit, nullptr);
    tick(20);
    press(quit->getRightButton());
    auto* page = dynamic_cast<Libao*>(testsupport::findByClass(quit, "Libao"));
    ASSERT_NE(page, nullptr);
    // Far longer than the eight frames the dialog needs to fade and go once the page is closed, so
    // a fade started too early would show in the checks below.
    tick(30);
    EXPECT_EQ(quit->getParent(), menu) << "the quit dialog waits for the page";
    engine::Node* backdrop = testsupport::findByClass(quit, "LayerColor");
    ASSERT_NE(backdrop, nullptr);
    // The backdrop is found as a plain node, and its opacity is read through this second
    // interface.
    const auto* shade = dynamic_cast<engine::RGBAProtocol*>(backdrop);
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getDisplayedOpacity(), 150) << "no fade while the page is up";
    press(page->getCloseButton());
    EXPECT_EQ(testsupport::findByClass(quit, "Libao"), nullptr);
    tick(3);
    // Read while the dialog is only part of the way through its fade. After the next five frames
    // the dialog is gone, and its backdrop must not be touched any more.
    EXPECT_LT(shade->getDisplayedOpacity(), 150) << "the quit dialog fades now";
    tick(5);
    EXPECT_EQ(testsupport::findByClass(menu, "GeneralDialog"), nullptr);
    // Cancel must only close the dialog and leave the game running.
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
}

}  // namespace
}  // namespace shoptest
