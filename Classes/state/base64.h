#pragma once
// The game's own Base64 (standard alphabet, "=" padding). The decoder is lenient the way the game
// has always been: it stops at the first "=" or at the first character outside the alphabet and
// decodes the groups read so far (a last group of 2 or 3 characters gives 1 or 2 bytes).
#include <string>

std::string base64_encode(const unsigned char* bytes, unsigned int n);
std::string base64_decode(const std::string& text);
