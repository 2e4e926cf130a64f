/*
 * Checks the byte format of ProjReader and its copying of packaged files. The Write functions
 * append to a byte vector and a Cursor reads such a vector from the front, so the encoding tests
 * compare the bytes and also read them back. The Cursor keeps two endings apart: running out
 * between items gives zeros, while a broken item marks the data as damaged and ends the read for
 * good. The copy tests work in a temporary folder and share the FileUtils instance and the log
 * sink, which must be set before a test and released after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "state/ProjReader.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

namespace {

// It takes ints so that letters and values such as 0xFE can stand in one list; each is cut to its
// low eight bits.
std::vector<uint8_t> bytesOf(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

TEST(ProjReaderEncoding, IntegersAreLittleEndianSigned) {
    std::vector<uint8_t> out;
    ProjReader::WriteInt(out, 1);
    ProjReader::WriteInt(out, -2);
    ProjReader::WriteInt(out, 0x12345678);
    // The lowest byte comes first: 0x12345678 is stored as 78 56 34 12, and -2 as FE FF FF FF.
    EXPECT_EQ(out, bytesOf({1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}));
    ProjReader::Cursor c(out);
    EXPECT_EQ(c.readInt(), 1);
    EXPECT_EQ(c.readInt(), -2);
    EXPECT_EQ(c.readInt(), 0x12345678);
    EXPECT_TRUE(c.atEnd());
    EXPECT_FALSE(c.isDamaged());
}

TEST(ProjReaderEncoding, FlagIsTrueOnlyForExactlyOne) {
    struct Case {
        int32_t stored;
        bool read;
    };
    // 257 is stored as 1, 1, 0, 0. A reader that looked at the first byte alone would take it for
    // true.
    for (const Case& k : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}, Case{257, false}}) {
        std::vector<uint8_t> out;
        ProjReader::WriteInt(out, k.stored);
        ProjReader::Cursor c(out);
        EXPECT_EQ(c.readFlag(), k.read) << k.stored;
    }
    std::vector<uint8_t> out;
    ProjReader::WriteFlag(out, true);
    ProjReader::WriteFlag(out, false);
    // A flag takes four bytes, the same as an integer, so reading it as one byte would shift
    // everything after it.
    EXPECT_EQ(out, bytesOf({1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ProjReaderEncoding, TextHasCountAndNoTerminatorAndStopsAtZero) {
    std::vector<uint8_t> out;
    ProjReader::WriteString(out, "MjAwMA==");
    ProjReader::WriteString(out, "");
    // The sizes are a four-byte count, eight letters, and a count of zero with no letters after
    // it.
    EXPECT_EQ(out.size(), 4u + 8u + 4u);
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[4], 'M');
    // The count of 5 covers a, b, the zero, c and d. The text ends at the zero, but the cursor
    // must still move past all five bytes to reach the 7.
    const std::vector<uint8_t> withZero = bytesOf({5, 0, 0, 0, 'a', 'b', 0, 'c', 'd', 7});
    ProjReader::Cursor z(withZero);
    EXPECT_EQ(z.readString(), "ab");
    EXPECT_EQ(z.readByte(), 7);  // the whole count was consumed
    ProjReader::Cursor c(out);
    EXPECT_EQ(c.readString(), "MjAwMA==");
    EXPECT_EQ(c.readString(), "");
    EXPECT_FALSE(c.isDamaged());
}

TEST(ProjReaderEncoding, ListIsCountThenItemsAndIsEmptiedFirst) {
    std::vector<uint8_t> out;
    ProjReader::WriteIntList(out, {0, 1, 5});
    EXPECT_EQ(out, bytesOf({3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0}));
    // Four old entries against three stored ones: appending would give seven, and overwriting in
    // place would leave a 9 at the end.
    std::vector<int32_t> list = {9, 9, 9, 9};
    ProjReader::Cursor c(out);
    c.readIntList(list);
    EXPECT_EQ(list, (std::vector<int32_t>{0, 1, 5}));
}

TEST(ProjReaderCursor, CleanEndReadsZeroWithoutDamage) {
    const std::vector<uint8_t> empty;
    // With no bytes left a count reads as 0, which is why the text is empty and the old list entry
    // goes away. This is not damage, unlike an integer of which only some bytes are there.
    ProjReader::Cursor c(empty);
    EXPECT_EQ(c.readInt(), 0);
    EXPECT_FALSE(c.readFlag());
    EXPECT_EQ(c.readByte(), 0);
    EXPECT_EQ(c.readString(), "");
    std::vector<int32_t> list = {4};
    c.readIntList(list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(c.isDamaged());
}

TEST(ProjReaderCursor, DamageEndsTheReadThere) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The counts are -1, then 100 with six bytes left, then 0x7FFFFFFF. Adding the last one to the
    // read position would overflow 32 bits, so it has to be compared with the bytes that remain.
    const std::vector<Case> cases = {
        {"text count negative", bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0})},
        {"text count past end", bytesOf({100, 0, 0, 0, 'a', 'b', 1, 0, 0, 0})},
        {"huge text count", bytesOf({0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0})},
    };
    for (const Case& k : cases) {
        ProjReader::Cursor c(k.bytes);
        EXPECT_EQ(c.readString(), "") << k.name;
        EXPECT_TRUE(c.isDamaged()) << k.name;
        EXPECT_FALSE(c.damage().empty()) << k.name;
        // Everything after the damage reads as missing, even bytes that would parse.
        EXPECT_EQ(c.readInt(), 0) << k.name;
        // Bytes do remain in the vector, but damage counts as the end, so a loop that reads until
        // atEnd stops.
        EXPECT_TRUE(c.atEnd()) << k.name;
    }
    // A list whose count the bytes cannot hold: emptied, nothing appended, read ended.
    const std::vector<uint8_t> list = bytesOf({3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0});
    // The count of 3 needs 12 bytes and only 8 follow. The two whole integers are not kept either,
    // and the old 7 is gone.
    std::vector<int32_t> out = {7};
    ProjReader::Cursor c(list);
    c.readIntList(out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(c.isDamaged());
    EXPECT_EQ(c.readInt(), 0);
    // An integer cut in half.
    const std::vector<uint8_t> half = bytesOf({1, 0});
    ProjReader::Cursor h(half);
    EXPECT_EQ(h.readInt(), 0);
    EXPECT_TRUE(h.isDamaged());
}

TEST(ProjReaderCursor, ReadCountChecksRecordSize) {
    std::vector<uint8_t> out;
    ProjReader::WriteInt(out, 2);
    out.resize(out.size() + 20);  // room for two 10-byte records
    ProjReader::Cursor ok(out);
    // Two records of 10 bytes need exactly the 20 that follow the count. With 11 bytes each they
    // would need 22, so the count reads as 0 and the data as damaged.
    EXPECT_EQ(ok.readCount(10), 2);
    ProjReader::Cursor bad(out);
    EXPECT_EQ(bad.readCount(11), 0);
    EXPECT_TRUE(bad.isDamaged());
}

class ProjReaderCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be an array of its own
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/emberfold_projreader_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = tmpl;
        std::filesystem::create_directories(m_root / "res" / "anim");
        std::filesystem::create_directories(m_root / "writable");
        engine::FileUtils::getInstance()->setResourceRoot((m_root / "res").string());
        engine::FileUtils::getInstance()->setWritablePath((m_root / "writable").string());
        // The sink keeps a pointer to this fixture, so TearDown has to remove it before the
        // fixture is gone.
        engine::setLogSink([this](const engine::LogLine& line) { m_log.push_back(line.text); });
    }
    void TearDown() override {
        engine::setLogSink({});
        // Dropping the instance also drops its paths, which would otherwise still name the folder
        // removed on the next line.
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(m_root);
    }
    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool logged(const std::string& text) const {
        for (const auto& l : m_log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path m_root;
    std::vector<std::string> m_log;
};

TEST_F(ProjReaderCopy, CopiesPackagedFileUnderFlattenedName) {
    {
        // The inner block closes the stream, so the bytes are on disk before CopyFile reads them.
        std::ofstream out(m_root / "res" / "anim" / "hero0.dat", std::ios::binary);
        // The length is given because the second byte is zero; without it the string would end
        // after one byte. The same holds for the comparison below.
        out << std::string("\x01\x00\x02", 3);
    }
    const std::string dest = ProjReader::CopyFile("anim/hero0.dat");
    EXPECT_EQ(dest, (m_root / "writable" / "anim_hero0.dat").string());
    EXPECT_EQ(slurp(dest), std::string("\x01\x00\x02", 3));
    const std::string line =
        "copy data from [" + (m_root / "res" / "anim" / "hero0.dat").string() + "] to [" + dest + "].";
    EXPECT_TRUE(logged(line)) << line;
}

TEST_F(ProjReaderCopy, WithContentWritesTheGivenBytes) {
    const std::vector<uint8_t> bytes = {'x', 'y'};
    // No packaged file of this name was made, so the bytes can only come from the argument.
    const std::string dest = ProjReader::CopyFile("anim/zombie.dat", engine::Data(bytes));
    EXPECT_EQ(slurp(dest), "xy");
}

TEST_F(ProjReaderCopy, UnreadablePackagedFileKeepsEarlierCopy) {
    {
        std::ofstream out(m_root / "writable" / "anim_gone.dat", std::ios::binary);
        out << "old";
    }
    // The source has to be read before the copy is opened for writing, or the old contents would
    // be lost on failure. Empty Data counts as unreadable as well.
    EXPECT_EQ(ProjReader::CopyFile("anim/gone.dat"), "");
    EXPECT_EQ(slurp(m_root / "writable" / "anim_gone.dat"), "old");
    EXPECT_EQ(ProjReader::CopyFile("anim/gone.dat", engine::Data()), "");
    EXPECT_EQ(slurp(m_root / "writable" / "anim_gone.dat"), "old");
}

TEST_F(ProjReaderCopy, UnwritableCopyReturnsEmptyPath) {
    // The folder does not exist, so the copy cannot be opened; the caller learns this from the
    // empty path and the log.
    engine::FileUtils::getInstance()->setWritablePath((m_root / "missing" / "deeper").string());
    EXPECT_EQ(ProjReader::CopyFile("anim/a.dat", engine::Data(std::vector<uint8_t>{1})), "");
    EXPECT_TRUE(logged("cannot write the copy"));
}

TEST_F(ProjReaderCopy, KeyCannotLeaveTheWritableFolder) {
    // Slashes become underscores and dots stay, so the key turns into a single file name directly
    // inside the writable folder.
    const std::string dest = ProjReader::CopyDestination("../../etc/x");
    EXPECT_EQ(dest, (m_root / "writable" / ".._.._etc_x").string());
}

}  // namespace
