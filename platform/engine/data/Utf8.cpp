/*
 * Converts between UTF-8 bytes and code points. Encoding picks one to four bytes by the size of
 * the code point, while decoding reads the length from the lead byte and then checks the result.
 * Broken input costs a replacement character and decoding goes on, except at a truncated end,
 * where it stops.
 */
#include "engine/data/Utf8.h"

#include <cstdint>

namespace engine {

// The value is not checked, so the caller passes a valid code point. U+20AC takes the three-byte
// branch: 0x20AC >> 12 is 2, giving E2, and the two lower groups of six bits give 82 and AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) appendUtf8(out, c);
    return out;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    // The byte count is an upper bound, since an output element uses up at least one byte.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<uint8_t>(s[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        // min is the smallest value that needs this length; a smaller result means an overlong
        // form.
        if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from F8 up, lands here.
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        if (s.size() - i <= static_cast<size_t>(extra)) {  // truncated at the end
            out.push_back(kReplacementCharacter);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<uint8_t>(s[i + k]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are refused. One byte is skipped,
        // not the whole sequence, so a valid character right after a bad lead survives; C0 80
        // therefore gives two replacements.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine
