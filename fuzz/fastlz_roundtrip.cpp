// FastLZ compression of arbitrary bytes at the level the first byte picks: within the promised
// output size, and back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fastlz.h"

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

    std::vector<uint8_t> out(length);
    if (fastlz_decompress(packed.data(), n, out.data(), static_cast<int>(length)) != static_cast<int>(length)) abort();
    if (std::memcmp(out.data(), input, length) != 0) abort();
    // One byte less room must be refused, not cut short.
    if (length > 1 && fastlz_decompress(packed.data(), n, out.data(), static_cast<int>(length - 1)) != 0) abort();
    return 0;
}
