/*
 * Keeps the text of a single-line field and shows it through a child label. Setters and typing
 * change the stored state and then call refreshLabel(), which picks the placeholder or the text
 * style and the string to show. Typing runs from beginEditing() through insertText() and
 * deleteBackward() to endEditing(), with the delegate told along the way. Text is edited as code
 * points, so a multi-byte character counts as one.
 */
#include "engine/draw/EditBox.h"

#include "engine/draw/BMFontConfig.h"
#include "engine/draw/LabelLayout.h"

namespace engine {

// The last two backgrounds are accepted but not used. The box goes to autorelease() only after a
// successful init, which is why a failed one can be deleted directly.
EditBox* EditBox::create(const Size& size, Scale9Sprite* normalBackground, Scale9Sprite*, Scale9Sprite*) {
    auto* box = new (std::nothrow) EditBox();
    if (box && box->initWithSizeAndBackgroundSprite(size, normalBackground)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

EditBox::~EditBox() = default;

// For a size of 200 by 40 the background is centred at (100, 20) and the label starts at (5, 20).
// The z-orders -1 and 1 put the background behind the label.
bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalBackground) {
    if (!NodeRGBA::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    if (normalBackground) {
        m_background = normalBackground;
        m_background->setPreferredSize(size);
        m_background->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_background->setPosition(size.width / 2, size.height / 2);
        addChild(m_background, -1);
    }
    m_label = LabelTTF::create("", m_fontName, m_fontSize);
    if (m_label == nullptr) return false;
    m_label->setAnchorPoint(Vec2(0.0f, 0.5f));
    m_label->setPosition(5.0f, size.height / 2);
    addChild(m_label, 1);
    // Applies the font, colour and text set before the label existed, since refreshLabel() did
    // nothing until now.
    refreshLabel();
    return true;
}

// Does not apply the maximum length; that limit acts on typed text in insertText().
void EditBox::setText(const std::string& text) {
    m_text = text;
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    m_placeholder = text;
    refreshLabel();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    m_fontName = fontName;
    m_fontSize = fontSize;
    refreshLabel();
}

void EditBox::setFontName(const std::string& fontName) { setFont(fontName, m_fontSize); }
void EditBox::setFontSize(float fontSize) { setFont(m_fontName, fontSize); }

void EditBox::setFontColor(const Color3B& color) {
    m_fontColor = color;
    refreshLabel();
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    m_placeholderFontName = fontName;
    m_placeholderFontSize = fontSize;
    refreshLabel();
}

void EditBox::setPlaceholderFontName(const std::string& fontName) { setPlaceholderFont(fontName, m_placeholderFontSize); }
void EditBox::setPlaceholderFontSize(float fontSize) { setPlaceholderFont(m_placeholderFontName, fontSize); }

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    m_placeholderColor = color;
    refreshLabel();
}

void EditBox::setInputFlag(EditBoxInputFlag flag) {
    m_inputFlag = flag;
    refreshLabel();
}

bool EditBox::beginEditing() {
    if (!m_enabled) return false;
    // Already editing counts as success, without a second begin event.
    if (m_editing) return true;
    m_editing = true;
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
    return true;
}

// Starts editing by itself if needed. With a limit of 3 and "ab" stored, typing "cd" leaves "abc"
// and sends one change event for the whole call. Text already over the limit is not shortened.
void EditBox::insertText(const std::string& text) {
    if (!m_editing && !beginEditing()) return;
    std::u32string current = decodeUtf8(m_text);
    bool changed = false;
    bool returned = false;
    for (char32_t c : decodeUtf8(text)) {
        if (c == U'\n' || c == U'\r') {
            returned = true;  // single line: the return key ends the input
            break;
        }
        if (m_maxLength > 0 && current.size() >= static_cast<size_t>(m_maxLength)) break;
        current.push_back(c);
        changed = true;
    }
    if (changed) {
        m_text = encodeUtf8(current);
        refreshLabel();
        if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
    }
    // Runs after the change event, so the delegate learns of the final text before it hears that
    // editing ended.
    if (returned) endEditing();
}

void EditBox::deleteBackward() {
    if (!m_editing || m_text.empty()) return;
    std::u32string current = decodeUtf8(m_text);
    // Text that is not empty decodes to at least one code point, so there is something to remove.
    current.pop_back();
    m_text = encodeUtf8(current);
    refreshLabel();
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::endEditing() {
    if (!m_editing) return;
    // Cleared before the callbacks, so a delegate that calls endEditing() again returns at once
    // instead of recursing.
    m_editing = false;
    if (m_delegate) {
        m_delegate->editBoxEditingDidEnd(this);
        m_delegate->editBoxReturn(this);
    }
}

// The placeholder comes first and is shown as plain text even in password mode. Dots are counted
// by code point, so a two-byte letter gives one dot.
std::string EditBox::getDisplayedText() const {
    if (m_text.empty()) return m_placeholder;
    if (!isPasswordMode()) return m_text;
    std::string dots;
    const size_t count = decodeUtf8(m_text).size();
    for (size_t i = 0; i < count; ++i) dots += kPasswordDot;
    return dots;
}

void EditBox::refreshLabel() {
    if (m_label == nullptr) return;
    const bool placeholder = m_text.empty();
    m_label->setFontName(placeholder ? m_placeholderFontName : m_fontName);
    m_label->setFontSize(placeholder ? m_placeholderFontSize : m_fontSize);
    m_label->setColor(placeholder ? m_placeholderColor : m_fontColor);
    m_label->setString(getDisplayedText());
}

// Uses the displayed text, so a password appears as dots in the description too.
std::string EditBox::describeExtra() const { return "text=\"" + getDisplayedText() + "\""; }

}  // namespace engine
