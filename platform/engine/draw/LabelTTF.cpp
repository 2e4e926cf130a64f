/*
 * Computes the size and line breaks of a text label from fixed per-character metrics instead of a
 * font's own. The setters for text, font size and box rerun relayout(), which hands the box width
 * to layoutLines() and turns the resulting lines into a content size. The font name takes no part
 * in the measuring; it is only checked for a missing font file, which is logged once per name.
 */
#include "engine/draw/LabelTTF.h"

#include <cmath>
#include <mutex>
#include <set>

#include "engine/draw/BMFontConfig.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

namespace engine {
namespace {

bool endsWithTtf(const std::string& name) {
    // Guards the subtraction below, which would wrap around for a shorter name.
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    // tolower() is undefined for negative values other than EOF, hence the cast. The comparison
    // ignores case, so "A.TTF" matches too.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".ttf" || tail == ".otf";
}

// Reports each missing font file once; labels are made by the hundred.
void reportMissingFont(const std::string& name) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    // The set is shared by every label, so the lookup and insert happen under the lock.
    std::lock_guard<std::mutex> lock(mutex);
    // `second` is true only when the name was not in the set yet.
    if (reported.insert(name).second) logf(LogLevel::Warn, "label", "font file not found: %s", name.c_str());
}

}  // namespace

LabelTTF* LabelTTF::create() { return create("", "Arial", 12.0f); }

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment) {
    return create(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) LabelTTF();
    if (label && label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!NodeRGBA::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    // Negative sizes become 0, which relayout() reads as no box on that axis.
    m_dimensions = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    m_fontSize = fontSize > 0 ? fontSize : 12.0f;
    setFontName(fontName);
    m_text = text;
    relayout();
    return true;
}

float LabelTTF::advanceFor(char32_t c, float fontSize) {
    // Control characters take no width.
    if (c < 0x20) return 0;
    return isWideCharacter(c) ? fontSize : fontSize * 0.5f;
}

void LabelTTF::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    relayout();
}

// Needs no relayout(), because advances and line height depend on the font size alone. A name
// without a font file ending counts as found without a lookup.
void LabelTTF::setFontName(const std::string& fontName) {
    m_fontName = fontName.empty() ? std::string("Arial") : fontName;
    m_fontFileFound = !endsWithTtf(m_fontName) || FileUtils::getInstance()->isFileExist(m_fontName);
    if (!m_fontFileFound) reportMissingFont(m_fontName);
}

void LabelTTF::setFontSize(float fontSize) {
    // A size of 0 or less keeps the current one, whereas initWithString() falls back to 12.
    m_fontSize = fontSize > 0 ? fontSize : m_fontSize;
    relayout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    m_dimensions = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    relayout();
}

void LabelTTF::relayout() {
    const float size = m_fontSize;
    m_lines = layoutLines(decodeUtf8(m_text), m_dimensions.width,
                          [size](char32_t, char32_t c) { return advanceFor(c, size); });
    float widest = 0;
    for (const LaidOutLine& l : m_lines) widest = std::max(widest, l.width);
    // Rounded after multiplying, not per line: at size 13, two lines are 32.5 and become 33.
    const float height = std::ceil(lineHeightFor(size) * static_cast<float>(m_lines.size()));
    Size content(std::ceil(widest), height);
    // Each axis is replaced on its own. "Hello" at size 20 measures 50 x 25; with a box of 120 x 0
    // it is 120 x 25.
    if (m_dimensions.width > 0) content.width = m_dimensions.width;
    if (m_dimensions.height > 0) content.height = m_dimensions.height;
    setContentSize(content);
}

std::vector<std::string> LabelTTF::getLines() const {
    std::vector<std::string> out;
    out.reserve(m_lines.size());
    for (const LaidOutLine& l : m_lines) out.push_back(encodeUtf8(l.text));
    return out;
}

std::string LabelTTF::describeExtra() const { return "text=\"" + m_text + "\""; }

}  // namespace engine
