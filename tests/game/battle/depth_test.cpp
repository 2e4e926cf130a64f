/*
 * Pins how a y coordinate becomes a 32-bit drawing depth. The actor rule is 2147483647 minus the
 * whole part of y, so a smaller y draws on top, and results are held inside the int32_t range
 * instead of wrapping. Pickups use single precision, while sleeping turrets and decorations are
 * placed lower.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "battle/MapDepth.h"

namespace {

struct DepthCase {
    double y;
    int32_t depth;
};

TEST(MapDepth, ActorRuleSaturatesInsteadOfOverflowing) {
    const DepthCase cases[] = {
        {0.0, 2147483647},
        {0.9, 2147483647},  // the integer part
        {100.0, 2147483547},
        {-0.9, 2147483647},  // truncated toward zero
        {-5.0, 2147483647},  // 2147483652 does not fit: held at the top
        {2147483647.0, 0},
        {3.0e9, 852516353},  // |2147483647 - 3000000000|
        {1.0e30, 2147483647},
        {-1.0e30, 2147483647},
        {std::numeric_limits<double>::infinity(), 2147483647},
        {std::numeric_limits<double>::quiet_NaN(), 2147483647},  // read as y 0
    };
    for (const DepthCase& c : cases) EXPECT_EQ(mapdepth::forY(c.y), c.depth) << "y " << c.y;
}

TEST(MapDepth, LowerActorsDrawOverHigherOnes) {
    EXPECT_GT(mapdepth::forY(100.0), mapdepth::forY(101.0));
    EXPECT_GT(mapdepth::forY(0.0), mapdepth::forY(1.0));
}

TEST(MapDepth, PickupsStartAtTheSinglePrecisionDepthHeldAtTheTop) {
    EXPECT_EQ(mapdepth::pickupForY(0.0f), 2147483647);  // 2^31 itself does not fit
    EXPECT_EQ(mapdepth::pickupForY(-50.0f), 2147483647);
    EXPECT_EQ(mapdepth::pickupForY(std::nanf("")), 2147483647);
    // Floats just below 2^31 are 128 apart. 2146483648 lies halfway between two of them, and the
    // tie goes up to 2146483712.
    EXPECT_EQ(mapdepth::pickupForY(1.0e6f), 2146483712);  // 2^31 - 1e6 rounded to single precision
    EXPECT_EQ(mapdepth::pickupForY(1.0e12f), std::numeric_limits<int32_t>::min());
}

TEST(MapDepth, DecorationsUnderActorsAndTurretsBelowTheRule) {
    EXPECT_EQ(mapdepth::underActors(1), -2147483646);
    EXPECT_LT(mapdepth::underActors(1), mapdepth::underActors(2));
    EXPECT_LT(mapdepth::underActors(1000), mapdepth::forY(1.0e9));
    EXPECT_EQ(mapdepth::lowered(mapdepth::forY(200.0), mapdepth::kTurretBelow), 2147473447);
    // Taking 10000 from a value five above the minimum would leave the int32_t range, so the
    // result stays at the minimum.
    EXPECT_EQ(mapdepth::lowered(std::numeric_limits<int32_t>::min() + 5, 10000),
              std::numeric_limits<int32_t>::min());
}

}  // namespace
