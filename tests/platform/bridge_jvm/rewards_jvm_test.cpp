// The game's native entries called with real Java strings, and from the shell's own classes.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <filesystem>
#include <string>

#include "app/AdmobChartboost.h"
#include "state/GameRecord.h"
#include "JvmWorld.h"
#include "GameNatives.h"
#include "state/UISetLayerb.h"
#include "jni/JniSupport.h"
#include "support/TestWorld.h"

namespace {

// Calls the game's JNI reward and purchase entries with strings made in a running JVM, then checks
// the gem and coin values, the save and the log for their effect. The VM is started and the
// natives registered once for the suite, while the shared game state is purged around each test.
// Some tests call an entry directly; others go in through the shell's own classes, whose answers
// wait in a queue until runShellQueue delivers them. That is why those tests look at the state or
// log both before and after running the queue.
class JvmRewardTest : public testsupport::WorldTest {
protected:
    static void SetUpTestSuite() {
        // The VM has to be up before registration, because registering needs the JNIEnv that
        // belongs to it.
        ASSERT_NE(jvmtest::startVm(EMBERFOLD_SHELL_JAR), nullptr);
        ASSERT_TRUE(jvmtest::registerGameNatives(jvmtest::env()));
    }
    void SetUp() override {
        WorldTest::SetUp();
        UISetLayerb::purgeShared();
        jvmtest::clearShellRecords();
        jvmtest::clearProperty("emberfold.videoReward");
    }
    void TearDown() override {
        UISetLayerb::purgeShared();
        AdmobChartboost::purgeShared();
        WorldTest::TearDown();
    }
    static void runShellQueue() { jvmtest::runShellQueue(); }
    // Purging before the load makes the returned number come from the save and not from memory. It
    // also replaces the shared state, so a pointer taken from shared() earlier must not be used
    // afterwards.
    static int savedGems() {
        UISetLayerb::purgeShared();
        GameRecord::LoadGameProgress();
        return UISetLayerb::shared()->getGemsValue();
    }
};

TEST_F(JvmRewardTest, LibraryLoadStoresTheVmAndAsksForJniOnePointFour) {
    JavaVM* vm = platform::JniSupport::javaVM();
    ASSERT_NE(vm, nullptr);
    // With the stored pointer cleared first, the last check can pass only if JNI_OnLoad stored it
    // again.
    platform::JniSupport::setJavaVM(nullptr);
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(platform::JniSupport::javaVM(), vm);
}

TEST_F(JvmRewardTest, GiveVideoRewardWithTwentyFiveAddsGemsAndSaves) {
    JNIEnv* env = jvmtest::env();
    const int before = UISetLayerb::shared()->getGemsValue();
    platform::LocalRef<jstring> amount(env, platform::newJavaString(env, "25"));
    Java_com_app_manager_AndroidManager_giveVideoReward(env, nullptr, amount.get());
    EXPECT_EQ(UISetLayerb::shared()->getGemsValue(), before + 25);
    EXPECT_EQ(savedGems(), before + 25);
}

TEST_F(JvmRewardTest, BadAmountsFromJavaAreLoggedAndIgnored) {
    JNIEnv* env = jvmtest::env();
    const int before = UISetLayerb::shared()->getGemsValue();
    // Not a number, zero, too large, negative, and a valid number with trailing text: the whole
    // string has to be a number in range.
    for (const char* text : {"abc", "0", "101", "-25", "25 gems"}) {
        platform::LocalRef<jstring> amount(env, platform::newJavaString(env, text));
        Java_com_app_manager_AndroidManager_giveVideoReward(env, nullptr, amount.get());
    }
    Java_com_app_manager_AndroidManager_giveVideoReward(env, nullptr, nullptr);
    EXPECT_EQ(UISetLayerb::shared()->getGemsValue(), before);
    // Five strings plus the null amount make six refusals.
    EXPECT_EQ(logCount("vexmoth: video reward refused"), 6);
    // No save file at all shows that a refusal ends before anything is written.
    EXPECT_FALSE(std::filesystem::exists(writablePath("emberfold_db")));
}

TEST_F(JvmRewardTest, AWatchedVideoPaysOnALaterFrameThroughTheShell) {
    // 30 differs from the 20 passed below, so the final sum tells which of the two numbers was
    // paid.
    jvmtest::setProperty("emberfold.videoReward", "30");
    const int before = UISetLayerb::shared()->getGemsValue();
    AdmobChartboost::shared()->playRewardedVideo(20);          // the shell decides what it pays
    EXPECT_EQ(UISetLayerb::shared()->getGemsValue(), before);  // not inside the call that asked
    runShellQueue();
    EXPECT_EQ(UISetLayerb::shared()->getGemsValue(), before + 30);
    EXPECT_EQ(jvmtest::shellRecordCount("playRewardedVideo -> 30"), 1);
}

TEST_F(JvmRewardTest, ActivityRewardsOnlyLog) {
    JNIEnv* env = jvmtest::env();
    // Both balances are taken beforehand because these two entries must leave log lines without
    // moving either one.
    const int coins = UISetLayerb::shared()->getCoinsValue();
    const int gems = UISetLayerb::shared()->getGemsValue();
    platform::LocalRef<jstring> amount(env, platform::newJavaString(env, "40"));
    Java_com_game_ashgrove_Fernleap_videoReward(env, nullptr, amount.get());
    Java_com_game_ashgrove_Fernleap_shareFbReward(env, nullptr);
    EXPECT_TRUE(logContains("vexmoth video reward value: 40"));
    EXPECT_TRUE(logContains("10000"));
    EXPECT_EQ(UISetLayerb::shared()->getCoinsValue(), coins);
    EXPECT_EQ(UISetLayerb::shared()->getGemsValue(), gems);
}

TEST_F(JvmRewardTest, ThePurchaseAnswerComesBackThroughTheNativeEntries) {
    // The descriptor means one String argument and no result. JNI finds a method by its exact name
    // and descriptor, so a change on the Java side makes this lookup fail.
    auto buy =
        platform::StaticMethod::find("com/app/manager/AndroidManager", "buyProduct", "(Ljava/lang/String;)V");
    ASSERT_TRUE(buy);
    jvmtest::setProperty("emberfold.store", "complete");
    buy->callVoid("com.duskmarch.buy60diamond");
    // The call into Java only queues the answer; the native entry is reached when the queue runs.
    EXPECT_FALSE(logContains("jni call onComplete"));
    runShellQueue();
    EXPECT_TRUE(logContains("vexmoth: jni call onComplete: com.duskmarch.buy60diamond"));
    jvmtest::setProperty("emberfold.store", "cancel");
    buy->callVoid("com.duskmarch.bomb");
    runShellQueue();
    // SetUp clears only the video property, so this one would otherwise stay set in the VM for
    // later tests.
    jvmtest::clearProperty("emberfold.store");
    EXPECT_TRUE(logContains("jni call onCancel"));
}

#ifdef EMBERFOLD_SHARED_LIBRARY
TEST(SharedLibrary, ExportsTheEntriesTheShellCalls) {
    void* library = dlopen(EMBERFOLD_SHARED_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // dlsym takes plain names, so each entry must have C linkage and be visible in the library. A
    // mangled or hidden one gives null here.
    for (const char* name :
         {"JNI_OnLoad", "Java_com_app_manager_AndroidManager_giveVideoReward",
          "Java_com_app_manager_AndroidManager_jniOnComplete",
          "Java_com_app_manager_AndroidManager_jniOnCancel", "Java_com_game_ashgrove_Fernleap_videoReward",
          "Java_com_game_ashgrove_Fernleap_shareFbReward",
          "Java_com_emberfold_engine_EngineRenderer_nativeInit",
          "Java_com_emberfold_engine_EngineRenderer_nativeRender",
          "Java_com_emberfold_shell_DesktopHost_nativeConfigure"}) {
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    }
    dlclose(library);
}
#endif

}  // namespace
