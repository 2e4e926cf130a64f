#pragma once
// Layers: full-screen nodes that can take targeted touches, and the colour layer.
#include <cstdint>

#include "engine/core/Node.h"
#include "engine/core/NodeRGBA.h"
#include "engine/core/Touch.h"

namespace engine {

// Covers the design screen (800 x 480); placed by its lower-left corner, scaled about its centre.
// With touches enabled it registers itself when it enters a running scene and unregisters when
// it leaves; override registerWithTouchDispatcher to pick another priority or swallowing.
class Layer : public Node, public TouchDelegate {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Used by the default registration: priority 0, swallowing.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    // The Android back and menu keys, delivered by the director to layers that enabled them.
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}

    bool onTouchBegan(Touch*) override { return false; }

    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;

private:
    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
    bool m_registered = false;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
};

class LayerRGBA : public RGBAMixin<Layer> {
public:
    ENGINE_CREATE_FUNC(LayerRGBA)

protected:
    LayerRGBA() = default;
};

// A layer filled with one colour (RGBA); the alpha is the layer's opacity.
class LayerColor : public LayerRGBA {
public:
    ENGINE_CREATE_FUNC(LayerColor)
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize(Size{width, getContentSize().height}); }
    void changeHeight(float height) { setContentSize(Size{getContentSize().width, height}); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size{width, height}); }
    Color4B getColor4B() const { return Color4B{getColor(), getOpacity()}; }

    void setBlendFunc(const BlendFunc& blendFunc) { m_blendFunc = blendFunc; }
    BlendFunc getBlendFunc() const { return m_blendFunc; }

    std::string describeExtra() const override;

protected:
    LayerColor() = default;

private:
    BlendFunc m_blendFunc;
};

}  // namespace engine
