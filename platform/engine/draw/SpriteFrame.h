#pragma once
// A rectangle of a texture with its trim facts: offset, untrimmed size and whether the packer
// rotated it. A frame holds its texture.
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/draw/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // From an image file through the texture cache.
    static SpriteFrame* create(const std::string& imageFile, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return m_texture; }
    void setTexture(Texture2D* texture) { assignRetained(m_texture, texture); }
    const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    // The name the frame cache registered it under ("" for an unregistered frame).
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

private:
    friend class SpriteFrameCache;
    SpriteFrame() = default;
    // One reference, owned by the caller (the frame cache), not the pool.
    static SpriteFrame* createOwned(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                    const Size& originalSize);
    Texture2D* m_texture = nullptr;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
    std::string m_name;
};

}  // namespace engine
