#pragma once
// The character-atlas label: each byte of the text picks one fixed-size cell of an atlas image,
// counted from `startChar` in code order and read row by row, so with start '0' the cell after '9'
// is ':' and the next ';'. The content size is (characters x cell width, cell height).
#include <string>

#include "engine/core/NodeRGBA.h"
#include "engine/draw/Texture2D.h"

namespace engine {

class LabelAtlas : public NodeRGBA, public BlendProtocol {
public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startChar);
    LabelAtlas() = default;
    ~LabelAtlas() override;

    // For subclasses: false for a non-positive cell size.
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startChar);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    const std::string& getCharMapFile() const { return m_charMapFile; }
    Texture2D* getTexture() const { return m_texture; }
    int getItemWidth() const { return m_itemWidth; }
    int getItemHeight() const { return m_itemHeight; }
    int getStartChar() const { return m_startChar; }
    // Cells across and down the atlas (0 when the image is missing).
    int getItemsPerRow() const;
    int getItemsPerColumn() const;

    // The cell index of character i of the text, -1 when the character lies outside the atlas.
    int glyphIndexAt(size_t i) const;
    // Its cell in the atlas image (top-left origin); empty for a character outside the atlas.
    Rect glyphRectAt(size_t i) const;

    void setBlendFunc(const BlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    BlendFunc getBlendFunc() const override { return m_blendFunc; }

    std::string describeExtra() const override;

private:
    void updateSize();

    std::string m_text;
    std::string m_charMapFile;
    Texture2D* m_texture = nullptr;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_startChar = 0;
    BlendFunc m_blendFunc;
};

}  // namespace engine
