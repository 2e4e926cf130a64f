#pragma once
// The image button of every screen and dialog: one face sprite, four press handlers, an enable
// state shown by a disable frame or a tint, and an optional zoom while pressed. Free-standing it
// takes touches from the dispatcher (priority 2, swallowing); inside a dialog the dialog hands
// them on instead.
#include <cstdint>
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/RGBAProtocol.h"
#include "engine/core/Ref.h"

namespace engine {
class Sprite;
class SpriteFrame;
class Touch;
}  // namespace engine

class SpriteButton : public engine::Layer, public engine::RGBAProtocol {
public:
    static constexpr int kTouchPriority = 2;

    // The normal frame is required; a missing one is reported and gives a button without a face
    // that never takes a touch. Null only when the engine cannot make the object.
    static SpriteButton* createWithFrame(engine::SpriteFrame* normal,
                                         engine::SpriteFrame* highlight = nullptr,
                                         engine::SpriteFrame* disable = nullptr);
    static SpriteButton* createWithSprite(engine::Sprite* sprite);
    // Screens name their pictures: a frame of a loaded sheet or an image file. A missing picture is
    // logged and gives the same inert, face-less button, so a lost asset never takes a screen down.
    static SpriteButton* createWithFrameName(const std::string& normal, const std::string& highlight = "",
                                             const std::string& disable = "");
    static SpriteButton* createWithFile(const std::string& imageFile);

    ~SpriteButton() override;

    // ---- own operations ----
    virtual void setPressedDownHandler(engine::Ref* target, engine::SelMenuHandler selector);
    virtual void setPressedUpHandler(engine::Ref* target, engine::SelMenuHandler selector);
    virtual void setPressedMoveInsideHandler(engine::Ref* target, engine::SelMenuHandler selector);
    virtual void setPressedMoveOutsideHandler(engine::Ref* target, engine::SelMenuHandler selector);

    uint8_t getOpacity() const override { return m_cOpacity; }
    void setOpacity(uint8_t opacity) override;
    engine::Color3B getColor() const override { return m_tColor; }
    void setColor(const engine::Color3B& color) override;
    bool isOpacityModifyRGB() const override { return m_bOpacityModifyRGB; }
    void setOpacityModifyRGB(bool value) override;

    virtual void setNormalFrame(engine::SpriteFrame* frame);
    virtual engine::SpriteFrame* getNormalFrame() const { return m_pNormalFrame; }
    virtual void setHighlightFrame(engine::SpriteFrame* frame);
    virtual engine::SpriteFrame* getHighlightFrame() const { return m_pHighlightFrame; }
    virtual void setDisableFrame(engine::SpriteFrame* frame);
    virtual engine::SpriteFrame* getDisableFrame() const { return m_pDisableFrame; }
    virtual bool getZoomInOnHighlight() const { return m_bZoomInOnHighlight; }
    virtual void setZoomInOnHighlight(bool zoom) { m_bZoomInOnHighlight = zoom; }
    virtual bool getEnable() const { return m_bEnable; }
    virtual void setEnable(bool enable);
    virtual engine::Color3B getUnableColor() const { return m_tUnableColor; }
    virtual void setUnableColor(const engine::Color3B& color) { m_tUnableColor = color; }

    virtual void onPressedDown();
    virtual void onPressedUp();
    virtual void onPressedMoveInside();
    virtual void onPressedMoveOutside();
    virtual void onPressedCancel();
    virtual bool isAllParentVisible() const;
    virtual bool initWithFrame(engine::SpriteFrame* normal, engine::SpriteFrame* highlight,
                               engine::SpriteFrame* disable);
    virtual bool initWithSprite(engine::Sprite* sprite);

    // The cascade part: reported as on, but the button pushes its values to its children itself.
    // Its displayed opacity reads 0, as callers know it; the face and labels show exactly what
    // setColor and setOpacity copied onto them, so the cascade passes nothing more on.
    engine::Color3B getDisplayedColor() const override { return m_tColor; }
    uint8_t getDisplayedOpacity() const override { return 0; }
    uint8_t opacityForChildren() const override { return 255; }
    engine::Color3B colorForChildren() const override { return engine::Color3B{255, 255, 255}; }
    bool isCascadeColorEnabled() const override { return true; }
    void setCascadeColorEnabled(bool) override {}
    void updateDisplayedColor(const engine::Color3B&) override {}
    bool isCascadeOpacityEnabled() const override { return true; }
    void setCascadeOpacityEnabled(bool) override {}
    void updateDisplayedOpacity(uint8_t) override {}

    // ---- layer ----
    bool init() override;
    void cleanup() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    bool isSpriteMode() const { return m_bSpriteMode; }
    bool isTouchInside(const engine::Touch* touch) const;
    bool isPressed() const { return m_bPressed; }
    // The sprite showing the frames (null for an inert button).
    engine::Sprite* getFace() const { return m_pFace; }
    // False for the face-less button a missing picture gives.
    bool hasFace() const { return m_pFace != nullptr; }

    std::string describeExtra() const override;

protected:
    SpriteButton() = default;

private:
    struct Handler {
        engine::Ref* target = nullptr;  // not owned: the screen that owns the button
        engine::SelMenuHandler selector = nullptr;
    };
    void call(const Handler& handler);
    void setFace(engine::Sprite* face);
    void showFrame(engine::SpriteFrame* frame);
    void zoomTo(float scale, float seconds);
    bool isPressingTouch(const engine::Touch* touch) const;

    uint8_t m_cOpacity = 0;
    engine::Color3B m_tColor{0, 0, 0};
    bool m_bOpacityModifyRGB = false;
    bool m_bZoomInOnHighlight = false;
    bool m_bEnable = true;
    engine::Color3B m_tUnableColor{128, 128, 128};
    Handler m_tPressedDown;
    Handler m_tPressedUp;
    Handler m_tPressedMoveInside;
    Handler m_tPressedMoveOutside;
    bool m_bPressed = false;
    int m_nPressedTouchId = -1;  // the finger that pressed it
    engine::SpriteFrame* m_pNormalFrame = nullptr;
    engine::SpriteFrame* m_pHighlightFrame = nullptr;
    engine::SpriteFrame* m_pDisableFrame = nullptr;
    engine::Sprite* m_pFace = nullptr;  // a child; the tree holds it
    bool m_bSpriteMode = false;
};
