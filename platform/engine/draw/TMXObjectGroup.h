#pragma once
// One object group of a tile map: its name, properties and objects, each object one dictionary
// of text values ("name", "x", "y", "width", "height", then its custom properties, in file order).
// Coordinates are the file's own (top-left origin).
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/draw/TMXMapInfo.h"
#include "engine/core/Value.h"

namespace engine {

class TMXObjectGroup : public Ref {
public:
    static TMXObjectGroup* create(const TMXObjectGroupInfo& info);

    const std::string& getGroupName() const { return m_name; }
    const ValueMap& getProperties() const { return m_properties; }
    // A null value when absent.
    const Value& propertyNamed(const std::string& name) const { return m_properties.at(name); }
    const std::vector<ValueMap>& getObjects() const { return m_objects; }
    // The first object with that "name", null when none has it.
    const ValueMap* objectNamed(const std::string& name) const;
    const Vec2& getPositionOffset() const { return m_offset; }
    bool isVisible() const { return m_visible; }

private:
    TMXObjectGroup() = default;
    std::string m_name;
    ValueMap m_properties;
    std::vector<ValueMap> m_objects;
    Vec2 m_offset;
    bool m_visible = true;
};

}  // namespace engine
