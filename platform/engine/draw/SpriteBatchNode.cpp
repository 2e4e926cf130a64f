/*
 * Groups sprites under one shared texture and keeps each child's link to its batch up to date.
 * Every addChild overload lets the base class attach the child and then calls adopt, which sets
 * the link, warns about unsuitable children and raises the capacity. Removal and destruction clear
 * the link first, because the sprite stores the batch as a plain pointer.
 */
#include "engine/draw/SpriteBatchNode.h"

#include "engine/system/Log.h"
#include "engine/draw/TextureCache.h"

namespace engine {
namespace {
constexpr const char* kTag = "batch";
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& imageFile, unsigned capacity) {
    auto* b = new (std::nothrow) SpriteBatchNode();
    if (b && b->initWithFile(imageFile, capacity)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    auto* b = new (std::nothrow) SpriteBatchNode();
    if (b && b->initWithTexture(texture, capacity)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

// A sprite retained elsewhere can outlive the batch, so its pointer back is cleared while the
// child list still exists.
SpriteBatchNode::~SpriteBatchNode() {
    for (Node* child : getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->setBatchNode(nullptr);
    }
    safeRelease(m_texture);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned capacity) {
    if (!NodeRGBA::init()) return false;
    setTexture(texture);
    m_capacity = capacity == 0 ? kDefaultCapacity : capacity;
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& imageFile, unsigned capacity) {
    // A batch shares one image: without a readable one there is no batch (the cache logged why).
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (texture == nullptr || !texture->isValid()) return false;
    return initWithTexture(texture, capacity);
}

// Must run after the base addChild, since the parent test is how it learns that the child was
// really attached. A child that is not a sprite stays in the tree, but gets no link and does not
// trigger growth.
void SpriteBatchNode::adopt(Node* child) {
    if (child == nullptr || child->getParent() != this) return;
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (sprite == nullptr) {
        logf(LogLevel::Warn, kTag, "batch node on %s: child %s is not a sprite",
             m_texture ? m_texture->getPath().c_str() : "(none)", child->getClassName().c_str());
        return;
    }
    sprite->setBatchNode(this);
    if (m_texture && sprite->getTexture() && sprite->getTexture() != m_texture) {
        logf(LogLevel::Warn, kTag, "batch node on %s: sprite uses another texture (%s)", m_texture->getPath().c_str(),
             sprite->getTexture()->getPath().c_str());
    }
    // Capacity grows like a real batch's buffer; the figure stays queryable.
    if (getChildrenCount() > m_capacity) m_capacity = static_cast<unsigned>(getChildrenCount() + getChildrenCount() / 3);
}

void SpriteBatchNode::addChild(Node* child) {
    NodeRGBA::addChild(child);
    adopt(child);
}

void SpriteBatchNode::addChild(Node* child, int zOrder) {
    NodeRGBA::addChild(child, zOrder);
    adopt(child);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    NodeRGBA::addChild(child, zOrder, tag);
    adopt(child);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    // The link is cleared before the base call, which may drop the last reference to the sprite.
    // The parent test keeps a sprite of another batch from losing its link.
    if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && sprite->getParent() == this) sprite->setBatchNode(nullptr);
    NodeRGBA::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    for (Node* child : getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->setBatchNode(nullptr);
    }
    NodeRGBA::removeAllChildrenWithCleanup(cleanup);
}

std::string SpriteBatchNode::describeExtra() const {
    return m_texture ? "file=" + m_texture->getPath() : std::string();
}

}  // namespace engine
