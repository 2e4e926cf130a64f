/*
 * Checks that property list XML becomes the right Value tree, survives being written and read
 * again, and can be loaded through FileUtils. Small inline documents cover types, number text,
 * damage and nesting; the later fixtures read files from a temporary folder, the test data and the
 * sample pack. A failed parse must return false, leave the result empty and log the source name
 * the caller passed. Fixtures that use FileUtils destroy the singleton afterwards, so that a
 * resource root set by one test does not reach the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"
#include "support/Paths.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Used by both the type test and the file test. The keys are not in alphabetical order, so a
// reader that sorted them would be noticed, and the empty string appears in both its long and its
// short form.
const char* kTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>zombie</key>
	<dict>
		<key>hp</key><string>120</string>
		<key>speed</key><real>1.5</real>
		<key>name</key><string>Walker &amp; Co</string>
	</dict>
	<key>alpha</key>
	<array>
		<integer>3</integer>
		<integer>-4</integer>
		<true/>
		<false/>
		<string></string>
		<string/>
		<date>2020-01-01T00:00:00Z</date>
		<data>AAEC</data>
	</array>
	<key>count</key><integer>7</integer>
	<key>empty</key><dict/>
</dict>
</plist>
)";

TEST(PlistParse, ReadsEveryTypeAndKeepsKeyOrder) {
    ValueMap root;
    ASSERT_TRUE(engine::plist::parseDict(kTable, &root, "table.plist"));
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"zombie", "alpha", "count", "empty"}));
    const ValueMap& zombie = root.mapFor("zombie");
    EXPECT_EQ(zombie.intFor("hp"), 120);
    // The element name decides the type, not the look of the content: 120 inside a string element
    // stays a String, yet intFor() above still converts it.
    EXPECT_EQ(zombie.at("hp").getType(), Value::Type::String);
    EXPECT_EQ(zombie.stringFor("speed"), "1.5");
    EXPECT_EQ(zombie.at("speed").getType(), Value::Type::Real);
    EXPECT_EQ(zombie.stringFor("name"), "Walker & Co");
    const ValueVector& alpha = root.vectorFor("alpha");
    // This check ends the test on failure, because the indexing below would run past a shorter
    // array.
    ASSERT_EQ(alpha.size(), 8u);
    EXPECT_EQ(alpha[0].getType(), Value::Type::Integer);
    EXPECT_EQ(alpha[1].asInt(), -4);
    EXPECT_EQ(alpha[2].getType(), Value::Type::Boolean);
    EXPECT_TRUE(alpha[2].asBool());
    EXPECT_FALSE(alpha[3].asBool());
    EXPECT_EQ(alpha[4].getType(), Value::Type::String);
    EXPECT_EQ(alpha[5].asString(), "");
    EXPECT_EQ(alpha[6].asString(), "2020-01-01T00:00:00Z");
    // The content of date and data elements is kept as plain text; the Base64 is not decoded.
    EXPECT_EQ(alpha[7].asString(), "AAEC");
    EXPECT_EQ(root.intFor("count"), 7);
    EXPECT_EQ(root.at("empty").getType(), Value::Type::Dictionary);
}

// A number read from a document remembers its spelling, so "12.0" comes back as "12.0", while a
// Value built from the double 12.0 prints as "12". Spaces around the number are dropped, as " 7 "
// shows.
TEST(PlistParse, NumbersKeepTheirOwnText) {
    ValueMap root;
    ASSERT_TRUE(engine::plist::parseDict(
        "<plist><dict><key>r</key><real>12.0</real><key>i</key><integer> 7 </integer>"
        "<key>e</key><real>1e2</real></dict></plist>",
        &root));
    EXPECT_EQ(root.stringFor("r"), "12.0");
    EXPECT_FLOAT_EQ(root.floatFor("r"), 12.0f);
    EXPECT_EQ(root.stringFor("i"), "7");
    EXPECT_EQ(root.intFor("i"), 7);
    EXPECT_EQ(root.stringFor("e"), "1e2");
    EXPECT_EQ(root.intFor("e"), 100);
    // Equality is by number; the writer writes the number.
    EXPECT_EQ(root.at("r"), Value(12.0));
    ValueMap back;
    ASSERT_TRUE(engine::plist::parseDict(engine::plist::write(root), &back));
    EXPECT_EQ(back, root);
    EXPECT_EQ(Value(12.0).asString(), "12");
}

TEST(PlistParse, RootArray) {
    ValueVector vec;
    ASSERT_TRUE(engine::plist::parseArray(
        "<plist><array><string>a</string><integer>2</integer></array></plist>", &vec));
    ASSERT_EQ(vec.size(), 2u);
    EXPECT_EQ(vec[1].asInt(), 2);
    ValueMap map;
    datatest::LogCapture logs;
    // The document is well formed but its root is an array, so parseDict() must refuse it and name
    // the source in the log.
    EXPECT_FALSE(engine::plist::parseDict("<plist><array/></plist>", &map, "list.plist"));
    EXPECT_TRUE(logs.has("plist", "list.plist"));
}

TEST(PlistParse, DamagedDocumentsGiveEmptyResultAndLogNamingTheSource) {
    const char* damaged[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>1</string>",  // truncated
        "<plist><dict><key>a</key></dict></plist>",     // key without value
        "<plist><dict><key>a</key><key>b</key><string>x</string></dict></plist>",
        "<plist><dict><string>x</string></dict></plist>",  // value without key
        "<plist><dict><key>a</key><blob/></dict></plist>",
        "<plist><dict><key>a</key><integer>many</integer></dict></plist>",
        "<plist><dict><key>a</key><real>fast</real></dict></plist>",
        "<plist></plist>",
        "<plist><dict/><dict/></plist>",
    };
    for (const char* doc : damaged) {
        // A new capture for each document keeps a line logged for an earlier one from satisfying
        // the check.
        datatest::LogCapture logs;
        // The old entry proves that a failed parse clears the caller's map and does not leave
        // earlier data in it.
        ValueMap out{{"stale", Value(1)}};
        EXPECT_FALSE(engine::plist::parseDict(doc, &out, "broken.plist")) << doc;
        EXPECT_TRUE(out.empty()) << doc;
        EXPECT_TRUE(logs.has("plist", "broken.plist")) << doc;
    }
}

// Without a bound, a reader that calls itself once per level could run out of stack on 5000 nested
// arrays. The refusal must also leave the root null.
TEST(PlistParse, DeepNestingIsRefusedNotRecursedForever) {
    std::string doc = "<plist>";
    for (int i = 0; i < 5000; ++i) doc += "<array>";
    for (int i = 0; i < 5000; ++i) doc += "</array>";
    doc += "</plist>";
    datatest::LogCapture logs;
    Value root;
    EXPECT_FALSE(engine::plist::parse(doc, &root, "deep.plist"));
    EXPECT_TRUE(root.isNull());
    EXPECT_TRUE(logs.has("plist", "deep.plist"));
}

// With one array the integer sits at level 1, so with kMaxDepth arrays it sits exactly at the
// bound and is still accepted; one more array is refused. The 80 and 95 cases stay below the XML
// library's own limit, so their refusal has to come from this bound.
TEST(PlistParse, OurNestingBoundActsBeforeTheXmlLibrarysOwn) {
    // The XML library refuses about 100 levels itself; our bound must hold well inside that.
    auto nested = [](int levels) {
        std::string doc = "<plist>";
        for (int i = 0; i < levels; ++i) doc += "<array>";
        doc += "<integer>7</integer>";
        for (int i = 0; i < levels; ++i) doc += "</array>";
        return doc + "</plist>";
    };
    struct Case {
        int levels;
        bool readable;
    };
    // The root value counts as level 0; the integer inside the arrays is one level deeper.
    const Case cases[] = {{1, true}, {engine::plist::kMaxDepth, true}, {engine::plist::kMaxDepth + 1, false},
                          {80, false}, {95, false}};
    for (const Case& c : cases) {
        datatest::LogCapture logs;
        Value root;
        EXPECT_EQ(engine::plist::parse(nested(c.levels), &root, "nested.plist"), c.readable) << c.levels;
        if (!c.readable) {
            // The message text, not just the false result, ties the refusal to the nesting bound.
            EXPECT_TRUE(logs.has("plist", "nested too deeply")) << c.levels;
        } else {
            const Value* v = &root;
            // Steps into the first element once per array, so after c.levels steps the pointer
            // rests on the integer. This shows that the innermost value was kept and not only that
            // the parse succeeded.
            for (int i = 0; i < c.levels; ++i) v = &v->asValueVector().at(0);
            EXPECT_EQ(v->asInt(), 7) << c.levels;
        }
    }
}

TEST(PlistWrite, RoundTripsEveryType) {
    ValueMap inner{{"x", Value(1.25)}, {"neg", Value(-3)}};
    // These characters need care in XML. Markup characters must be escaped, a raw carriage return
    // would be read back as a newline, and XML 1.0 does not allow the control character in plain
    // form; all of them must come back unchanged.
    ValueMap root{{"z", Value("<tag> & \"quote\"\r\x01")},
                  {"a", Value(ValueVector{Value(true), Value(false), Value(9007199254740993LL)})},
                  {"inner", Value(inner)},
                  {"emptyArr", Value(ValueVector{})},
                  {"emptyMap", Value(ValueMap{})},
                  {"third", Value(0.1 + 0.2)}};
    const std::string xml = engine::plist::write(root);
    ValueMap back;
    ASSERT_TRUE(engine::plist::parseDict(xml, &back)) << xml;
    EXPECT_EQ(back, root) << xml;
    // The order is compared on its own, so the test does not depend on map equality to notice
    // reordered keys.
    EXPECT_EQ(back.keys(), root.keys());
}

class PlistFileTest : public ::testing::Test {
protected:
    void TearDown() override { engine::FileUtils::destroyInstance(); }
    datatest::TempDir m_dir;
};

// The same file is read by a name relative to the root and by its absolute path. A damaged file
// and a missing one both give an empty map, so the log tag is what separates them: "plist" for a
// failed parse and "FileUtils" for a failed read.
TEST_F(PlistFileTest, FileUtilsReadsRelativeToTheRootAndReportsDamage) {
    auto* fu = engine::FileUtils::getInstance();
    fu->setResourceRoot(m_dir.path());
    ASSERT_TRUE(fu->writeFileAtomically(m_dir.file("good.plist"), std::string_view(kTable)));
    ASSERT_TRUE(fu->writeFileAtomically(m_dir.file("bad.plist"), std::string_view("<plist><dict><key>")));
    ASSERT_TRUE(fu->writeFileAtomically(
        m_dir.file("list.plist"), std::string_view("<plist><array><integer>1</integer></array></plist>")));
    EXPECT_EQ(fu->getValueMapFromFile("good.plist").intFor("count"), 7);
    EXPECT_EQ(fu->getValueMapFromFile(m_dir.file("good.plist")).intFor("count"), 7);
    EXPECT_EQ(fu->getValueVectorFromFile("list.plist").size(), 1u);
    // Created after the good reads, so the lines it holds can come only from the two failing ones.
    datatest::LogCapture logs;
    EXPECT_TRUE(fu->getValueMapFromFile("bad.plist").empty());
    EXPECT_TRUE(logs.has("plist", "bad.plist"));
    EXPECT_TRUE(fu->getValueMapFromFile("missing.plist").empty());
    EXPECT_TRUE(logs.has("FileUtils", "missing.plist"));
}

}  // namespace

namespace {

class PackagedPlistTest : public ::testing::Test {
protected:
    void TearDown() override { engine::FileUtils::destroyInstance(); }
};

// Tables keep numbers as text in some entries and as numbers in others; both read the same.
TEST_F(PackagedPlistTest, TableFixtureReadsNumbersBothWays) {
    auto* fu = engine::FileUtils::getInstance();
    fu->setResourceRoot(testsupport::fixturesDir() + "/data");
    // Held by value, because the references taken below point into this map and need it to live
    // until the end of the test.
    const ValueMap table = fu->getValueMapFromFile("enemy-table.plist");
    ASSERT_EQ(table.keys(), (std::vector<std::string>{"zombie", "chef", "curvalue"}));
    const ValueMap& zombie = table.mapFor("zombie");
    EXPECT_EQ(zombie.intFor("hp"), 150);
    EXPECT_FLOAT_EQ(zombie.floatFor("hurtHPToHero"), 2.5f);
    EXPECT_FLOAT_EQ(zombie.floatFor("moveSpeed"), 1.25f);
    EXPECT_EQ(zombie.intFor("balight"), 3);
    EXPECT_EQ(zombie.mapFor("coins").intFor("probability"), 60);
    EXPECT_EQ(zombie.mapFor("coins").intFor("max"), 30);
    EXPECT_EQ(zombie.mapFor("coins").intFor("min"), 10);
    const ValueMap& chef = table.mapFor("chef");
    EXPECT_EQ(chef.intFor("hp"), 80);
    // The same entry reads as a number and as text, so callers need not know which form the table
    // uses.
    EXPECT_EQ(chef.stringFor("hp"), "80");
    EXPECT_FLOAT_EQ(chef.floatFor("moveSpeed"), 0.75f);
    EXPECT_EQ(chef.intFor("balight"), 0) << "absent optional key";
    EXPECT_TRUE(chef.mapFor("coins").empty());
    // Lookups through an absent key go on into an empty map and end at the default 0, so no check
    // is needed between the steps.
    EXPECT_EQ(chef.mapFor("coins").intFor("max"), 0);
    EXPECT_EQ(table.mapFor("nobody").intFor("hp"), 0);
    const ValueVector& curvalue = table.vectorFor("curvalue");
    ASSERT_EQ(curvalue.size(), 2u);
    // Conversion stops at the first character that cannot continue the number, so an underscore
    // after the 12 does no harm.
    EXPECT_EQ(curvalue[0].asInt(), 12) << "the number before the underscore";
    EXPECT_FLOAT_EQ(curvalue[1].asFloat(), 15.5f);
}

// Every property list of the sample pack is a well-formed dictionary.
TEST_F(PackagedPlistTest, EverySamplePackPlistParses) {
    namespace fs = std::filesystem;
    const fs::path root = testsupport::resourcesDir();
    // Ends the test here if the folder is missing, because the directory iterator below would
    // throw.
    ASSERT_TRUE(fs::is_directory(root)) << root;
    size_t checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The extension is compared exactly, so a file ending in ".PLIST" would be passed over.
        if (!entry.is_regular_file() || entry.path().extension() != ".plist") continue;
        datatest::LogCapture logs;
        const std::string text = engine::FileUtils::getInstance()->getStringFromFile(entry.path().string());
        ValueMap map;
        EXPECT_TRUE(engine::plist::parseDict(text, &map, entry.path().string())) << entry.path();
        ++checked;
    }
    // Without this check a folder with no property lists would let the test pass with nothing
    // parsed.
    EXPECT_GT(checked, 0u);
}

}  // namespace
