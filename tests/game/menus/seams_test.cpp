// The screen seams the chapter and level screens add: the lucky wheel's opener and its default.
#include <gtest/gtest.h>

#include "menus/ScreenSeams.h"
#include "engine/core/Node.h"
#include "support/TestWorld.h"

namespace {

// Opens the wheel on a bare node through ScreenSeams and reads the result from that node's
// children, first with the default opener and then with one the test installs. An installed opener
// stays in place from one call to the next, so resetAll() runs before the body and again before
// the world is taken down.
class SeamsTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ScreenSeams::resetAll();
    }
    void TearDown() override {
        ScreenSeams::resetAll();
        WorldTest::TearDown();
    }
};

TEST_F(SeamsTest, TheWheelOpensOverTheScreenAtTheDepthGiven) {
    engine::Node* screen = engine::Node::create();
    ScreenSeams::openWheelDialog(screen, 77);
    ASSERT_EQ(screen->getChildrenCount(), 1u);
    engine::Node* wheel = testsupport::findByClass(screen, "SlotMachinesLayer");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getParent(), screen);
    EXPECT_EQ(wheel->getZOrder(), 77);
    EXPECT_FALSE(logContains("not built yet"));
}

TEST_F(SeamsTest, AnInstalledWheelOpenerGetsTheScreenAndDepthUntilReset) {
    engine::Node* screen = engine::Node::create();
    engine::Node* seenParent = nullptr;
    int seenDepth = 0;
    // The lambda refers to this test's locals, so it must not stay installed once the body has
    // returned.
    ScreenSeams::setWheelDialogOpener([&](engine::Node* parent, int depth) {
        seenParent = parent;
        seenDepth = depth;
    });
    ScreenSeams::openWheelDialog(screen, 100);
    EXPECT_EQ(seenParent, screen);
    EXPECT_EQ(seenDepth, 100);
    EXPECT_EQ(screen->getChildrenCount(), 0u);

    ScreenSeams::resetAll();
    // Cleared so that a call to the old opener would show by setting it back to the screen.
    seenParent = nullptr;
    ScreenSeams::openWheelDialog(screen, 100);
    EXPECT_EQ(seenParent, nullptr);
    EXPECT_NE(testsupport::findByClass(screen, "SlotMachinesLayer"), nullptr);
}

}  // namespace
