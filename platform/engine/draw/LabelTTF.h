#pragma once
// The TrueType label. Nothing is rasterised headless, so sizes come from fixed metrics that a layout
// can rely on: a narrow character advances 0.5 x the font size, a wide (CJK) one 1 x; a line is
// 1.25 x the font size high; sizes round up to whole pixels. With a box width the text wraps; with a
// box height the content size is the box.
#include <string>
#include <vector>

#include "engine/draw/LabelLayout.h"
#include "engine/core/NodeRGBA.h"

namespace engine {

class LabelTTF : public NodeRGBA, public BlendProtocol {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    LabelTTF() = default;

    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Center,
                        TextVAlignment vAlignment = TextVAlignment::Top);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return m_fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment) { m_hAlignment = alignment; }
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment) { m_vAlignment = alignment; }
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }
    // The font colour is the label's colour.
    void setFontFillColor(const Color3B& color) { setColor(color); }

    // The lines as laid out (after wrapping), for tests.
    std::vector<std::string> getLines() const;
    // False when the font names a .ttf file that is not in the resources (a system font name is fine).
    bool isFontFileFound() const { return m_fontFileFound; }

    static float lineHeightFor(float fontSize) { return fontSize * 1.25f; }
    static float advanceFor(char32_t c, float fontSize);

    void setBlendFunc(const BlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    BlendFunc getBlendFunc() const override { return m_blendFunc; }

    std::string describeExtra() const override;

private:
    void relayout();

    std::string m_text;
    std::string m_fontName = "Arial";
    float m_fontSize = 12.0f;
    Size m_dimensions;
    TextHAlignment m_hAlignment = TextHAlignment::Center;
    TextVAlignment m_vAlignment = TextVAlignment::Top;
    std::vector<LaidOutLine> m_lines;
    bool m_fontFileFound = true;
    BlendFunc m_blendFunc;
};

}  // namespace engine
