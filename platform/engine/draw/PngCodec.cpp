/*
 * Turns PNG bytes into 8-bit RGBA pixels and back. Decoding first walks the chunks, checking their
 * checksums and gathering the header, palette, transparent colour and compressed data; after the
 * end chunk it inflates the rows, undoes their filters in place and expands each pixel to four
 * bytes. The order matters, as the limits checked in the header size the inflate buffer and steer
 * the filters. Encoding runs the other way with a fixed filter choice and compression level.
 */
#include "engine/draw/PngCodec.h"

#include <zlib.h>

#include <array>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t readBe32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void appendBe32(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
    int depth = 0;
    int colorType = 0;
    int channels = 0;  // samples per pixel
};

// Refuses whatever the later stages can't handle, so they may assume non-zero sides, a bounded
// pixel count and a depth that fits the colour type. On failure the header may be partly filled
// and must be dropped.
bool readHeader(const uint8_t* body, uint32_t length, Header* h, std::string* error) {
    if (length != 13) return fail(error, "IHDR has the wrong length");
    h->width = readBe32(body);
    h->height = readBe32(body + 4);
    h->depth = body[8];
    h->colorType = body[9];
    if (h->width == 0 || h->height == 0) return fail(error, "zero width or height");
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass. The
    // limit itself is allowed, so 4096 x 4096, exactly 2^24 pixels, is accepted.
    if (static_cast<uint64_t>(h->width) * h->height > kPngMaxPixels) return fail(error, "image too large");
    if (body[10] != 0 || body[11] != 0) return fail(error, "unknown compression or filter method");
    if (body[12] != 0) return fail(error, "interlaced images are not supported");
    const int d = h->depth;
    switch (h->colorType) {
        case 0:  // grey
            h->channels = 1;
            if (d != 1 && d != 2 && d != 4 && d != 8 && d != 16) return fail(error, "bad grey bit depth");
            break;
        case 2:  // RGB
            h->channels = 3;
            if (d != 8 && d != 16) return fail(error, "bad RGB bit depth");
            break;
        case 3:  // palette
            h->channels = 1;
            if (d != 1 && d != 2 && d != 4 && d != 8) return fail(error, "bad palette bit depth");
            break;
        case 4:  // grey + alpha
            h->channels = 2;
            if (d != 8 && d != 16) return fail(error, "bad grey-alpha bit depth");
            break;
        case 6:  // RGBA
            h->channels = 4;
            if (d != 8 && d != 16) return fail(error, "bad RGBA bit depth");
            break;
        default:
            return fail(error, "unknown colour type");
    }
    return true;
}

// Inflates exactly `expected` bytes; more or fewer is damage.
bool inflateExactly(const std::vector<uint8_t>& in, size_t expected, std::vector<uint8_t>* out,
                    std::string* error) {
    // The header sizes the buffer, not the stream. Under the pixel cap it takes at most 9 x 2^24
    // bytes (rows of one 16-bit RGBA pixel plus a filter byte), which fits zlib's 32-bit counters.
    out->assign(expected, 0);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return fail(error, "zlib could not start");
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out->data();
    zs.avail_out = static_cast<uInt>(expected);
    int rc = inflate(&zs, Z_FINISH);
    if ((rc == Z_BUF_ERROR || rc == Z_OK) && zs.avail_out == 0) {
        // The output is full; anything more in the stream is more pixels than the header allows.
        uint8_t extra = 0;
        // Zlib can fill the output before it has read the stream's trailer. The spare byte gives
        // it room to go on: a stream of the right size ends without touching it, while a surplus
        // byte lands in it and becomes an error.
        zs.next_out = &extra;
        zs.avail_out = 1;
        rc = inflate(&zs, Z_FINISH);
        if (zs.avail_out == 0) rc = Z_DATA_ERROR;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return fail(error, "pixel data damaged or short");
    return true;
}

// Picks whichever of the left (a), upper (b) and upper-left (c) bytes lies nearest to a + b - c.
// With 50, 60 and 40 the target is 70, the distances are 20, 10 and 30, and b is returned. Ties go
// to a, then b; the PNG format fixes this order, so changing it would corrupt pixels.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Works top to bottom and left to right, because each byte is predicted from neighbours that are
// already restored. A row takes rowBytes + 1 bytes, the first being its filter number. bpp is the
// distance in bytes to the same sample one pixel to the left, or 1 when pixels are smaller than a
// byte.
bool unfilter(std::vector<uint8_t>& raw, size_t rowBytes, uint32_t rows, size_t bpp, std::string* error) {
    const uint8_t* prev = nullptr;
    for (uint32_t y = 0; y < rows; ++y) {
        uint8_t* line = raw.data() + y * (rowBytes + 1);
        const uint8_t filter = line[0];
        uint8_t* cur = line + 1;
        for (size_t i = 0; i < rowBytes; ++i) {
            // Neighbours beyond the left edge or above the first row count as 0.
            const int a = i >= bpp ? cur[i - bpp] : 0;
            const int b = prev ? prev[i] : 0;
            const int c = prev && i >= bpp ? prev[i - bpp] : 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    cur[i] = static_cast<uint8_t>(cur[i] + a);
                    break;
                case 2:
                    cur[i] = static_cast<uint8_t>(cur[i] + b);
                    break;
                case 3:
                    // The sum must not wrap to a byte before halving: 200 and 100 average to 150,
                    // while a wrapped sum of 44 would give 22. The final addition does wrap modulo
                    // 256.
                    cur[i] = static_cast<uint8_t>(cur[i] + ((a + b) >> 1));
                    break;
                case 4:
                    cur[i] = static_cast<uint8_t>(cur[i] + paeth(a, b, c));
                    break;
                default:
                    return fail(error, "unknown row filter");
            }
        }
        prev = cur;
    }
    return true;
}

// Sample `index` of a row at the header's bit depth, scaled to 8 bits (16-bit keeps its high byte).
uint8_t sampleAt(const uint8_t* row, size_t index, int depth, bool scale) {
    switch (depth) {
        case 16:
            return row[index * 2];
        case 8:
            return row[index];
        default: {
            // Small samples are packed from the high bit down. For depth 2 and index 5 the bit
            // offset is 10, so the sample sits in byte 1 at shift 8 - 2 - 2 = 4. Scaling stretches
            // the largest value to 255, so 2 out of 3 becomes 170.
            const size_t bit = index * static_cast<size_t>(depth);
            const int shift = 8 - depth - static_cast<int>(bit % 8);
            const int v = (row[bit / 8] >> shift) & ((1 << depth) - 1);
            return scale ? static_cast<uint8_t>(v * 255 / ((1 << depth) - 1)) : static_cast<uint8_t>(v);
        }
    }
}

}  // namespace

std::optional<RgbaImage> decodePng(const uint8_t* data, size_t size, std::string* error) {
    if (data == nullptr || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
        fail(error, "not a PNG");
        return std::nullopt;
    }
    Header h;
    bool haveHeader = false;
    bool ended = false;
    std::vector<uint8_t> compressed;
    std::array<uint8_t, 256 * 4> palette{};
    size_t paletteSize = 0;
    bool haveTransparentKey = false;
    uint16_t key[3] = {0, 0, 0};
    size_t pos = sizeof kSignature;
    // Length, type and checksum take 4 bytes each, so no chunk is shorter than 12. The condition
    // also keeps size - pos - 12 below from wrapping under zero.
    while (pos + 12 <= size) {
        const uint32_t length = readBe32(data + pos);
        if (length > size - pos - 12) {
            fail(error, "chunk runs past the end");
            return std::nullopt;
        }
        const uint8_t* type = data + pos + 4;
        const uint8_t* body = data + pos + 8;
        const uint32_t crc = readBe32(body + length);
        if (static_cast<uint32_t>(crc32(0, type, length + 4)) != crc) {
            fail(error, "chunk checksum wrong");
            return std::nullopt;
        }
        pos += 12 + size_t{length};
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (!haveHeader && name != "IHDR") {
            fail(error, "first chunk is not IHDR");
            return std::nullopt;
        }
        if (name == "IHDR") {
            // The test for an earlier header comes first, so a second IHDR never overwrites the
            // sizes already accepted.
            if (haveHeader || !readHeader(body, length, &h, error)) {
                if (haveHeader) fail(error, "two IHDR chunks");
                return std::nullopt;
            }
            haveHeader = true;
        } else if (name == "PLTE") {
            if (length % 3 != 0 || length / 3 > 256) {
                fail(error, "bad palette");
                return std::nullopt;
            }
            paletteSize = length / 3;
            for (size_t i = 0; i < paletteSize; ++i) {
                palette[i * 4] = body[i * 3];
                palette[i * 4 + 1] = body[i * 3 + 1];
                palette[i * 4 + 2] = body[i * 3 + 2];
                // Entries start opaque, and a tRNS chunk then sets the alpha of the first ones. It
                // has to come after PLTE, as this line would reset what it had set.
                palette[i * 4 + 3] = 255;
            }
        } else if (name == "tRNS") {
            if (h.colorType == 3) {
                for (size_t i = 0; i < length && i < 256; ++i) palette[i * 4 + 3] = body[i];
            } else if (h.colorType == 0 && length >= 2) {
                haveTransparentKey = true;
                key[0] = static_cast<uint16_t>((body[0] << 8) | body[1]);
            } else if (h.colorType == 2 && length >= 6) {
                haveTransparentKey = true;
                for (int i = 0; i < 3; ++i) key[i] = static_cast<uint16_t>((body[i * 2] << 8) | body[i * 2 + 1]);
            }
        } else if (name == "IDAT") {
            // The IDAT bodies form one zlib stream, so they are joined before inflating. The cap
            // on the joined size is 8 bytes a pixel (16-bit RGBA) at the pixel limit, plus 64 KiB.
            if (compressed.size() + length > kPngMaxPixels * 8 + 65536) {
                fail(error, "pixel data too large");
                return std::nullopt;
            }
            compressed.insert(compressed.end(), body, body + length);
        } else if (name == "IEND") {
            ended = true;
            break;
        } else if ((type[0] & 0x20) == 0) {
            // A lower-case first letter has bit 0x20 set and marks a chunk a reader may skip: tEXt
            // is passed over, while an unknown type starting with a capital ends the decoding.
            fail(error, "unknown critical chunk");
            return std::nullopt;
        }
    }
    if (!haveHeader || !ended) {
        fail(error, "file cut short");
        return std::nullopt;
    }
    if (h.colorType == 3 && paletteSize == 0) {
        fail(error, "palette image without a palette");
        return std::nullopt;
    }
    const size_t bitsPerPixel = static_cast<size_t>(h.channels) * static_cast<size_t>(h.depth);
    // Rows are padded to whole bytes: 10 pixels at 1 bit give (10 + 7) / 8 = 2 bytes.
    const size_t rowBytes = (static_cast<size_t>(h.width) * bitsPerPixel + 7) / 8;
    const size_t bpp = std::max<size_t>(1, bitsPerPixel / 8);
    std::vector<uint8_t> raw;
    if (!inflateExactly(compressed, (rowBytes + 1) * h.height, &raw, error)) return std::nullopt;
    if (!unfilter(raw, rowBytes, h.height, bpp, error)) return std::nullopt;

    RgbaImage image;
    image.width = static_cast<int>(h.width);
    image.height = static_cast<int>(h.height);
    image.pixels.resize(static_cast<size_t>(h.width) * h.height * 4);
    for (uint32_t y = 0; y < h.height; ++y) {
        const uint8_t* row = raw.data() + y * (rowBytes + 1) + 1;
        uint8_t* out = image.pixels.data() + static_cast<size_t>(y) * h.width * 4;
        for (uint32_t x = 0; x < h.width; ++x, out += 4) {
            switch (h.colorType) {
                case 0: {
                    const uint8_t g = sampleAt(row, x, h.depth, true);
                    out[0] = out[1] = out[2] = g;
                    out[3] = 255;
                    if (haveTransparentKey) {
                        // The key is matched at the file's own depth, so at 4 bits a key of 5 is
                        // compared with 5 and not with its scaled form 85. At 16 bits both bytes
                        // count.
                        const uint16_t raw16 = h.depth == 16
                                                   ? static_cast<uint16_t>((row[x * 2] << 8) | row[x * 2 + 1])
                                                   : sampleAt(row, x, h.depth, false);
                        if (raw16 == key[0]) out[3] = 0;
                    }
                    break;
                }
                case 2: {
                    for (int c = 0; c < 3; ++c) out[c] = sampleAt(row, x * 3 + c, h.depth, true);
                    out[3] = 255;
                    if (haveTransparentKey) {
                        bool same = true;
                        for (int c = 0; c < 3; ++c) {
                            const size_t i = x * 3 + c;
                            const uint16_t v = h.depth == 16 ? static_cast<uint16_t>((row[i * 2] << 8) | row[i * 2 + 1])
                                                             : row[i];
                            same = same && v == key[c];
                        }
                        if (same) out[3] = 0;
                    }
                    break;
                }
                case 3: {
                    const uint8_t index = sampleAt(row, x, h.depth, false);
                    // The index is checked against the entries the file supplied, not the 256 the
                    // table has room for, so unset entries are never shown.
                    if (index >= paletteSize) {
                        fail(error, "palette index out of range");
                        return std::nullopt;
                    }
                    std::memcpy(out, &palette[index * 4], 4);
                    break;
                }
                case 4:
                    out[0] = out[1] = out[2] = sampleAt(row, x * 2, h.depth, true);
                    out[3] = sampleAt(row, x * 2 + 1, h.depth, true);
                    break;
                default:
                    for (int c = 0; c < 4; ++c) out[c] = sampleAt(row, x * 4 + c, h.depth, true);
                    break;
            }
        }
    }
    return image;
}

std::string encodePng(const RgbaImage& image, int channels) {
    // A count other than 3 means RGBA. The pixels must hold width x height x 4 bytes, as they are
    // read in steps of 4 even when alpha is dropped.
    channels = channels == 3 ? 3 : 4;
    const size_t w = static_cast<size_t>(std::max(0, image.width));
    const size_t h = static_cast<size_t>(std::max(0, image.height));
    std::vector<uint8_t> raw;
    raw.reserve((w * channels + 1) * h);
    for (size_t y = 0; y < h; ++y) {
        // The "up" filter: flat areas and gradients, most of a game screen, shrink well with it.
        raw.push_back(y == 0 ? 0 : 2);
        for (size_t x = 0; x < w; ++x) {
            const uint8_t* p = &image.pixels[(y * w + x) * 4];
            for (int c = 0; c < channels; ++c) {
                // Subtracts the unfiltered byte above, which the decoder has restored by the time
                // it adds it back. The difference wraps: 4 under 250 is stored as 10, and 250 + 10
                // wraps to 4 again.
                const uint8_t above = y == 0 ? 0 : image.pixels[((y - 1) * w + x) * 4 + c];
                raw.push_back(static_cast<uint8_t>(p[c] - above));
            }
        }
    }
    uLongf bound = compressBound(static_cast<uLong>(raw.size()));
    // The buffer has the worst-case size. compress2 takes bound as the room available and sets it
    // to the length written, to which the buffer is then trimmed.
    std::vector<uint8_t> packed(bound);
    compress2(packed.data(), &bound, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(bound);

    std::string out(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    auto chunk = [&out](const char* type, const uint8_t* body, size_t length) {
        appendBe32(out, static_cast<uint32_t>(length));
        // Taken after the length is written, so the checksum starts at the type, as the decoder
        // expects.
        const size_t start = out.size();
        out.append(type, 4);
        out.append(reinterpret_cast<const char*>(body), length);
        appendBe32(out, static_cast<uint32_t>(
                            crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(length + 4))));
    };
    uint8_t ihdr[13];
    const auto put32 = [](uint8_t* p, uint32_t v) {
        p[0] = static_cast<uint8_t>(v >> 24);
        p[1] = static_cast<uint8_t>(v >> 16);
        p[2] = static_cast<uint8_t>(v >> 8);
        p[3] = static_cast<uint8_t>(v);
    };
    put32(ihdr, static_cast<uint32_t>(w));
    put32(ihdr + 4, static_cast<uint32_t>(h));
    ihdr[8] = 8;
    ihdr[9] = channels == 3 ? 2 : 6;
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    chunk("IHDR", ihdr, sizeof ihdr);
    chunk("IDAT", packed.data(), packed.size());
    chunk("IEND", nullptr, 0);
    return out;
}

}  // namespace engine
