#pragma once
// The standard colour-and-opacity behaviour for drawable nodes. A node's displayed colour and
// opacity are its own, multiplied by its parent's displayed ones when the parent cascades; they
// are worked out when read, so adding a node under a cascading parent needs no bookkeeping.
#include <cstdint>

#include "engine/core/Node.h"
#include "engine/core/RGBAProtocol.h"

namespace engine {

template <class Base>
class RGBAMixin : public Base, public RGBAProtocol {
public:
    void setColor(const Color3B& color) override {
        m_color = color;
        if (m_cascadeColor) pushColorToChildren();
    }
    Color3B getColor() const override { return m_color; }
    Color3B getDisplayedColor() const override {
        const RGBAProtocol* parent = dynamic_cast<const RGBAProtocol*>(this->getParent());
        if (!parent || !parent->isCascadeColorEnabled()) return m_color;
        const Color3B p = parent->colorForChildren();
        return Color3B{mul(m_color.r, p.r), mul(m_color.g, p.g), mul(m_color.b, p.b)};
    }
    void setOpacity(uint8_t opacity) override {
        m_opacity = opacity;
        if (m_cascadeOpacity) pushOpacityToChildren();
    }
    uint8_t getOpacity() const override { return m_opacity; }
    uint8_t getDisplayedOpacity() const override {
        const RGBAProtocol* parent = dynamic_cast<const RGBAProtocol*>(this->getParent());
        if (!parent || !parent->isCascadeOpacityEnabled()) return m_opacity;
        return mul(m_opacity, parent->opacityForChildren());
    }
    void setOpacityModifyRGB(bool value) override { m_opacityModifyRGB = value; }
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

    bool isCascadeColorEnabled() const override { return m_cascadeColor; }
    void setCascadeColorEnabled(bool enabled) override {
        m_cascadeColor = enabled;
        pushColorToChildren();
    }
    bool isCascadeOpacityEnabled() const override { return m_cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled) override {
        m_cascadeOpacity = enabled;
        pushOpacityToChildren();
    }

    // The values are computed when read; these pass the news on for subclasses that cache.
    void updateDisplayedColor(const Color3B&) override {
        if (m_cascadeColor) pushColorToChildren();
    }
    void updateDisplayedOpacity(uint8_t) override {
        if (m_cascadeOpacity) pushOpacityToChildren();
    }

protected:
    static uint8_t mul(uint8_t a, uint8_t b) {
        return static_cast<uint8_t>((static_cast<unsigned>(a) * static_cast<unsigned>(b) + 127u) / 255u);
    }
    void pushColorToChildren() {
        const Color3B shown = getDisplayedColor();
        for (Node* child : this->getChildren()) {
            if (auto* rgba = dynamic_cast<RGBAProtocol*>(child)) rgba->updateDisplayedColor(shown);
        }
    }
    void pushOpacityToChildren() {
        const uint8_t shown = getDisplayedOpacity();
        for (Node* child : this->getChildren()) {
            if (auto* rgba = dynamic_cast<RGBAProtocol*>(child)) rgba->updateDisplayedOpacity(shown);
        }
    }

    Color3B m_color{255, 255, 255};
    uint8_t m_opacity = 255;
    bool m_opacityModifyRGB = false;
    bool m_cascadeColor = false;
    bool m_cascadeOpacity = false;
};

// A plain node that takes colour and opacity (a base for drawable nodes).
class NodeRGBA : public RGBAMixin<Node> {
public:
    ENGINE_CREATE_FUNC(NodeRGBA)

protected:
    NodeRGBA() = default;
};

}  // namespace engine
