/*
 * Builds a sprite from an image, a rectangle of it or a sheet frame, and keeps what it shows. The
 * create functions here go through make to an init function; those given a file or a frame name
 * ask the texture or frame cache first, and all of them reach the three-argument initWithTexture.
 * A frame then also passes through setDisplayFrame, which serves later frame changes too. The
 * sprite holds its own reference to its texture and its frame, while the batch node is a plain
 * pointer.
 */
#include "engine/draw/Sprite.h"

#include "engine/system/Log.h"
#include "engine/draw/SpriteBatchNode.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"

namespace engine {
namespace {

// A failed init leaves the object with no other holder, so it is deleted directly. A good one goes
// to the autorelease pool, and a caller that wants to keep it must retain it or give it a parent.
template <class Init>
Sprite* make(Init&& init) {
    auto* s = new (std::nothrow) Sprite();
    if (s && init(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Rect wholeRect(const Texture2D* texture) {
    return texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
}

}  // namespace

Sprite* Sprite::create(const std::string& imageFile) {
    return make([&](Sprite* s) { return s->initWithFile(imageFile); });
}

Sprite* Sprite::create(const std::string& imageFile, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithFile(imageFile, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return make([&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

Sprite::~Sprite() {
    safeRelease(m_frame);
    safeRelease(m_texture);
}

bool Sprite::init() { return initWithTexture(nullptr, Rect(), false); }

// A null texture is accepted and gives an empty sprite; only the base init can make this fail.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!NodeRGBA::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) { return initWithTexture(texture, wholeRect(texture), false); }

bool Sprite::initWithFile(const std::string& imageFile) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    return initWithTexture(texture, wholeRect(texture), false);
}

bool Sprite::initWithFile(const std::string& imageFile, const Rect& rect) {
    return initWithTexture(TextureCache::getInstance()->addImage(imageFile), rect, false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // The init above sized the sprite by the trimmed rectangle; this call puts the untrimmed size
    // in its place and records name and offset. A 30 x 20 rectangle trimmed from a 40 x 40 picture
    // is first a 30 x 20 sprite, then a 40 x 40 one.
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

void Sprite::setTexture(Texture2D* texture) { assignRetained(m_texture, texture); }

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// The content size follows the untrimmed size, not the rectangle, so differently trimmed frames of
// one animation keep the same box.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (frame == nullptr) return;
    assignRetained(m_frame, frame);
    m_frameName = frame->getName();
    m_offset = frame->getOffset();
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool Sprite::setDisplayFrameWithName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr) return false;
    setDisplayFrame(frame);
    return true;
}

SpriteBatchNode* Sprite::getBatchNode() const {
    // Only while it is still the parent: a sprite taken out another way must not see a stale batch.
    return m_batchNode != nullptr && static_cast<const Node*>(getParent()) == static_cast<const Node*>(m_batchNode)
               ? m_batchNode
               : nullptr;
}

std::string Sprite::getFileName() const { return m_texture ? m_texture->getPath() : std::string(); }

std::string Sprite::describeExtra() const {
    if (!m_frameName.empty()) return "frame=" + m_frameName;
    if (m_texture) return "file=" + m_texture->getPath();
    return std::string();
}

}  // namespace engine
