#pragma once
// The small built-in pixel font the snapshot writes text with (labels whose font is not drawn
// headless, and the outline names): printable ASCII in 5 x 7 glyphs on a 6 x 8 cell. A character
// outside it is drawn as a hollow box.
#include <cstdint>

namespace engine {

namespace pixelfont {
inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kCellWidth = 6;
inline constexpr int kCellHeight = 8;

// Whether the glyph of `c` has its pixel at column x (0..4 from the left), row y (0..6 from the top).
bool pixel(char32_t c, int x, int y);
}  // namespace pixelfont

}  // namespace engine
