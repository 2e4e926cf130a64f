#pragma once
// The Tiled map reader (TMX, XML): map and tile sizes, tilesets, tile layers in every encoding Tiled
// writes (CSV, Base64, Base64 with zlib or gzip, and plain <tile> elements) and object groups.
// Coordinates stay exactly as the file gives them (top-left origin, y downward); turning them into
// the game's bottom-left map space is the game's business.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

// Tiled keeps flip flags in the top bits of every tile id.
constexpr uint32_t kTMXFlippedHorizontally = 0x80000000u;
constexpr uint32_t kTMXFlippedVertically = 0x40000000u;
constexpr uint32_t kTMXFlippedDiagonally = 0x20000000u;
constexpr uint32_t kTMXFlipMask = kTMXFlippedHorizontally | kTMXFlippedVertically | kTMXFlippedDiagonally;
// A layer may not hold more tiles than this (64 MiB of ids); real levels are far smaller.
constexpr size_t kTMXMaxTilesPerLayer = size_t{1} << 24;

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    std::string source;  // an external .tsx, as the file names it; empty when embedded
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    std::string imageSource;  // as the file names it
    std::string imagePath;    // resolved against the map's folder
    int imageWidth = 0;
    int imageHeight = 0;
    ValueMap properties;
};

struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1.0f;
    float offsetX = 0;
    float offsetY = 0;
    // Row by row from the top-left, flip flags kept; empty when the data could not be read.
    std::vector<uint32_t> gids;
    ValueMap properties;
};

struct TMXObjectGroupInfo {
    std::string name;
    float offsetX = 0;
    float offsetY = 0;
    bool visible = true;
    ValueMap properties;
    // One dictionary per object in file order: "name", "x", "y", "width", "height" (as text, "0" when
    // the file leaves them out), "type" when given, "points" for polygons and polylines, then every custom
    // property in file order. All values are text.
    std::vector<ValueMap> objects;
};

enum class TMXDataEncoding { Xml, Csv, Base64 };
enum class TMXDataCompression { None, Zlib, Gzip };

class TMXMapInfo {
public:
    // Parses TMX text. `folder` (with or without a trailing '/') resolves tileset images. On damage the
    // result is null and a log line names `sourceName`; a damaged layer alone is kept with no tiles.
    static std::unique_ptr<TMXMapInfo> parse(std::string_view xml, std::string_view sourceName,
                                             const std::string& folder = std::string());
    // Reads the file through FileUtils (and any external tilesets beside it).
    static std::unique_ptr<TMXMapInfo> load(const std::string& tmxFile);

    // Decodes one <data> payload into exactly `expected` ids; false with a reason in `error` otherwise.
    static bool decodeTileData(std::string_view text, TMXDataEncoding encoding, TMXDataCompression compression,
                               size_t expected, std::vector<uint32_t>* out, std::string* error);

    const std::string& fileName() const { return m_fileName; }
    const std::string& orientation() const { return m_orientation; }
    int mapWidth() const { return m_mapWidth; }    // in tiles
    int mapHeight() const { return m_mapHeight; }  // in tiles
    int tileWidth() const { return m_tileWidth; }
    int tileHeight() const { return m_tileHeight; }
    const ValueMap& properties() const { return m_properties; }
    const std::vector<TMXTilesetInfo>& tilesets() const { return m_tilesets; }
    const std::vector<TMXLayerInfo>& layers() const { return m_layers; }
    const std::vector<TMXObjectGroupInfo>& objectGroups() const { return m_objectGroups; }

    const TMXLayerInfo* layerNamed(std::string_view name) const;
    const TMXObjectGroupInfo* objectGroupNamed(std::string_view name) const;
    // The tileset a tile id (flags allowed) belongs to; null for 0 or an id below every first id.
    const TMXTilesetInfo* tilesetForGid(uint32_t gid) const;

private:
    std::string m_fileName;
    std::string m_orientation = "orthogonal";
    int m_mapWidth = 0;
    int m_mapHeight = 0;
    int m_tileWidth = 0;
    int m_tileHeight = 0;
    ValueMap m_properties;
    std::vector<TMXTilesetInfo> m_tilesets;
    std::vector<TMXLayerInfo> m_layers;
    std::vector<TMXObjectGroupInfo> m_objectGroups;
};

}  // namespace engine
