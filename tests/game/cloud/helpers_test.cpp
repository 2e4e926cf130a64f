// The cloud helpers: crc32 (zlib's CRC-32 is the oracle), DataBuffer, the game's Base64, the
// progress encoding and the checks a downloaded copy must pass.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "state/DataBuffer.h"
#include "state/GameRecord.h"
#include "cloud/PlayfabHelper.h"
#include "state/ProjReader.h"
#include "state/UISetLayerb.h"
#include "state/base64.h"
#include "state/crc32.h"
#include "engine/data/Base64.h"
#include "fastlz.h"
#include "support/TestWorld.h"

namespace {

uint32_t zlibCrc(const std::string& s) {
    // zlib starts a CRC from a seed of 0, so for an empty string the expected value is 0.
    return static_cast<uint32_t>(
        ::crc32(0L, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

TEST(Crc32, MatchesZlibWholeAndInPieces) {
    std::string big;
    // The low byte of two mixed counters gives 5000 bytes that are neither constant nor a plain
    // ramp, so an error in the order of bytes shows up.
    for (int i = 0; i < 5000; ++i) big.push_back(static_cast<char>((i * 131) ^ (i >> 3)));
    const std::vector<std::string> inputs = {
        "", "a", "abc", "123456789", std::string(1, '\0'), std::string(300, '\xff'), big};
    for (const auto& in : inputs) {
        EXPECT_EQ(::crc32::Compute(in.data(), in.size()), zlibCrc(in)) << in.size();
        // The word class is needed here: zlib's function crc32 hides the type of the same name.
        // Before :: only types and namespaces are looked up, so crc32::Compute works without it.
        class crc32 pieces;
        // Steps of 7 leave a short last piece, which the min keeps inside the input: 300 bytes are
        // 42 pieces of 7 and one of 6. For the empty input the loop does not run, so an untouched
        // object must already report 0.
        for (size_t i = 0; i < in.size(); i += 7)
            pieces.ProcessCRC(in.data() + i, std::min<size_t>(7, in.size() - i));
        EXPECT_EQ(pieces.GetCRC(), zlibCrc(in)) << in.size();
    }
    // A literal value pins the result without going through zlib, and a null pointer is accepted
    // when the length is 0.
    EXPECT_EQ(::crc32::Compute("abc", 3), 0x352441C2u);
    EXPECT_EQ(::crc32::Compute(nullptr, 0), 0u);
}

TEST(DataBufferTest, GrowsInStepsOf1024AndKeepsWhatWasWritten) {
    DataBuffer b;
    EXPECT_EQ(b.getCapacity(), 1024u);
    EXPECT_EQ(b.getSize(), 0u);
    std::vector<uint8_t> chunk(1000);
    for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(b.write(chunk.data(), 1000));
    EXPECT_EQ(b.getCapacity(), 1024u);
    ASSERT_TRUE(b.write(chunk.data(), 1000));  // 2000 -> next multiple 2048
    EXPECT_EQ(b.getCapacity(), 2048u);
    EXPECT_EQ(b.getSize(), 2000u);
    EXPECT_EQ(b.getData()[999], chunk[999]);
    EXPECT_EQ(b.getData()[1999], chunk[999]);
    ASSERT_TRUE(b.write(chunk.data(), 49));  // exactly 2049 -> 3072
    EXPECT_EQ(b.getCapacity(), 3072u);

    // Writing again from the start overwrites; the size stays the bytes held.
    b.reset();
    ASSERT_TRUE(b.write("xy", 2));
    EXPECT_EQ(b.getSize(), 2049u);
    EXPECT_EQ(b.getData()[0], 'x');

    // Built from existing bytes, the buffer is exactly as large as they are, not rounded up to
    // 1024, and it starts at position 0, ready for reading without a reset.
    DataBuffer copy(reinterpret_cast<const uint8_t*>("hello"), 5);
    EXPECT_EQ(copy.getSize(), 5u);
    EXPECT_EQ(copy.getCapacity(), 5u);
    EXPECT_EQ(copy.getPosition(), 0u);
    // Eight zeroed bytes leave a terminator behind the five that are read, which the string
    // comparison below relies on.
    char out[8] = {};
    EXPECT_TRUE(copy.read(out, 5));
    EXPECT_FALSE(copy.read(out, 1));  // never past the bytes written
    EXPECT_EQ(std::string(out), "hello");
}

TEST(DataBufferTest, TypedReadsRefuseWhatTheBytesCannotHold) {
    DataBuffer b;
    ASSERT_TRUE(b.writeInt32(-5));
    ASSERT_TRUE(b.writeString("abc"));
    // Reading starts where writing stopped unless the position is taken back first. Values must
    // then be read in the order they were written.
    b.reset();
    int32_t v = 0;
    std::string s;
    EXPECT_TRUE(b.readInt32(v));
    EXPECT_EQ(v, -5);
    EXPECT_TRUE(b.readString(s));
    EXPECT_EQ(s, "abc");
    EXPECT_FALSE(b.readInt32(v));

    DataBuffer lying;
    // readString takes its length from a leading int32, so this lone integer looks like the start
    // of a 1000-byte text. The refused read must also put the position back to 0 rather than leave
    // it behind the length.
    lying.writeInt32(1000);  // claims 1000 bytes, holds none
    lying.reset();
    EXPECT_FALSE(lying.readString(s));
    EXPECT_EQ(lying.getPosition(), 0u);
}

TEST(GameBase64, EncodesStandardAndDecodesLeniently) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The inputs cover last groups of one, two and three bytes, which need two, one and no padding
    // signs. The case with a zero byte passes its length of 3 because a plain literal would end at
    // the zero. Its bytes FF FE 00 split into the six-bit values 63, 63, 56 and 0, giving "//4A".
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foobar", "Zm9vYmFy"},
                          {std::string("\xff\xfe\x00", 3), "//4A"},
                          {"2000", "MjAwMA=="}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64_encode(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                static_cast<unsigned>(c.bytes.size())),
                  c.text);
        EXPECT_EQ(base64_decode(c.text), c.bytes);
        // Same as the engine's encoder, which the upload uses.
        EXPECT_EQ(engine::base64Encode(c.bytes), c.text);
    }
    struct Lenient {
        const char* text;
        std::string bytes;
    };
    // Each character carries six bits and only whole bytes come out: two characters hold 12 bits,
    // so one byte, three hold 18, so two, and a single one holds too few.
    const Lenient lenient[] = {{"Zm9v=Zm9v", "foo"},  // stops at the first "="
                               {"Zm9v!Zm9v", "foo"},  // and at the first stranger
                               {"Zm9vYg", "foob"},    // a last group of 2 gives 1 byte
                               {"Zm9vYmE", "fooba"},  // of 3 gives 2
                               {"Zm9vY", "foo"},      // of 1 gives nothing
                               {"", ""}};
    for (const auto& c : lenient) EXPECT_EQ(base64_decode(c.text), c.bytes) << c.text;
}

class CloudRecord : public testsupport::WorldTest {
protected:
    void TearDown() override {
        // Tests here edit the shared state in place, so it is dropped before the next test can see
        // those edits.
        UISetLayerb::purgeShared();
        WorldTest::TearDown();
    }
    std::vector<uint8_t> newGameBytes() {
        UISetLayerb::shared();
        // initDate takes no argument and fills the shared state, so it has to run before that
        // state is encoded.
        GameRecord::initDate();
        return GameRecord::encode(*UISetLayerb::shared());
    }
};

TEST_F(CloudRecord, ProgressIsBase64OfFastlzLevel2AndDecodesBack) {
    const std::vector<uint8_t> save = newGameBytes();
    const std::string text = PlayfabHelper::EncodeProgress(save.data(), save.size());
    ASSERT_FALSE(text.empty());
    // FastLZ does not check the output size. It asks for at least 5 percent more room than the
    // input and no less than 66 bytes; this leaves 10 percent.
    std::vector<uint8_t> packed(std::max<size_t>(save.size() + save.size() / 10, 66));
    const int n = fastlz_compress_level(2, save.data(), static_cast<int>(save.size()), packed.data());
    ASSERT_GT(n, 0);
    EXPECT_EQ(text, engine::base64Encode(packed.data(), static_cast<size_t>(n)));
    std::vector<uint8_t> back;
    ASSERT_TRUE(PlayfabHelper::DecodeProgress(text, back, nullptr));
    EXPECT_EQ(back, save);
    EXPECT_LT(text.size(), save.size());  // the record is mostly zeros
}

TEST_F(CloudRecord, DecompressionStopsAtOneMebibyte) {
    // One byte over the limit. Zeros pack down to a small fraction of that, so the encoded text
    // itself is short and the refusal has to come from the unpacked size.
    const std::vector<uint8_t> zeros(PlayfabHelper::kMaxCopyBytes + 1, 0);
    std::vector<uint8_t> packed(zeros.size() + zeros.size() / 10);
    const int n = fastlz_compress_level(2, zeros.data(), static_cast<int>(zeros.size()), packed.data());
    ASSERT_GT(n, 0);
    std::vector<uint8_t> out;
    std::string why;
    EXPECT_FALSE(PlayfabHelper::DecodeProgress(engine::base64Encode(packed.data(), static_cast<size_t>(n)),
                                               out, &why));
    EXPECT_NE(why.find("1 MiB"), std::string::npos);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(PlayfabHelper::DecodeProgress("@@not base64@@", out, &why));
    // This one is valid Base64 but not a valid stream. FastLZ keeps the level minus one in the top
    // three bits of the first byte, so 0xe0 asks for level 8, and only 1 and 2 exist.
    EXPECT_FALSE(PlayfabHelper::DecodeProgress(engine::base64Encode("\xe0 garbage stream"), out, &why));
}

TEST_F(CloudRecord, OnlyAWholeRecordWithValuesInRangePasses) {
    const std::vector<uint8_t> good = newGameBytes();
    std::string why;
    ASSERT_TRUE(PlayfabHelper::IsUsableSaveRecord(good.data(), good.size(), &why)) << why;

    UISetLayerb& s = *UISetLayerb::shared();
    s.m_sEmail = "alice@example.com";
    s.m_sPlayerId = "ABCDEF0123456789";
    s.m_vBoughtGuns = {0, 1, 5, 17};
    // Filled texts and a longer list change the record's length, so the check has to follow the
    // counts in the data and cannot expect one fixed size.
    const std::vector<uint8_t> played = GameRecord::encode(s);
    EXPECT_TRUE(PlayfabHelper::IsUsableSaveRecord(played.data(), played.size(), &why)) << why;

    // Offsets of fixed items: 1-7 are ints, 8-9 bytes, then the coin text.
    auto patchInt = [](std::vector<uint8_t> b, size_t at, int32_t v) {
        // Writes the value low byte first, so 30 becomes 1E 00 00 00 and -1 becomes four FF bytes.
        // The vector is taken by value, which leaves the good record untouched for the next case.
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    std::vector<uint8_t> badCoins;
    {
        UISetLayerb& t = *UISetLayerb::shared();
        const std::string keep = t.m_sCoins;
        // The coin text is stored as Base64, so the bad value is encoded the same way and fails
        // for its letters, not for its encoding. The old text goes back afterwards because t is
        // the same object as s.
        t.m_sCoins = engine::base64Encode("12ab");
        badCoins = GameRecord::encode(t);
        t.m_sCoins = keep;
    }
    std::vector<uint8_t> badFlag;
    {
        UISetLayerb& t = *UISetLayerb::shared();
        const std::vector<int32_t> keep = t.m_vBoughtGuns;
        t.m_vBoughtGuns = {0, 40};
        badFlag = GameRecord::encode(t);
        t.m_vBoughtGuns = keep;
    }
    // Each case breaks one thing. One byte short and one byte extra together require the record to
    // end exactly at its last item. Integer n sits at 4 * (n - 1), so offsets 16 and 20 are the
    // fifth and sixth. The last case skips seven integers and two single bytes to reach offset 30,
    // the length of the coin text, and claims 1073741824 bytes there.
    const Case cases[] = {
        {"empty", {}},
        {"cut after item 11", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"a byte after item 41", trailing},
        {"negative bombs", patchInt(good, 0, -1)},
        {"current gun 30", patchInt(good, 16, 30)},
        {"current slot 9", patchInt(good, 20, 9)},
        {"coins not digits", badCoins},
        {"a bought gun that does not exist", badFlag},
        {"a count larger than the file", patchInt(good, 0 + 4 * 7 + 2, 1 << 30)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(PlayfabHelper::IsUsableSaveRecord(c.bytes.data(), c.bytes.size(), &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(ApplyRule, TableOfCases) {
    using D = PlayfabHelper::ApplyDecision;
    struct Case {
        const char* what;
        bool accountChanged;
        uint32_t local, copy;
        const char* copyDevice;
        D expected;
    };
    // The deciding device is dev-A in every row. A changed account applies the copy whatever the
    // versions and device say, as with 9 against 3. Otherwise the copy must come from elsewhere
    // and have a strictly higher version: 3 against 4 from dev-B applies, 4 against 4 does not,
    // and 5 against 6 from dev-A keeps the local save.
    const Case cases[] = {
        {"another account or a fresh install", true, 9, 3, "dev-A", D::Apply},
        {"another account, newer", true, 0, 3, "dev-B", D::Apply},
        {"another device, newer", false, 3, 4, "dev-B", D::Apply},
        {"another device, a version this save already descends from", false, 4, 4, "dev-B", D::KeepLocal},
        {"another device, older", false, 7, 4, "dev-B", D::KeepLocal},
        {"this device, not newer", false, 5, 5, "dev-A", D::KeepLocal},
        {"this device, newer (its own upload the file has not caught up with)", false, 5, 6, "dev-A",
         D::KeepLocal},
        {"a copy without a device, newer", false, 1, 2, "", D::Apply},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayfabHelper::DecideApply(c.accountChanged, c.local, c.copy, "dev-A", c.copyDevice),
                  c.expected)
            << c.what;
}

}  // namespace
