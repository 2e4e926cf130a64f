#pragma once
// One module of a cached frame: a sheet frame placed, rotated and mirrored inside the frame.
#include <cstdint>
#include <new>
#include <string>

#include "engine/core/Ref.h"

class ModuleCache : public engine::Ref {
public:
    // The caller holds the one reference of the new record.
    static ModuleCache* make() { return new (std::nothrow) ModuleCache(); }

    const std::string& getName() const { return m_sName; }
    void setName(std::string name) { m_sName = std::move(name); }
    int32_t getX() const { return m_nX; }
    void setX(int32_t x) { m_nX = x; }
    int32_t getY() const { return m_nY; }
    void setY(int32_t y) { m_nY = y; }
    // 1 mirrors horizontally, 2 vertically, anything else not at all.
    int32_t getFlip() const { return m_nFlip; }
    void setFlip(int32_t flip) { m_nFlip = flip; }
    // 90, 180 or 270 degrees clockwise; anything else not at all.
    int32_t getRotate() const { return m_nRotate; }
    void setRotate(int32_t rotate) { m_nRotate = rotate; }

private:
    ModuleCache() = default;

    std::string m_sName;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nFlip = 0;
    int32_t m_nRotate = 0;
};
