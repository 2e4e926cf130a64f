#include "engine/data/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int8_t kInvalid = -1;
constexpr int8_t kSpace = -2;
constexpr int8_t kPad = -3;

constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = kInvalid;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    t[' '] = t['\t'] = t['\n'] = t['\r'] = t['\f'] = t['\v'] = kSpace;
    t['='] = kPad;
    return t;
}

constexpr std::array<int8_t, 256> kTable = makeTable();

}  // namespace

std::string base64Encode(const uint8_t* bytes, size_t size) {
    std::string out;
    if (!bytes || size == 0) return out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = size - i;
    if (rest == 1) {
        const uint32_t n = uint32_t{bytes[i]} << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string base64Encode(std::string_view bytes) {
    return base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool base64Decode(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    // The output can never exceed three quarters of the input, so this reserve is backed by it.
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int inGroup = 0;        // sextets collected in the current group
    int pads = 0;           // '=' seen in the current group
    bool finished = false;  // a padded group closed the data
    for (const char ch : text) {
        const int8_t v = kTable[static_cast<unsigned char>(ch)];
        if (v == kSpace) continue;
        if (v == kInvalid || finished) {
            out.clear();
            return false;
        }
        if (v == kPad) {
            // Padding only in the third or fourth place of a group.
            if (inGroup + pads < 2) {
                out.clear();
                return false;
            }
            ++pads;
            if (inGroup + pads == 4) {
                // "xx==" or "xxx=".
                if (inGroup == 2) {
                    out.push_back(static_cast<uint8_t>(group >> 4));
                } else {
                    out.push_back(static_cast<uint8_t>(group >> 10));
                    out.push_back(static_cast<uint8_t>(group >> 2));
                }
                finished = true;
            }
            continue;
        }
        if (pads > 0) {  // a letter after '=' inside a group
            out.clear();
            return false;
        }
        group = (group << 6) | static_cast<uint32_t>(v);
        if (++inGroup == 4) {
            out.push_back(static_cast<uint8_t>(group >> 16));
            out.push_back(static_cast<uint8_t>(group >> 8));
            out.push_back(static_cast<uint8_t>(group));
            group = 0;
            inGroup = 0;
        }
    }
    // A group cut short (with or without part of its padding) is bad length.
    if (!finished && (inGroup != 0 || pads != 0)) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
