/*
 * Builds pieces for a dialog and attaches them to a parent node. The picture and button makers
 * look the frame up in the loaded cache, then create, set up and add, and return null if a step
 * fails, so callers must check the result. popIn only queues scale actions on a node that already
 * exists.
 */
#include "ui/DialogPieces.h"

#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/system/Log.h"
#include "ui/SpriteButton.h"

namespace dialogpieces {

namespace {

constexpr float kPopSeconds = 0.1f;

// Logs under the caller's tag, so the message points to the dialog that asked for the frame.
bool frameLoaded(const char* tag, const std::string& frame) {
    if (engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame)) return true;
    engine::logf(engine::LogLevel::Error, tag, "no frame %s: left out", frame.c_str());
    return false;
}

}  // namespace

engine::Sprite* addPicture(engine::Node* parent, const char* tag, const std::string& frame,
                           const engine::Vec2& position, int depth) {
    if (!parent || !frameLoaded(tag, frame)) return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, depth);
    return sprite;
}

SpriteButton* addButton(engine::Node* parent, const char* tag, const std::string& frame, const engine::Vec2& position,
                        int depth, engine::Ref* target, engine::SelMenuHandler handler, bool zoom) {
    if (!parent || !frameLoaded(tag, frame)) return nullptr;
    SpriteButton* button = SpriteButton::createWithFrameName(frame);
    if (!button) return nullptr;
    button->setZoomInOnHighlight(zoom);
    button->setPosition(position);
    button->setPressedUpHandler(target, handler);
    parent->addChild(button, depth);
    return button;
}

engine::LayerColor* addShade(engine::Node* parent, uint8_t opacity, float width, float height, int depth) {
    engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B{0, 0, 0, opacity}, width, height);
    // With no parent the layer is handed back as created, neither centred nor added.
    if (!shade || !parent) return shade;
    // Lets the centre anchor count: an 800 by 480 shade then spans 0 to 800 and 0 to 480.
    shade->ignoreAnchorPointForPosition(false);
    shade->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    shade->setPosition(400.0f, 240.0f);
    parent->addChild(shade, depth);
    return shade;
}

void popIn(engine::Node* dialog, std::function<void()> after) {
    if (!dialog) return;
    engine::FiniteTimeAction* last = engine::ScaleTo::create(kPopSeconds, 1.0f);
    // The callback is chained behind the last scale, so it runs after 3 * 0.1 = 0.3 s, when the
    // dialog is back at 1.0.
    if (after) last = engine::Sequence::create(last, engine::CallFunc::create(std::move(after)));
    dialog->runAction(engine::Sequence::create(engine::ScaleTo::create(kPopSeconds, 1.03f),
                                               engine::ScaleTo::create(kPopSeconds, 0.98f), last));
}

}  // namespace dialogpieces
