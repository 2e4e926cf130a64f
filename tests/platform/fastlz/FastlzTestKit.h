#pragma once
// Helpers for the codec tests: guarded buffers, deterministic data, and a reader of the wire format
// written apart from the codec so that a fault shared by our encoder and decoder cannot hide.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fastlz.h"

namespace fastlztest {

using Bytes = std::vector<std::uint8_t>;

// A buffer with guard bytes on both sides, to prove the codec writes only inside it.
class GuardedBuffer {
public:
    static constexpr std::size_t kGuard = 64;
    static constexpr std::uint8_t kFill = 0xA5;

    explicit GuardedBuffer(std::size_t size) : m_size(size), m_bytes(size + 2 * kGuard, kFill) {}

    std::uint8_t* data() { return m_bytes.data() + kGuard; }
    std::size_t size() const { return m_size; }
    int capacity() const { return static_cast<int>(m_size); }
    Bytes contents(std::size_t count) const {
        return Bytes(m_bytes.begin() + kGuard, m_bytes.begin() + kGuard + static_cast<std::ptrdiff_t>(count));
    }
    bool guardsIntact() const {
        for (std::size_t i = 0; i < kGuard; ++i) {
            if (m_bytes[i] != kFill || m_bytes[kGuard + m_size + i] != kFill) return false;
        }
        return true;
    }
    // True when nothing at all was written, guards or body.
    bool untouched() const {
        for (const std::uint8_t b : m_bytes) {
            if (b != kFill) return false;
        }
        return true;
    }

private:
    std::size_t m_size;
    Bytes m_bytes;
};

// What the library promises to need at most.
inline std::size_t compressBound(std::size_t length) {
    const std::size_t bound = length + length / 20;
    return bound < 66 ? 66 : bound;
}

// Deterministic bytes with no structure (an LCG's high bits).
inline Bytes noise(std::size_t count, std::uint32_t seed) {
    Bytes out(count);
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (auto& b : out) {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 23);
    }
    return out;
}

// Compresses into a buffer of exactly the promised size; fails the calling test on a guard breach.
Bytes compress(int level, const Bytes& input);
// Decompresses with room for `maxout` bytes; nullopt when the codec returns 0.
std::optional<Bytes> decompress(const Bytes& stream, std::size_t maxout);

// One instruction as the wire format describes it.
struct Instruction {
    bool match = false;
    std::size_t streamStart = 0;   // offset of its control byte
    std::size_t streamLength = 0;  // bytes it takes in the stream
    std::size_t outputStart = 0;   // where its bytes land in the output
    std::size_t length = 0;        // bytes it produces
    std::size_t offset = 0;        // match: how far back it starts (distance + 1)
    bool far = false;              // match: level 2 far form
};

struct Parsed {
    int level = 0;
    std::vector<Instruction> instructions;
    Bytes output;
    std::string error;  // empty when the whole stream read cleanly
};

// Reads a stream of either level, instruction by instruction, without the codec.
Parsed parse(const Bytes& stream);

// Builds streams by hand, for the cases an honest compressor never makes.
class StreamBuilder {
public:
    explicit StreamBuilder(int level) : m_level(level) {}
    StreamBuilder& literals(const Bytes& bytes);
    // A match coded exactly as given: length and distance as on the wire (distance = offset - 1).
    StreamBuilder& match(std::size_t length, std::size_t distance);
    StreamBuilder& raw(const Bytes& bytes);
    Bytes build() const;

private:
    int m_level;
    Bytes m_bytes;
};

Bytes readFile(const std::string& path, bool* ok);

}  // namespace fastlztest
