#pragma once
// Prices and grade counts come from the tables as floating-point values; the shop compares and
// pays them as whole numbers, truncated and held in the 32-bit range (a NaN reads 0).
#include <cstdint>

#include "battle/MapDepth.h"

namespace shopprice {

inline int32_t whole(double tableValue) {
    return mapdepth::saturate(mapdepth::truncToInt64(tableValue));
}

}  // namespace shopprice
