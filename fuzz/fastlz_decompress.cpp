// FastLZ decoding of arbitrary bytes: never outside its buffer, the same answer whatever room it has
// once the output fits, and the size it reports is the size it needs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fastlz.h"

namespace {
constexpr int kSmall = 2048;
// Room for far matches, which need more than 8 KB of output behind them.
constexpr int kLarge = 1 << 17;

// Heap buffers of exactly the room given, so the sanitizer sees the first byte past them.
int decode(const uint8_t* data, int length, std::vector<uint8_t>& out, int room) {
    out.assign(static_cast<size_t>(room) + (room == 0 ? 1 : 0), 0);
    const int n = fastlz_decompress(data, length, out.data(), room);
    if (n < 0 || n > room) abort();
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) return 0;
    const int length = static_cast<int>(size);
    std::vector<uint8_t> small, large, exact;
    const int n = decode(data, length, small, kSmall);
    const int m = decode(data, length, large, kLarge);
    if (n > 0 && (m != n || std::memcmp(small.data(), large.data(), static_cast<size_t>(n)) != 0)) abort();
    if (n == 0 && m > 0 && m <= kSmall) abort();
    if (m == 0) return 0;
    if (decode(data, length, exact, m) != m || std::memcmp(exact.data(), large.data(), static_cast<size_t>(m)) != 0)
        abort();
    if (decode(data, length, exact, m - 1) != 0) abort();
    return 0;
}
