// The PNG and JPEG header readers on arbitrary bytes: a size only when the signature matches, never
// zero, and the same answer by signature as by the reader of that kind.
#include <cstddef>
#include <cstdint>

#include "engine/draw/PngInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto png = engine::readPngSize(data, size);
    const auto jpeg = engine::readJpegSize(data, size);
    const auto any = engine::readImageSize(data, size);
    if (png && jpeg) __builtin_trap();  // the signatures exclude each other
    for (const auto& s : {png, jpeg, any})
        if (s && (s->width == 0 || s->height == 0)) __builtin_trap();
    const auto& expected = png ? png : jpeg;
    if (any.has_value() != expected.has_value()) __builtin_trap();
    if (any && (any->width != expected->width || any->height != expected->height)) __builtin_trap();
    return 0;
}
