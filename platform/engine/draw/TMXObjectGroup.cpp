/*
 * Copies one parsed object group into a reference-counted object, so the group no longer depends
 * on the parse result it came from.
 */
#include "engine/draw/TMXObjectGroup.h"

namespace engine {

TMXObjectGroup* TMXObjectGroup::create(const TMXObjectGroupInfo& info) {
    auto* g = new (std::nothrow) TMXObjectGroup();
    if (g == nullptr) return nullptr;
    g->m_name = info.name;
    g->m_properties = info.properties;
    g->m_objects = info.objects;
    g->m_offset = Vec2(info.offsetX, info.offsetY);
    g->m_visible = info.visible;
    // The pool takes the first reference, so whoever keeps the group must retain it.
    g->autorelease();
    return g;
}

const ValueMap* TMXObjectGroup::objectNamed(const std::string& name) const {
    for (const ValueMap& object : m_objects) {
        const Value* v = object.find("name");
        if (v != nullptr && v->asString() == name) return &object;
    }
    return nullptr;
}

}  // namespace engine
