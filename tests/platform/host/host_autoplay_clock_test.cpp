// An --autoplay run's time and draws: the clock fixed at a whole second and stepped a frame at a
// time, and the random generator re-seeded with the run's seed before the first frame.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "engine/system/Clock.h"
#include "engine/system/Process.h"
#include "engine/system/Random.h"
#include "jni/Renderer.h"
#include "shell/host/DesktopHost.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace {

using platform::DesktopHost;

class HostAutoplayClock : public testsupport::WorldTest {
protected:
    void TearDown() override {
        // The host is one per process: leave it as a plain run at frame 0 for the tests after us.
        configure({});
        platform::Renderer::shutdown();
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        engine::setExitHook({});
        WorldTest::TearDown();
    }
    int configure(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--writable", writablePath("game"), "--resources",
                                         testsupport::resourcesDir()};
        args.insert(args.end(), extra.begin(), extra.end());
        return DesktopHost::instance().configure(args);
    }
    static int64_t micros() {
        const engine::TimeOfDay t = engine::Clock::timeOfDay();
        return t.seconds * 1000000 + t.microseconds;
    }
};

TEST_F(HostAutoplayClock, TheClockStartsAtAWholeSecondAndMovesAFrameEachFrame) {
    ASSERT_EQ(configure({"--autoplay", "--level", "0", "0", "0"}), 0);
    ASSERT_TRUE(engine::Clock::isFixed());
    const int64_t start = micros();
    EXPECT_EQ(start % 1000000, 0);
    DesktopHost& host = DesktopHost::instance();
    std::vector<int64_t> seen;
    for (int frame = 0; frame < 4; ++frame) {
        host.beforeFrame();
        seen.push_back(micros() - start);
        host.afterFrame();
    }
    // Frame 0 runs at the start; each later frame 1/60 s on (to the microsecond).
    EXPECT_EQ(seen, (std::vector<int64_t>{0, 16666, 33333, 50000}));
}

TEST_F(HostAutoplayClock, TheSeedDecidesTheDrawsFromTheFirstFrame) {
    for (const uint32_t seed : {1u, 77u, 4294967295u}) {
        engine::Random::seed(seed);
        const std::vector<int> expected = {engine::Random::next(), engine::Random::next(), engine::Random::next()};
        engine::Random::seed(seed + 12345u);  // whatever the boot drew from
        std::vector<std::string> args = {"--autoplay", "--level", "0", "0", "0"};
        if (seed != 1u) args.insert(args.end(), {"--seed", std::to_string(seed)});
        ASSERT_EQ(configure(args), 0);
        DesktopHost::instance().beforeFrame();
        const std::vector<int> drawn = {engine::Random::next(), engine::Random::next(), engine::Random::next()};
        EXPECT_EQ(drawn, expected) << seed;
    }
}

TEST_F(HostAutoplayClock, WithoutAutoplayTheClockAndTheDrawsAreLeftAlone) {
    engine::Clock::useSystem();
    ASSERT_EQ(configure({"--level", "0", "0", "0"}), 0);
    EXPECT_FALSE(engine::Clock::isFixed());
    engine::Random::seed(99u);
    const int first = engine::Random::next();
    engine::Random::seed(99u);
    DesktopHost::instance().beforeFrame();
    EXPECT_EQ(engine::Random::next(), first);
}

}  // namespace
