// What the desktop host prints: the scene dump asked for with --dump-at, and the exit line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/host/DesktopHost.h"
#include "engine/system/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/draw/LabelTTF.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/draw/Sprite.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace {

using platform::DesktopHost;

// The nodes differ in tag, depth, position and visibility, so a dump that mixed up two fields or
// two nodes would not match the expected lines.
class HostOutputTest : public testsupport::WorldTest {
protected:
    // A scene the way the screens build theirs: a layer holding a picture and a text.
    engine::Scene* buildScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        layer->setTag(7);
        layer->setPosition(10.0f, 20.5f);
        scene->addChild(layer, 2);
        engine::Sprite* cover = engine::Sprite::create("fengmianzi5.png");
        // ASSERT_NE returns without a value and so cannot be used in a function that returns a
        // scene. The check records the failure, and the if below keeps a null sprite from being
        // used.
        EXPECT_NE(cover, nullptr);
        if (cover) {
            cover->setPosition(400.0f, 240.0f);
            layer->addChild(cover, -1);
        }
        engine::LabelTTF* text = engine::LabelTTF::create("Start", "Arial", 20.0f);
        text->setVisible(false);
        layer->addChild(text, 3);
        return scene;
    }
};

// Splits at newlines, and a final newline adds no empty entry: "a\nb\n" gives a and b. Blank lines
// in between are kept, and empty text gives an empty list.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline; its end is then the end of the text, and start moves
        // past it to stop the loop.
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST_F(HostOutputTest, DumpsTheTreeAtTheAskedFrameAndNamesSceneAndMusicOnExit) {
    DesktopHost& host = DesktopHost::instance();
    ASSERT_EQ(host.configure({"--writable", writableDir(), "--resources", testsupport::resourcesDir(),
                              "--dump-at", "1"}),
              0);
    runScene(buildScene());
    tick(1);

    // Capture begins after the setup, so nothing printed by configure or tick gets in. Reading the
    // text also ends the capture, so the second frame needs a new one.
    testing::internal::CaptureStdout();
    host.afterFrame();  // frame 0: nothing asked for
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    host.afterFrame();  // frame 1
    const std::vector<std::string> dump = lines(testing::internal::GetCapturedStdout());
    // Two spaces of indent mark one level of depth. A hidden node is still listed, with visible=0,
    // and whole coordinates print without decimals while 20.5 keeps its own.
    const std::vector<std::string> expected = {
        "--- scene 1 ---",
        "Scene tag=-1 z=0 pos=0,0 visible=1",
        "  Layer tag=7 z=2 pos=10,20.5 visible=1",
        "    Sprite tag=-1 z=-1 pos=400,240 visible=1 file=fengmianzi5.png",
        "    LabelTTF tag=-1 z=3 pos=0,0 visible=0 text=\"Start\"",
        "--- end ---",
    };
    EXPECT_EQ(dump, expected);
    // Frames count from 0, so the second call ended frame 1 and the total is now 2.
    EXPECT_EQ(host.framesRun(), 2);

    // The exit line names the top layer of the running scene and the track that plays.
    EXPECT_EQ(DesktopHost::exitLine(120), "host: frames=120 scene=Layer music=none");
    // The exit line takes its frame count from the argument, 120 here although two frames ran, but
    // looks up the scene and the track when it is called.
    engine::AudioEngine::getInstance()->playBackgroundMusic("raw/menu.mp3", true);
    EXPECT_EQ(DesktopHost::exitLine(120), "host: frames=120 scene=Layer music=raw/menu.mp3");
    engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
    EXPECT_EQ(DesktopHost::exitLine(3), "host: frames=3 scene=Layer music=none");
}

TEST_F(HostOutputTest, PrintsOneLinePerSecondOfFrames) {
    DesktopHost& host = DesktopHost::instance();
    ASSERT_EQ(host.configure({"--writable", writableDir(), "--resources", testsupport::resourcesDir()}), 0);
    runScene(buildScene());
    tick(1);
    const int64_t start = host.framesRun();
    testing::internal::CaptureStdout();
    // The loop continues from the frames already run up to a total of 180. From 0 that is 180
    // calls, and the line appears once the total reaches 60, 120 and 180.
    for (int64_t i = start; i < 180; ++i) host.afterFrame();
    std::vector<std::string> printed = lines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(printed, (std::vector<std::string>{"host: 60 frames, scene=Layer", "host: 120 frames, scene=Layer",
                                                 "host: 180 frames, scene=Layer"}));
}

}  // namespace
