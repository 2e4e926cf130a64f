/*
 * Helpers for FastLZ tests: checked wrappers around the library, a separate decoder and a stream
 * writer. compress() and decompress() run the library on guarded buffers and record a test failure
 * if it writes outside them. parse() decodes a stream without the library and lists its
 * instructions, while StreamBuilder writes streams by hand, so either side can be compared with
 * the library.
 */
#include "FastlzTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fastlztest {

Bytes compress(int level, const Bytes& input) {
    GuardedBuffer out(compressBound(input.size()));
    const int size = fastlz_compress_level(level, input.data(), static_cast<int>(input.size()), out.data());
    EXPECT_TRUE(out.guardsIntact()) << "compressor wrote outside its " << out.size() << "-byte buffer";
    EXPECT_GE(size, 0);
    EXPECT_LE(static_cast<std::size_t>(size), out.size());
    return out.contents(static_cast<std::size_t>(size));
}

std::optional<Bytes> decompress(const Bytes& stream, std::size_t maxout) {
    GuardedBuffer out(maxout);
    const int size = fastlz_decompress(stream.data(), static_cast<int>(stream.size()), out.data(), out.capacity());
    EXPECT_TRUE(out.guardsIntact()) << "decoder wrote outside its " << maxout << "-byte buffer";
    EXPECT_GE(size, 0);
    EXPECT_LE(static_cast<std::size_t>(size), maxout);
    // Zero stands for a rejected stream, so a caller never gets an empty result as a success.
    if (size <= 0) return std::nullopt;
    return out.contents(static_cast<std::size_t>(size));
}

// On an error the output and instructions decoded so far stay in the result, so callers must look
// at error first.
Parsed parse(const Bytes& s) {
    Parsed p;
    if (s.empty()) {
        p.error = "empty stream";
        return p;
    }
    // The level sits in the top three bits of the first byte: 0x20 >> 5 is 1, which means level 2.
    p.level = (s[0] >> 5) + 1;
    if (p.level > 2) {
        p.error = "unknown level " + std::to_string(p.level);
        return p;
    }
    std::size_t ip = 0;
    bool first = true;
    while (ip < s.size()) {
        Instruction ins;
        ins.streamStart = ip;
        ins.outputStart = p.output.size();
        unsigned ctrl = s[ip++];
        // The level bits are masked off, so the first instruction is always read as a literal run.
        if (first) ctrl &= 31;
        first = false;
        if (ctrl < 32) {
            ins.length = ctrl + 1;
            // Written as a subtraction because ip never exceeds the size, so nothing can wrap
            // around.
            if (s.size() - ip < ins.length) {
                p.error = "literal run past the end";
                return p;
            }
            p.output.insert(p.output.end(), s.begin() + static_cast<std::ptrdiff_t>(ip),
                            s.begin() + static_cast<std::ptrdiff_t>(ip + ins.length));
            ip += ins.length;
        } else {
            ins.match = true;
            std::size_t code = (ctrl >> 5) - 1;
            // Code 6 means that more length follows. Level 1 adds one byte; level 2 goes on while
            // the byte is 255. At level 2 the bytes 255 and 10 give 6 + 265 = 271, a match of 274
            // bytes.
            if (code == 6) {
                for (;;) {
                    if (ip >= s.size()) {
                        p.error = "length byte past the end";
                        return p;
                    }
                    const std::uint8_t more = s[ip++];
                    code += more;
                    if (p.level == 1 || more != 255) break;
                }
            }
            if (ip >= s.size()) {
                p.error = "distance byte past the end";
                return p;
            }
            std::size_t distance = ((ctrl & 31u) << 8) + s[ip++];
            // At level 2 a distance with all 13 bits set is an escape: two more bytes, high one
            // first, are added to 8191.
            if (p.level == 2 && distance == 8191) {
                if (s.size() - ip < 2) {
                    p.error = "far distance past the end";
                    return p;
                }
                distance = 8191 + ((std::size_t{s[ip]} << 8) | s[ip + 1]);
                ip += 2;
                ins.far = true;
            }
            ins.length = code + 3;
            ins.offset = distance + 1;
            if (ins.offset > p.output.size()) {
                p.error = "match before the start of the output";
                return p;
            }
            const std::size_t from = p.output.size() - ins.offset;
            // Copied byte by byte because a match may overlap its own output: offset 1 and length
            // 5 repeat the last byte five times.
            for (std::size_t i = 0; i < ins.length; ++i) p.output.push_back(p.output[from + i]);
        }
        ins.streamLength = ip - ins.streamStart;
        p.instructions.push_back(ins);
    }
    return p;
}

StreamBuilder& StreamBuilder::literals(const Bytes& bytes) {
    // A control byte covers at most 32 literals, so 70 bytes become runs of 32, 32 and 6 with
    // control bytes 31, 31 and 5. Empty input adds nothing.
    for (std::size_t i = 0; i < bytes.size(); i += 32) {
        const std::size_t run = std::min<std::size_t>(32, bytes.size() - i);
        m_bytes.push_back(static_cast<std::uint8_t>(run - 1));
        m_bytes.insert(m_bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i),
                       bytes.begin() + static_cast<std::ptrdiff_t>(i + run));
    }
    return *this;
}

// distance is the stored value, one less than the offset parse() reports. length must be at least
// 3, or the subtraction wraps. Level 1 can hold lengths up to 264 and distances up to 8191. Length
// 9 at distance 300 gives the bytes 225, 0 and 44.
StreamBuilder& StreamBuilder::match(std::size_t length, std::size_t distance) {
    const std::size_t code = length - 3;
    // Exactly 8191 already needs the far form at level 2, since its short form is the escape
    // itself.
    const bool far = m_level == 2 && distance >= 8191;
    const std::size_t high = far ? 31 : distance >> 8;
    m_bytes.push_back(static_cast<std::uint8_t>(((code < 6 ? code + 1 : 7) << 5) | high));
    if (code >= 6) {
        std::size_t rest = code - 6;
        if (m_level == 2) {
            // The byte after this loop is below 255 and ends the length; a rest of exactly 255 is
            // written as 255, 0.
            for (; rest >= 255; rest -= 255) m_bytes.push_back(255);
        }
        m_bytes.push_back(static_cast<std::uint8_t>(rest));
    }
    if (far) {
        const std::size_t d16 = distance - 8191;
        m_bytes.push_back(255);
        m_bytes.push_back(static_cast<std::uint8_t>(d16 >> 8));
        m_bytes.push_back(static_cast<std::uint8_t>(d16));
    } else {
        m_bytes.push_back(static_cast<std::uint8_t>(distance));
    }
    return *this;
}

// Appended unchecked, so a test can also write broken or cut-off instructions.
StreamBuilder& StreamBuilder::raw(const Bytes& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

Bytes StreamBuilder::build() const {
    Bytes out = m_bytes;
    // The level is put into a copy, so the builder can be extended and built again. The first
    // instruction should be a literal run, whose top three bits are still clear.
    if (!out.empty()) out[0] = static_cast<std::uint8_t>(out[0] | ((m_level - 1) << 5));
    return out;
}

Bytes readFile(const std::string& path, bool* ok) {
    // ok must not be null; it tells a file that could not be opened from one that is empty, as
    // both return no bytes.
    std::ifstream in(path, std::ios::binary);
    *ok = static_cast<bool>(in);
    if (!in) return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fastlztest
