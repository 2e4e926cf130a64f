#pragma once
// The depth of map actors: actors standing lower on the map (smaller y) are drawn over the ones
// higher up. Depth = |2147483647 - trunc(y)|. The sums run in 64 bits and the result saturates
// into the engine's 32-bit depth, so an actor pushed far off the map (or a NaN position) gets
// the edge depth instead of undefined behaviour from a float-to-int or signed overflow.
#include <cmath>
#include <cstdint>

namespace mapdepth {

inline constexpr int32_t kTop = 2147483647;
// Dormant, gone or unset turrets lie this far below the actor rule.
inline constexpr int32_t kTurretBelow = 10000;
// Bullets and muzzle flashes sort as if they stood this much lower than their y.
inline constexpr float kBulletYOffset = 10.0f;
inline constexpr float kMuzzleYOffset = 60.0f;

inline int32_t saturate(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// trunc(v) as 64 bits; NaN reads 0, values past +-2^62 hold at the bound.
inline int64_t truncToInt64(double v) {
    if (std::isnan(v)) return 0;
    constexpr double kBound = 4611686018427387904.0;  // 2^62
    if (v >= kBound) return INT64_C(4611686018427387904);
    if (v <= -kBound) return -INT64_C(4611686018427387904);
    return static_cast<int64_t>(v);
}

// The actor rule for an actor at y.
inline int32_t forY(double y) {
    int64_t d = static_cast<int64_t>(kTop) - truncToInt64(y);
    if (d < 0) d = -d;
    return saturate(d);
}

// A depth moved down by `below` (turrets), held at the 32-bit floor.
inline int32_t lowered(int32_t depth, int32_t below) {
    return saturate(static_cast<int64_t>(depth) - below);
}

// Pickups placed before their first re-sort: 2^31 - y in single precision, at most 2147483647.
inline int32_t pickupForY(float y) {
    const float v = 2147483648.0f - y;
    if (std::isnan(v)) return kTop;
    if (v >= 2147483648.0f) return kTop;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The lesson's pictures on the map: 2^31 - y - 100 in single precision, over the actors there.
inline int32_t lessonForY(float y) {
    const float v = 2147483648.0f - y - 100.0f;
    if (std::isnan(v) || v >= 2147483648.0f) return kTop;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Decorations drawn under every actor, ordered by their "buh" (1 and up).
inline int32_t underActors(int32_t buh) {
    return saturate(static_cast<int64_t>(buh) - kTop);
}

}  // namespace mapdepth
