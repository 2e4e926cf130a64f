// What the chapter and level screens share: the side buttons acting on the screen that owns them,
// the cloud listener registry while a screen lives, and the outdated-progress message that ends the
// process without a save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "menus/UIBigLevelLayer.h"
#include "menus/UILittleLevelLayer.h"
#include "ui/MessageAlert.h"

namespace {

using menutest::ScreenWorldTest;

// Runs each check on the chapter screen and on the level screen in turn, from one table of names
// and builder methods. Each pass builds its screen, finds the buttons by their picture and presses
// them, then looks at the dialogs, listeners or exit codes that result. Both passes share one
// fixture, so logs, click counts and exit codes carry over from the first to the second. A case
// therefore clears them or compares with a value taken at the start of the pass.
class LevelScreensSharedTest : public ScreenWorldTest {
protected:
    // show() is called for a different class in each wrapper. The common return type
    // engine::Layer* is what lets both fit into one table of member pointers.
    engine::Layer* showChapters() { return show<UIBigLevelLayer>(); }
    engine::Layer* showLevels() { return show<UILittleLevelLayer>(); }
    // The entries are unbound member pointers, so a caller runs them as (this->*build)(), and a
    // screen is built only at that moment.
    std::vector<std::pair<const char*, engine::Layer* (LevelScreensSharedTest::*)()>> screens() {
        return {{"chapter screen", &LevelScreensSharedTest::showChapters},
                {"level screen", &LevelScreensSharedTest::showLevels}};
    }
};

TEST_F(LevelScreensSharedTest, SideButtonsOpenTheirSeamsOnTheOwningScreenAtDepth100) {
    for (const auto& [name, build] : screens()) {
        SCOPED_TRACE(name);
        engine::Layer* screen = (this->*build)();
        std::vector<std::string> opened;
        // Makes an opener that notes its own name and checks the owner and depth it was given. It
        // holds a reference to the opened list and the screen pointer of this pass, so it must not
        // stay installed once the pass ends.
        auto record = [&](const char* what) {
            return [&opened, screen, what](engine::Node* parent, int depth) {
                EXPECT_EQ(parent, screen);
                EXPECT_EQ(depth, 100);
                opened.push_back(what);
            };
        };
        ScreenSeams::setWheelDialogOpener(record("wheel"));
        ScreenSeams::setMissionsDialogOpener(record("missions"));
        ScreenSeams::setShopDialogOpener(record("shop"));
        m_analytics.clear();
        // The click count runs on through both passes, so only the difference is checked: four
        // presses, three clicks.
        const int clicksBefore = clicks();

        press(buttonShowing(screen, "zhuanpan_icon02.png"));
        press(buttonShowing(screen, "renwu_icon.png"));
        press(buttonShowing(screen, "an_guanyu.png"));
        press(buttonShowing(screen, "an_gouwuche.png"));
        // Four buttons were pressed but three dialogs are listed, because the rate button goes
        // through none of these openers.
        EXPECT_EQ(opened, (std::vector<std::string>{"wheel", "missions", "shop"}));
        EXPECT_EQ(m_analytics, (std::vector<std::string>{"StartPlay/Spin", "StartPlay/Daily Mission", "StartPlay/Rate",
                                                         "StartPlay/Store"}));
        EXPECT_EQ(clicks() - clicksBefore, 3) << "the rate button plays no click";
        EXPECT_TRUE(routed().empty());
        // Drops the openers that refer to this pass's locals. The reset covers the content
        // observer as well, so it is put back at once; without it m_analytics would stay empty in
        // the second pass.
        ScreenSeams::resetAll();
        ScreenSeams::setContentSelectObserver(
            [this](const std::string& type, const std::string& item) { m_analytics.push_back(type + "/" + item); });
    }
}

TEST_F(LevelScreensSharedTest, TheRealMissionsDialogAndWheelOpenOverEitherScreenAtDepth100) {
    for (const auto& [name, build] : screens()) {
        SCOPED_TRACE(name);
        // Keeps the missing-frame check at the end about this pass alone.
        clearLog();
        engine::Layer* screen = (this->*build)();
        press(buttonShowing(screen, "renwu_icon.png"));
        engine::Node* missions = testsupport::findByClass(screen, "UITaskLayer");
        ASSERT_NE(missions, nullptr);
        EXPECT_EQ(missions->getParent(), screen);
        EXPECT_EQ(missions->getZOrder(), 100);
        tick(30);
        // Same button, same place as in the later press that succeeds. Here the dialog lies above
        // it and must swallow the touch.
        press(buttonShowing(screen, "zhuanpan_icon02.png"));
        EXPECT_EQ(testsupport::findByClass(screen, "SlotMachinesLayer"), nullptr)
            << "the missions dialog takes the touches first";

        // The dialog is taken out directly, not through its own close button. The frame after it
        // runs before the next press, which must then reach the side button again.
        missions->removeFromParent();
        tick();
        press(buttonShowing(screen, "zhuanpan_icon02.png"));
        engine::Node* wheel = testsupport::findByClass(screen, "SlotMachinesLayer");
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->getParent(), screen);
        EXPECT_EQ(wheel->getZOrder(), 100);
        EXPECT_FALSE(loggedNoFrame()) << logText();
    }
}

TEST_F(LevelScreensSharedTest, EachScreenIsASyncListenerWhileItLivesAndGoneOnceReplaced) {
    for (const auto& [name, build] : screens()) {
        SCOPED_TRACE(name);
        engine::Layer* screen = (this->*build)();
        // A cross-cast from the layer to the listener interface, which works because the screen
        // derives from both. The registry stores the interface pointer, so that is the one to look
        // up.
        auto* listener = dynamic_cast<PlayfabHelper::PlayfabSyncListener*>(screen);
        ASSERT_NE(listener, nullptr);
        EXPECT_TRUE(isSyncListener(listener));
        // Exactly one entry, which in the second pass also proves that the first screen took
        // itself out.
        EXPECT_EQ(PlayfabHelper::outdateListeners.size(), 1u);
        // The 40 frames let the change of scene finish and the old screen go. After them neither
        // screen nor listener may be used.
        m_state->replaceToMainMenu();
        tick(40);
        EXPECT_TRUE(PlayfabHelper::outdateListeners.empty());
        EXPECT_EQ(findByClass("UIMainMenuLayer") != nullptr, true);
    }
}

TEST_F(LevelScreensSharedTest, TheOutdatedMessageEndsTheProcessWithoutASave) {
    for (const auto& [name, build] : screens()) {
        SCOPED_TRACE(name);
        engine::Layer* screen = (this->*build)();
        clearLog();
        const std::vector<uint8_t> saved = saveBytes();
        // An empty save would make the later comparison of bytes pass without proving anything.
        ASSERT_FALSE(saved.empty());
        // As the cloud sync calls it: through the registry.
        for (PlayfabHelper::PlayfabSyncListener* l : std::vector(PlayfabHelper::outdateListeners))
            l->OnCurrentProgressOutdated();
        // The listener call only puts up the message. Ending the process hangs on the close button
        // pressed further down.
        auto* alert = dynamic_cast<MessageAlert*>(testsupport::findByClass(screen, "MessageAlert"));
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->getText(), "Login from another device.");
        EXPECT_EQ(alert->getZOrder(), 100);
        EXPECT_EQ(alert->getParent(), screen);
        // Codes from the first pass may already be in the list, so the expectation is "the list as
        // it was, plus one 0".
        const std::vector<int> before = exitCodes();
        tick(20);
        EXPECT_EQ(exitCodes(), before) << "not before the message is closed";
        press(alert->getCloseButton());
        std::vector<int> after = before;
        after.push_back(0);
        EXPECT_EQ(exitCodes(), after);
        // Two proofs that nothing was saved: the bytes are unchanged, and the log, cleared before
        // the message, has no line about a written file. The second also catches a save that wrote
        // identical bytes.
        EXPECT_EQ(saveBytes(), saved);
        EXPECT_FALSE(logContains("file isOK")) << logText();
        // More frames after the exit was asked for, to show that the request is not repeated.
        tick(20);
        EXPECT_EQ(exitCodes(), after) << "once";
    }
}

}  // namespace
