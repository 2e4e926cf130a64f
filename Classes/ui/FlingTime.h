#pragma once
// How long a fling over a scrolling list took, for the speed its glide keeps.
#include <algorithm>

#include "engine/system/Clock.h"

namespace FlingTime {

// A fling measured at one clock reading would divide by zero; the shortest time it counts is this.
inline constexpr double kMinMilliseconds = 1.0;

inline double milliseconds(const engine::TimeOfDay& from, const engine::TimeOfDay& to) {
    const double ms = static_cast<double>(to.seconds - from.seconds) * 1000.0 +
                      static_cast<double>(to.microseconds - from.microseconds) / 1000.0;
    return std::max(ms, kMinMilliseconds);
}

}  // namespace FlingTime
