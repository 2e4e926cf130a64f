#pragma once
// Line breaking shared by the text labels: explicit newlines always break; with a width, lines
// also break at the last space that fits, and a word wider than the line breaks inside itself.
// Wide (CJK) characters may break anywhere.
#include <functional>
#include <string>
#include <vector>

#include "engine/data/Utf8.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// `advance` gives a character's width and, given the previous character, the kerning before it.
using AdvanceFn = std::function<float(char32_t prev, char32_t c)>;

struct LaidOutLine {
    std::u32string text;
    float width = 0;
};

// maxWidth <= 0 means no wrapping.
std::vector<LaidOutLine> layoutLines(const std::u32string& text, float maxWidth, const AdvanceFn& advance);

bool isWideCharacter(char32_t c);

}  // namespace engine
