#pragma once
// One cached frame: key-frame flag, duration in delay units, the two boxes (y up) and the modules
// in drawing order.
#include <cstdint>
#include <new>

#include "animation/ModuleCache.h"
#include "animation/RefArray.h"
#include "engine/core/Geometry.h"

class FrameCache : public engine::Ref {
public:
    // The caller holds the one reference of the new record.
    static FrameCache* make() { return new (std::nothrow) FrameCache(); }

    int32_t getFlag() const { return m_nFlag; }
    void setFlag(int32_t flag) { m_nFlag = flag; }
    int32_t getDuration() const { return m_nDuration; }
    void setDuration(int32_t duration) { m_nDuration = duration; }
    // Attack box.
    const engine::Rect& getRectRed() const { return m_rRed; }
    void setRectRed(const engine::Rect& rect) { m_rRed = rect; }
    // Body box.
    const engine::Rect& getRectGreen() const { return m_rGreen; }
    void setRectGreen(const engine::Rect& rect) { m_rGreen = rect; }

    const RefArray<ModuleCache>& getModules() const { return m_pModules; }
    void addModule(ModuleCache* module) { m_pModules.push_back(module); }

private:
    FrameCache() = default;

    int32_t m_nFlag = 0;
    int32_t m_nDuration = 1;
    engine::Rect m_rRed;
    engine::Rect m_rGreen;
    RefArray<ModuleCache> m_pModules;
};
