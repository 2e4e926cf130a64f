/*
 * Draws integers from scripted values while they last, then from a 64-bit generator; both live in
 * one process-wide state that has no lock.
 */
#include "engine/system/Random.h"

#include <algorithm>
#include <deque>

namespace engine {
namespace {

struct RandomState {
    uint64_t s = 0x853c49e6748fea9bULL;
    std::deque<int> scripted;
};

RandomState& state() {
    static RandomState r;
    return r;
}

// splitmix64: small, fast and the same on every machine.
uint64_t step(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

int Random::next() {
    RandomState& r = state();
    if (!r.scripted.empty()) {
        const int v = r.scripted.front();
        r.scripted.pop_front();
        return v;
    }
    // Keeping the top 31 of 64 bits makes the result non-negative and lets it fit an int.
    return static_cast<int>(step(r.s) >> 33);  // 31 bits
}

// Seed 0 gives the same state as never seeding. Scripted values survive a reseed and still come
// first.
void Random::seed(uint32_t seed) { state().s = 0x853c49e6748fea9bULL ^ (static_cast<uint64_t>(seed) << 1); }

void Random::script(std::vector<int> values) {
    for (int v : values) state().scripted.push_back(std::clamp(v, 0, kMax));
}

void Random::clearScript() { state().scripted.clear(); }

size_t Random::scriptedLeft() { return state().scripted.size(); }

}  // namespace engine
