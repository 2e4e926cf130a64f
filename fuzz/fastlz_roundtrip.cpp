// FastLZ compression of arbitrary bytes at the level the first byte picks: within the promised
// output size, ending in a literal run (the library's decoder refuses a stream that ends in a far
// match), and back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fastlz.h"

namespace {
// Walks a stream's instructions; true when they fill it exactly and the last is a literal run.
bool endsInLiterals(const uint8_t* s, size_t n) {
    const unsigned level = (s[0] >> 5) + 1u;
    size_t ip = 0;
    bool literal = false;
    while (ip < n) {
        const unsigned ctrl = ip == 0 ? s[ip++] & 31u : s[ip++];
        literal = ctrl < 32;
        if (literal) {
            ip += ctrl + 1;
            continue;
        }
        if ((ctrl >> 5) == 7) {
            if (level == 1) {
                ++ip;
            } else {
                while (ip < n && s[ip++] == 255) {
                }
            }
        }
        const bool far = level == 2 && (ctrl & 31u) == 31 && ip < n && s[ip] == 255;
        ip += far ? 3 : 1;
    }
    return literal && ip == n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 1u << 20) return 0;
    const int level = (data[0] & 1) + 1;
    const uint8_t* input = data + 1;
    const size_t length = size - 1;
    if (length == 0) return 0;

    const size_t bound = length + length / 20 < 66 ? 66 : length + length / 20;
    std::vector<uint8_t> packed(bound);
    const int n = fastlz_compress_level(level, input, static_cast<int>(length), packed.data());
    if (n <= 0 || static_cast<size_t>(n) > bound) abort();
    if ((packed[0] >> 5) != level - 1) abort();
    if (!endsInLiterals(packed.data(), static_cast<size_t>(n))) abort();

    std::vector<uint8_t> out(length);
    if (fastlz_decompress(packed.data(), n, out.data(), static_cast<int>(length)) != static_cast<int>(length)) abort();
    if (std::memcmp(out.data(), input, length) != 0) abort();
    // One byte less room must be refused, not cut short.
    if (length > 1 && fastlz_decompress(packed.data(), n, out.data(), static_cast<int>(length - 1)) != 0) abort();
    return 0;
}
