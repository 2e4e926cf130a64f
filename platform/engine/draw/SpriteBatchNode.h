#pragma once
// A node that draws its sprite children from one texture in one batch. Headless it keeps the
// texture, the capacity it was made with and the blend; children that use another texture are
// accepted with a log line (a real batch could not draw them).
#include <string>

#include "engine/draw/Sprite.h"
#include "engine/core/NodeRGBA.h"
#include "engine/draw/Texture2D.h"

namespace engine {

class SpriteBatchNode : public NodeRGBA, public BlendProtocol {
public:
    static constexpr unsigned kDefaultCapacity = 29;

    static SpriteBatchNode* create(const std::string& imageFile, unsigned capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);
    ~SpriteBatchNode() override;

    bool initWithTexture(Texture2D* texture, unsigned capacity);
    bool initWithFile(const std::string& imageFile, unsigned capacity);

    Texture2D* getTexture() const { return m_texture; }
    void setTexture(Texture2D* texture) { assignRetained(m_texture, texture); }
    unsigned getCapacity() const { return m_capacity; }

    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setBlendFunc(const BlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    BlendFunc getBlendFunc() const override { return m_blendFunc; }

    std::string describeExtra() const override;

protected:
    SpriteBatchNode() = default;

private:
    void adopt(Node* child);

    Texture2D* m_texture = nullptr;
    unsigned m_capacity = kDefaultCapacity;
    BlendFunc m_blendFunc;
};

}  // namespace engine
