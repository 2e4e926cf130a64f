#pragma once
// A Tiled map as a drawable node: its tile layers are its children (in file order), its object
// groups are kept by name. The content size is the map's size in pixels.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NodeRGBA.h"
#include "engine/draw/TMXLayer.h"
#include "engine/draw/TMXMapInfo.h"
#include "engine/draw/TMXObjectGroup.h"

namespace engine {

class TMXTiledMap : public NodeRGBA {
public:
    // Null (and a log line) when the file is missing or not a map.
    static TMXTiledMap* create(const std::string& tmxFile);
    // From TMX text; `folder` resolves tileset images.
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& folder);
    TMXTiledMap() = default;
    ~TMXTiledMap() override;

    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithMapInfo(std::unique_ptr<TMXMapInfo> info);

    // In tiles.
    const Size& getMapSize() const { return m_mapSize; }
    const Size& getTileSize() const { return m_tileSize; }
    const std::string& getMapOrientation() const;
    const std::string& getFileName() const { return m_fileName; }

    // Null when absent.
    TMXLayer* layerNamed(const std::string& name) const;
    TMXObjectGroup* objectGroupNamed(const std::string& name) const;
    const std::vector<TMXObjectGroup*>& getObjectGroups() const { return m_objectGroups; }
    std::vector<TMXLayer*> getLayers() const;
    const ValueMap& getProperties() const;
    const Value& propertyNamed(const std::string& name) const { return getProperties().at(name); }
    const TMXMapInfo* getMapInfo() const { return m_info.get(); }

    std::string describeExtra() const override;

private:
    std::unique_ptr<TMXMapInfo> m_info;
    std::string m_fileName;
    Size m_mapSize;
    Size m_tileSize;
    std::vector<TMXObjectGroup*> m_objectGroups;  // held
};

}  // namespace engine
