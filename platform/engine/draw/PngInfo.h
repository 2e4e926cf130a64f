#pragma once
// Image sizes straight from the PNG header: the headless engine never decodes pixels, but layouts and
// frame rectangles need the real width and height.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// The size in the IHDR chunk, or nothing when the bytes are not a PNG (bad signature, truncated
// header, first chunk not IHDR, a side of zero or over 16,384, the most a texture unit takes).
std::optional<PngSize> readPngSize(const uint8_t* data, size_t size);
inline std::optional<PngSize> readPngSize(std::string_view bytes) {
    return readPngSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The same for JPEG (baseline or progressive): the size from the first start-of-frame marker, with
// the same bounds.
std::optional<PngSize> readJpegSize(const uint8_t* data, size_t size);
// PNG or JPEG, by signature.
std::optional<PngSize> readImageSize(const uint8_t* data, size_t size);

}  // namespace engine
