// The desktop host as a user meets it, each run a process of its own: refusals before the first
// frame, closing with a signal, the Java shell's life-cycle calls, and the end of the run that a
// newer copy from another device brings.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "backend/LocalServer.h"
#include "backend/Settings.h"
#include "engine/data/FileUtils.h"
#include "fastlz.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "state/base64.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace {

using hosttest::dumpAt;
using hosttest::HostProcess;
using hosttest::lineWith;
using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool startsWith(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0;
}

class ShellProcessTest : public testsupport::WorldTest {
protected:
    std::string folder(const std::string& name) {
        const std::string path = writablePath(name);
        std::filesystem::create_directories(path);
        return path;
    }
    std::string script(const std::string& text) {
        const std::string path = writablePath("script.txt");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Loads a run's save into this process's game state; false when it is not a whole save.
    bool loadSave(const std::string& runFolder) {
        const std::string path = runFolder + "/emberfold_db";
        if (!std::filesystem::exists(path) || std::filesystem::file_size(path) == 0) return false;
        engine::FileUtils::getInstance()->setWritablePath(runFolder + "/");
        UISetLayerb::purgeShared();
        UISetLayerb::shared();
        GameRecord::LoadGameProgress();
        const std::string bytes = readFile(path);
        return GameRecord::encode(*UISetLayerb::shared()) == std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    void TearDown() override {
        UISetLayerb::purgeShared();
        WorldTest::TearDown();
    }
};

TEST_F(ShellProcessTest, AFolderThatIsNotAResourcePackIsRefusedBeforeTheFirstFrame) {
    const std::string empty = folder("empty");
    for (const bool java : {true, false}) {
        SCOPED_TRACE(java ? "Java shell" : "C++ host");
        const std::vector<std::string> options = {"--resources", empty, "--writable", folder("w"), "--fast"};
        HostProcess run;
        ASSERT_TRUE(run.start(java ? hosttest::javaShell(options) : hosttest::cppHost(options)));
        EXPECT_EQ(run.wait(60s), 2);
        EXPECT_EQ(run.out(), "");  // no frame ran: no log line, no heartbeat, no exit line
        EXPECT_EQ(run.err(), "host: the resource folder " + empty + " is empty\n");
        EXPECT_FALSE(std::filesystem::exists(writablePath("w/emberfold_db")));
    }
}

TEST_F(ShellProcessTest, SigtermOrCtrlCDuringARunSavesAndPrintsTheExitLineLast) {
    struct Case {
        bool java;
        int sig;
    };
    for (const Case c : {Case{true, SIGINT}, Case{true, SIGTERM}, Case{false, SIGTERM}}) {
        SCOPED_TRACE(std::string(c.java ? "Java shell " : "C++ host ") +
                     (c.sig == SIGINT ? "SIGINT" : "SIGTERM"));
        const std::string run_folder =
            folder(std::string("run") + (c.java ? "j" : "c") + std::to_string(c.sig));
        // No --frames: the run lasts until it is closed.
        const std::vector<std::string> options = {"--resources", testsupport::resourcesDir(), "--writable",
                                                  run_folder};
        HostProcess run;
        ASSERT_TRUE(run.start(c.java ? hosttest::javaShell(options) : hosttest::cppHost(options)));
        ASSERT_TRUE(run.waitForLine("host: 60 frames, scene=UIMainMenuLayer", 60s)) << run.out() << run.err();
        run.sendSignal(c.sig);
        EXPECT_EQ(run.wait(60s), 0) << run.err();
        const std::vector<std::string> lines = run.outLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(startsWith(lines.back(), "host: frames=")) << lines.back();
        EXPECT_NE(lines.back().find(" scene=UIMainMenuLayer music=raw/menu.mp3"), std::string::npos)
            << lines.back();
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            std::string("I/host: ") + (c.sig == SIGINT ? "SIGINT" : "SIGTERM") + ": closing"),
                  lines.end());
        // Whole: it reads back into the very bytes it holds, and no half-written copy is left.
        EXPECT_TRUE(loadSave(run_folder));
        EXPECT_FALSE(std::filesystem::exists(run_folder + "/emberfold_db.tmp"));
    }
}

TEST_F(ShellProcessTest, TheJavaShellPausesOnBackgroundAndResumesOnForeground) {
    HostProcess run;
    ASSERT_TRUE(run.start(hosttest::javaShell({"--resources", testsupport::resourcesDir(), "--writable",
                                               folder("life"), "--fast", "--frames", "100", "--script",
                                               script("30 background\n70 foreground\n80 context-lost\n")})));
    EXPECT_EQ(run.wait(60s), 0) << run.err();
    const std::vector<std::string> lines = run.outLines();
    auto at = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const auto background = at("I/AppDelegate: did enter background: music and director paused");
    const auto heartbeat = at("host: 60 frames, scene=UIMainMenuLayer");
    const auto foreground = at("I/AppDelegate: will enter foreground: music and director resumed");
    const auto end = static_cast<long>(lines.size());
    ASSERT_LT(background, end) << run.out();
    ASSERT_LT(foreground, end) << run.out();
    // Paused at frame 30, resumed at frame 70: the heartbeat of frame 60 falls between them.
    EXPECT_LT(background, heartbeat);
    EXPECT_LT(heartbeat, foreground);
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return startsWith(l, "I/Renderer: GL context restored"); }),
        1);
    // An offline default run warns of nothing.
    for (const std::string& l : lines) EXPECT_FALSE(startsWith(l, "E/") || startsWith(l, "W/")) << l;
}

// A scripted drag on the move stick walks the hero; the knob follows the finger to the rim. The level's
// opening conversation holds the battle until a touch closes it.
TEST_F(ShellProcessTest, ADragOnTheMoveStickWalksTheHero) {
    HostProcess run;
    ASSERT_TRUE(run.start(hosttest::javaShell(
        {"--resources", testsupport::resourcesDir(), "--writable", folder("walk"), "--fast", "--frames", "420",
         "--level", "0", "0", "0", "--dump-at", "290", "--dump-at", "390", "--script",
         script("280 touch-began 2 400 300\n281 touch-ended 2 400 300\n"
                "300 touch-began 1 120 95\n310 touch-moved 1 200 95\n400 touch-ended 1 200 95\n")})));
    ASSERT_EQ(run.wait(120s), 0) << run.out() << run.err();
    const std::vector<std::string> lines = run.outLines();
    const std::vector<std::string> before = dumpAt(lines, 290);
    const std::vector<std::string> during = dumpAt(lines, 390);
    ASSERT_FALSE(before.empty()) << run.out();
    ASSERT_FALSE(during.empty()) << run.out();
    EXPECT_NE(lineWith(before, {"GameScene"}), "") << run.out();  // the fade-in is over
    EXPECT_EQ(lineWith(before, {"XGamingDialog"}), "") << run.out();
    const std::string heroBefore = lineWith(before, {"Hero "});
    const std::string heroDuring = lineWith(during, {"Hero "});
    ASSERT_NE(heroBefore, "");
    ASSERT_NE(heroDuring, "");
    EXPECT_NE(heroBefore, heroDuring);
    EXPECT_NE(lineWith(during, {"hero_1.dat", "clip=walk_"}), "");  // facing the nearest enemy, perhaps
    EXPECT_NE(lineWith(before, {"pos=95,95", "frame=n_shoubing_L02.png"}), "");
    EXPECT_NE(lineWith(during, {"pos=173,95", "frame=n_shoubing_L02.png"}), "") << run.out();
}

// A save whose tutorials lack the move lesson starts level 1-1 as that lesson; the touch script beside
// the save plays it through (the ring, the shooting step, the reload), and the save then lists it done.
TEST_F(ShellProcessTest, TheMoveLessonPlayedFromItsSaveIsRecordedInTheSave) {
    const std::string lessons = testsupport::fixturesDir() + "/state/lessons";
    const std::string run_folder = folder("lesson");
    std::filesystem::copy_file(lessons + "/emberfold_db", run_folder + "/emberfold_db");
    HostProcess run;
    ASSERT_TRUE(run.start(hosttest::javaShell(
        {"--resources", testsupport::resourcesDir(), "--writable", run_folder, "--fast", "--seed", "1",
         "--frames", "1400", "--level", "0", "0", "0", "--dump-at", "240", "--dump-at", "1399", "--script",
         lessons + "/move_lesson_script.txt"})));
    ASSERT_EQ(run.wait(180s), 0) << run.out() << run.err();
    const std::vector<std::string> lines = run.outLines();
    const std::vector<std::string> ring = dumpAt(lines, 240);
    const std::vector<std::string> end = dumpAt(lines, 1399);
    ASSERT_FALSE(ring.empty()) << run.out();
    ASSERT_FALSE(end.empty()) << run.out();
    // The lesson ran: its ring lay on the map once its conversation had closed.
    EXPECT_NE(lineWith(ring, {"tag=1111 ", "frame=quan_xuanzhong.png"}), "") << run.out();
    // And ended: none of its pointers is left.
    for (int tag = 1111; tag <= 1117; ++tag)
        EXPECT_EQ(lineWith(end, {"tag=" + std::to_string(tag) + " "}), "") << tag;
    ASSERT_TRUE(loadSave(run_folder));
    UISetLayerb* saved = UISetLayerb::shared();
    EXPECT_TRUE(saved->isThisTeachingComplete(111));
    EXPECT_FALSE(saved->isThisTeachingComplete(112));
    EXPECT_FALSE(saved->isThisTeachingComplete(110));
}

// Two devices on one account: while the first plays a battle, the second uploads its progress; the
// first shows "Login from another device." and, once it is closed, ends at once without saving.
TEST_F(ShellProcessTest, ANewerCopyFromAnotherDeviceEndsTheBattleWithoutSaving) {
    platform::backend::LocalServer::Options o;
    o.titleId = platform::backend::Settings::kDefaultTitleId;
    o.passwordIterations = 1000;
    platform::backend::LocalServer server(o);
    ASSERT_TRUE(server.start());

    // Taps on the message's close button once it can be there, a few times a second.
    std::string taps;
    for (int frame = 120; frame < 3600; frame += 15) {
        taps += std::to_string(frame) + " touch-began 1 600 350\n" + std::to_string(frame) +
                " touch-ended 1 600 350\n";
    }
    const std::string phoneA = folder("phone-a");
    HostProcess run;
    ASSERT_TRUE(run.start(hosttest::javaShell(
        {"--resources", testsupport::resourcesDir(), "--writable", phoneA, "--backend", server.baseUrl(),
         "--device-id", "phone-A", "--level", "0", "0", "0", "--script", script(taps)})));
    ASSERT_TRUE(run.waitForLine("I/PlayfabHelper: UPDATED!", 60s)) << run.out() << run.err();
    ASSERT_TRUE(run.waitForLine("entering the battle", 60s)) << run.out() << run.err();

    // Phone B, signed in to the same account, saves progress of its own.
    UISetLayerb* b = UISetLayerb::shared();
    GameRecord::initDate();
    b->setCoinsValue(76543);
    const std::vector<uint8_t> bSave = GameRecord::encode(*b);
    std::vector<uint8_t> packed(std::max<size_t>(bSave.size() + bSave.size() / 10, 66));
    const int packedSize =
        fastlz_compress_level(2, bSave.data(), static_cast<int>(bSave.size()), packed.data());
    ASSERT_GT(packedSize, 0);
    platform::backend::AccountStore& store = server.store();
    const auto account = store.accountByDevice("phone-A");
    ASSERT_TRUE(account.has_value());
    const auto login = store.handle(
        "LoginWithAndroidDeviceID",
        nlohmann::json{{"TitleId", o.titleId}, {"AndroidDeviceId", "phone-A"}, {"CreateAccount", false}}
            .dump(),
        "");
    ASSERT_EQ(login.errorCode, 0u) << login.body.dump();
    const std::string ticket = login.body["data"]["SessionTicket"].get<std::string>();
    const auto upload = store.handle(
        "UpdateUserData",
        nlohmann::json{{"Data",
                        {{"progress", base64_encode(packed.data(), static_cast<unsigned>(packedSize))},
                         {"level", "0"},
                         {"device", "phone-B"}}}}
            .dump(),
        ticket);
    ASSERT_EQ(upload.errorCode, 0u) << upload.body.dump();

    // The battle polls every 11 s; the message comes, a tap closes it, and the run ends with status 0.
    EXPECT_EQ(run.wait(90s), 0) << run.out() << run.err();
    const std::vector<std::string> lines = run.outLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(startsWith(lines.back(), "host: frames=")) << lines.back();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "I/PlayfabHelper: RECEIVED!"), lines.end()) << run.out();
    // Phone B's save as the copy wrote it, under phone A's account and at the cloud's version (the
    // apply writes both): nothing saved after it.
    b->m_sPlayerId = account->playFabId;
    b->m_uDataVersion = upload.body["data"]["DataVersion"].get<uint32_t>();
    const std::string saved = readFile(phoneA + "/emberfold_db");
    EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.end()), GameRecord::encode(*b));
    EXPECT_EQ(saved.size(), bSave.size() + account->playFabId.size());
    // And no save line after the copy arrived.
    const auto received = std::find(lines.begin(), lines.end(), "I/PlayfabHelper: RECEIVED!");
    EXPECT_EQ(std::count(received, lines.end(), "I/GameRecord: file isOK"), 0) << run.out();
    server.stop();
}

}  // namespace
