// The C++ host playing sample levels by itself: one battle line of the documented form and status 0,
// the same line for the same seed, and an error with a non-zero status for a battle cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "support/Paths.h"

namespace {

using hosttest::HostProcess;

struct HostRun {
    int status = -1;
    std::vector<std::string> battleLines;
    std::string err;
};

class HostAutoplay : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "emberfold_autoplay_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    // Every run starts from a new game in a folder of its own.
    HostRun play(const std::vector<std::string>& options) {
        const std::string writable = m_root + "/run" + std::to_string(m_runs++);
        std::vector<std::string> args = {"--fast", "--writable", writable, "--resources",
                                         testsupport::resourcesDir(), "--autoplay"};
        args.insert(args.end(), options.begin(), options.end());
        HostProcess host;
        HostRun run;
        if (!host.start(hosttest::cppHost(args))) return run;
        run.status = host.wait(std::chrono::seconds(240));
        for (const std::string& line : host.outLines()) {
            if (line.rfind("battle:", 0) == 0) run.battleLines.push_back(line);
        }
        run.err = host.err();
        return run;
    }

    std::string m_root;
    int m_runs = 0;
};

// The first level (its lessons included), a turret level and a chapter's boss level.
TEST_F(HostAutoplay, PlaysSampleLevelsToOneLineAndTheSameLineForTheSameSeed) {
    const std::vector<std::vector<std::string>> levels = {{"0", "0", "0"}, {"0", "0", "3"}, {"0", "1", "7"}};
    const std::regex form(R"(battle: level=(\d)-(\d)-(\d) result=(won|lost) frames=(\d+) hits=(\d+))");
    for (const auto& level : levels) {
        const std::string name = level[0] + "-" + level[1] + "-" + level[2];
        std::vector<std::string> options = {"--level", level[0], level[1], level[2], "--seed", "5"};
        const HostRun first = play(options);
        ASSERT_EQ(first.status, 0) << name << ": " << first.err;
        ASSERT_EQ(first.battleLines.size(), 1u) << name;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(first.battleLines[0], m, form)) << first.battleLines[0];
        EXPECT_EQ(m[1].str() + "-" + m[2].str() + "-" + m[3].str(), name);
        EXPECT_GT(std::stol(m[5].str()), 0) << first.battleLines[0];
        const HostRun second = play(options);
        EXPECT_EQ(second.status, 0) << name;
        EXPECT_EQ(second.battleLines, first.battleLines) << name;
    }
}

TEST_F(HostAutoplay, TheFirstLevelIsWon) {
    const HostRun run = play({"--level", "0", "0", "0"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.battleLines.size(), 1u);
    EXPECT_NE(run.battleLines[0].find(" result=won "), std::string::npos) << run.battleLines[0];
}

TEST_F(HostAutoplay, ABattleNotEndedWithinItsFramesIsAnErrorNotAResult) {
    const HostRun run = play({"--level", "0", "0", "0", "--frames", "400"});
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.battleLines.empty());
    EXPECT_NE(run.err.find("host: autoplay: the battle of level 0-0-0 has not ended within 400 frames"),
              std::string::npos)
        << run.err;
}

}  // namespace
