#include "engine/PngInfo.h"

namespace engine {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// PNG caps dimensions at 2^31 - 1; anything near that is not a game texture either.
constexpr uint32_t kMaxDimension = 1u << 24;

uint32_t readBe32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

std::optional<PngSize> readPngSize(const uint8_t* data, size_t size) {
    // signature (8) + chunk length (4) + "IHDR" (4) + width (4) + height (4)
    if (data == nullptr || size < 24) return std::nullopt;
    for (size_t i = 0; i < sizeof kSignature; ++i) {
        if (data[i] != kSignature[i]) return std::nullopt;
    }
    if (readBe32(data + 8) != 13) return std::nullopt;
    if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') return std::nullopt;
    const uint32_t w = readBe32(data + 16);
    const uint32_t h = readBe32(data + 20);
    if (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) return std::nullopt;
    return PngSize{w, h};
}

}  // namespace engine
