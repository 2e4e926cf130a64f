#pragma once
// The game's rand() and srand(), on the platform generator (so tests can script the draws).
#include <cstdint>

#include "engine/system/Random.h"

inline int gameRand() {
    return engine::Random::next();
}
inline void gameSrand(uint32_t seed) {
    engine::Random::seed(seed);
}
