// PNG decoding on arbitrary bytes: a picture exactly as large as its header says, or a refusal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/draw/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto image = engine::decodePng(data, size, &error);
    if (image) {
        const size_t pixels = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
        if (image->width <= 0 || image->height <= 0 || pixels > engine::kPngMaxPixels ||
            image->pixels.size() != pixels * 4) {
            __builtin_trap();
        }
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
