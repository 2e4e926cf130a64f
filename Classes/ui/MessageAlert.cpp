/*
 * Builds a centred box picture carrying a wrapped text and a close button, all inside one dialog
 * layer. The text and the callback are stored first, then the pieces are made as children of the
 * box. A press of the button reaches onCloseClicked, which starts the fade and then runs the
 * callback once.
 */
#include "ui/MessageAlert.h"

#include <new>

#include "ui/SpriteButton.h"
#include "engine/core/Actions.h"
#include "engine/draw/LabelTTF.h"
#include "engine/system/Log.h"
#include "engine/draw/Sprite.h"

namespace {
constexpr const char* kBoxFile = "ui/Signup/alert_box2.png";
constexpr const char* kCloseFile = "ui/Signup/close_button.png";
constexpr const char* kFont = "fonts/arial.ttf";
constexpr float kFontSize = 24.0f;
}  // namespace

// Returns an autoreleased object: show it or retain it before the pool drains, or it is freed. A
// failed init deletes it and gives null.
MessageAlert* MessageAlert::create(const std::string& text, std::function<void()> onClose) {
    auto* alert = new (std::nothrow) MessageAlert();
    if (alert && alert->init(text, std::move(onClose))) {
        alert->autorelease();
        return alert;
    }
    delete alert;
    return nullptr;
}

bool MessageAlert::init(const std::string& text, std::function<void()> onClose) {
    if (!DiTranslation::init()) return false;
    m_fOnClose = std::move(onClose);
    m_sText = text;
    const engine::Size screen = getContentSize();

    // A missing picture leaves an empty box; the text and the close button still work.
    m_pBox = engine::Sprite::create(kBoxFile);
    if (!m_pBox) return false;
    m_pBox->setCascadeOpacityEnabled(true);
    m_pBox->setPosition(screen.width * 0.5f, screen.height * 0.5f);
    addChild(m_pBox);
    const engine::Size box = m_pBox->getContentSize();

    m_pCloseButton = SpriteButton::createWithFile(kCloseFile);
    if (m_pCloseButton) {
        // With this anchor on the box's top right corner, a 40 by 40 picture has 30 points of each
        // side over the box and 10 beyond it.
        m_pCloseButton->setAnchorPoint(engine::Vec2{0.75f, 0.75f});
        m_pCloseButton->setPosition(box.width, box.height);
        m_pCloseButton->setPressedUpHandler(this, ENGINE_MENU_SELECTOR(MessageAlert::onCloseClicked));
        m_pBox->addChild(m_pCloseButton);
        addDelegate(m_pCloseButton, nullptr);
    } else {
        engine::logError("MessageAlert", "no close button: the box closes only from code");
    }

    // Lines wrap at 80% of the box: 400 for a box 500 wide.
    engine::LabelTTF* label = engine::LabelTTF::create(
        text, kFont, kFontSize, engine::Size{box.width * 0.8f, 0.0f}, engine::TextHAlignment::Center);
    if (label) {
        label->setColor(engine::Color3B{255, 255, 255});
        label->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
        label->setPosition(box.width * 0.5f, box.height * 0.5f);
        m_pBox->addChild(label);
    }
    return true;
}

void MessageAlert::show(engine::Node* parent, int depth) {
    if (parent) parent->addChild(this, depth);
}

// Called directly, this neither sets m_bClosing nor runs the callback.
void MessageAlert::hide() {
    fadeOutAndRemove(kHideSeconds);
}

void MessageAlert::onCloseClicked(engine::Ref*) {
    // A second press during the fade would run the callback twice.
    if (m_bClosing) return;
    // Set before the callback, so a callback that comes back here returns at once.
    m_bClosing = true;
    hide();
    if (m_fOnClose) m_fOnClose();
}
