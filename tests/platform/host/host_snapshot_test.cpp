// The host's snapshots: --snapshot-at FRAME FILE writes the running scene as a PNG after that frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/host/DesktopHost.h"
#include "shell/host/HostOptions.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/draw/PngCodec.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace {

using platform::DesktopHost;
using platform::HostOptions;

// Checks the snapshot option from the command line to the finished picture. The first test parses
// arguments alone, without a running host. The others configure the shared host, put a scene on
// screen and call afterFrame by hand, since that call both counts the frame and writes the files
// due on it. Each of them ends with a plain configure, so that its snapshot request does not stay
// with the host.
TEST(HostSnapshotOptions, TakeAFrameAndAFileEachTimeAndAnOutlineSwitch) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(platform::parseHostOptions({"--snapshot-at", "390", "menu.png", "--snapshot-at", "12", "a.png",
                                            "--snapshot-at", "390", "again.png", "--snapshot-outlines"},
                                           o, error))
        << error;
    // Three requests make two entries, because frame 390 is named twice and its files share one
    // list in the order given. The size is checked first, since operator[] would add a missing
    // frame.
    EXPECT_EQ(o.snapshotAt.size(), 2u);
    EXPECT_EQ(o.snapshotAt[390], (std::vector<std::string>{"menu.png", "again.png"}));
    EXPECT_EQ(o.snapshotAt[12], (std::vector<std::string>{"a.png"}));
    EXPECT_TRUE(o.snapshotOutlines);

    HostOptions plain;
    ASSERT_TRUE(platform::parseHostOptions({}, plain, error));
    EXPECT_TRUE(plain.snapshotAt.empty());
    EXPECT_FALSE(plain.snapshotOutlines);

    // Among these are a missing frame, a missing file, a negative frame and one that is no number.
    // Each refusal must name the option in its message.
    const std::vector<std::vector<std::string>> bad = {
        {"--snapshot-at"}, {"--snapshot-at", "5"}, {"--snapshot-at", "-1", "a.png"}, {"--snapshot-at", "x", "a.png"},
        {"--snapshot-at", "5", ""},
    };
    for (const auto& args : bad) {
        HostOptions refused;
        EXPECT_FALSE(platform::parseHostOptions(args, refused, error)) << args.size();
        EXPECT_NE(error.find("--snapshot-at"), std::string::npos) << error;
    }
}

class HostSnapshotTest : public testsupport::WorldTest {};

TEST_F(HostSnapshotTest, WritesThePictureAfterTheAskedFrameAndSaysWhere) {
    DesktopHost& host = DesktopHost::instance();
    const std::string file = writablePath("shots/screen.png");
    // The host does not create missing folders; the last test depends on that.
    std::filesystem::create_directories(writablePath("shots"));
    const int64_t frame = 1;  // configure starts the count over
    ASSERT_EQ(host.configure({"--writable", writableDir(), "--resources", testsupport::resourcesDir(),
                              "--snapshot-at", std::to_string(frame), file}),
              0);
    engine::Scene* scene = engine::Scene::create();
    // The colour is opaque, so nothing behind it can change the values checked below.
    scene->addChild(engine::LayerColor::create(engine::Color4B{10, 20, 30, 255}));
    runScene(scene);
    // This runs the scene without the host, whose own count moves only with afterFrame. The first
    // afterFrame therefore closes frame 0, the second frame 1.
    tick(1);

    testing::internal::CaptureStdout();
    host.afterFrame();  // the frame before: nothing yet
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(std::filesystem::exists(file));

    testing::internal::CaptureStdout();
    host.afterFrame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "host: snapshot " + std::to_string(frame) + " " + file + "\n");
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    const auto picture = engine::decodePng(bytes.str(), &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 800);
    EXPECT_EQ(picture->height, 480);
    // The centre of an 800 by 480 picture; its first three bytes are red, green and blue, as set
    // on the layer.
    const uint8_t* middle = picture->at(400, 240);
    EXPECT_EQ(middle[0], 10);
    EXPECT_EQ(middle[1], 20);
    EXPECT_EQ(middle[2], 30);
    ASSERT_EQ(host.configure({"--writable", writableDir(), "--resources", testsupport::resourcesDir()}), 0);
}

TEST_F(HostSnapshotTest, AFileThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
    DesktopHost& host = DesktopHost::instance();
    const std::string file = writablePath("no/such/folder/screen.png");
    // Frame 0 makes the very first afterFrame try to write the file.
    const int64_t frame = 0;  // configure starts the count over
    ASSERT_EQ(host.configure({"--writable", writableDir(), "--resources", testsupport::resourcesDir(),
                              "--snapshot-at", std::to_string(frame), file}),
              0);
    runScene(engine::Scene::create());
    tick(1);
    testing::internal::CaptureStderr();
    host.afterFrame();
    const std::string complaint = testing::internal::GetCapturedStderr();
    EXPECT_NE(complaint.find("host: snapshot " + std::to_string(frame) + " not written"), std::string::npos)
        << complaint;
    EXPECT_FALSE(std::filesystem::exists(file));
    // The count still moves from 0 to 1, so a failed write does not hold up the run.
    EXPECT_EQ(host.framesRun(), frame + 1);
    ASSERT_EQ(host.configure({"--writable", writableDir(), "--resources", testsupport::resourcesDir()}), 0);
}

}  // namespace
