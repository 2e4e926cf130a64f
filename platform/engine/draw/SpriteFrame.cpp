/*
 * Creates sprite frames, each holding a reference to its texture. The public functions end in
 * createOwned, which fills the object, and then hand the result to the autorelease pool.
 */
#include "engine/draw/SpriteFrame.h"

#include "engine/draw/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& imageFile, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance()->addImage(imageFile), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // Without trim facts the frame counts as untrimmed and unrotated: no offset, and the original
    // size equals the rectangle's.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createOwned(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                      const Size& originalSize) {
    auto* f = new (std::nothrow) SpriteFrame();
    if (f == nullptr) return nullptr;
    f->setTexture(texture);
    f->m_rect = rect;
    f->m_rotated = rotated;
    f->m_offset = offset;
    f->m_originalSize = originalSize;
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    SpriteFrame* f = createOwned(texture, rect, rotated, offset, originalSize);
    // The pool takes over the creation reference, so a caller that keeps the frame must retain it.
    if (f) f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() { safeRelease(m_texture); }

}  // namespace engine
