// The video reward: only a plain amount within the limit pays, and a paid reward is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AdmobChartboost.h"
#include "app/AppManager.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "support/TestWorld.h"

namespace {

// Follows a video reward from its text to the saved game. AppManager first parses the text into an
// amount or nothing, and giveVideoReward then adds the gems and writes the save file. The two
// steps are tested apart, each against the same adjustable limit, which is set to 100 around each
// test. The last test runs the advertising and link calls where there is no Java side.
class VideoRewardTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UISetLayerb::purgeShared();
        AppManager::setMaxVideoReward(100);
    }
    void TearDown() override {
        UISetLayerb::purgeShared();
        AppManager::purgeShared();
        AdmobChartboost::purgeShared();
        // The limit is a static setting and one test raises it to 500, so it is put back for
        // whatever runs next.
        AppManager::setMaxVideoReward(100);
        WorldTest::TearDown();
    }
};

struct RewardText {
    const char* text;
    std::optional<int> amount;
};

TEST_F(VideoRewardTest, OnlyPlainAmountsFromOneToTheMaximumCount) {
    // The value is what is limited, not the number of digits, so "0100" still gives 100. Signs,
    // spaces and trailing characters refuse the whole text, and so does a number too large for an
    // int.
    const std::vector<RewardText> cases = {
        {"25", 25},
        {"1", 1},
        {"100", 100},
        {"0100", 100},
        {"0", std::nullopt},
        {"101", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"25abc", std::nullopt},
        {" 25", std::nullopt},
        {"25 ", std::nullopt},
        {"1e3", std::nullopt},
        {"2.5", std::nullopt},
        {"99999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppManager::parseVideoReward(c.text), c.amount) << '"' << c.text << '"';
    AppManager::setMaxVideoReward(500);
    // The same amount would be refused under the earlier limit of 100, so this shows that the new
    // one is in force.
    EXPECT_EQ(AppManager::parseVideoReward("250"), 250);
    AppManager::setMaxVideoReward(0);  // refused: the limit stays
    EXPECT_EQ(AppManager::getMaxVideoReward(), 500);
}

TEST_F(VideoRewardTest, APaidRewardAddsGemsAndSaves) {
    UISetLayerb* state = UISetLayerb::shared();
    const int before = state->getGemsValue();
    AppManager::shared()->giveVideoReward(25);
    EXPECT_EQ(state->getGemsValue(), before + 25);
    EXPECT_TRUE(logContains("vexmoth: reward from video: 25"));
    EXPECT_TRUE(logContains("vexmoth: giveVideoReward: 25"));
    ASSERT_TRUE(std::filesystem::exists(writablePath("emberfold_db")));
    // Dropping the state in memory means the gems checked below can only come from the file. The
    // old pointer must not be used after this, hence the fresh shared() call.
    UISetLayerb::purgeShared();
    GameRecord::LoadGameProgress();
    EXPECT_EQ(UISetLayerb::shared()->getGemsValue(), before + 25);
}

TEST_F(VideoRewardTest, ARefusedAmountChangesAndSavesNothing) {
    UISetLayerb* state = UISetLayerb::shared();
    const int before = state->getGemsValue();
    // These numbers never pass through the parser, so giveVideoReward has to check the range
    // itself. Four refused amounts give the four log lines counted below.
    for (int n : {0, -3, 101, 1000000}) AppManager::shared()->giveVideoReward(n);
    EXPECT_EQ(state->getGemsValue(), before);
    EXPECT_FALSE(std::filesystem::exists(writablePath("emberfold_db")));
    EXPECT_EQ(logCount("vexmoth: video reward refused"), 4);
}

TEST_F(VideoRewardTest, AdvertisingAndLinksSkipSilentlyWithoutJava) {
    AdmobChartboost::shared()->showInterstitialAdmob();
    AdmobChartboost::shared()->playRewardedVideo(20);
    AppManager::shared()->rateMe();
    AppManager::shared()->openUrl("https://example.com/");
    AppManager::shared()->moreGames();
    // No failed lookup may be logged, while the counts below show that the AppManager calls did
    // run.
    EXPECT_EQ(logCount("Failed to find"), 0);
    EXPECT_EQ(logCount("vexmoth: rateMe()"), 1);
    EXPECT_EQ(logCount("vexmoth: openUrl()"), 2);  // moreGames opens the store page through openUrl
    EXPECT_EQ(logCount("vexmoth: moreGames()"), 1);
}

}  // namespace
