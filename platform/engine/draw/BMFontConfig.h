#pragma once
// AngelCode bitmap fonts in their text form (.fnt): the common metrics, the page images and every
// glyph's advance, which is all a headless layout needs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/Utf8.h"

namespace engine {

struct BMFontGlyph {
    uint32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

struct BMFontMeasure {
    float width = 0;
    float height = 0;
    int lines = 0;
};

class BMFontConfig {
public:
    // Parses the text form. False (and a log line naming `sourceName`) when the bytes are not a font:
    // no "common" line, a non-positive line height, or nothing readable at all.
    static bool parse(std::string_view text, BMFontConfig* out, std::string_view sourceName = "<memory>");

    // Loads through FileUtils and keeps the result per full path; null when the file is missing or damaged.
    static std::shared_ptr<const BMFontConfig> load(const std::string& fntFile);
    static void purgeCache();

    const std::string& face() const { return m_face; }
    int fontSize() const { return m_fontSize; }
    int lineHeight() const { return m_lineHeight; }
    int base() const { return m_base; }
    int scaleW() const { return m_scaleW; }
    int scaleH() const { return m_scaleH; }
    // Page image file names as the file gives them, indexed by page id (empty where a page id is unused).
    const std::vector<std::string>& pages() const { return m_pages; }
    // Page 0 resolved against the folder of the .fnt file (set by load()).
    const std::string& atlasPath() const { return m_atlasPath; }

    const BMFontGlyph* glyph(uint32_t id) const;
    size_t glyphCount() const { return m_glyphs.size(); }
    int kerning(uint32_t first, uint32_t second) const;

    // Width is the longest line's sum of advances (with kerning); height is line height times lines.
    // Code points the font lacks advance by nothing.
    BMFontMeasure measure(std::string_view utf8) const;

private:
    std::string m_face;
    int m_fontSize = 0;
    int m_lineHeight = 0;
    int m_base = 0;
    int m_scaleW = 0;
    int m_scaleH = 0;
    std::vector<std::string> m_pages;
    std::string m_atlasPath;
    std::unordered_map<uint32_t, BMFontGlyph> m_glyphs;
    std::unordered_map<uint64_t, int> m_kernings;
};

}  // namespace engine
