/*
 * Maps each byte of a text to a fixed-size cell of an atlas image and sizes the node from the byte
 * count. Initialization stores the cell size before it sets the text, because the content size is
 * computed from both. The glyph queries work on demand from the current text, cell size and
 * texture pixel size, so a text change leaves nothing to rebuild for them. The label holds its own
 * reference to the texture until it is destroyed.
 */
#include "engine/draw/LabelAtlas.h"

#include "engine/system/Log.h"
#include "engine/draw/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startChar) {
    auto* label = new (std::nothrow) LabelAtlas();
    if (label && label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

LabelAtlas::~LabelAtlas() { safeRelease(m_texture); }

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar) {
    if (!NodeRGBA::init()) return false;
    if (itemWidth <= 0 || itemHeight <= 0) {
        logf(LogLevel::Error, "label", "atlas label %s: bad cell size %dx%d", charMapFile.c_str(), itemWidth,
             itemHeight);
        return false;
    }
    m_charMapFile = charMapFile;
    assignRetained(m_texture, TextureCache::getInstance()->addImage(charMapFile));
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startChar = startChar;
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    m_text = text;
    updateSize();
}

void LabelAtlas::updateSize() {
    // Counts bytes, not characters: three bytes at a cell width of 16 give 48, even if they encode
    // one UTF-8 character.
    setContentSize(Size(static_cast<float>(m_text.size()) * static_cast<float>(m_itemWidth),
                        static_cast<float>(m_itemHeight)));
}

int LabelAtlas::getItemsPerRow() const {
    // Integer division drops a partial cell: an atlas 100 pixels wide with 16-pixel cells has 6
    // per row.
    return m_texture && m_itemWidth > 0 ? m_texture->getPixelsWide() / m_itemWidth : 0;
}

int LabelAtlas::getItemsPerColumn() const {
    return m_texture && m_itemHeight > 0 ? m_texture->getPixelsHigh() / m_itemHeight : 0;
}

int LabelAtlas::glyphIndexAt(size_t i) const {
    if (i >= m_text.size()) return -1;
    // The unsigned cast keeps bytes from 0x80 up at 128 to 255 where char is signed. With start
    // 48, 'A' (65) gives 17.
    const int index = static_cast<int>(static_cast<unsigned char>(m_text[i])) - m_startChar;
    const int cells = getItemsPerRow() * getItemsPerColumn();
    return index >= 0 && index < cells ? index : -1;
}

Rect LabelAtlas::glyphRectAt(size_t i) const {
    const int index = glyphIndexAt(i);
    if (index < 0) return Rect();
    // Cannot be 0 here, since a non-negative index requires at least one cell. With 10 cells per
    // row, index 23 is column 3, row 2.
    const int perRow = getItemsPerRow();
    return Rect(static_cast<float>((index % perRow) * m_itemWidth), static_cast<float>((index / perRow) * m_itemHeight),
                static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
}

std::string LabelAtlas::describeExtra() const { return "text=\"" + m_text + "\" file=" + m_charMapFile; }

}  // namespace engine
