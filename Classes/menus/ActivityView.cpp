/*
 * Builds a half-opaque shade with an endlessly turning picture over it in init; show then hangs
 * the finished node over a parent's centre, and hide leaves the fading and removal to an inherited
 * call.
 */
#include "menus/ActivityView.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/draw/Sprite.h"

bool ActivityView::init() {
    if (!DiTranslation::init()) return false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // Placed at minus half the window, so that with the overlay at its parent's centre it covers the screen.
    if (engine::LayerColor* shade =
            engine::LayerColor::create(engine::Color4B{0, 0, 0, 127}, window.width, window.height)) {
        shade->setPosition(-window.width * 0.5f, -window.height * 0.5f);
        addChild(shade);
    }
    if (engine::Sprite* spinner = engine::Sprite::create("ui/Signup/loading01.png")) {
        spinner->setPosition(0.0f, 0.0f);
        // One full turn a second; 360 degrees ends at the starting angle, so the repeats join
        // without a jump.
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
        addChild(spinner);
    }
    return true;
}

void ActivityView::show(engine::Node* parent) {
    if (!parent) return;
    const engine::Size size = parent->getContentSize();
    setPosition(size.width * 0.5f, size.height * 0.5f);
    parent->addChild(this, 1000);
}

void ActivityView::hide() { fadeOutAndRemove(0.3f); }
