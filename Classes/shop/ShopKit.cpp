/*
 * Looks up frames in the shared sprite frame cache for the store's screens, logging a missing one
 * and carrying on with a null result or an unchanged button.
 */
#include "shop/ShopKit.h"

#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/system/Log.h"
#include "ui/SpriteButton.h"

namespace ShopKit {

engine::SpriteFrame* frame(const char* tag, const char* name) {
    engine::SpriteFrame* found = engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    if (!found) engine::logf(engine::LogLevel::Error, tag, "no frame %s: left out", name);
    return found;
}

engine::Sprite* placed(engine::Node* parent, const char* tag, const char* name, const engine::Vec2& anchor,
                       const engine::Vec2& at, int depth) {
    // The lookup comes first so that a missing frame is logged and never reaches sprite creation.
    // Callers must expect null, also for a null parent.
    if (!parent || !frame(tag, name)) return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    parent->addChild(sprite, depth);
    return sprite;
}

void showOnButton(SpriteButton* button, const char* tag, const char* name) {
    if (!button) return;
    if (engine::SpriteFrame* found = frame(tag, name)) button->setNormalFrame(found);
}

}  // namespace ShopKit
