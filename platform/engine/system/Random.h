#pragma once
// The random generator behind the game's rand() and srand(): the C contract (0 to 2^31 - 1),
// seedable, and scriptable so that tests can dictate the next values exactly.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Random {
public:
    static constexpr int kMax = 2147483647;

    static int next();  // 0..kMax
    static void seed(uint32_t seed);
    // The given values are returned, in order, before the generator resumes (each clamped to 0..kMax).
    static void script(std::vector<int> values);
    static void clearScript();
    static size_t scriptedLeft();
};

}  // namespace engine
