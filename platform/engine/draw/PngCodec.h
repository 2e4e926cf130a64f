#pragma once
// PNG pixels both ways, over zlib: decoding turns every colour type and bit depth of a
// non-interlaced PNG into 8-bit RGBA; encoding writes 8-bit RGB or RGBA. The same pixels always
// encode to the same bytes, so snapshots of one tree can be compared byte for byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Straight (not premultiplied) RGBA, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Images larger than this many pixels are refused: no game texture comes near, and the cap keeps
// a damaged header from asking for gigabytes.
inline constexpr size_t kPngMaxPixels = size_t{1} << 24;

// The image, or nothing with the reason in `error` (bad signature, damaged chunk, unsupported
// form, short pixel data).
std::optional<RgbaImage> decodePng(const uint8_t* data, size_t size, std::string* error);
inline std::optional<RgbaImage> decodePng(std::string_view bytes, std::string* error) {
    return decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

// `channels` is 3 (RGB, the alpha bytes of `image` dropped) or 4.
std::string encodePng(const RgbaImage& image, int channels = 4);

}  // namespace engine
