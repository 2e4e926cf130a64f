#pragma once
// The ready-made message box: one line of text and a close button. Closing fades the box out in
// 0.2 s and removes it, and runs the close callback at once, in the frame of the press.
#include <functional>
#include <string>

#include "ui/DiTranslation.h"

namespace engine {
class Sprite;
}
class SpriteButton;

class MessageAlert : public DiTranslation {
public:
    static constexpr float kHideSeconds = 0.2f;

    static MessageAlert* create(const std::string& text, std::function<void()> onClose = {});

    void show(engine::Node* parent, int depth);
    void hide();
    // The close button's press-up handler.
    void onCloseClicked(engine::Ref* sender = nullptr);

    bool isClosing() const { return m_bClosing; }
    SpriteButton* getCloseButton() const { return m_pCloseButton; }
    engine::Sprite* getBox() const { return m_pBox; }
    const std::string& getText() const { return m_sText; }

protected:
    MessageAlert() = default;
    using DiTranslation::init;
    bool init(const std::string& text, std::function<void()> onClose);

private:
    std::function<void()> m_fOnClose;
    std::string m_sText;
    engine::Sprite* m_pBox = nullptr;
    SpriteButton* m_pCloseButton = nullptr;
    bool m_bClosing = false;
};
