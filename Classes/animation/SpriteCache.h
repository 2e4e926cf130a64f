#pragma once
// One cached clip: its name and frames in file order.
#include <new>
#include <string>

#include "animation/FrameCache.h"
#include "animation/RefArray.h"

class SpriteCache : public engine::Ref {
public:
    // The caller holds the one reference of the new record.
    static SpriteCache* make() { return new (std::nothrow) SpriteCache(); }

    const std::string& getName() const { return m_sName; }
    void setName(std::string name) { m_sName = std::move(name); }

    const RefArray<FrameCache>& getFrames() const { return m_pFrames; }
    void addFrame(FrameCache* frame) { m_pFrames.push_back(frame); }

private:
    SpriteCache() = default;

    std::string m_sName;
    RefArray<FrameCache> m_pFrames;
};
