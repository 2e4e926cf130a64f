// The vectors made by the reference library: our decoder must read them, our compressor must match
// their size at level 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FastlzTestKit.h"
#include "support/Paths.h"

namespace fs = std::filesystem;
using namespace fastlztest;

namespace {

struct Vector {
    std::string name;
    Bytes raw, lz1, lz2;
};

class FastlzVectors : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so missing vectors fail the test
    // instead of letting its loops pass over an empty list.
    void SetUp() override {
        const fs::path dir = fs::path(testsupport::sharedDir()) / "testdata" / "fastlz";
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            FAIL() << "missing test vectors folder: " << dir.string();
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() == ".raw") names.push_back(entry.path().stem().string());
        }
        // Directory iteration has no fixed order; sorting keeps the order of failures the same on
        // every machine.
        std::sort(names.begin(), names.end());
        if (names.empty()) FAIL() << "no NAME.raw vectors in " << dir.string();
        for (const auto& name : names) {
            Vector v;
            v.name = name;
            for (const auto& [ext, bytes] : {std::pair{".raw", &v.raw}, {".lz1", &v.lz1}, {".lz2", &v.lz2}}) {
                const fs::path path = dir / (name + ext);
                bool ok = false;
                *bytes = readFile(path.string(), &ok);
                if (!ok) FAIL() << "missing test vector: " << path.string();
            }
            // Reached only once all three files of a name have been read, so the tests never see a
            // partial vector.
            m_vectors.push_back(std::move(v));
        }
    }

    std::vector<Vector> m_vectors;
};

TEST_F(FastlzVectors, ReferenceStreamsDecodeExactly) {
    for (const auto& v : m_vectors) {
        for (const auto* stream : {&v.lz1, &v.lz2}) {
            // The level comes from which member the pointer refers to, not from the stream, so the
            // check of the first byte below is a real one.
            const int level = stream == &v.lz1 ? 1 : 2;
            SCOPED_TRACE(v.name + ".lz" + std::to_string(level));
            ASSERT_FALSE(stream->empty());
            EXPECT_EQ((*stream)[0] >> 5, level - 1) << "level bits of the first byte";
            // Exactly the room it needs, then one byte less.
            const auto out = decompress(*stream, v.raw.size());
            ASSERT_TRUE(out.has_value());
            EXPECT_EQ(*out, v.raw);
            // The stream is intact here, so only the missing byte of room can cause the refusal; a
            // decoder that returned a shortened result would fail.
            EXPECT_FALSE(decompress(*stream, v.raw.size() - 1).has_value());
        }
    }
}

// Streams are not compared byte for byte with the reference, since different choices of matches
// can decode to the same data. What must hold is the round trip, the level bits and, at level 2,
// the size.
TEST_F(FastlzVectors, OurStreamsRoundTripAndMatchTheReferenceSize) {
    for (const auto& v : m_vectors) {
        for (const int level : {1, 2}) {
            SCOPED_TRACE(v.name + " at level " + std::to_string(level));
            const Bytes ours = compress(level, v.raw);
            ASSERT_FALSE(ours.empty());
            EXPECT_EQ(ours[0] >> 5, level - 1);
            const auto out = decompress(ours, v.raw.size());
            ASSERT_TRUE(out.has_value());
            EXPECT_EQ(*out, v.raw);
            // Read by a decoder that shares no code with ours.
            const Parsed parsed = parse(ours);
            EXPECT_EQ(parsed.error, "");
            EXPECT_EQ(parsed.output, v.raw);
            const Bytes& reference = level == 1 ? v.lz1 : v.lz2;
            if (level == 2) {
                // Allows 3 percent over the reference in whole numbers: a reference of 1000 bytes
                // lets ours reach 1030. Level 1 has no size limit here.
                EXPECT_LE(ours.size() * 100, reference.size() * 103)
                    << "ours " << ours.size() << " bytes, the reference " << reference.size();
            }
        }
    }
}

}  // namespace
