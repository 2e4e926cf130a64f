#pragma once
// One tile layer of a map, a child of the map node. Tile coordinates count columns from the left
// and rows from the top, as in the file; positions are in the layer's node space (origin at the
// bottom-left corner, y up), as for every node.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/NodeRGBA.h"
#include "engine/draw/TMXMapInfo.h"
#include "engine/draw/Texture2D.h"

namespace engine {

class TMXLayer : public NodeRGBA {
public:
    static TMXLayer* create(const TMXLayerInfo& info, const TMXTilesetInfo* tileset, const Size& mapTileSize);
    ~TMXLayer() override;

    const std::string& getLayerName() const { return m_name; }
    // In tiles.
    const Size& getLayerSize() const { return m_layerSize; }
    const Size& getMapTileSize() const { return m_tileSize; }
    const ValueMap& getProperties() const { return m_properties; }
    const Value& propertyNamed(const std::string& name) const { return m_properties.at(name); }
    // The tileset the layer draws from (the one of its first tile), null when the layer is empty.
    const TMXTilesetInfo* getTileSet() const { return m_tileset.name.empty() && m_tileset.imageSource.empty() ? nullptr : &m_tileset; }
    Texture2D* getTexture() const { return m_texture; }
    // Row-major from the top-left, flip flags kept; empty when the file's data was unreadable.
    const std::vector<uint32_t>& getTiles() const { return m_tiles; }

    // The tile id at (column, row) without flip flags; 0 outside the layer or for an empty cell.
    uint32_t tileGIDAt(const Vec2& tileCoordinate) const;
    // The same, with the flip flags (kTMXFlipped*) into `flags`.
    uint32_t tileGIDAt(const Vec2& tileCoordinate, uint32_t* flags) const;
    // Sets a cell (flags allowed); ignored outside the layer.
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate);
    void removeTileAt(const Vec2& tileCoordinate) { setTileGID(0, tileCoordinate); }
    // The lower-left corner of the cell in the layer's node space.
    Vec2 positionAt(const Vec2& tileCoordinate) const;

    std::string describeExtra() const override;

private:
    TMXLayer() = default;
    bool cellIndex(const Vec2& tileCoordinate, size_t* index) const;

    std::string m_name;
    Size m_layerSize;
    Size m_tileSize;
    ValueMap m_properties;
    TMXTilesetInfo m_tileset;
    Texture2D* m_texture = nullptr;
    std::vector<uint32_t> m_tiles;
};

}  // namespace engine
