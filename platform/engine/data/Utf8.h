#pragma once
// UTF-8 both ways for the text objects and the Java bridge.
#include <string>
#include <string_view>

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// UTF-8 to code points; a broken sequence becomes U+FFFD so that a bad text never stops a label.
std::u32string decodeUtf8(std::string_view text);

void appendUtf8(std::string& out, char32_t c);
std::string encodeUtf8(const std::u32string& text);

}  // namespace engine
