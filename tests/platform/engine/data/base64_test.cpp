/*
 * Checks the Base64 encoder and decoder against known pairs, byte round trips, embedded whitespace
 * and damaged input. The decoder returns success as a bool and the bytes through a vector, and a
 * refusal must leave that vector empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Base64.h"
#include "engine/system/Random.h"

namespace {

// Turns the decoded bytes into a string for easy comparison. The status is written through ok
// without a check, so the pointer must not be null.
std::string decodeText(std::string_view text, bool* ok) {
    std::vector<uint8_t> out;
    *ok = engine::base64Decode(text, out);
    return std::string(out.begin(), out.end());
}

// The pairs cover each group ending: one leftover byte gives "==", two give "=", and a full group
// of three gives no padding.
TEST(Base64, KnownVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"2000", "MjAwMA=="},
        {"5", "NQ=="},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(engine::base64Encode(plain), encoded);
        bool ok = false;
        EXPECT_EQ(decodeText(encoded, &ok), plain);
        EXPECT_TRUE(ok) << encoded;
    }
}

TEST(Base64, RoundTripsEveryByteAndEveryLength) {
    // A fixed seed keeps the bytes the same from run to run, so a failing length can be
    // reproduced.
    engine::Random::seed(7);
    for (size_t len = 0; len < 300; ++len) {
        std::vector<uint8_t> bytes(len);
        for (auto& b : bytes) b = static_cast<uint8_t>(engine::Random::next() & 0xff);
        const std::string text = engine::base64Encode(bytes.data(), bytes.size());
        EXPECT_EQ(text.size() % 4, 0u);
        std::vector<uint8_t> back;
        ASSERT_TRUE(engine::base64Decode(text, back)) << len;
        ASSERT_EQ(back, bytes) << len;
    }
    // Random bytes need not include each value, so this pass puts all 256 through once.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> back;
    ASSERT_TRUE(engine::base64Decode(engine::base64Encode(all.data(), all.size()), back));
    EXPECT_EQ(back, all);
}

TEST(Base64, WhitespaceIsSkipped) {
    bool ok = false;
    EXPECT_EQ(decodeText("  Zm9v\n YmFy\r\n", &ok), "foobar");
    EXPECT_TRUE(ok);
    EXPECT_EQ(decodeText("Zm\t8=", &ok), "fo");
    EXPECT_TRUE(ok);
}

TEST(Base64, DamageIsRefusedWithAnEmptyOutput) {
    const char* damaged[] = {
        "Zm9",       // short group
        "Z",         // one character
        "Zm9vY",     // dangling character
        "Zg=",       // padding cut short
        "Z===",      // too much padding
        "====",      // padding only
        "=Zm9",      // padding first
        "Zg==Zg==",  // data after the end
        "Zg==x",     // data after the end
        "Zm=v",      // a letter after padding inside a group
        "Zm9v!",     // bad character
        "Zm9-",      // URL alphabet is not ours
        "Zm9_",
        "Zm\x80v",  // non-ASCII
    };
    for (const char* text : damaged) {
        // The vector starts filled, so an empty result proves that the decoder cleared it and did
        // not merely leave it alone.
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_FALSE(engine::base64Decode(text, out)) << text;
        EXPECT_TRUE(out.empty()) << text;
    }
    std::vector<uint8_t> out{9};
    // The explicit length keeps the embedded NUL in the input; without it the view would end after
    // "Zm".
    EXPECT_FALSE(engine::base64Decode(std::string_view("Zm\0v", 4), out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
