/*
 * Turns bytes into Base64 text and back, three bytes against four characters. Both directions
 * gather a group of bits in one unsigned value and shift pieces out of it. kAlphabet maps 6-bit
 * values to characters and valueOf does the reverse, so the two must agree.
 */
#include "state/base64.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string base64_encode(const unsigned char* bytes, unsigned int n) {
    std::string out;
    if (!bytes) return out;
    // The exact padded length: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((static_cast<size_t>(n) + 2) / 3 * 4);
    unsigned int i = 0;
    for (; i + 2 < n; i += 3) {
        // Bytes 4D 61 6E split into 19, 22, 5 and 46, which is "TWFu".
        const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    if (n - i == 1) {
        // The absent bytes count as zero bits: 4D alone gives 19 and 16, so "TQ==".
        const unsigned v = bytes[i] << 16;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += "==";
    } else if (n - i == 2) {
        const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += '=';
    }
    return out;
}

std::string base64_decode(const std::string& text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    unsigned group = 0;
    int count = 0;
    for (unsigned char c : text) {
        const int v = valueOf(c);
        if (v < 0) break;  // "=" or any other character ends the text
        group = group << 6 | static_cast<unsigned>(v);
        if (++count == 4) {
            out += static_cast<char>(group >> 16 & 0xFF);
            out += static_cast<char>(group >> 8 & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    // A short group has filler bits below its bytes, 4 after two characters and 2 after three:
    // "TQ" is 1232, and 1232 >> 4 = 77 (4D). A single leftover character holds only 6 bits and
    // yields nothing.
    if (count == 2) {
        out += static_cast<char>(group >> 4 & 0xFF);
    } else if (count == 3) {
        out += static_cast<char>(group >> 10 & 0xFF);
        out += static_cast<char>(group >> 2 & 0xFF);
    }
    return out;
}
