#pragma once
// One frame of a node's clip: duration, key-frame flag, the attack and body boxes (node space,
// y up) and the node's own module sprites in drawing order.
#include <cstdint>

#include "animation/RefArray.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/draw/Sprite.h"

class MigFrame : public engine::Ref {
public:
    // Handed to the release pool.
    static MigFrame* create();
    // The caller holds the one reference (the cache builds many; the pool need not see them).
    static MigFrame* make();

    virtual bool init();
    virtual int32_t getDuration() const { return m_nDuration; }
    virtual void setDuration(int32_t duration) { m_nDuration = duration; }
    virtual int32_t getFlag() const { return m_nFlag; }
    virtual void setFlag(int32_t flag) { m_nFlag = flag; }
    // Attack box.
    virtual const engine::Rect& getRectRed() const { return m_rRectRed; }
    virtual void setRectRed(const engine::Rect& rect) { m_rRectRed = rect; }
    // Body box.
    virtual const engine::Rect& getRectGreen() const { return m_rRectGreen; }
    virtual void setRectGreen(const engine::Rect& rect) { m_rRectGreen = rect; }

    const RefArray<engine::Sprite>& getModuleSprites() const { return m_pModuleSprites; }
    void addModuleSprite(engine::Sprite* sprite) { m_pModuleSprites.push_back(sprite); }

protected:
    MigFrame() = default;

private:
    int32_t m_nDuration = 1;
    int32_t m_nFlag = 0;
    engine::Rect m_rRectRed;
    engine::Rect m_rRectGreen;
    RefArray<engine::Sprite> m_pModuleSprites;
};
