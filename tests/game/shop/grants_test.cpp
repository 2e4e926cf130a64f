// The grant table: start state -> end state for every shop index the game asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ShopSave.h"
#include "game/menus/MenuFixture.h"
#include "shop/UINStoreDialog.h"

namespace {

// Runs `iapResultSuccess` once for each shop index in a table and compares the state, the log and
// the save with what the row expects. The fixture gives the fields distinct values, the row's
// `setUp` adjusts them, and a `Goods` snapshot is taken. The row's `change` is applied to that
// snapshot, the grant runs on the live state, and a second snapshot has to equal the first. The
// snapshot therefore has to come after `setUp` and before the grant. A second fixture covers what
// one row can't show: gun grades, a repeated grant and the refresh of an open shop dialog.
struct Goods {
    int coins, gems, bags, tickets, bombs, freezes;
    bool magnet;
    std::array<int, UISetLayerb::kWeaponPackNum> packs;
    std::array<int, UISetLayerb::kOfferFlagNum> offers;
    int counter0, counter2;
    // The defaulted comparison covers every member, so a field added here is checked in all rows
    // as soon as `goodsOf` fills it.
    bool operator==(const Goods&) const = default;
};

// The values are matched to the members by position, and most are plain ints, so swapping two of
// them still compiles. Keep this order the same as the declaration order in `Goods`.
Goods goodsOf(const UISetLayerb& s) {
    Goods g{s.getCoinsValue(), s.getGemsValue(), s.m_nFuhuoNum, s.m_nChoujiangNum, s.m_nBombNum, s.m_nFrozenNum,
            s.m_bHasXijin, {}, {}, s.m_aWheelCounters[0], s.m_aWheelCounters[2]};
    // `std::copy` doesn't check the target's size. The arrays in `Goods` are sized by the
    // `UISetLayerb` constants and must be no shorter than the state's own arrays.
    std::copy(std::begin(s.m_aWeaponPackStates), std::end(s.m_aWeaponPackStates), g.packs.begin());
    std::copy(std::begin(s.m_aOfferFlags), std::end(s.m_aOfferFlags), g.offers.begin());
    return g;
}

// Counts copies instead of testing for presence, because a gun can be in a list more than once:
// index 300 adds gun 17 again when it is already there.
int copies(const std::vector<int32_t>& list, int gun) {
    return static_cast<int>(std::count(list.begin(), list.end(), gun));
}

struct GrantCase {
    const char* name;
    int32_t shopIndex;
    // May be null, in which case the row starts from the fixture's values alone.
    std::function<void(UISetLayerb&)> setUp;  // from the new game
    // Must not be null: the test calls it without a check. It leaves out counter 0, which the test
    // adds for every row.
    std::function<void(Goods&)> change;       // what the grant adds to the goods
    int gun;                                  // -1: no gun to look at
    // How many copies the grant adds to each list, not how many there are afterwards. Both are
    // ignored when `gun` is -1.
    int boughtAdded, unlockedAdded;
    bool purchaseGranted;
    // False means the save file has to stay byte for byte as it was.
    bool saves = true;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `GrantCase`. Without it a failing row would be printed as raw bytes.
void PrintTo(const GrantCase& c, std::ostream* os) {
    *os << c.name;
}

// The packs count themselves after their save, so the file holds the pack counter one behind.
bool savedWithPackCounterBehind(UISetLayerb& s) {
    // Lowers the live counter for the comparison and puts it back before returning. In the table a
    // pack moves it from 8 to 9, so the file is compared against 8 and the caller still sees 9.
    s.m_aWheelCounters[2] -= 1;
    const bool same = shoptest::saveMatches(s);
    s.m_aWheelCounters[2] += 1;
    return same;
}

class GrantTest : public menutest::MenuWorldTest, public ::testing::WithParamInterface<GrantCase> {
protected:
    void SetUp() override {
        MenuWorldTest::SetUp();
        // Distinct start values, so a grant that touches the wrong field shows.
        m_state->setCoinsValue(1111);
        m_state->setGemsValue(22);
        m_state->m_nFuhuoNum = 3;
        m_state->m_nChoujiangNum = 4;
        m_state->m_nBombNum = 5;
        m_state->m_nFrozenNum = 6;
        m_state->m_aWheelCounters[0] = 7;
        m_state->m_aWheelCounters[2] = 8;
        // Counter 1 isn't part of `Goods`. The test reads it separately and expects it to stay at
        // 9.
        m_state->m_aWheelCounters[1] = 9;
        // Starts false so that the check after the grant proves the grant switched it on.
        m_state->m_bStoreBtnEnable = false;
        m_state->m_nSceneId = 0;
    }
};

TEST_P(GrantTest, TheGrantChangesTheStateAsItsRowSaysAndSavesIt) {
    const GrantCase& c = GetParam();
    if (c.setUp) c.setUp(*m_state);
    Goods expected = goodsOf(*m_state);
    // Every index raises counter 0 from 7 to 8, even the ones that grant nothing, so it is added
    // here and not in the rows.
    expected.counter0 += 1;
    c.change(expected);
    // Counted before the grant, because the rows state differences and a new game or `setUp` may
    // already have put copies in the lists.
    const int bought = c.gun >= 0 ? copies(m_state->m_vBoughtGuns, c.gun) : 0;
    const int unlocked = c.gun >= 0 ? copies(m_state->m_vUnClockGuns, c.gun) : 0;
    const int wheel1 = m_state->m_aWheelCounters[1];
    const std::vector<uint8_t> saveBefore = shoptest::readSave();

    m_state->iapResultSuccess(c.shopIndex);

    EXPECT_EQ(goodsOf(*m_state), expected);
    EXPECT_EQ(m_state->m_aWheelCounters[1], wheel1);
    if (c.gun >= 0) {
        EXPECT_EQ(copies(m_state->m_vBoughtGuns, c.gun), bought + c.boughtAdded);
        EXPECT_EQ(copies(m_state->m_vUnClockGuns, c.gun), unlocked + c.unlockedAdded);
    }
    EXPECT_TRUE(m_state->getm_bStoreBtnEnable());
    EXPECT_EQ(m_state->m_bPurchaseGranted, c.purchaseGranted);
    EXPECT_EQ(m_state->m_nLastShopIndex, c.shopIndex);
    EXPECT_TRUE(logContains("shopIndex = " + std::to_string(c.shopIndex)));
    EXPECT_TRUE(logContains("===BUY BACK===="));
    // The rows that don't save have to be sorted out first. Indexes 0 and 1400 would otherwise
    // reach the last branch, which expects the file to match the state although counter 0 has just
    // moved. From 1500 up the rows are weapon packs, whose file lags by one.
    if (!c.saves) {
        EXPECT_EQ(shoptest::readSave(), saveBefore);
    } else if (c.shopIndex >= 1500) {
        EXPECT_TRUE(savedWithPackCounterBehind(*m_state));
    } else {
        EXPECT_TRUE(shoptest::saveMatches(*m_state));
    }
}

// Builds the expectation for a weapon pack. The pack's state is set to 2 whatever it was before,
// while gems, coins and counter 2 are added to. In the table pack n belongs to index 1500 + 100 *
// n.
void addPack(Goods& g, int pack, int gems, int coins) {
    g.gems += gems;
    g.coins += coins;
    g.packs[pack] = 2;
    g.counter2 += 1;
}

// Each row's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores. Owned guns are treated in two ways: indexes 100 and 1300 add no second
// copy, while 300 and 2000 add one regardless. For example, index 100 takes the start values of 22
// gems and 1111 coins to 82 and 37111, and adds gun 16 only if it is missing.
INSTANTIATE_TEST_SUITE_P(
    Table, GrantTest,
    ::testing::Values(
        GrantCase{"GoldenGunWithoutTheGatling", 100, nullptr,
                  [](Goods& g) { g.gems += 60, g.coins += 36000; }, 16, 1, 1, true},
        GrantCase{"GoldenGunWithTheGatling", 100,
                  [](UISetLayerb& s) { s.m_vBoughtGuns.push_back(16), s.m_vUnClockGuns.push_back(16); },
                  [](Goods& g) { g.gems += 60, g.coins += 36000; }, 16, 0, 0, true},
        GrantCase{"SixtyGems", 200, nullptr, [](Goods& g) { g.gems += 60; }, -1, 0, 0, true},
        GrantCase{"TwoHundredFortyGemsAddTheRocketLauncherAgain", 300,
                  [](UISetLayerb& s) { s.m_vBoughtGuns.push_back(17), s.m_vUnClockGuns.push_back(17); },
                  [](Goods& g) { g.gems += 240; }, 17, 1, 1, true},
        GrantCase{"CoinsPayThirtySixThousand", 400, nullptr, [](Goods& g) { g.coins += 36000; }, -1, 0, 0, true},
        GrantCase{"MoreCoins", 500, nullptr, [](Goods& g) { g.coins += 160000; }, -1, 0, 0, true},
        GrantCase{"Tickets", 600, nullptr, [](Goods& g) { g.tickets += 5; }, -1, 0, 0, true},
        GrantCase{"RevivalBag", 700, nullptr, [](Goods& g) { g.bags += 1; }, -1, 0, 0, true},
        GrantCase{"MagnetWithoutABattle", 800, nullptr, [](Goods& g) { g.magnet = true; }, -1, 0, 0, true},
        GrantCase{"Bombs", 900, nullptr, [](Goods& g) { g.bombs += 2; }, -1, 0, 0, true},
        GrantCase{"Freezes", 1000, nullptr, [](Goods& g) { g.freezes += 2; }, -1, 0, 0, true},
        GrantCase{"CoinPack", 1100, nullptr,
                  [](Goods& g) { g.tickets += 1, g.coins += 1200, g.offers[3] = 1; }, -1, 0, 0, true},
        GrantCase{"GiftPack", 1200, nullptr,
                  [](Goods& g) { g.gems += 60, g.coins += 35000, g.offers[1] = 1; }, -1, 0, 0, true},
        GrantCase{"SupplyPackWithoutGunEight", 1300, nullptr,
                  [](Goods& g) { g.bags += 1, g.tickets += 10, g.offers[2] = 1; }, 8, 1, 1, true},
        GrantCase{"SupplyPackWithGunEightOwned", 1300,
                  [](UISetLayerb& s) { s.m_vBoughtGuns.push_back(8), s.m_vUnClockGuns.push_back(8); },
                  [](Goods& g) { g.bags += 1, g.tickets += 10, g.offers[2] = 1; }, 8, 0, 0, true},
        GrantCase{"WeaponPack0", 1500, nullptr, [](Goods& g) { addPack(g, 0, 5, 2000); }, 2, 1, 1, false},
        GrantCase{"WeaponPack1", 1600, nullptr, [](Goods& g) { addPack(g, 1, 6, 3000); }, 5, 1, 1, false},
        GrantCase{"WeaponPack2", 1700, nullptr, [](Goods& g) { addPack(g, 2, 8, 2000); }, 7, 1, 1, false},
        GrantCase{"WeaponPack3", 1800, nullptr, [](Goods& g) { addPack(g, 3, 10, 5000); }, 9, 1, 1, false},
        GrantCase{"WeaponPack4", 1900, nullptr, [](Goods& g) { addPack(g, 4, 15, 3000); }, 10, 1, 1, false},
        GrantCase{"WeaponPack5WithTheGunOwned", 2000,
                  [](UISetLayerb& s) { s.m_vBoughtGuns.push_back(13), s.m_vUnClockGuns.push_back(13); },
                  [](Goods& g) { addPack(g, 5, 20, 5000); }, 13, 1, 1, false},
        GrantCase{"UnknownIndexTouchesOnlyThePrologue", 1400, nullptr, [](Goods&) {}, -1, 0, 0, false, false},
        GrantCase{"ZeroIndex", 0, nullptr, [](Goods&) {}, -1, 0, 0, false, false}),
    [](const ::testing::TestParamInfo<GrantCase>& info) { return info.param.name; });

class GrantDetailTest : public menutest::MenuWorldTest {};

// Finds the ceiling without naming any grade: if another full upgrade changes nothing, the grant
// had already reached the top.
TEST_F(GrantDetailTest, WeaponPacksRaiseTheirGunToItsHighestGrades) {
    constexpr int kGun = 7;
    std::array<int, UISetLayerb::kGunAttributeNum> before{};
    for (int a = 0; a < UISetLayerb::kGunAttributeNum; ++a) before[a] = m_state->getGradeOfGunAttribute(kGun, a);
    m_state->iapResultSuccess(1700);
    std::array<int, UISetLayerb::kGunAttributeNum> granted{};
    for (int a = 0; a < UISetLayerb::kGunAttributeNum; ++a) granted[a] = m_state->getGradeOfGunAttribute(kGun, a);
    // One changed attribute is enough to pass. This also keeps the check below from passing on a
    // grant that did nothing.
    EXPECT_NE(granted, before);
    // Nothing is left to raise.
    m_state->updateGunAllAttribute(kGun);
    for (int a = 0; a < UISetLayerb::kGunAttributeNum; ++a)
        EXPECT_EQ(m_state->getGradeOfGunAttribute(kGun, a), granted[a]) << a;
    // Checked after the extra upgrade, so that call must not have moved anything the save is
    // compared on.
    EXPECT_TRUE(savedWithPackCounterBehind(*m_state));
}

TEST_F(GrantDetailTest, EachWeaponPackRaisesOnlyItsOwnGunToItsHighestGrades) {
    // Shop index and the gun it raises. The pairs have to agree with the weapon pack rows of the
    // table above.
    const std::pair<int32_t, int> packs[] = {{1500, 2}, {1600, 5}, {1700, 7}, {1800, 9}, {1900, 10}, {2000, 13}};
    using Grades = std::array<std::array<int, UISetLayerb::kGunAttributeNum>, UISetLayerb::kGunTypeNum>;
    const auto grades = [this] {
        Grades all{};
        for (int gun = 0; gun < UISetLayerb::kGunTypeNum; ++gun)
            for (int a = 0; a < UISetLayerb::kGunAttributeNum; ++a)
                all[gun][a] = m_state->getGradeOfGunAttribute(gun, a);
        return all;
    };
    // The state isn't reset between packs, so the grades pile up and `before` has to be read again
    // each round.
    for (const auto& [index, gun] : packs) {
        SCOPED_TRACE(index);
        const Grades before = grades();
        m_state->iapResultSuccess(index);
        Grades expected = before;
        const Grades granted = grades();
        // Only the granted gun's row is taken from the result. The other rows keep their old
        // values, so the comparison fails if any other gun moved.
        expected[gun] = granted[gun];
        EXPECT_EQ(granted, expected) << "no other gun moves";
        EXPECT_NE(granted[gun], before[gun]);
        // These four attributes are left alone by a pack, even though the gun counts as fully
        // raised.
        for (int a : {3, 4, 6, 7}) EXPECT_EQ(granted[gun][a], before[gun][a]) << "attribute " << a;
        // Nothing is left to raise.
        m_state->updateGunAllAttribute(gun);
        EXPECT_EQ(grades(), granted);
    }
}

// Compares against the counts read at the start, so it holds whatever the new game already
// contains. Two grants of 240 gems make 480.
TEST_F(GrantDetailTest, TheRocketLauncherTwiceLeavesTwoMoreCopiesInEachList) {
    const int bought = copies(m_state->m_vBoughtGuns, 17);
    const int unlocked = copies(m_state->m_vUnClockGuns, 17);
    const int gems = m_state->getGemsValue();
    m_state->iapResultSuccess(300);
    m_state->iapResultSuccess(300);
    EXPECT_EQ(copies(m_state->m_vBoughtGuns, 17), bought + 2);
    EXPECT_EQ(copies(m_state->m_vUnClockGuns, 17), unlocked + 2);
    EXPECT_EQ(m_state->getGemsValue(), gems + 480);
}

TEST_F(GrantDetailTest, AnOpenShopDialogIsAskedToRefreshAfterEveryGrant) {
    UINStoreDialog* shop = UINStoreDialog::create();
    ASSERT_NE(shop, nullptr);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(shop, 100);
    runScene(scene);
    // Index 200 has a row in the table and 1234 has none, yet both have to ask for the refresh.
    for (int32_t index : {200, 1234}) {
        // Cleared each round, or the flag left by the first grant would satisfy the check for the
        // second.
        shop->setUpdateNext(false);
        m_state->iapResultSuccess(index);
        EXPECT_TRUE(shop->getUpdateNext()) << index;
    }
}

}  // namespace
