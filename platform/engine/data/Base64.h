#pragma once
// Base64 with the standard alphabet and '=' padding.
// Decoding skips ASCII whitespace anywhere (tile data and pasted text carry line breaks);
// every other character outside the alphabet, misplaced or missing padding, or a length
// that is not a multiple of four (after whitespace) is damage: false and an empty output.
// Unused low bits in the last group are ignored, as most decoders do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string base64Encode(const uint8_t* bytes, size_t size);
std::string base64Encode(std::string_view bytes);
bool base64Decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace engine
