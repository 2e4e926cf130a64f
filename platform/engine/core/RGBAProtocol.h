#pragma once
// What a node that takes colour and opacity offers. The runtime test for "this node takes colour
// and opacity" is dynamic_cast<RGBAProtocol*>(node).
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

class RGBAProtocol {
public:
    virtual ~RGBAProtocol() = default;

    virtual void setColor(const Color3B& color) = 0;
    virtual Color3B getColor() const = 0;
    // The colour after the cascade from ancestors that pass theirs on.
    virtual Color3B getDisplayedColor() const = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    virtual uint8_t getOpacity() const = 0;
    virtual uint8_t getDisplayedOpacity() const = 0;

    virtual void setOpacityModifyRGB(bool value) = 0;
    virtual bool isOpacityModifyRGB() const = 0;

    virtual bool isCascadeColorEnabled() const = 0;
    virtual void setCascadeColorEnabled(bool enabled) = 0;
    virtual bool isCascadeOpacityEnabled() const = 0;
    virtual void setCascadeOpacityEnabled(bool enabled) = 0;

    // What a cascading parent multiplies into its children's displayed values. A node that copies
    // its colour and opacity down to its children itself passes nothing more on.
    virtual uint8_t opacityForChildren() const { return getDisplayedOpacity(); }
    virtual Color3B colorForChildren() const { return getDisplayedColor(); }

    // Called by a cascading parent with its displayed value when that value changes.
    virtual void updateDisplayedColor(const Color3B& parentColor) = 0;
    virtual void updateDisplayedOpacity(uint8_t parentOpacity) = 0;
};

class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual BlendFunc getBlendFunc() const = 0;
};

}  // namespace engine
