// The host's script run against scenes the test builds: waits on what is on screen, frames counted
// from the wait that matched, taps, dumps (a fade's included), the end, time-outs and --seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "HostTestKit.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Clock.h"
#include "engine/system/Random.h"
#include "jni/Renderer.h"
#include "shell/host/DesktopHost.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace {

using platform::DesktopHost;

using hosttest::splitLines;

// Remembers the host frame of each touch it is given.
class TouchLog : public engine::Layer {
public:
    static TouchLog* create(const int64_t* frame) {
        auto* layer = new TouchLog();
        layer->init();
        layer->m_frame = frame;
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(engine::Touch*) override {
        began.push_back(*m_frame);
        return true;
    }
    void onTouchEnded(engine::Touch*) override { ended.push_back(*m_frame); }
    std::vector<int64_t> began;
    std::vector<int64_t> ended;

private:
    const int64_t* m_frame = nullptr;
};

class HostScriptTest : public testsupport::WorldTest {
protected:
    void TearDown() override {
        hosttest::resetHost();
        WorldTest::TearDown();
    }
    int configure(const std::string& script, std::vector<std::string> extra = {}) {
        const std::string path = writablePath("script.txt");
        std::ofstream(path, std::ios::binary) << script;
        std::vector<std::string> args = {"--writable", writablePath("game"), "--resources",
                                         testsupport::resourcesDir(), "--script", path};
        args.insert(args.end(), extra.begin(), extra.end());
        return DesktopHost::instance().configure(args);
    }
    // Frames the way the shell runs them, `before` called ahead of each; the frame the host stopped at, or -1.
    int64_t run(int64_t frames, const std::function<void(int64_t)>& before = {}) {
        DesktopHost& host = DesktopHost::instance();
        engine::Director* director = engine::Director::getInstance();
        for (int64_t frame = 0; frame < frames; ++frame) {
            if (before) before(frame);
            if (host.beforeFrame() == DesktopHost::kStop) return frame;
            director->mainLoop(testsupport::kFrame);
            host.afterFrame();
        }
        return -1;
    }
    engine::Scene* sceneWithLog() {
        engine::Scene* scene = engine::Scene::create();
        m_log = TouchLog::create(&m_frame);
        scene->addChild(m_log);
        return scene;
    }
    TouchLog* m_log = nullptr;
    int64_t m_frame = 0;
};

TEST_F(HostScriptTest, EventsAfterAWaitCountFromTheFrameItMatched) {
    ASSERT_EQ(configure("1 tap 1 10 10\n"
                        "wait-for node=LabelTTF 50\n"
                        "2 tap 2 20 20\n"
                        "wait-for text=\"Go on\" 50\n"
                        "0 touch-began 3 30 30\n"
                        "4 touch-ended 3 30 30\n"),
              0);
    runScene(sceneWithLog());
    engine::LabelTTF* hidden = nullptr;
    engine::LabelTTF* label = nullptr;
    const int64_t stopped = run(40, [&](int64_t frame) {
        m_frame = frame;
        // An unseen label (or one under an unseen parent) is not on screen.
        if (frame == 2) {
            hidden = engine::LabelTTF::create("Go on", "Arial", 20.0f);
            hidden->setVisible(false);
            m_log->addChild(hidden);
            engine::Layer* folded = engine::Layer::create();
            folded->setVisible(false);
            folded->addChild(engine::LabelTTF::create("Go on", "Arial", 20.0f));
            m_log->addChild(folded);
        }
        if (frame == 9) {
            label = engine::LabelTTF::create("Go on!", "Arial", 20.0f);
            m_log->addChild(label);
        }
        if (frame == 20) label->setString("Go on");
    });
    EXPECT_EQ(stopped, -1);
    // Tap 1 at 1-4; the label shows before frame 9, so tap 2 is at 11-14; the exact text shows before 20.
    EXPECT_EQ(m_log->began, (std::vector<int64_t>{1, 11, 20}));
    EXPECT_EQ(m_log->ended, (std::vector<int64_t>{4, 14, 24}));
}

TEST_F(HostScriptTest, AWaitStartsAfterTheLastEventOfItsSegmentAndTimesOutNamingItsLine) {
    ASSERT_EQ(configure("# nothing will show\n"
                        "5 tap 1 10 10\n"
                        "wait-for text=\"Go on\" 10\n"
                        "3 tap 2 10 10\n"),
              0);
    runScene(sceneWithLog());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int64_t stopped = run(100, [&](int64_t frame) { m_frame = frame; });
    const std::vector<int64_t> began = m_log->began;  // the scene goes with the teardown
    const int status = DesktopHost::instance().finish();
    const std::vector<std::string> printed = splitLines(testing::internal::GetCapturedStdout());
    const std::string errors = testing::internal::GetCapturedStderr();
    // The tap lifts at frame 8; the wait looks at frames 9 to 18 and gives up before frame 19.
    EXPECT_EQ(stopped, 19);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, "host: wait timed out: text=\"Go on\" (script line 3, 10 frames)\n");
    EXPECT_EQ(began, (std::vector<int64_t>{5}));
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back().rfind("host: frames=19 ", 0), 0u) << printed.back();
}

TEST_F(HostScriptTest, SelectorsMatchOnlyWhatTheDumpShowsWhole) {
    struct Case {
        std::string selector;
        bool match;
    };
    const std::vector<Case> cases = {
        {"scene=Layer", true},  // the top layer
        {"scene=Scene", false},
        {"scene=Sprite", false},
        {"node=Sprite", true},
        {"node=LabelTTF", true},
        {"node=Sprit", false},
        {"frame=an_a.png", false},  // only a file, no sheet frame
        {"text=Start", true},
        {"text=Star", false},
        {"text=\"Start Game\"", false},
        {"text=Hidden", false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(configure("wait-for " + c.selector + " 1\n"), 0) << c.selector;
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* back = engine::Layer::create();
        engine::Sprite* cover = engine::Sprite::create("fengmianzi5.png");
        ASSERT_NE(cover, nullptr);
        back->addChild(cover);
        back->addChild(engine::LabelTTF::create("Start", "Arial", 20.0f));
        engine::LabelTTF* hidden = engine::LabelTTF::create("Hidden", "Arial", 20.0f);
        hidden->setVisible(false);
        back->addChild(hidden);
        scene->addChild(back);
        runScene(scene);
        testing::internal::CaptureStderr();
        // A match at frame 0 leaves nothing to wait for; else the one-frame wait ends the run at frame 1.
        const int64_t stopped = run(3);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(stopped, c.match ? -1 : 1) << c.selector;
        DesktopHost::instance().finish();
    }
}

TEST_F(HostScriptTest, AMidFadeDumpShowsTheFadeAndTheSceneItLeadsTo) {
    ASSERT_EQ(configure("wait-for scene=Layer 200\n0 dump\n1 end\n", {"--dump-at", "3"}), 0);
    runScene(engine::Scene::create());
    engine::Scene* next = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    layer->setTag(5);
    layer->addChild(engine::LabelTTF::create("Chapter", "Arial", 20.0f));
    next->addChild(layer);
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.5f, next));
    testing::internal::CaptureStdout();
    const int64_t stopped = run(200);
    const std::vector<std::string> printed = splitLines(testing::internal::GetCapturedStdout());
    auto at = [&](const std::string& header) {
        std::vector<std::string> dump;
        auto it = std::find(printed.begin(), printed.end(), header);
        if (it == printed.end()) return dump;
        for (++it; it < printed.end() && *it != "--- end ---"; ++it) dump.push_back(*it);
        return dump;
    };
    const std::vector<std::string> fading = at("--- scene 3 ---");
    ASSERT_EQ(fading.size(), 4u) << testing::PrintToString(printed);
    EXPECT_EQ(fading[0].rfind("TransitionFade tag=-1 z=0 pos=0,0 visible=1 in=Scene out=Scene cover=", 0), 0u)
        << fading[0];
    EXPECT_EQ(fading[1], "  Scene tag=-1 z=0 pos=0,0 visible=1");
    EXPECT_EQ(fading[2], "    Layer tag=5 z=0 pos=0,0 visible=1");
    EXPECT_EQ(fading[3], "      LabelTTF tag=-1 z=0 pos=0,0 visible=1 text=\"Chapter\"");
    // The scene wait holds until the fade is over; the tree then is the scene's own.
    ASSERT_GT(stopped, 30);  // half a second of fade
    const std::vector<std::string> after = at("--- scene " + std::to_string(stopped - 1) + " ---");
    ASSERT_FALSE(after.empty()) << testing::PrintToString(printed);
    EXPECT_EQ(after[0], "Scene tag=-1 z=0 pos=0,0 visible=1");
    EXPECT_EQ(after.size(), 3u);
    DesktopHost::instance().finish();
}

TEST_F(HostScriptTest, EndStopsTheRunBeforeItsFrameWithStatusZero) {
    ASSERT_EQ(configure("6 end\n2 dump\n"), 0);
    runScene(sceneWithLog());
    testing::internal::CaptureStdout();
    const int64_t stopped = run(50);
    const int status = DesktopHost::instance().finish();
    const std::vector<std::string> printed = splitLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(stopped, 6);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "--- scene 2 ---"), 1);
    EXPECT_EQ(printed.back().rfind("host: frames=6 ", 0), 0u) << printed.back();
}

TEST_F(HostScriptTest, ASeedReplaysTheDrawsAndTheClockOfAnyRun) {
    // Two runs of one seed draw alike after the boot and see the clock move a frame at a time.
    auto draws = [&](const std::string& seed) {
        EXPECT_EQ(configure("", {"--seed", seed}), 0);
        runScene(engine::Scene::create());
        std::vector<int> out;
        const engine::TimeOfDay start = engine::Clock::timeOfDay();
        run(4, [&](int64_t frame) {
            if (frame > 0) out.push_back(engine::Random::next());
        });
        const engine::TimeOfDay end = engine::Clock::timeOfDay();
        EXPECT_TRUE(engine::Clock::isFixed());
        EXPECT_EQ(DesktopHost::instance().replayTime(), end.seconds);  // what the shell tells the game
        EXPECT_EQ(start.microseconds, 0);  // from a whole second
        EXPECT_NEAR(static_cast<double>(end.seconds - start.seconds) + (end.microseconds - start.microseconds) / 1e6,
                    3.0 / 60.0, 2e-6)
            << seed;
        DesktopHost::instance().finish();
        return out;
    };
    const std::vector<int> first = draws("42");
    engine::Random::seed(7);  // whatever came before is overwritten
    EXPECT_EQ(draws("42"), first);
    EXPECT_NE(draws("43"), first);
    ASSERT_EQ(configure(""), 0);
    EXPECT_EQ(DesktopHost::instance().replayTime(), -1);  // the shell keeps the wall clock
}

}  // namespace
