// The bridge against a real JVM running the shell's stand-in classes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/AdmobChartboost.h"
#include "app/AppManager.h"
#include "app/FirebaseWrapper.h"
#include "JvmWorld.h"
#include "app/Platform.h"
#include "jni/JniSupport.h"

namespace {

namespace fs = std::filesystem;

// Calls the game's C++ bridge classes and checks what arrives on the Java side, through shell
// records, system properties and files in the data folder. One VM is started for the suite and
// shared by its tests, so SetUp gives each test a new folder, clears the device id and the
// records, and resets the Firebase ready flag. The last test stands outside the fixture, because
// it needs a VM with another jar and so a process of its own.
class JvmBridgeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(jvmtest::startVm(EMBERFOLD_SHELL_JAR), nullptr); }

    void SetUp() override {
        ASSERT_NE(jvmtest::env(), nullptr);
        // The process id and test name keep parallel runs and neighbouring tests apart.
        m_dir = fs::temp_directory_path() / ("emberfold_jvm_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        jvmtest::setProperty("emberfold.dataDir", m_dir.string());
        // A device id left in the VM by an earlier test would otherwise be used in place of the
        // one the shell makes.
        jvmtest::clearProperty("emberfold.deviceId");
        jvmtest::clearShellRecords();
        FirebaseWrapper::resetReady();
    }
    void TearDown() override {
        FirebaseWrapper::resetReady();
        std::error_code ec;
        // The overload with an error code doesn't throw, so a folder that can't be removed doesn't
        // fail the test.
        fs::remove_all(m_dir, ec);
    }

    fs::path m_dir;
};

TEST_F(JvmBridgeTest, ClockAndDeviceFactsComeFromJava) {
    jvmtest::LogCapture log;
    // The Java reading is bracketed by two C++ readings, since an exact match could fail at the
    // turn of a second.
    const int64_t before = std::time(nullptr);
    const int32_t javaNow = Platform::unixTime();
    const int64_t after = std::time(nullptr);
    // time() reads the coarse clock, which may still show the last second when Java shows the next.
    EXPECT_GE(javaNow, before);
    EXPECT_LE(javaNow, after + 1);

    // The id holds a two-byte and a four-byte character. JNI's own string functions use a modified
    // UTF-8 that writes the four-byte one as two surrogates, so an unconverted string wouldn't
    // come back equal.
    jvmtest::setProperty("emberfold.deviceId", "device-\xC3\xA9-\xF0\x9F\x94\xA5");
    EXPECT_EQ(Platform::getDeviceID(), "device-\xC3\xA9-\xF0\x9F\x94\xA5");  // real UTF-8 both ways
    jvmtest::setProperty("emberfold.deviceId", "");
    EXPECT_EQ(Platform::getDeviceID(), "");  // an empty id is given on purpose, not replaced
    jvmtest::clearProperty("emberfold.deviceId");

    // Without a given id the shell makes one and keeps it in its folder.
    const std::string made = Platform::getDeviceID();
    EXPECT_FALSE(made.empty());
    // Asking again must give the same id, and the first line of the device_id file must hold it,
    // so it was stored and not made afresh.
    EXPECT_EQ(Platform::getDeviceID(), made);
    std::ifstream stored(m_dir / "device_id");
    std::string line;
    std::getline(stored, line);
    EXPECT_EQ(line, made);

    // The game's own offset rides on the Java clock.
    Platform::setDeltaTime(3600);
    const int32_t shifted = Platform::unixTime();
    Platform::setDeltaTime(-3600);
    // before was read at the start of the test, so it is still a valid lower bound; the upper
    // bound reads the clock again. With an offset of 3600 the result must lie about an hour ahead.
    EXPECT_GE(shifted, before + 3600);
    EXPECT_LE(shifted, std::time(nullptr) + 3600 + 1);

    EXPECT_FALSE(Platform::getDeviceName().empty());
    EXPECT_NE(Platform::getOSverion().find("Linux"), std::string::npos);
    // The lookups log this text when they fail, so none of the queries above merely returned a
    // default.
    EXPECT_EQ(log.countContaining("Failed to find"), 0);
}

TEST_F(JvmBridgeTest, AnalyticsEventsReachTheShellOnlyAfterInit) {
    jvmtest::LogCapture log;
    FirebaseWrapper::LogFirebaseContentSelect("StartPlay", "Start");  // before InitFirebase: silent
    EXPECT_EQ(jvmtest::shellRecordCount("select_content"), 0);

    FirebaseWrapper::InitFirebase();
    EXPECT_TRUE(FirebaseWrapper::isReady());
    FirebaseWrapper::LogFirebaseContentSelect("StartPlay", "Start");
    FirebaseWrapper::LogFirebaseViewItem("Store", 42);
    EXPECT_EQ(jvmtest::shellRecordCount("analytics: select_content content_type=StartPlay item_id=Start"), 1);
    EXPECT_EQ(jvmtest::shellRecordCount("analytics: view_item item_id=Store seconds=42"), 1);

    std::ifstream file(m_dir / "analytics.log");
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Comparing the whole file also checks the order and that nothing else was written: init comes
    // first, and the StartPlay event sent before it appears once, not twice.
    EXPECT_EQ(
        all,
        "init\nselect_content content_type=StartPlay item_id=Start\nview_item item_id=Store seconds=42\n");
    EXPECT_EQ(log.countContaining("Failed to find"), 0);
}

TEST_F(JvmBridgeTest, AdvertisingRatingAndLinksReachTheShell) {
    jvmtest::LogCapture log;
    AppManager::shared()->rateMe();
    // The accented letter is two bytes in UTF-8, and the record is checked for the same bytes.
    AppManager::shared()->openUrl("https://example.com/\xC3\xA9");
    AdmobChartboost::shared()->showInterstitialAdmob();
    EXPECT_EQ(jvmtest::shellRecordCount("shell: rateApp"), 1);
    EXPECT_EQ(jvmtest::shellRecordCount("shell: openUrl https://example.com/\xC3\xA9"), 1);
    EXPECT_EQ(jvmtest::shellRecordCount("shell: showInterstitialAdmob"), 1);
    EXPECT_EQ(log.countContaining("Failed to find"), 0);
    // Both singletons were created by the shared() calls above and would otherwise outlive this
    // test.
    AppManager::purgeShared();
    AdmobChartboost::purgeShared();
}

TEST_F(JvmBridgeTest, FailedLookupsLeaveNoPendingException) {
    jvmtest::LogCapture log;
    EXPECT_FALSE(platform::StaticMethod::find("com/vantorel/tools/NoSuchClass", "x", "()V"));
    // Most JNI calls aren't allowed while an exception is pending, so a failed lookup has to clear
    // its own before it returns.
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
    // Here the class and the method name exist but the signature asks for a long, so the method
    // lookup fails and not the class lookup.
    EXPECT_FALSE(platform::StaticMethod::find("com/vantorel/tools/Platform", "unixTime", "()J"));
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
    // The lookup itself is silent: each bridge call logs its own one line, or none.
    EXPECT_EQ(log.countContaining("Failed to find"), 0);
    // The VM is still usable.
    EXPECT_GT(Platform::unixTime(), 0);
}

TEST_F(JvmBridgeTest, JavaExceptionsInCallsAreClearedAndReadAsDefaults) {
    jvmtest::LogCapture log;
    auto parse = platform::StaticMethod::find("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I");
    ASSERT_TRUE(parse);
    // A good number first, which shows that the 0 below comes from the exception and not from a
    // broken call.
    EXPECT_EQ(parse->callInt("123"), 123);
    // parseInt throws here; callInt clears the exception, logs it once and returns 0.
    EXPECT_EQ(parse->callInt("not a number"), 0);
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
    EXPECT_EQ(log.countContaining("java.lang.NumberFormatException"), 1);

    // valueOf takes any object and returns a string's own text, so the call sends text to Java and
    // straight back.
    auto valueOf =
        platform::StaticMethod::find("java/lang/String", "valueOf", "(Ljava/lang/Object;)Ljava/lang/String;");
    ASSERT_TRUE(valueOf);
    // Two three-byte characters, one of four bytes and plain ASCII, to cover the lengths that are
    // easiest to get wrong.
    const std::string text = "\xE9\x87\x91\xE5\xB8\x81 \xF0\x9F\x94\xA5 ok";
    EXPECT_EQ(valueOf->callString(text), text);
}

TEST_F(JvmBridgeTest, OtherThreadsAreAttachedOnDemand) {
    int32_t seen = 0;
    bool hadEnv = false;
    // A JNIEnv belongs to a single thread, and a new thread has none until it is attached to the
    // VM. The worker does nothing to attach itself, so env() has to do it.
    std::thread worker([&] {
        hadEnv = platform::JniSupport::env() != nullptr;
        seen = Platform::unixTime();
    });
    // The join comes before the checks, so the plain variables are written and read without a
    // race.
    worker.join();
    EXPECT_TRUE(hadEnv);
    EXPECT_GT(seen, 0);
}

// A shell whose classes drifted: the lookups fail with the game's log line, the queries read their
// defaults and nothing crashes. Runs in a fresh process, since a process holds one VM.
TEST(JvmBridgeDriftedShell, WrongSignaturesFailWithTheLogLine) {
    // This style runs the test program anew for the child, which then has no VM yet. A plain fork
    // would inherit the VM of the earlier tests without its threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only the exit code gets back to the parent, so the child counts failures itself: 0 means all
    // held, 1 that some check failed, 2 that the VM didn't start. Each of the two queries must
    // give its default, 0 or an empty string, and log one line, which makes two in total. _Exit
    // ends the child without running static destructors or exit handlers while the VM is still up.
    EXPECT_EXIT(
        {
            if (!jvmtest::startVm(EMBERFOLD_BADSIG_JAR)) std::_Exit(2);
            int failures = 0;
            {
                jvmtest::LogCapture log;
                failures += Platform::unixTime() == 0 ? 0 : 1;
                failures += Platform::getDeviceID().empty() ? 0 : 1;
                failures +=
                    log.count("Failed to find static method id of com.vantorel.tools.Platform.unixTime()") ==
                            1
                        ? 0
                        : 1;
                failures +=
                    log.count(
                        "Failed to find static method id of com.vantorel.tools.Platform.getDeviceID()") == 1
                        ? 0
                        : 1;
                failures += log.countContaining("Failed to find") == 2 ? 0 : 1;  // one line a query
                failures += jvmtest::env()->ExceptionCheck() ? 1 : 0;
            }
            std::_Exit(failures == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
