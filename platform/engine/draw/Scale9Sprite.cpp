/*
 * Records what a nine-slice sprite is made of: its source, original size and cap insets. The
 * factories that are given a source meet with the empty one in a single helper, which initialises
 * the sprite and autoreleases it, or deletes it when that fails. The content size starts as the
 * original size and may change later without touching it.
 */
#include "engine/draw/Scale9Sprite.h"

#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"

namespace engine {
namespace {

Scale9Sprite* make(SpriteFrame* frame, const std::string& fileName, const Rect& capInsets) {
    auto* s = new (std::nothrow) Scale9Sprite();
    if (s && s->initWithFrame(frame, fileName, capInsets)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() { return make(nullptr, std::string(), Rect()); }

Scale9Sprite* Scale9Sprite::create(const std::string& imageFile) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    return create(imageFile, Rect(Vec2(), texture->getContentSize()));
}

Scale9Sprite* Scale9Sprite::create(const std::string& imageFile, const Rect& rect, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrame::create(imageFile, rect);
    return make(frame, imageFile, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    // Stops here because initWithFrame accepts a null frame and would give an empty sprite; a
    // failed lookup by name thus ends as null.
    if (frame == nullptr) return nullptr;
    return make(frame, std::string(), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName), capInsets);
}

Scale9Sprite::~Scale9Sprite() { safeRelease(m_frame); }

bool Scale9Sprite::initWithFrame(SpriteFrame* frame, const std::string& fileName, const Rect& capInsets) {
    if (!NodeRGBA::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    assignRetained(m_frame, frame);
    m_fileName = fileName;
    if (frame) {
        m_frameName = frame->getName();
        // A file name passed in wins; the texture's path is the fallback for sprites made from a
        // frame alone.
        if (m_fileName.empty() && frame->getTexture()) m_fileName = frame->getTexture()->getPath();
        m_originalSize = frame->getOriginalSize();
    }
    m_capInsets = capInsets;
    setContentSize(m_originalSize);
    return true;
}

Rect Scale9Sprite::getCapInsets() const {
    // Insets count as set when either side is above 0. Otherwise the middle third comes from the
    // original size, not the stretched one: 90 x 60 gives x 30, y 20, width 30, height 20.
    if (m_capInsets.size.width > 0 || m_capInsets.size.height > 0) return m_capInsets;
    const float w = m_originalSize.width / 3.0f;
    const float h = m_originalSize.height / 3.0f;
    return Rect(w, h, w, h);
}

std::string Scale9Sprite::describeExtra() const {
    if (!m_frameName.empty()) return "frame=" + m_frameName;
    if (!m_fileName.empty()) return "file=" + m_fileName;
    return std::string();
}

}  // namespace engine
