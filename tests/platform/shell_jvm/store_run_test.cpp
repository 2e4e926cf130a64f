// The store hub reached in the desktop host the way a player gets there, from a new game's main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace {

using hosttest::dumpAt;
using hosttest::HostProcess;
using hosttest::lineWith;
using namespace std::chrono_literals;

class StoreRunTest : public testsupport::WorldTest {};

// Start, the first chapter, its third level: the hub with the new game's loadout, then its
// character tab after a tap on the tab picture.
TEST_F(StoreRunTest, ANewGameReachesTheStoreHubAndItsCharacterTab) {
    const std::string folder = writablePath("run");
    std::filesystem::create_directories(folder);
    HostProcess run;
    ASSERT_TRUE(run.start(hosttest::javaShell({"--resources", testsupport::resourcesDir(), "--writable",
                                               folder, "--fast", "--frames", "460", "--script",
                                               testsupport::fixturesDir() + "/host/to_store_hub.txt",
                                               "--dump-at", "420", "--dump-at", "450"})));
    ASSERT_EQ(run.wait(120s), 0) << run.out() << run.err();
    const std::vector<std::string> lines = run.outLines();
    EXPECT_EQ(run.out().find("no frame"), std::string::npos) << run.out();
    EXPECT_EQ(run.err().find("no frame"), std::string::npos) << run.err();

    const std::vector<std::string> hub = dumpAt(lines, 420);
    ASSERT_NE(lineWith(hub, {"UIStoreLayer "}), "") << run.out();
    EXPECT_NE(lineWith(hub, {"WuQiLayer ", "z=3"}), "");
    EXPECT_NE(lineWith(hub, {"SpriteButton ", "pos=266,-378.5", "frame=shouqiangxiao1.png"}), "");
    EXPECT_NE(lineWith(hub, {"SpriteButton ", "pos=357,-378.5", "frame=jiqiangx1.png"}), "");
    EXPECT_NE(lineWith(hub, {"SpriteButton ", "pos=448,-378.5", "frame=aocao_zhuangbei.png"}), "");
    EXPECT_NE(lineWith(hub, {"Sprite ", "pos=71,446", "frame=an_a.png"}), "");
    EXPECT_EQ(lineWith(hub, {"UIChoosePlayer "}), "");

    const std::vector<std::string> heroes = dumpAt(lines, 450);
    EXPECT_NE(lineWith(heroes, {"UIChoosePlayer ", "z=3"}), "") << run.out();
    EXPECT_EQ(lineWith(heroes, {"WuQiLayer "}), "");
    EXPECT_NE(lineWith(heroes, {"Sprite ", "pos=345,446", "frame=an_a.png"}), "");
    EXPECT_NE(lineWith(heroes, {"SpriteButton ", "pos=400,45.5", "frame=an_js.png"}), "")
        << "the second hero is locked";
    EXPECT_NE(lineWith(lines, {"host: frames=460 scene=UIStoreLayer"}), "");
}

}  // namespace
