#pragma once
// A textured quad: an image file, a rectangle of it, or a named frame of a sheet. Headless, so what
// matters is what it shows (frame name or file), its rectangle and size, flips, colour and blend.
#include <string>

#include "engine/core/Actions.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/core/NodeRGBA.h"

namespace engine {

class SpriteBatchNode;

class Sprite : public NodeRGBA, public FrameDisplayProtocol, public BlendProtocol {
public:
    ENGINE_CREATE_FUNC(Sprite)
    // The whole image; a missing image gives a size-0 sprite (the texture cache logs it).
    static Sprite* create(const std::string& imageFile);
    static Sprite* create(const std::string& imageFile, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (and a log line) when no frame has that name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    bool init() override;
    // For subclasses' own create(): each returns false where the matching create() gives null.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithTexture(Texture2D* texture);
    bool initWithFile(const std::string& imageFile);
    bool initWithFile(const std::string& imageFile, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);

    // ---- what it shows ----
    virtual void setDisplayFrame(SpriteFrame* frame);
    // False (and the frame unchanged) when no frame has that name.
    bool setDisplayFrameWithName(const std::string& frameName);
    bool setSpriteFrame(const std::string& frameName) { return setDisplayFrameWithName(frameName); }
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    SpriteFrame* getDisplayFrame() const { return m_frame; }
    SpriteFrame* displayFrame() const { return m_frame; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame != nullptr && frame == m_frame; }
    // The registered name of the frame shown, "" when it shows a plain image or nothing.
    const std::string& getFrameName() const { return m_frameName; }
    // The image it draws from ("" when empty).
    std::string getFileName() const;

    Texture2D* getTexture() const { return m_texture; }
    virtual void setTexture(Texture2D* texture);
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    const Vec2& getOffsetPosition() const { return m_offset; }

    void setFlipX(bool flip) { m_flipX = flip; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }

    void setBlendFunc(const BlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    BlendFunc getBlendFunc() const override { return m_blendFunc; }

    // Set by a batch node when the sprite joins it.
    SpriteBatchNode* getBatchNode() const;
    void setBatchNode(SpriteBatchNode* batchNode) { m_batchNode = batchNode; }

    // ---- frame animation ----
    bool displayFrameNamed(const std::string& frameName) override { return setDisplayFrameWithName(frameName); }
    std::string displayedFrameName() const override { return m_frameName; }

    std::string describeExtra() const override;

    Sprite() = default;

private:
    Texture2D* m_texture = nullptr;
    SpriteFrame* m_frame = nullptr;
    std::string m_frameName;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_offset;
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blendFunc;
    SpriteBatchNode* m_batchNode = nullptr;
};

}  // namespace engine
