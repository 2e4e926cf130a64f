#pragma once
// The single-line text field. There is no keyboard headless: tests and the host type into it the
// way a keyboard would (beginEditing, insertText, deleteBackward, endEditing) and read what the
// field shows: the placeholder when empty, dots for a password, the text otherwise.
#include <string>

#include "engine/draw/LabelTTF.h"
#include "engine/core/NodeRGBA.h"
#include "engine/draw/Scale9Sprite.h"

namespace engine {

enum class EditBoxInputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
enum class EditBoxInputFlag { None, Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
enum class KeyboardReturnType { Default, Done, Send, Search, Go };

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxReturn(EditBox*) {}
};

class EditBox : public NodeRGBA {
public:
    // The dot a password field shows for each character.
    static constexpr const char* kPasswordDot = "\xe2\x97\x8f";

    // The background is optional; the field's size is `size`.
    static EditBox* create(const Size& size, Scale9Sprite* normalBackground, Scale9Sprite* pressedBackground = nullptr,
                           Scale9Sprite* disabledBackground = nullptr);
    EditBox() = default;
    ~EditBox() override;

    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalBackground);

    // The real text. Setting it notifies nobody, as with a real field.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeholder; }

    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName);
    void setFontSize(float fontSize);
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }
    void setFontColor(const Color3B& color);
    const Color3B& getFontColor() const { return m_fontColor; }
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontName(const std::string& fontName);
    void setPlaceholderFontSize(float fontSize);
    const std::string& getPlaceholderFontName() const { return m_placeholderFontName; }
    float getPlaceholderFontSize() const { return m_placeholderFontSize; }
    void setPlaceholderFontColor(const Color3B& color);
    const Color3B& getPlaceholderFontColor() const { return m_placeholderColor; }

    void setInputMode(EditBoxInputMode mode) { m_inputMode = mode; }
    EditBoxInputMode getInputMode() const { return m_inputMode; }
    void setInputFlag(EditBoxInputFlag flag);
    EditBoxInputFlag getInputFlag() const { return m_inputFlag; }
    bool isPasswordMode() const { return m_inputFlag == EditBoxInputFlag::Password; }
    void setReturnType(KeyboardReturnType type) { m_returnType = type; }
    KeyboardReturnType getReturnType() const { return m_returnType; }
    // In characters; 0 or less means no limit.
    void setMaxLength(int length) { m_maxLength = length; }
    int getMaxLength() const { return m_maxLength; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }

    // ---- the keyboard ----
    // Opens the keyboard (a tap on the field); false when disabled. Tells the delegate.
    bool beginEditing();
    bool isEditing() const { return m_editing; }
    // Types text. A newline is the return key: it ends editing. Respects the maximum length.
    void insertText(const std::string& text);
    // Deletes the last character.
    void deleteBackward();
    // Closes the keyboard: the delegate hears editing ended, then return.
    void endEditing();

    // What the field shows now.
    std::string getDisplayedText() const;
    bool isShowingPlaceholder() const { return m_text.empty(); }
    LabelTTF* getLabel() const { return m_label; }
    Scale9Sprite* getBackground() const { return m_background; }

    std::string describeExtra() const override;

private:
    void refreshLabel();

    std::string m_text;
    std::string m_placeholder;
    std::string m_fontName = "Arial";
    float m_fontSize = 20.0f;
    Color3B m_fontColor = Color3B::white();
    std::string m_placeholderFontName = "Arial";
    float m_placeholderFontSize = 20.0f;
    Color3B m_placeholderColor = Color3B::gray();
    EditBoxInputMode m_inputMode = EditBoxInputMode::SingleLine;
    EditBoxInputFlag m_inputFlag = EditBoxInputFlag::InitialCapsAllCharacters;
    KeyboardReturnType m_returnType = KeyboardReturnType::Default;
    int m_maxLength = -1;
    bool m_enabled = true;
    bool m_editing = false;
    EditBoxDelegate* m_delegate = nullptr;
    LabelTTF* m_label = nullptr;            // child
    Scale9Sprite* m_background = nullptr;   // child
};

}  // namespace engine
