// Compression and decoding of well-formed data: edge sizes, runs, distances and length steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Bytes a match's length takes beyond its control and distance bytes.
std::size_t lengthBytes(int level, std::size_t length) {
    const std::size_t code = length - 3;
    if (code < 6) return 0;
    return level == 1 ? 1 : 1 + (code - 6) / 255;
}

// A block of `length` bytes copied once. One probe per position may miss the block's first few
// positions, so the match may start a little late; it must still end with the block and code its
// length as the format says.
TEST(FastlzCompress, LengthsAcrossThe255Steps) {
    constexpr std::size_t kLateStart = 8;
    for (const std::size_t length : {3u, 4u, 8u, 9u, 10u, 261u, 262u, 263u, 264u, 265u, 266u, 267u, 516u, 517u,
                                     518u, 519u, 520u, 521u, 522u, 523u, 524u, 525u, 526u, 771u, 772u, 773u, 774u, 775u, 5000u}) {
        SCOPED_TRACE("length " + std::to_string(length));
        const Bytes block = noise(length, 11);
        Bytes gap = noise(40, 12), tail = noise(8, 13);
        tail[0] = static_cast<std::uint8_t>(gap[0] ^ 0x55);  // the copy ends where the block does
        const Bytes input = concat({block, gap, block, tail});
        const std::size_t copyStart = block.size() + gap.size(), copyEnd = copyStart + length;

        const Parsed p2 = roundTrip(2, input);
        std::size_t matches = 0;
        for (const auto& ins : p2.instructions) {
            if (!ins.match || ins.offset != copyStart) continue;
            ++matches;
            EXPECT_EQ(ins.outputStart + ins.length, copyEnd);
            EXPECT_LE(ins.outputStart, copyStart + (length > kLateStart + 3 ? kLateStart : 0));
            EXPECT_EQ(ins.streamLength, 2 + lengthBytes(2, ins.length));
        }
        EXPECT_EQ(matches, 1u);

        // Level 1 stops at 264 and carries on with more matches at the same distance.
        const Parsed p1 = roundTrip(1, input);
        std::size_t covered = 0, last = 0;
        for (const auto& ins : p1.instructions) {
            if (!ins.match || ins.offset != copyStart) continue;
            EXPECT_GE(ins.length, 3u);
            EXPECT_LE(ins.length, 264u);
            EXPECT_EQ(ins.streamLength, 2 + lengthBytes(1, ins.length));
            if (covered > 0) {
                EXPECT_EQ(ins.outputStart, last) << "pieces of one copy follow each other";
            }
            covered += ins.length;
            last = ins.outputStart + ins.length;
        }
        EXPECT_EQ(last, copyEnd);
        EXPECT_GE(covered + (length > kLateStart + 3 ? kLateStart : 0), length);
    }
}

// A run is found from its second byte whatever the table holds, so its length is exact: the match
// covers all but the first byte, and its length bytes step at 9 and every 255 after it.
TEST(FastlzCompress, RunLengthsAtEveryStep) {
    for (const std::size_t match : {3u, 8u, 9u, 10u, 263u, 264u, 265u, 518u, 519u, 520u, 773u, 774u, 100000u}) {
        SCOPED_TRACE("match of " + std::to_string(match));
        const Bytes input = concat({Bytes(match + 1, 0), Bytes{1, 2, 3}});
        const Parsed p2 = roundTrip(2, input);
        ASSERT_GE(p2.instructions.size(), 2u);
        const Instruction& m = p2.instructions[1];
        EXPECT_TRUE(m.match);
        EXPECT_EQ(m.outputStart, 1u);
        EXPECT_EQ(m.offset, 1u);
        EXPECT_EQ(m.length, match);
        EXPECT_EQ(m.streamLength, 2 + lengthBytes(2, match));

        const Parsed p1 = roundTrip(1, input);
        std::size_t covered = 0, pieces = 0;
        for (const auto& ins : p1.instructions) {
            if (!ins.match) continue;
            EXPECT_EQ(ins.outputStart, 1 + covered);
            EXPECT_EQ(ins.streamLength, 2 + lengthBytes(1, ins.length));
            covered += ins.length;
            ++pieces;
        }
        EXPECT_EQ(covered, match);
        EXPECT_EQ(pieces, (match + 263) / 264);
    }
}

// The library's decoder wants one byte to spare after a far match's distance, so it refuses a stream
// that ends in one; its own compressor always ends in literals, and ours must too, at both levels.
TEST(FastlzCompress, StreamsEndInALiteralRun) {
    struct Case {
        const char* name;
        Bytes input;
        bool farBeforeTheEnd;  // level 2 must still find the far copy just before the last literals
    };
    Bytes block = noise(64, 31), longBlock = noise(600, 32);
    const std::vector<Case> cases = {
        {"far copy at the very end", concat({block, noise(20000, 33), block}), true},
        {"long far copy at the very end", concat({longBlock, noise(30000, 34), longBlock}), true},
        {"farthest copy at the very end", concat({block, Bytes(73727 - 64, 0), block}), true},
        {"near copy at the very end", concat({block, noise(100, 35), block}), false},
        {"run to the very end", concat({noise(10, 36), Bytes(5000, 0)}), false},
        {"four equal bytes", Bytes(4, 7), false},
        {"five equal bytes", Bytes(5, 7), false},
    };
    for (const auto& c : cases) {
        for (const int level : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(level));
            const Parsed p = roundTrip(level, c.input);
            ASSERT_FALSE(p.instructions.empty());
            EXPECT_FALSE(p.instructions.back().match) << "the stream ends in a match";
            if (level == 2 && c.farBeforeTheEnd) {
                ASSERT_GE(p.instructions.size(), 2u);
                const Instruction& beforeLast = p.instructions[p.instructions.size() - 2];
                EXPECT_TRUE(beforeLast.match && beforeLast.far);
            }
        }
    }
}

// Inputs up to 200 KB made of noise, zero runs and copies from near and far back: every stream at
// both levels reads back and ends in literals, and far matches do occur.
TEST(FastlzCompress, SampledInputsEndInLiteralsAtBothLevels) {
    std::uint32_t state = 2026;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    std::size_t farMatches = 0;
    for (int sample = 0; sample < 30; ++sample) {
        const std::size_t target = 1 + next() % 200000;
        Bytes input;
        while (input.size() < target) {
            const std::uint32_t kind = next() % 4;
            if (kind == 0 || input.size() < 16) {
                const Bytes piece = noise(1 + next() % 300, next());
                input.insert(input.end(), piece.begin(), piece.end());
            } else if (kind == 1) {
                input.insert(input.end(), 1 + next() % 200, static_cast<std::uint8_t>(next()));
            } else {
                // A copy from up to 80 KB back, so some land beyond the near reach.
                const std::size_t back = 1 + next() % std::min<std::size_t>(input.size(), kind == 2 ? 8000 : 80000);
                const std::size_t from = input.size() - back, len = 3 + next() % 400;
                for (std::size_t i = 0; i < len; ++i) input.push_back(input[from + i]);
            }
        }
        for (const int level : {1, 2}) {
            SCOPED_TRACE("sample " + std::to_string(sample) + " of " + std::to_string(input.size()) + " bytes at level " +
                         std::to_string(level));
            const Parsed p = roundTrip(level, input);
            ASSERT_FALSE(p.instructions.empty());
            EXPECT_FALSE(p.instructions.back().match);
            for (const auto& ins : p.instructions) farMatches += ins.far ? 1 : 0;
        }
    }
    EXPECT_GT(farMatches, 0u);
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

// Every period from 1 to 17 bytes, short and long, with exactly the room needed and with room to
// spare (the decoder copies in words when it has room).
TEST(FastlzDecompress, OverlappingMatchesRepeatForwards) {
    struct Case {
        int level;
        std::size_t length;
        std::size_t distance;
    };
    std::vector<Case> cases = {{1, 10, 2}, {2, 10, 2}, {1, 264, 0}, {2, 100000, 0}, {2, 1000, 1}};
    for (std::size_t distance = 0; distance <= 16; ++distance) {
        for (const std::size_t length : {3u, 8u, 15u, 16u, 17u, 23u, 100u, 264u}) cases.push_back({1, length, distance});
        cases.push_back({2, 5000, distance});
    }
    const Bytes seed = noise(40, 9);
    for (const Case c : cases) {
        for (const std::size_t spare : {0u, 300u}) {
            SCOPED_TRACE("level " + std::to_string(c.level) + ", length " + std::to_string(c.length) + ", distance " +
                         std::to_string(c.distance) + ", spare room " + std::to_string(spare));
            const Bytes stream = StreamBuilder(c.level).literals(seed).match(c.length, c.distance).build();
            Bytes expected = seed;
            for (std::size_t i = 0; i < c.length; ++i) expected.push_back(expected[expected.size() - c.distance - 1]);
            const auto out = decompress(stream, expected.size() + spare);
            ASSERT_TRUE(out.has_value());
            EXPECT_EQ(*out, expected);
        }
    }
}

}  // namespace
