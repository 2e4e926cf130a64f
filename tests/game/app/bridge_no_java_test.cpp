// The platform bridge without a Java VM: every lookup fails the way the game expects it to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FirebaseWrapper.h"
#include "app/Platform.h"
#include "engine/system/Log.h"
#include "jni/JniSupport.h"

namespace {

// Runs the platform and analytics wrappers with a null Java VM and records each engine log line,
// so the tests can check both the default a call returns and the exact message it leaves. The log
// sink captures this fixture, so TearDown must replace it before the object goes away; otherwise a
// later log line would write into a destroyed vector. The analytics ready flag is static, which is
// why it is reset on both sides of a test.
class BridgeNoJavaTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::JniSupport::setJavaVM(nullptr);
        FirebaseWrapper::resetReady();
        engine::setLogSink([this](const engine::LogLine& line) { m_lines.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink({});
        FirebaseWrapper::resetReady();
    }
    int count(const std::string& text) const {
        int n = 0;
        // Compares the whole text, so a message with anything added before or after it is not
        // counted.
        for (const auto& line : m_lines) n += line.text == text ? 1 : 0;
        return n;
    }
    std::vector<engine::LogLine> m_lines;
};

TEST_F(BridgeNoJavaTest, PlatformQueriesReadDefaultsAndLogTheirMethod) {
    EXPECT_EQ(Platform::unixTime(), 0);
    EXPECT_EQ(Platform::getDeviceID(), "");
    EXPECT_EQ(Platform::getDeviceName(), "");
    EXPECT_EQ(Platform::getOSverion(), "");
    EXPECT_EQ(count("Failed to find static method id of com.vantorel.tools.Platform.unixTime()"), 1);
    EXPECT_EQ(count("Failed to find static method id of com.vantorel.tools.Platform.getDeviceID()"), 1);
    EXPECT_EQ(count("Failed to find static method id of com.vantorel.tools.Platform.getDeviceName()"), 1);
    // The Java method is "getOSversion" even though the game's function is spelt getOSverion.
    EXPECT_EQ(count("Failed to find static method id of com.vantorel.tools.Platform.getOSversion()"), 1);
    // Together with the four counts above, this shows that each query logged one line and nothing
    // else was written.
    ASSERT_EQ(m_lines.size(), 4u);
    for (const auto& line : m_lines) {
        EXPECT_EQ(line.tag, "Platform");
        EXPECT_EQ(line.level, engine::LogLevel::Debug);
    }
}

TEST_F(BridgeNoJavaTest, MissingAnalyticsLogsOnceAtLaunchThenStaysSilent) {
    FirebaseWrapper::InitFirebase();
    EXPECT_FALSE(FirebaseWrapper::isReady());
    FirebaseWrapper::LogFirebaseContentSelect("StartPlay", "Start");
    FirebaseWrapper::LogFirebaseViewItem("Store", 12);
    // Only the launch call may log; the two events after it must add nothing. The check is fatal
    // because m_lines[0] is read next.
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_lines[0].tag, "FirebaseWrapper");
    EXPECT_EQ(m_lines[0].text,
              "Failed to find static method id of com.vantorel.tools.FirebaseWrapper.InitFirebase()");
}

TEST_F(BridgeNoJavaTest, DeltaIsAddedOnlyToAFoundClock) {
    Platform::setDeltaTime(30);
    EXPECT_EQ(Platform::delta, 30);
    EXPECT_EQ(Platform::unixTime(), 0);  // no Java clock: the query reads 0 whatever the delta
    // The call adds to the static delta instead of replacing it: 0 + 30 gives 30, then 30 - 30
    // gives 0. This also leaves the shared value at zero for later tests.
    Platform::setDeltaTime(-30);
    EXPECT_EQ(Platform::delta, 0);
}

}  // namespace
