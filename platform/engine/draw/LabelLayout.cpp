/*
 * Splits text into measured lines for a caller that supplies the character advances. Each
 * newline-separated paragraph is either emitted whole or filled character by character until it
 * exceeds the width, then cut at the latest break chance. Text after the cut seeds the next line,
 * so no character is lost except newlines and spaces at a break or line end.
 */
#include "engine/draw/LabelLayout.h"

namespace engine {

bool isWideCharacter(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

namespace {

float measure(const std::u32string& s, const AdvanceFn& advance) {
    float w = 0;
    char32_t prev = 0;
    for (char32_t c : s) {
        w += advance(prev, c);
        prev = c;
    }
    return w;
}

void trimTrailingSpaces(std::u32string* s) {
    while (!s->empty() && s->back() == U' ') s->pop_back();
}

}  // namespace

// With advances of 10 and a width of 50, "ab cdef" overflows at 'e' (60): "ab" is flushed without
// its space, "cde" carries over and the last line becomes "cdef".
std::vector<LaidOutLine> layoutLines(const std::u32string& text, float maxWidth, const AdvanceFn& advance) {
    std::vector<LaidOutLine> lines;
    // Empty text gives no lines, while "a\n" gives two, the second one empty.
    if (text.empty()) return lines;
    std::u32string current;
    auto flush = [&](std::u32string line) {
        lines.push_back({line, measure(line, advance)});
    };
    size_t start = 0;
    while (true) {
        const size_t nl = text.find(U'\n', start);
        const std::u32string paragraph = text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (maxWidth <= 0) {
            flush(paragraph);
        } else {
            current.clear();
            size_t lastBreak = std::u32string::npos;  // index in `current` just after a break chance
            for (char32_t c : paragraph) {
                current.push_back(c);
                if (c == U' ' || isWideCharacter(c)) lastBreak = current.size();
                // The size test keeps a single character wider than the line on its own line;
                // without it an empty line would be flushed first.
                if (current.size() > 1 && measure(current, advance) > maxWidth) {
                    std::u32string rest;
                    if (c == U' ') {
                        current.pop_back();  // a space at the end never forces a break
                        trimTrailingSpaces(&current);
                        flush(current);
                        current.clear();
                        lastBreak = std::u32string::npos;
                        continue;
                    }
                    if (lastBreak != std::u32string::npos && lastBreak < current.size() &&
                        !(isWideCharacter(c) && lastBreak == current.size())) {
                        rest = current.substr(lastBreak);
                        current.resize(lastBreak);
                    } else {
                        // No break chance before `c`, so the line is cut right in front of it:
                        // "abcdef" at 10 each and width 30 gives "abc" and "def".
                        rest = std::u32string(1, c);
                        current.pop_back();
                    }
                    trimTrailingSpaces(&current);
                    flush(current);
                    current = rest;
                    lastBreak = std::u32string::npos;
                    // Positions refer to the new line now. A carried-over wide character is itself
                    // a break chance there.
                    for (size_t k = 0; k < current.size(); ++k) {
                        if (current[k] == U' ' || isWideCharacter(current[k])) lastBreak = k + 1;
                    }
                }
            }
            trimTrailingSpaces(&current);
            flush(current);
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace engine
