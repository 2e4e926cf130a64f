/*
 * Checks the two currency counts of the shared state: how they are kept as Base64 text, read back,
 * changed within limits and written to the save. Plain setters store what they get and leave the
 * save alone, while the alter calls clamp to 0 and the 32-bit maximum and may save. Each test
 * starts from a purged singleton, so the first call to shared() builds the starting values of 2000
 * and 5 anew.
 */
#include <limits>

#include "StateFixture.h"
#include "engine/data/Base64.h"

namespace statetest {
namespace {

using Currency = StateTest;

std::string b64(const std::string& text) {
    return engine::base64Encode(text);
}

TEST_F(Currency, ConstructorStartsAtTwoThousandCoinsAndFiveGems) {
    const UISetLayerb* s = UISetLayerb::shared();
    EXPECT_EQ(s->m_sCoins, "MjAwMA==");
    EXPECT_EQ(s->m_sGems, "NQ==");
    EXPECT_EQ(s->getCoinsValue(), 2000);
    EXPECT_EQ(s->getGemsValue(), 5);
}

// The sum must not wrap at either width: 5 plus the 64-bit maximum would overflow even 64 bits,
// yet has to end at the 32-bit maximum. A negative start is clamped too, so -50 + 20 = -30 gives
// 0.
TEST_F(Currency, AlterComputesWideAndClamps) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t start;
        int64_t amount;
        int32_t expected;
    };
    const Case cases[] = {
        {2000, -5000, 0},
        {2000, 500, 2500},
        {0, 0, 0},
        {kMax - 10, 100, kMax},
        {kMax, kMax, kMax},
        {100, -100, 0},
        {-50, 20, 0},
        {5, std::numeric_limits<int64_t>::min(), 0},
        {5, std::numeric_limits<int64_t>::max(), kMax},
    };
    UISetLayerb* s = UISetLayerb::shared();
    for (const Case& k : cases) {
        s->setCoinsValue(k.start);
        s->alterCoinsNum(k.amount, false);
        EXPECT_EQ(s->getCoinsValue(), k.expected) << k.start << " + " << k.amount;
        s->setGemsValue(k.start);
        s->alterGemsNum(k.amount);
        EXPECT_EQ(s->getGemsValue(), k.expected) << k.start << " + " << k.amount << " gems";
        EXPECT_EQ(s->m_sGems, b64(std::to_string(k.expected)));
    }
}

// Leading blanks are skipped and reading stops at the first non-digit, so "  42abc" gives 42. The
// ends differ: too large a number stops at the 32-bit maximum, too small a one reads 0, while a
// small negative such as -5 is kept.
TEST_F(Currency, StoredTextReadsLikeTheCLibraryButClamped) {
    struct Case {
        std::string text;
        int32_t value;
    };
    const Case cases[] = {
        {b64("2000"), 2000},
        {b64("  42abc"), 42},
        {b64("-5"), -5},
        {b64("2147483647"), 2147483647},
        {b64("2147483648"), 2147483647},
        {b64("99999999999999999999999"), 2147483647},
        {b64("-99999999999"), 0},
        {b64("abc"), 0},
        {"", 0},
        {"!!not base64!!", 0},
    };
    for (const Case& k : cases) EXPECT_EQ(UISetLayerb::decodeCurrency(k.text), k.value) << k.text;
}

TEST_F(Currency, SetStoresAnyCountAndDoesNotSave) {
    UISetLayerb* s = UISetLayerb::shared();
    s->setCoinsValue(-7);
    EXPECT_EQ(s->getCoinsValue(), -7);
    s->setGemsValue(123);
    EXPECT_EQ(s->m_sGems, b64("123"));
    EXPECT_FALSE(saveExists());
}

TEST_F(Currency, GemsAlwaysSaveCoinsOnlyWhenAsked) {
    UISetLayerb* s = UISetLayerb::shared();
    s->alterCoinsNum(-5000, false);
    EXPECT_EQ(s->getCoinsValue(), 0);
    EXPECT_FALSE(saveExists());
    s->alterGemsNum(0);
    ASSERT_TRUE(saveExists());
    EXPECT_EQ(logCount("file isOK"), 1);
    s->alterCoinsNum(10, true);
    EXPECT_EQ(logCount("file isOK"), 2);
    // Dropping the live instance makes the load prove itself: a fresh one holds 2000 coins, so 10
    // can only come from the file.
    purgeGame();
    GameRecord::LoadGameProgress();
    EXPECT_EQ(UISetLayerb::shared()->getCoinsValue(), 10);
    EXPECT_EQ(UISetLayerb::shared()->getGemsValue(), 5);
}

TEST_F(Currency, PurgeGivesAFreshInstanceWithReloadedTables) {
    UISetLayerb* s = UISetLayerb::shared();
    s->setCoinsValue(1);
    s->m_dWeaponTable.clear();
    UISetLayerb::purgeShared();
    EXPECT_EQ(UISetLayerb::sharedIfExists(), nullptr);
    UISetLayerb* again = UISetLayerb::shared();
    EXPECT_EQ(again->getCoinsValue(), 2000);
    EXPECT_FALSE(again->m_dWeaponTable.empty());
    EXPECT_EQ(UISetLayerb::shared(), again);
}

TEST_F(Currency, FirstGatlingFlagSaves) {
    UISetLayerb::shared()->setFirstJiatelin(false);
    EXPECT_TRUE(saveExists());
}

}  // namespace
}  // namespace statetest
