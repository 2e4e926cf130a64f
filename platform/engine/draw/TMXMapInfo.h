#pragma once
// The Tiled map reader (TMX, XML): map and tile sizes, tilesets, tile layers in every encoding Tiled
// writes (CSV, Base64, Base64 with zlib or gzip, and plain <tile> elements) and object groups.
// Coordinates stay exactly as the file gives them (top-left origin, y downward); turning them into
// the game's bottom-left map space is the game's business.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

// Tiled keeps four flag bits in the top of every tile id: three flips and, on hexagonal maps, a
// 120-degree turn. The id proper is what is left below them.
constexpr uint32_t kTMXFlippedHorizontally = 0x80000000u;
constexpr uint32_t kTMXFlippedVertically = 0x40000000u;
constexpr uint32_t kTMXFlippedDiagonally = 0x20000000u;
constexpr uint32_t kTMXRotatedHexagonal120 = 0x10000000u;
constexpr uint32_t kTMXFlipMask =
    kTMXFlippedHorizontally | kTMXFlippedVertically | kTMXFlippedDiagonally | kTMXRotatedHexagonal120;
// The id without its flags, and the flags alone.
constexpr uint32_t tmxTileId(uint32_t gid) { return gid & ~kTMXFlipMask; }
constexpr uint32_t tmxTileFlags(uint32_t gid) { return gid & kTMXFlipMask; }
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
    // the file leaves them out), "rotation" and "type" when given, "points" for polygons and polylines,
    // for a tile object "gid" (the id without flags) and "gidFlags" (the flag bits, 0 when none), then
    // every custom property in file order. All values are text, except a number attribute that is not
    // wholly a number: it reads as a real NaN (and a log line), so that a level refuses it.
    // An object made from a template takes the template's attributes and properties under its own.
    std::vector<ValueMap> objects;
};

// A Tiled object template (.tx): one object and, for a tile object, the tileset its gid counts in.
struct TMXObjectTemplate {
    // The attributes the template gives (as text, flags kept in "gid") and its properties; no defaults.
    ValueMap attributes;
    ValueMap properties;
    std::string points;  // of a polygon or polyline, empty otherwise
    std::optional<TMXTilesetInfo> tileset;
};

// Reads a file a map names (an external tileset, an object template) by its path; nothing when unreadable.
using TMXFileReader = std::function<std::optional<std::string>(const std::string& path)>;

enum class TMXDataEncoding { Xml, Csv, Base64 };
enum class TMXDataCompression { None, Zlib, Gzip };

class TMXMapInfo {
public:
    // Parses TMX text. `folder` (with or without a trailing '/') resolves tileset images and templates.
    // On damage the result is null and a log line names `sourceName`; a damaged layer alone is kept with
    // no tiles. Object templates are read through `reader`; without one (or when a template is missing or
    // damaged) such an object keeps only its own attributes, with a log line.
    static std::unique_ptr<TMXMapInfo> parse(std::string_view xml, std::string_view sourceName,
                                             const std::string& folder = std::string(),
                                             const TMXFileReader& reader = TMXFileReader());
    // Reads the file through FileUtils (and any external tilesets and templates beside it).
    static std::unique_ptr<TMXMapInfo> load(const std::string& tmxFile);
    // Parses a template's text; `folder` is the template's own, for its tileset's path. Nothing (and a
    // log line naming `sourceName`) when it is not a readable template.
    static std::optional<TMXObjectTemplate> parseTemplate(std::string_view xml, std::string_view sourceName,
                                                          const std::string& folder = std::string());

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
    // The tileset a tile id (flags allowed, found by the id without them) belongs to; null for 0 or an
    // id below every first id.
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
