// Streams from the network may be anything: every damaged one returns 0 and stays inside its buffers.
#include <gtest/gtest.h>

#include <string>

#include "FastlzTestKit.h"

using namespace fastlztest;

namespace {

// Gives 584 bytes: 284 of phrases that differ only in a number, then a run of 300 equal signs. The
// repeated words and the run make both levels emit literals and matches, and the run is longer
// than the 264 bytes one level 1 match can hold.
Bytes textLike() {
    std::string s;
    for (int i = 0; i < 12; ++i) s += "wave " + std::to_string(i * 37) + " spawns drones; ";
    s += std::string(300, '=');
    return Bytes(s.begin(), s.end());
}

// Only the guards are checked, not the body, because the decoder may have written good output
// before it meets the damage.
void expectRejected(const Bytes& stream, std::size_t maxout) {
    GuardedBuffer out(maxout);
    EXPECT_EQ(fastlz_decompress(stream.data(), static_cast<int>(stream.size()), out.data(), out.capacity()), 0);
    EXPECT_TRUE(out.guardsIntact());
}

TEST(FastlzDamage, TruncatedAtEveryByte) {
    struct Case {
        std::string name;
        Bytes stream;
    };
    const Bytes text = textLike();
    // The far match has 9000 bytes behind it and reaches back 8492. Its length of 600 takes three
    // length bytes (3 + 6 + 255 + 255 + 81), so the match fills seven stream bytes and can be cut
    // at six places inside.
    const std::vector<Case> cases = {
        {"ours at level 1", compress(1, text)},
        {"ours at level 2", compress(2, text)},
        {"far match with long length",
         StreamBuilder(2).literals(noise(9000, 3)).match(600, 8191 + 300).match(4, 2).build()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed whole = parse(c.stream);
        ASSERT_EQ(whole.error, "");
        ASSERT_GT(whole.instructions.size(), 2u);
        // `nextBoundary` is the end of the last whole instruction at or before the cut, and
        // `produced` the output up to there. With three literals (4 stream bytes) and a short near
        // match (2 bytes), cut 4 must decode to 3 bytes, while cut 5 leaves the boundary at 4 and
        // must be refused.
        std::size_t nextBoundary = 0, produced = 0;
        std::size_t insIndex = 0;
        for (std::size_t cut = 1; cut < c.stream.size(); ++cut) {
            // Where the cut falls after whole instructions, the prefix is itself a valid stream.
            while (insIndex < whole.instructions.size() &&
                   whole.instructions[insIndex].streamStart + whole.instructions[insIndex].streamLength <= cut) {
                produced += whole.instructions[insIndex].length;
                nextBoundary = whole.instructions[insIndex].streamStart + whole.instructions[insIndex].streamLength;
                ++insIndex;
            }
            const Bytes prefix(c.stream.begin(), c.stream.begin() + static_cast<std::ptrdiff_t>(cut));
            // Room for the whole output is given at every cut, so a refusal can't come from a full
            // buffer.
            const auto out = decompress(prefix, whole.output.size());
            if (cut == nextBoundary) {
                ASSERT_TRUE(out.has_value()) << "cut at " << cut;
                EXPECT_EQ(*out, Bytes(whole.output.begin(), whole.output.begin() + static_cast<std::ptrdiff_t>(produced)));
            } else {
                EXPECT_FALSE(out.has_value()) << "cut inside an instruction at " << cut;
            }
        }
    }
}

TEST(FastlzDamage, MatchBeforeTheStartOfTheOutput) {
    struct Case {
        const char* name;
        Bytes stream;
    };
    // A match needs distance + 1 bytes already written. Four literals with distance 4 need five,
    // and in the last case 3 + 10 = 13 bytes stand where distance 13 needs 14.
    const Case cases[] = {
        {"one literal, distance 1", StreamBuilder(1).literals({'a'}).match(3, 1).build()},
        {"four literals, distance 4", StreamBuilder(2).literals({1, 2, 3, 4}).match(5, 4).build()},
        {"level 1 largest distance early", StreamBuilder(1).literals(noise(100, 1)).match(3, 8191).build()},
        {"nearest far early", StreamBuilder(2).literals(noise(8191, 1)).match(5, 8191).build()},
        {"farthest far early", StreamBuilder(2).literals(noise(70000, 1)).match(5, 8191 + 65535).build()},
        {"later match reaching back too far",
         StreamBuilder(2).literals({1, 2, 3}).match(10, 2).match(3, 13).build()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The room exceeds what any of these streams would produce, which leaves the reach as the
        // only reason to refuse.
        expectRejected(c.stream, 200000);
    }
    // The same shapes one byte nearer are fine.
    EXPECT_TRUE(decompress(StreamBuilder(2).literals({1, 2, 3, 4}).match(5, 3).build(), 9).has_value());
    EXPECT_TRUE(decompress(StreamBuilder(2).literals({1, 2, 3}).match(10, 2).match(3, 12).build(), 16).has_value());
}

TEST(FastlzDamage, OutputPastMaxout) {
    const Bytes text = textLike();
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        const Bytes stream = compress(level, text);
        for (std::size_t maxout = 1; maxout < text.size(); ++maxout) expectRejected(stream, maxout);
        ASSERT_TRUE(decompress(stream, text.size()).has_value());
    }
    // A literal run longer than the room.
    expectRejected(StreamBuilder(1).literals(noise(10, 2)).build(), 5);
    // A match of five million bytes, and a length that never ends: the count must not run away.
    Bytes manyMore(20000, 255);
    // The zero ends the chain of length bytes, giving 9 + 20000 * 255 = 5,100,009 bytes against
    // room for 1,048,576.
    manyMore.push_back(0);
    expectRejected(StreamBuilder(2).literals({'x'}).raw({0xE0}).raw(manyMore).raw({0}).build(), 1 << 20);
    // Here the room, 8,388,608 bytes, is larger than the length counted so far, so it is the end
    // of the input inside the length bytes that must stop the decoder.
    expectRejected(StreamBuilder(2).literals({'x'}).raw({0xE0}).raw(Bytes(20000, 255)).build(), 8 << 20);
}

TEST(FastlzDamage, UnknownLevel) {
    const Bytes good = compress(2, textLike());
    for (int levelBits = 2; levelBits < 8; ++levelBits) {
        SCOPED_TRACE(levelBits + 1);
        Bytes stream = good;
        // Keeps the low five bits, the first literal run's length, so that only the level changes;
        // level bits 2 to 7 stand for levels 3 to 8.
        stream[0] = static_cast<std::uint8_t>((stream[0] & 31) | (levelBits << 5));
        GuardedBuffer out(4096);
        EXPECT_EQ(fastlz_decompress(stream.data(), static_cast<int>(stream.size()), out.data(), out.capacity()), 0);
        EXPECT_TRUE(out.untouched());
    }
}

TEST(FastlzDamage, BadArguments) {
    const Bytes good = compress(1, textLike());
    const int n = static_cast<int>(good.size());
    // One buffer serves all the calls, so a write by any of them shows in the final check.
    GuardedBuffer out(4096);
    EXPECT_EQ(fastlz_decompress(nullptr, n, out.data(), out.capacity()), 0);
    EXPECT_EQ(fastlz_decompress(good.data(), 0, out.data(), out.capacity()), 0);
    EXPECT_EQ(fastlz_decompress(good.data(), -5, out.data(), out.capacity()), 0);
    EXPECT_EQ(fastlz_decompress(good.data(), n, out.data(), 0), 0);
    EXPECT_EQ(fastlz_decompress(good.data(), n, out.data(), -1), 0);
    EXPECT_EQ(fastlz_decompress(good.data(), n, nullptr, 4096), 0);
    EXPECT_EQ(fastlz_compress_level(2, good.data(), -1, out.data()), 0);
    EXPECT_TRUE(out.untouched());
}

}  // namespace
