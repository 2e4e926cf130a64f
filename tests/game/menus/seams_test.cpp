// The screen seams the chapter and level screens add: the lucky wheel's opener and its stand-in.
#include <gtest/gtest.h>

#include "menus/ScreenSeams.h"
#include "engine/core/Node.h"
#include "support/TestWorld.h"

namespace {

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

TEST_F(SeamsTest, TheWheelStandInOnlyLogs) {
    engine::Node* screen = engine::Node::create();
    ScreenSeams::openWheelDialog(screen, 100);
    EXPECT_TRUE(logContains("ScreenSeams", "lucky wheel not built yet: closed at once"));
    EXPECT_EQ(screen->getChildrenCount(), 0u);
}

TEST_F(SeamsTest, AnInstalledWheelOpenerGetsTheScreenAndDepthUntilReset) {
    engine::Node* screen = engine::Node::create();
    engine::Node* seenParent = nullptr;
    int seenDepth = 0;
    ScreenSeams::setWheelDialogOpener([&](engine::Node* parent, int depth) {
        seenParent = parent;
        seenDepth = depth;
    });
    ScreenSeams::openWheelDialog(screen, 100);
    EXPECT_EQ(seenParent, screen);
    EXPECT_EQ(seenDepth, 100);
    EXPECT_FALSE(logContains("lucky wheel not built yet"));

    ScreenSeams::resetAll();
    seenParent = nullptr;
    ScreenSeams::openWheelDialog(screen, 100);
    EXPECT_EQ(seenParent, nullptr);
    EXPECT_TRUE(logContains("lucky wheel not built yet"));
}

}  // namespace
