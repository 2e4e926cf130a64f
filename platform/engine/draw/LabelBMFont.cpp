/*
 * Lays out UTF-8 text with the metrics of a loaded bitmap font and takes the node's size from the
 * result. Changes to the text, font or wrap width end in relayout(), which rebuilds the stored
 * lines and the content size together. The font configuration is held by shared pointer and the
 * atlas texture by a retained reference.
 */
#include "engine/draw/LabelBMFont.h"

#include <algorithm>

#include "engine/draw/TextureCache.h"

namespace engine {

LabelBMFont* LabelBMFont::create() { return create("", ""); }

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    auto* label = new (std::nothrow) LabelBMFont();
    if (label && label->initWithString(text, fntFile, width, alignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

LabelBMFont::~LabelBMFont() { safeRelease(m_texture); }

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    if (!NodeRGBA::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A negative width becomes 0, which layoutLines() takes as no wrapping.
    m_width = std::max(0.0f, width);
    m_alignment = alignment;
    m_text = text;
    // Comes after the text and width are stored, because it runs the first relayout().
    setFntFile(fntFile);
    return true;
}

void LabelBMFont::setFntFile(const std::string& fntFile) {
    m_fntFile = fntFile;
    m_config = fntFile.empty() ? nullptr : BMFontConfig::load(fntFile);
    Texture2D* texture = nullptr;
    if (m_config && !m_config->atlasPath().empty()) texture = TextureCache::getInstance()->addImage(m_config->atlasPath());
    // Runs with null too, so a font without an atlas does not leave the previous font's texture in
    // place.
    assignRetained(m_texture, texture);
    relayout();
}

void LabelBMFont::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    relayout();
}

void LabelBMFont::setWidth(float width) {
    m_width = std::max(0.0f, width);
    relayout();
}

void LabelBMFont::relayout() {
    m_lines.clear();
    if (!m_config) {
        setContentSize(Size());
        return;
    }
    const BMFontConfig* font = m_config.get();
    // A character without a glyph adds no advance. `prev` is 0 at the start of a line, so no
    // kerning is applied there.
    m_lines = layoutLines(decodeUtf8(m_text), m_width, [font](char32_t prev, char32_t c) {
        const BMFontGlyph* g = font->glyph(c);
        return static_cast<float>((g ? g->xAdvance : 0) + (prev ? font->kerning(prev, c) : 0));
    });
    float widest = 0;
    for (const LaidOutLine& l : m_lines) widest = std::max(widest, l.width);
    // Uses the widest line, not the wrap width; 3 lines at a line height of 20 are 60 high.
    setContentSize(Size(widest, static_cast<float>(font->lineHeight()) * static_cast<float>(m_lines.size())));
}

std::vector<std::string> LabelBMFont::getLines() const {
    std::vector<std::string> out;
    for (const LaidOutLine& l : m_lines) out.push_back(encodeUtf8(l.text));
    return out;
}

std::string LabelBMFont::describeExtra() const { return "text=\"" + m_text + "\" file=" + m_fntFile; }

}  // namespace engine
