// The store bridge: completions by product id become grants by shop index; anything else is ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopSave.h"
#include "game/menus/MenuFixture.h"
#include "shop/PaymentManager.h"

namespace {

// Writes a save up front, so the tests that expect no write have a file to compare against byte
// for byte.
class StoreBridgeTest : public menutest::MenuWorldTest {
protected:
    void SetUp() override {
        MenuWorldTest::SetUp();
        GameRecord::SaveGameProgress();
    }
};

struct CatalogueRow {
    int kind;
    const char* productId;
    int shopIndex;
};

// Walks all 14 kinds, 0 to 13, through both directions: kind to product id, then product id to
// shop index. Kinds 6 and 11 share one id, so a completion cannot tell them apart and both must
// grant index 300.
TEST_F(StoreBridgeTest, EveryCatalogueIdCompletesAsItsShopIndex) {
    const std::vector<CatalogueRow> rows = {
        {0, "com.duskmarch.buyjiatelin", 100},      {1, "com.duskmarch.buyrebirth", 700},
        {2, "com.duskmarch.buy35000coins", 400},    {3, "com.duskmarch.buy160000coins", 500},
        {4, "com.duskmarch.buygiftchoujiang", 600}, {5, "com.duskmarch.buy60diamond", 200},
        {6, "com.duskmarch.buy240diamond", 300},    {7, "com.duskmarch.buyxijin", 800},
        {8, "com.duskmarch.bomb", 900},             {9, "com.duskmarch.frozon", 1000},
        {10, "com.duskmarch.buycoinsfuli", 1100},   {11, "com.duskmarch.buy240diamond", 300},
        {12, "com.duskmarch.buygiftjingbao", 1200}, {13, "com.duskmarch.buygiftzhanhuo", 1300},
    };
    ASSERT_EQ(PaymentManager::catalogue().size(), rows.size());
    for (const CatalogueRow& row : rows) {
        EXPECT_STREQ(PaymentManager::productIdOfKind(row.kind), row.productId) << row.kind;
        // This counter goes up by one with each grant, which shows that a completion grants once
        // and not twice.
        const int grants = m_state->m_aWheelCounters[0];
        // Cleared for each row, so an index left by the row before cannot pass for this one.
        m_state->m_nLastShopIndex = -1;
        PaymentManager::shared()->onComplete(row.productId);
        EXPECT_EQ(m_state->m_nLastShopIndex, row.shopIndex) << row.productId;
        EXPECT_EQ(m_state->m_aWheelCounters[0], grants + 1) << row.productId;
        EXPECT_TRUE(logContains(std::string("vexmoth: onComplete prodID=") + row.productId));
    }
    // Kinds outside the table, below it or past its end, give null instead of an id.
    EXPECT_EQ(PaymentManager::productIdOfKind(14), nullptr);
    EXPECT_EQ(PaymentManager::productIdOfKind(15), nullptr);
    EXPECT_EQ(PaymentManager::productIdOfKind(-1), nullptr);
}

// The ids are near misses: one letter too many, empty, wrong case, only the prefix, and null.
// Matching must therefore be exact and case-sensitive, and null must be accepted without a crash.
TEST_F(StoreBridgeTest, AnUnknownOrEmptyIdChangesAndWritesNothing) {
    const std::vector<uint8_t> save = shoptest::readSave();
    const std::vector<uint8_t> state = GameRecord::encode(*m_state);
    for (const char* id : std::vector<const char*>{"com.duskmarch.buy60diamonds", "", "COM.DUSKMARCH.BOMB",
                                                   "com.duskmarch.", nullptr}) {
        PaymentManager::shared()->onComplete(id);
        EXPECT_EQ(GameRecord::encode(*m_state), state) << (id ? id : "null");
        EXPECT_EQ(shoptest::readSave(), save) << (id ? id : "null");
    }
    EXPECT_EQ(m_state->m_aWheelCounters[0], 0);
    EXPECT_FALSE(logContains("shopIndex = "));
}

// Completions are not merged by product id: two of 60 gems add 120, and the save must already hold
// the result.
TEST_F(StoreBridgeTest, TwoCompletionsGrantTwice) {
    const int gems = m_state->getGemsValue();
    PaymentManager::shared()->onComplete("com.duskmarch.buy60diamond");
    PaymentManager::shared()->onComplete("com.duskmarch.buy60diamond");
    EXPECT_EQ(m_state->getGemsValue(), gems + 120);
    EXPECT_TRUE(shoptest::saveMatches(*m_state));
}

TEST_F(StoreBridgeTest, ACancelOnlyLogs) {
    const std::vector<uint8_t> save = shoptest::readSave();
    const std::vector<uint8_t> state = GameRecord::encode(*m_state);
    PaymentManager::shared()->onCancel();
    EXPECT_TRUE(logContains("Payment Failed"));
    EXPECT_EQ(GameRecord::encode(*m_state), state);
    EXPECT_EQ(shoptest::readSave(), save);
}

// The request is logged once, but nothing is granted, as grants come from completions and not from
// requests.
TEST_F(StoreBridgeTest, WithoutTheJavaStoreARequestIsDroppedQuietly) {
    PaymentManager::shared()->initialize();
    PaymentManager::shared()->buyFeature("com.duskmarch.bomb");
    EXPECT_EQ(logCount("vexmoth: buyFeature!"), 1);
    EXPECT_EQ(m_state->m_aWheelCounters[0], 0);
}

}  // namespace
