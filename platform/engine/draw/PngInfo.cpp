/*
 * Reads an image's width and height from its leading bytes without decoding pixels. The combined
 * entry point looks at the first two bytes and hands the data to the JPEG marker walk or to the
 * PNG header check. Both give nothing when the bytes they need are missing or don't fit, and both
 * accept sides of 1 to 16,384.
 */
#include "engine/draw/PngInfo.h"

namespace engine {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// No real texture unit takes a side over 16,384 pixels, so a larger declared size is damage.
constexpr uint32_t kMaxDimension = 16384;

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
    // An IHDR body is 13 bytes long, so another length means damage. The chunk's checksum is not
    // read, which is why 24 bytes are enough.
    if (readBe32(data + 8) != 13) return std::nullopt;
    if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') return std::nullopt;
    const uint32_t w = readBe32(data + 16);
    const uint32_t h = readBe32(data + 20);
    if (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) return std::nullopt;
    return PngSize{w, h};
}

std::optional<PngSize> readJpegSize(const uint8_t* data, size_t size) {
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    size_t i = 2;
    while (i + 4 <= size) {
        if (data[i] != 0xFF) return std::nullopt;
        const uint8_t marker = data[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end of image or scan before any frame
        const size_t length = (size_t{data[i + 2]} << 8) | data[i + 3];
        if (length < 2) return std::nullopt;
        // 0xC4, 0xC8 and 0xCC fall in the frame range but are no frame headers, so their bytes
        // must not be read as a size.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                                  marker != 0xCC;
        if (startOfFrame) {
            // Seven is the least length that reaches the width: length 2, precision 1, height 2,
            // width 2. Height comes before width.
            if (length < 7 || i + 9 > size) return std::nullopt;
            const uint32_t h = (uint32_t{data[i + 5]} << 8) | data[i + 6];
            const uint32_t w = (uint32_t{data[i + 7]} << 8) | data[i + 8];
            if (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) return std::nullopt;
            return PngSize{w, h};
        }
        // The length counts its own two bytes but not the marker, so a segment at 2 with length 16
        // puts the next marker at 20.
        i += 2 + length;
    }
    return std::nullopt;
}

std::optional<PngSize> readImageSize(const uint8_t* data, size_t size) {
    if (size >= 2 && data != nullptr && data[0] == 0xFF && data[1] == 0xD8) return readJpegSize(data, size);
    return readPngSize(data, size);
}

}  // namespace engine
