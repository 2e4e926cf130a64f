/*
 * Turns parsed map data into a drawable node tree. Both factories end in initWithMapInfo, which
 * takes over the parse result, derives the sizes, then makes a child for each tile layer and a
 * retained object for each object group. Layers are later found by walking the children, so a
 * layer removed from the node is no longer found, while groups sit in a list of their own that the
 * destructor releases.
 */
#include "engine/draw/TMXTiledMap.h"

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    auto* map = new (std::nothrow) TMXTiledMap();
    if (map && map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    // Deleting null does nothing, so this path covers a failed allocation as well as a failed
    // init.
    delete map;
    return nullptr;
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& folder) {
    auto* map = new (std::nothrow) TMXTiledMap();
    if (map && map->initWithMapInfo(TMXMapInfo::parse(xml, "<memory>", folder))) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

TMXTiledMap::~TMXTiledMap() {
    for (TMXObjectGroup* g : m_objectGroups) g->release();
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    m_fileName = tmxFile;
    return initWithMapInfo(TMXMapInfo::load(tmxFile));
}

bool TMXTiledMap::initWithMapInfo(std::unique_ptr<TMXMapInfo> info) {
    if (!info || !NodeRGBA::init()) return false;
    m_info = std::move(info);
    // Already set when the map came through initWithTMXFile; otherwise the name held by the parse
    // result is used.
    if (m_fileName.empty()) m_fileName = m_info->fileName();
    m_mapSize = Size(static_cast<float>(m_info->mapWidth()), static_cast<float>(m_info->mapHeight()));
    m_tileSize = Size(static_cast<float>(m_info->tileWidth()), static_cast<float>(m_info->tileHeight()));
    // A map of 20 by 15 tiles, each 32 by 32, gets a content size of 640 by 480.
    setContentSize(Size(m_mapSize.width * m_tileSize.width, m_mapSize.height * m_tileSize.height));

    int index = 0;
    for (const TMXLayerInfo& layerInfo : m_info->layers()) {
        // A layer draws from the tileset of its first non-empty tile.
        const TMXTilesetInfo* tileset = nullptr;
        for (uint32_t gid : layerInfo.gids) {
            // The flags are masked off before the test: 0x80000000 is an empty cell and is passed
            // over, while 0x80000005 counts as tile 5. A layer with no tiles leaves the tileset
            // null.
            if ((gid & ~kTMXFlipMask) != 0) {
                tileset = m_info->tilesetForGid(gid);
                break;
            }
        }
        TMXLayer* layer = TMXLayer::create(layerInfo, tileset, m_tileSize);
        if (layer == nullptr) continue;
        addChild(layer, index, index);
        // Advances only once a layer is added, so a failed one leaves no gap in the numbering.
        ++index;
    }
    for (const TMXObjectGroupInfo& groupInfo : m_info->objectGroups()) {
        TMXObjectGroup* group = TMXObjectGroup::create(groupInfo);
        if (group == nullptr) continue;
        // The group arrives owned by the pool; this reference keeps it alive until the
        // destructor's release.
        group->retain();
        m_objectGroups.push_back(group);
    }
    return true;
}

const std::string& TMXTiledMap::getMapOrientation() const {
    static const std::string none;
    return m_info ? m_info->orientation() : none;
}

const ValueMap& TMXTiledMap::getProperties() const {
    return m_info ? m_info->properties() : Value::emptyMap();
}

TMXLayer* TMXTiledMap::layerNamed(const std::string& name) const {
    for (Node* child : getChildren()) {
        // Children of other types can sit beside the layers; the cast yields null for them.
        auto* layer = dynamic_cast<TMXLayer*>(child);
        if (layer && layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::objectGroupNamed(const std::string& name) const {
    for (TMXObjectGroup* g : m_objectGroups) {
        if (g->getGroupName() == name) return g;
    }
    return nullptr;
}

std::vector<TMXLayer*> TMXTiledMap::getLayers() const {
    std::vector<TMXLayer*> layers;
    for (Node* child : getChildren()) {
        if (auto* layer = dynamic_cast<TMXLayer*>(child)) layers.push_back(layer);
    }
    return layers;
}

std::string TMXTiledMap::describeExtra() const { return m_fileName.empty() ? std::string() : "file=" + m_fileName; }

}  // namespace engine
