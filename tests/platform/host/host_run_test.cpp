// The desktop host running the game: scripted events on their frame, closing by signal, the game's
// own exit, and the exit line printed last.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostTestKit.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Process.h"
#include "jni/Renderer.h"
#include "shell/host/DesktopHost.h"
#include "state/GameRecord.h"
#include "state/RecordStore.h"
#include "state/UISetLayerb.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace {

using platform::DesktopHost;

// Runs the desktop host inside the test process and checks what it prints, saves and returns. A
// test first configures the host, with a script file if it needs timed events. It then either
// steps beforeFrame, the director's loop and afterFrame by hand, or boots the real game to the
// main menu with start and runFrame. Results are read from captured output, the director's state
// and the save file. The host is a single shared instance, so the fixture resets it after each
// test.
std::vector<std::string> lines(const std::string& text) { return hosttest::splitLines(text); }

// Binary mode keeps the bytes as they are, so two reads of the save can be compared exactly. A
// file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Remembers the director's frame count at each touch it is given.
class TouchRecorder : public engine::Layer {
public:
    static TouchRecorder* create() {
        auto* layer = new TouchRecorder();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(engine::Touch*) override {
        // The count is read inside the callback, so it records when the touch arrived, not when
        // the test looked.
        began.push_back(engine::Director::getInstance()->getTotalFrames());
        return true;
    }
    void onTouchEnded(engine::Touch*) override {
        ended.push_back(engine::Director::getInstance()->getTotalFrames());
    }
    std::vector<uint64_t> began;
    std::vector<uint64_t> ended;
};

class HostRunTest : public testsupport::WorldTest {
protected:
    void TearDown() override {
        // The host outlives each test, so it is reset first, while the world it ran in is still
        // up.
        hosttest::resetHost();
        WorldTest::TearDown();
    }
    std::string writeScript(const std::string& text) {
        const std::string path = writablePath("script.txt");
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before configure is given its path.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    int configure(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--writable", writablePath("game"), "--resources",
                                         testsupport::resourcesDir()};
        // The extra options follow the fixed ones. The result is the host's own status, which the
        // tests expect to be 0.
        args.insert(args.end(), extra.begin(), extra.end());
        return DesktopHost::instance().configure(args);
    }
    // Frames until the boot has opened the main menu.
    void bootToMenu(DesktopHost& host) {
        host.start();
        // The top layer is checked before each frame, so no frame is run once the menu is up. A
        // boot that needs more than 120 frames fails at the check below.
        for (int i = 0; i < 120 && DesktopHost::topLayerClass() != "UIMainMenuLayer"; ++i) {
            ASSERT_TRUE(host.runFrame());
        }
        ASSERT_EQ(DesktopHost::topLayerClass(), "UIMainMenuLayer");
    }
    // Must stay in step with the --writable folder that configure passes.
    std::string savePath() const { return writablePath("game/emberfold_db"); }
    // The lines a run prints up to the main menu.
    std::vector<std::string> bootLines(bool verbose);
};

std::vector<std::string> lines(const std::string& text);

TEST_F(HostRunTest, ScriptEventsReachTheGameBeforeTheFrameTheyName) {
    // Each line gives frame, event, touch id and position. Touch 1 begins and ends on the same
    // frame, while touch 2 is held from frame 7 to 9.
    const std::string script = writeScript(
        "4 touch-began 1 100 100\n"
        "4 touch-ended 1 100 100\n"
        "7 touch-began 2 50 50\n"
        "9 touch-ended 2 50 50\n");
    DesktopHost& host = DesktopHost::instance();
    ASSERT_EQ(configure({"--script", script}), 0);
    engine::Scene* scene = engine::Scene::create();
    TouchRecorder* recorder = TouchRecorder::create();
    scene->addChild(recorder);
    runScene(scene);

    engine::Director* director = engine::Director::getInstance();
    const uint64_t first = director->getTotalFrames();  // the director's count at host frame 0
    for (int frame = 0; frame < 12; ++frame) {
        ASSERT_EQ(host.beforeFrame(), 0) << frame;
        // The order matters: on pass 4 the director has run four frames when beforeFrame hands
        // over the events, so the recorder notes first + 4. With the loop ahead of beforeFrame it
        // would note first + 5.
        director->mainLoop(testsupport::kFrame);
        host.afterFrame();
    }
    // An event of frame F arrives after F frames have run, before frame F itself.
    EXPECT_EQ(recorder->began, (std::vector<uint64_t>{first + 4, first + 7}));
    EXPECT_EQ(recorder->ended, (std::vector<uint64_t>{first + 4, first + 9}));
}

TEST_F(HostRunTest, LifeCycleEventsComeAsFlagsOnTheirFrame) {
    const std::string script = writeScript("2 background\n5 foreground\n5 context-lost\n");
    DesktopHost& host = DesktopHost::instance();
    ASSERT_EQ(configure({"--script", script}), 0);
    std::vector<int> flags;
    for (int frame = 0; frame < 7; ++frame) {
        // No director loop is needed here: the host's count moves on with afterFrame alone, and
        // the flags are only returned to the caller.
        flags.push_back(host.beforeFrame());
        host.afterFrame();
    }
    // The index is the frame number. Both events of frame 5 come back in one value, joined bit by
    // bit.
    EXPECT_EQ(flags, (std::vector<int>{0, 0, DesktopHost::kBackground, 0, 0,
                                       DesktopHost::kForeground | DesktopHost::kContextLost, 0}));
}

TEST_F(HostRunTest, EachLifeCycleEventLeavesOneInformationLine) {
    const std::string script = writeScript("60 background\n65 foreground\n68 context-lost\n");
    DesktopHost& host = DesktopHost::instance();
    ASSERT_EQ(configure({"--script", script}), 0);
    testing::internal::CaptureStdout();
    bootToMenu(host);
    bool pausedBetween = false;
    while (host.framesRun() < 70) {
        ASSERT_TRUE(host.runFrame());
        // With 63 frames run, the last one was frame 62: past the background event at 60 and
        // before the foreground event at 65, so the director must be paused.
        if (host.framesRun() == 63) pausedBetween = engine::Director::getInstance()->isPaused();
    }
    const std::vector<std::string> printed = lines(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(pausedBetween);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    const std::vector<std::string> expected = {
        "I/AppDelegate: did enter background: music and director paused",
        "I/AppDelegate: will enter foreground: music and director resumed",
    };
    std::vector<std::string> seen;
    for (const std::string& l : printed) {
        // rfind with position 0 matches only at the start of the line. The boot's output is
        // searched too, so one more AppDelegate information line anywhere would fail the
        // comparison.
        if (l.rfind("I/AppDelegate: ", 0) == 0) seen.push_back(l);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(std::count_if(
                  printed.begin(), printed.end(),
                  [](const std::string& l) { return l.rfind("I/Renderer: GL context restored: ", 0) == 0; }),
              1);
}

TEST_F(HostRunTest, SigtermStopsAfterTheFrameSavesAndPrintsTheExitLineLast) {
    DesktopHost& host = DesktopHost::instance();
    ASSERT_EQ(configure(), 0);
    testing::internal::CaptureStdout();
    bootToMenu(host);
    // Coins the player has but the save does not: only the teardown's save can keep them.
    UISetLayerb::shared()->setCoinsValue(4321);
    // raise returns only after the handler has run, so stopSignal can be read on the next line.
    std::raise(SIGTERM);
    EXPECT_EQ(DesktopHost::stopSignal(), SIGTERM);
    EXPECT_FALSE(host.runFrame());
    // Taken after the refused frame and before finish, because the exit line has to show this same
    // number.
    const int64_t frames = host.framesRun();
    // A stop by SIGTERM counts as a normal end, hence status 0. Capture goes on until finish
    // returns, so the teardown's lines are included.
    EXPECT_EQ(host.finish(), 0);
    const std::vector<std::string> printed = lines(testing::internal::GetCapturedStdout());

    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(),
              "host: frames=" + std::to_string(frames) + " scene=UIMainMenuLayer music=raw/menu.mp3");
    // The teardown's own lines come before it.
    EXPECT_NE(std::find(printed.begin(), printed.end(), "I/host: SIGTERM: closing"), printed.end());
    EXPECT_NE(std::find(printed.begin(), printed.end(), "I/UIMainMenuLayer: death"), printed.end());

    // The save is whole and holds what the player had at the signal.
    engine::FileUtils::getInstance()->setWritablePath(writablePath("game/"));
    ASSERT_TRUE(std::filesystem::exists(savePath()));
    UISetLayerb::shared();
    GameRecord::LoadGameProgress();
    EXPECT_EQ(UISetLayerb::shared()->getCoinsValue(), 4321);
}

TEST_F(HostRunTest, ASecondSignalEndsAtOnce) {
    // This style starts the test program afresh for the child, so the signals and the configured
    // host stay out of the parent process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit codes 3 and 4 mark a failed configure and a survived second signal. Neither is a death
    // by SIGINT, so both fail the test.
    EXPECT_EXIT(
        {
            if (configure() != 0) std::_Exit(3);
            std::raise(SIGINT);  // the orderly stop is asked for
            std::raise(SIGINT);  // and the second one does not wait for it
            std::_Exit(4);
        },
        testing::KilledBySignal(SIGINT), "");
}

TEST_F(HostRunTest, TheGamesOwnExitEndsAtOnceWithoutSavingAfterTheExitLine) {
    DesktopHost& host = DesktopHost::instance();
    ASSERT_EQ(configure(), 0);
    std::vector<int> ended;
    // Replaces the real end of the process with a note of the exit code, so that exitProcess
    // returns and the test can look at what was left behind.
    host.setProcessEnd([&ended](int code) { ended.push_back(code); });
    testing::internal::CaptureStdout();
    bootToMenu(host);
    // The save as the boot left it; the same bytes must be there after the exit.
    const std::string before = readFile(savePath());
    UISetLayerb::shared()->setCoinsValue(987);  // not saved: the exit must not save it either

    // What closing "Login from another device." does.
    engine::exitProcess(0);
    const std::vector<std::string> printed = lines(testing::internal::GetCapturedStdout());
    // Comparing the whole vector also proves that the end was asked for just once.
    EXPECT_EQ(ended, std::vector<int>{0});
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), "host: frames=" + std::to_string(host.framesRun()) +
                                  " scene=UIMainMenuLayer music=raw/menu.mp3");
    EXPECT_EQ(readFile(savePath()), before);
    // Had the process not ended, the shell would not run another frame.
    EXPECT_FALSE(host.runFrame());
}

std::vector<std::string> HostRunTest::bootLines(bool verbose) {
    DesktopHost& host = DesktopHost::instance();
    // EXPECT is used because ASSERT works only in functions that return void. Capture starts after
    // configure, so the lines begin with the boot.
    EXPECT_EQ(configure(verbose ? std::vector<std::string>{"--verbose"} : std::vector<std::string>{}), 0);
    testing::internal::CaptureStdout();
    bootToMenu(host);
    return lines(testing::internal::GetCapturedStdout());
}

bool startsWith(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

TEST_F(HostRunTest, AnOfflineRunIsQuietAndWarnsOfNothing) {
    const std::vector<std::string> printed = bootLines(false);
    for (const std::string& l : printed) {
        // The letter before the slash is the level: debug, error or warning. Information lines and
        // the host's own lines may appear.
        EXPECT_FALSE(startsWith(l, "D/") || startsWith(l, "E/") || startsWith(l, "W/")) << l;
    }
    // Playing without a back-end is said once, as information.
    EXPECT_EQ(
        std::count(printed.begin(), printed.end(), "I/PlayfabHelper: Playfab: offline, sign-in skipped"), 1);
    // Despite its wording this line is printed at information level, so the loop above lets it
    // pass.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "I/UILoadingGameLayer: Playfab: Error"), 1);
}

TEST_F(HostRunTest, VerboseAddsTheDebugLines) {
    const std::vector<std::string> printed = bootLines(true);
    // One such line is enough; more are allowed.
    EXPECT_GE(std::count(printed.begin(), printed.end(), "D/Tools: year 26"), 1);
}

}  // namespace
