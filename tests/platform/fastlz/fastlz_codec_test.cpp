// Compression and decoding of well-formed data: edge sizes, runs, distances and length steps.
#include <gtest/gtest.h>

#include <string>

#include "FastlzTestKit.h"

using namespace fastlztest;

namespace {

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Round trip through our decoder and through the independent reader; returns what the reader saw.
Parsed roundTrip(int level, const Bytes& input, Bytes* streamOut = nullptr) {
    const Bytes stream = compress(level, input);
    const auto out = decompress(stream, input.size());
    EXPECT_TRUE(out.has_value());
    if (out) {
        EXPECT_EQ(*out, input);
    }
    Parsed parsed = parse(stream);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.level, level);
    EXPECT_EQ(parsed.output, input);
    if (streamOut) *streamOut = stream;
    return parsed;
}

TEST(FastlzCompress, EmptyInputMakesAnEmptyStream) {
    for (const int level : {1, 2}) {
        GuardedBuffer out(66);
        const std::uint8_t dummy = 0;
        EXPECT_EQ(fastlz_compress_level(level, &dummy, 0, out.data()), 0);
        EXPECT_TRUE(out.untouched());
    }
    GuardedBuffer out(16);
    const std::uint8_t dummy = 0;
    EXPECT_EQ(fastlz_decompress(&dummy, 0, out.data(), out.capacity()), 0);
    EXPECT_TRUE(out.untouched());
}

TEST(FastlzCompress, UnknownLevelWritesNothing) {
    const Bytes input = noise(100, 1);
    for (const int level : {0, 3, -1, 100}) {
        SCOPED_TRACE(level);
        GuardedBuffer out(compressBound(input.size()));
        EXPECT_EQ(fastlz_compress_level(level, input.data(), static_cast<int>(input.size()), out.data()), 0);
        EXPECT_TRUE(out.untouched());
    }
}

TEST(FastlzCompress, OneToThreeBytesAreOneLiteralRun) {
    for (const int level : {1, 2}) {
        for (std::size_t n = 1; n <= 3; ++n) {
            SCOPED_TRACE("level " + std::to_string(level) + ", " + std::to_string(n) + " bytes");
            const Bytes input(n, 0x7F);  // a repeated byte must still stay literal this short
            Bytes expected{static_cast<std::uint8_t>(((level - 1) << 5) | (n - 1))};
            expected.insert(expected.end(), input.begin(), input.end());
            Bytes stream;
            roundTrip(level, input, &stream);
            EXPECT_EQ(stream, expected);
        }
    }
}

TEST(FastlzCompress, IncompressibleDataGrowsOnlyByItsRunHeaders) {
    for (const std::size_t n : {4u, 31u, 32u, 33u, 64u, 65u, 1000u, 65536u, 300000u}) {
        for (const int level : {1, 2}) {
            SCOPED_TRACE(std::to_string(n) + " bytes at level " + std::to_string(level));
            Bytes stream;
            roundTrip(level, noise(n, static_cast<std::uint32_t>(n)), &stream);
            // Never worse than coding everything as literal runs of 32.
            EXPECT_LE(stream.size(), n + (n + 31) / 32);
        }
    }
}

TEST(FastlzCompress, LongRunsShrinkToAFewInstructions) {
    struct Case {
        const char* name;
        Bytes input;
    };
    Bytes pairs;
    for (int i = 0; i < 70000; ++i) pairs.push_back(static_cast<std::uint8_t>(i & 1 ? 'b' : 'a'));
    const Case cases[] = {{"100000 zeros", Bytes(100000, 0)}, {"70000 of ab", pairs},
                          {"noise, zeros, noise", concat({noise(500, 3), Bytes(40000, 0), noise(500, 4)})}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes l1, l2;
        roundTrip(1, c.input, &l1);
        const Parsed p2 = roundTrip(2, c.input, &l2);
        // Level 1 needs a match per 264 bytes; level 2 codes a run in one match.
        EXPECT_LE(l1.size(), c.input.size() / 80 + 1100);
        EXPECT_LE(l2.size(), c.input.size() / 200 + 1100);
        std::size_t longest = 0;
        for (const auto& ins : p2.instructions) longest = std::max(longest, ins.match ? ins.length : 0);
        EXPECT_GT(longest, 30000u) << "level 2 should code a long run as one match";
    }
}

// A 24-byte block repeated `offset` bytes later across zeros, which keep the block's positions in the
// hash table however far apart the copies are.
TEST(FastlzCompress, MatchesReachTheLargestNearDistanceThenGoFar) {
    struct Case {
        int level;
        std::size_t offset;
        bool found;
        bool far;
    };
    const Case cases[] = {
        {1, 8192, true, false},  {1, 8193, false, false}, {2, 8191, true, false},
        {2, 8192, true, true},   {2, 20000, true, true},  {2, 73727, true, true},
        {2, 73728, false, false},
    };
    Bytes block = noise(24, 77);
    for (auto& b : block) b |= 1;  // keep it apart from the zeros
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", offset " + std::to_string(c.offset));
        const Bytes input = concat({block, Bytes(c.offset - block.size(), 0), block, noise(16, 5)});
        const Parsed p = roundTrip(c.level, input);
        bool found = false;
        for (const auto& ins : p.instructions) {
            if (ins.match && ins.outputStart == c.offset) {
                found = true;
                EXPECT_EQ(ins.length, block.size());
                EXPECT_EQ(ins.offset, c.offset);
                EXPECT_EQ(ins.far, c.far);
                // Far costs two more bytes than near.
                EXPECT_EQ(ins.streamLength, (c.far ? 5u : 3u));
            }
        }
        EXPECT_EQ(found, c.found);
    }
}

// A block of exactly `length` bytes copied once: the match must be coded with exactly that length.
TEST(FastlzCompress, LengthsAcrossThe255Steps) {
    for (const std::size_t length : {3u, 4u, 8u, 9u, 10u, 263u, 264u, 265u, 518u, 519u, 520u, 773u, 5000u}) {
        SCOPED_TRACE("length " + std::to_string(length));
        const Bytes block = noise(length, 11);
        Bytes gap = noise(40, 12), tail = noise(8, 13);
        tail[0] = static_cast<std::uint8_t>(gap[0] ^ 0x55);  // the copy ends where the block does
        const Bytes input = concat({block, gap, block, tail});

        const Parsed p2 = roundTrip(2, input);
        std::size_t matches = 0;
        for (const auto& ins : p2.instructions) {
            if (!ins.match || ins.offset != length + gap.size()) continue;
            ++matches;
            EXPECT_EQ(ins.length, length);
            const std::size_t code = length - 3;
            const std::size_t extra = code < 6 ? 0 : 1 + (code - 6) / 255;
            EXPECT_EQ(ins.streamLength, 2 + extra);
        }
        EXPECT_EQ(matches, 1u);

        // Level 1 stops at 264 and carries on with more matches.
        const Parsed p1 = roundTrip(1, input);
        std::size_t covered = 0;
        for (const auto& ins : p1.instructions) {
            if (!ins.match || ins.offset != length + gap.size()) continue;
            EXPECT_LE(ins.length, 264u);
            covered += ins.length;
        }
        // What is left past the last full step may be too short for a match.
        EXPECT_GE(covered + 2, length);
        EXPECT_LE(covered, length);
    }
}

TEST(FastlzDecompress, ReadsEveryMatchForm) {
    const Bytes head = noise(73727, 21);
    struct Case {
        const char* name;
        int level;
        std::size_t length;
        std::size_t distance;
    };
    const Case cases[] = {
        {"level 1 near at its largest distance", 1, 10, 8191},
        {"level 1 longest", 1, 264, 100},
        {"level 2 largest near", 2, 10, 8190},
        {"level 2 nearest far", 2, 10, 8191},
        {"level 2 farthest", 2, 10, 8191 + 65535},
        {"level 2 length 264 (255 then 0)", 2, 264, 5},
        {"level 2 length 520 (255, 255, 1)", 2, 520, 70000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = StreamBuilder(c.level).literals(head).match(c.length, c.distance).build();
        Bytes expected = head;
        const std::size_t from = head.size() - c.distance - 1;
        for (std::size_t i = 0; i < c.length; ++i) expected.push_back(expected[from + i]);
        const auto out = decompress(stream, expected.size());
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(*out, expected);
    }
}

TEST(FastlzDecompress, OverlappingMatchesRepeatForwards) {
    struct Case {
        int level;
        std::size_t length;
        std::size_t distance;
    };
    for (const Case c : {Case{1, 10, 2}, Case{2, 10, 2}, Case{1, 264, 0}, Case{2, 100000, 0}, Case{2, 1000, 1}}) {
        SCOPED_TRACE("length " + std::to_string(c.length) + ", distance " + std::to_string(c.distance));
        const Bytes seed{'a', 'b', 'c'};
        const Bytes stream = StreamBuilder(c.level).literals(seed).match(c.length, c.distance).build();
        Bytes expected = seed;
        for (std::size_t i = 0; i < c.length; ++i) expected.push_back(expected[expected.size() - c.distance - 1]);
        const auto out = decompress(stream, expected.size());
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(*out, expected);
    }
}

}  // namespace
