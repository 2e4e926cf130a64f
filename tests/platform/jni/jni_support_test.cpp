// JNI support without a VM (the unit-test world) and the text conversions it relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system/Log.h"
#include "jni/JniSupport.h"

namespace {

TEST(JniSupportNoVm, EveryLookupFailsQuietly) {
    platform::JniSupport::setJavaVM(nullptr);
    std::vector<engine::LogLine> lines;
    engine::setLogSink([&](const engine::LogLine& line) { lines.push_back(line); });
    EXPECT_EQ(platform::JniSupport::env(), nullptr);
    EXPECT_FALSE(platform::StaticMethod::find("com/vantorel/tools/Platform", "unixTime", "()I").has_value());
    EXPECT_FALSE(platform::StaticMethod::find("java/lang/System", "currentTimeMillis", "()J").has_value());
    engine::setLogSink({});
    // The game's bridge decides what a missing method is worth a log line; the support stays silent.
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(platform::javaStringToUtf8(nullptr, nullptr), "");
    EXPECT_EQ(platform::newJavaString(nullptr, "x"), nullptr);
}

struct TextCase {
    std::string utf8;
    std::u16string utf16;
};

TEST(JniText, RoundTripsEveryPlane) {
    const std::vector<TextCase> cases = {
        {"", u""},
        {"vexmoth", u"vexmoth"},
        {std::string("a\0b", 3),
         std::u16string(u"a\0b", 3)},  // embedded zero survives, unlike JNI's own form
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE9\x87\x91\xE5\xB8\x81", u"\u91D1\u5E01"},                             // two-byte-per-unit CJK
        {"\xF0\x9F\x94\xA5", std::u16string{char16_t(0xD83D), char16_t(0xDD25)}},  // outside the basic plane
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(platform::utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(platform::utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(JniText, DamagedInputBecomesReplacementCharacters) {
    const std::u16string r(1, char16_t(0xFFFD));
    const std::vector<TextCase> cases = {
        {"\xFF", r},                  // never a lead byte
        {"\xC3", r},                  // cut short at the end
        {"\xC3x", r + u"x"},          // continuation missing, next character kept
        {"\xC0\xAF", r},              // overlong slash
        {"\xED\xA0\x80", r},          // a surrogate encoded as UTF-8
        {"\xF4\x90\x80\x80", r},      // above U+10FFFF
        {"a\x80z", u"a" + r + u"z"},  // stray continuation byte
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(platform::utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
    // A lone surrogate from Java comes out as U+FFFD in UTF-8.
    EXPECT_EQ(platform::utf16ToUtf8(std::u16string{char16_t(0xD800), u'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(platform::utf16ToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
}

}  // namespace
