#pragma once
// The bitmap-font label: sizes from the .fnt file's glyph advances, kerning and line height.
// A width wraps the text like the TrueType label does.
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/BMFontConfig.h"
#include "engine/draw/LabelLayout.h"
#include "engine/core/NodeRGBA.h"
#include "engine/draw/Texture2D.h"

namespace engine {

class LabelBMFont : public NodeRGBA, public BlendProtocol {
public:
    static LabelBMFont* create();
    // A missing or damaged font still gives a label (size 0, and the font reader's log line).
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::Left);
    LabelBMFont() = default;
    ~LabelBMFont() override;

    bool initWithString(const std::string& text, const std::string& fntFile, float width = 0,
                        TextHAlignment alignment = TextHAlignment::Left);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return m_fntFile; }
    void setWidth(float width);
    float getWidth() const { return m_width; }
    void setAlignment(TextHAlignment alignment) { m_alignment = alignment; }
    TextHAlignment getAlignment() const { return m_alignment; }

    bool isFontLoaded() const { return m_config != nullptr; }
    const BMFontConfig* getConfiguration() const { return m_config.get(); }
    Texture2D* getTexture() const { return m_texture; }
    std::vector<std::string> getLines() const;

    void setBlendFunc(const BlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    BlendFunc getBlendFunc() const override { return m_blendFunc; }

    std::string describeExtra() const override;

private:
    void relayout();

    std::string m_text;
    std::string m_fntFile;
    float m_width = 0;
    TextHAlignment m_alignment = TextHAlignment::Left;
    std::shared_ptr<const BMFontConfig> m_config;
    Texture2D* m_texture = nullptr;
    std::vector<LaidOutLine> m_lines;
    BlendFunc m_blendFunc;
};

}  // namespace engine
