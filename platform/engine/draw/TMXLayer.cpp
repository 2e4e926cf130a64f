/*
 * Builds a map layer node from parsed layer data and answers tile queries on it. create copies the
 * layer's ids, properties and tileset into the node, so later reads and edits touch only the
 * node's own copy. Reads and writes by coordinate both go through cellIndex, which turns a column
 * and row into a row-major index or refuses it.
 */
#include "engine/draw/TMXLayer.h"

#include <cmath>

#include "engine/draw/TextureCache.h"

namespace engine {

TMXLayer* TMXLayer::create(const TMXLayerInfo& info, const TMXTilesetInfo* tileset, const Size& mapTileSize) {
    auto* layer = new (std::nothrow) TMXLayer();
    if (layer == nullptr || !layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->m_name = info.name;
    layer->m_layerSize = Size(static_cast<float>(info.width), static_cast<float>(info.height));
    layer->m_tileSize = mapTileSize;
    layer->m_properties = info.properties;
    layer->m_tiles = info.gids;
    if (tileset) {
        layer->m_tileset = *tileset;
        if (!tileset->imagePath.empty()) {
            // The node holds its own reference to the texture; the destructor gives it back.
            assignRetained(layer->m_texture, TextureCache::getInstance()->addImage(tileset->imagePath));
        }
    }
    layer->setVisible(info.visible);
    layer->setOpacity(static_cast<uint8_t>(std::lround(info.opacity * 255.0f)));
    layer->setContentSize(Size(layer->m_layerSize.width * mapTileSize.width,
                               layer->m_layerSize.height * mapTileSize.height));
    // Tiled's offset is y-down; the node's position is y-up.
    layer->setPosition(info.offsetX, -info.offsetY);
    layer->autorelease();
    return layer;
}

TMXLayer::~TMXLayer() { safeRelease(m_texture); }

// Fractions floor to their cell. The test is written as a negation so that NaN fails it too. In a
// layer 10 wide, (3, 2) gives 2 * 10 + 3 = 23.
bool TMXLayer::cellIndex(const Vec2& tileCoordinate, size_t* index) const {
    const float x = std::floor(tileCoordinate.x);
    const float y = std::floor(tileCoordinate.y);
    if (!(x >= 0 && y >= 0 && x < m_layerSize.width && y < m_layerSize.height)) return false;
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(m_layerSize.width) + static_cast<size_t>(x);
    // A layer whose tiles were dropped keeps its size but has an empty id list.
    if (i >= m_tiles.size()) return false;
    *index = i;
    return true;
}

uint32_t TMXLayer::tileGIDAt(const Vec2& tileCoordinate) const { return tileGIDAt(tileCoordinate, nullptr); }

uint32_t TMXLayer::tileGIDAt(const Vec2& tileCoordinate, uint32_t* flags) const {
    size_t i = 0;
    if (!cellIndex(tileCoordinate, &i)) {
        if (flags) *flags = 0;
        return 0;
    }
    if (flags) *flags = m_tiles[i] & kTMXFlipMask;
    return m_tiles[i] & ~kTMXFlipMask;
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate) {
    size_t i = 0;
    if (cellIndex(tileCoordinate, &i)) m_tiles[i] = gid;
}

// Rows count down and y counts up: with 10 rows of height 32, row 0 sits at y = 288.
Vec2 TMXLayer::positionAt(const Vec2& tileCoordinate) const {
    return Vec2(std::floor(tileCoordinate.x) * m_tileSize.width,
                (m_layerSize.height - std::floor(tileCoordinate.y) - 1) * m_tileSize.height);
}

std::string TMXLayer::describeExtra() const { return "layer=" + m_name; }

}  // namespace engine
