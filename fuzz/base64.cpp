// Base64 decoder on arbitrary text: never crashes or over-allocates; what it decodes survives
// an encode and a second decode, and a refused text leaves no output.
#include "engine/data/Base64.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> out;
    if (engine::base64Decode(text, out)) {
        if (out.size() > size) __builtin_trap();
        const std::string again = engine::base64Encode(out.data(), out.size());
        std::vector<uint8_t> back;
        if (!engine::base64Decode(again, back) || back != out) __builtin_trap();
    } else if (!out.empty()) {
        __builtin_trap();
    }
    // Encoding anything must decode back to it.
    const std::string encoded = engine::base64Encode(data, size);
    std::vector<uint8_t> round;
    if (!engine::base64Decode(encoded, round)) __builtin_trap();
    if (round.size() != size || (size > 0 && !std::equal(round.begin(), round.end(), data))) __builtin_trap();
    return 0;
}
