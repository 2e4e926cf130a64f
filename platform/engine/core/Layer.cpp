/*
 * Sizes layers to the design screen and ties their touch and key registration to the time they are
 * running. The enabled flags hold what was asked for, while the dispatcher and the director learn
 * of it in onEnter and forget it in onExit; the setters reach them directly only on a running
 * layer. m_registered records that a touch registration is in force, so that it is undone or
 * renewed only then.
 */
#include "engine/core/Layer.h"

#include <cstdio>

#include "engine/core/Director.h"

namespace engine {

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    setAnchorPoint(Vec2{0.5f, 0.5f});
    // With this, a layer at (0, 0) scaled by 0.5 covers (200, 120) to (600, 360), shrinking
    // towards its centre.
    ignoreAnchorPointForPosition(true);
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    // Off stage the flag is enough, because onEnter registers from it.
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
        m_registered = true;
    } else {
        unregisterWithTouchDispatcher();
        m_registered = false;
    }
}

void Layer::setTouchPriority(int priority) {
    if (m_touchPriority == priority) return;
    m_touchPriority = priority;
    // The priority is handed over at registration, so a live one has to be made anew to pick it
    // up.
    if (m_registered) {
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (m_swallowsTouches == swallows) return;
    m_swallowsTouches = swallows;
    if (m_registered) {
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority,
                                                                       m_swallowsTouches);
}

void Layer::unregisterWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!isRunning()) return;
    if (enabled) {
        Director::getInstance()->addKeypadLayer(this);
    } else {
        Director::getInstance()->removeKeypadLayer(this);
    }
}

void Layer::onEnter() {
    // Registered before the children enter, so that at equal priority the children come first.
    if (m_touchEnabled) {
        registerWithTouchDispatcher();
        m_registered = true;
    }
    if (m_keypadEnabled) Director::getInstance()->addKeypadLayer(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (m_registered) {
        unregisterWithTouchDispatcher();
        m_registered = false;
    }
    if (m_keypadEnabled) Director::getInstance()->removeKeypadLayer(this);
    Node::onExit();
}

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    // Reached after a failed allocation too; deleting null does nothing.
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    // Fully transparent black over the whole design screen.
    return initWithColor(Color4B{0, 0, 0, 0});
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    m_color = color.rgb();
    m_opacity = color.a;
    // Must come after Layer::init, which sets the full design size.
    setContentSize(Size{width, height});
    return true;
}

std::string LayerColor::describeExtra() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "color=%u,%u,%u,%u", m_color.r, m_color.g, m_color.b, m_opacity);
    return buf;
}

}  // namespace engine
