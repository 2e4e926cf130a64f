// An external tileset (.tsx) on arbitrary bytes, read as a level reads it: through a map that names
// it, then the map node built on it, its layer's tiles and their positions.
#include <cstddef>
#include <cstdint>

#include "engine/core/AutoreleasePool.h"
#include "engine/data/FileUtils.h"
#include "engine/draw/TMXLayer.h"
#include "engine/draw/TMXMapInfo.h"
#include "engine/draw/TMXTiledMap.h"
#include "support/FuzzSupport.h"

namespace {
// The layer lists 12 gids for its 4 x 3 cells. One tileset file is named twice, so gids 1 to 8
// fall in the range starting at 1, and 9 and 10 in the one starting at 9. 2147483649 is
// 0x80000001, gid 1 with Tiled's horizontal flip bit, and 0 is an empty cell.
constexpr const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.2" orientation="orthogonal" width="4" height="3" tilewidth="32" tileheight="32">
 <tileset firstgid="1" source="fuzz.tsx"/>
 <tileset firstgid="9" source="fuzz.tsx"/>
 <layer name="ground" width="4" height="3">
  <data encoding="csv">1,2,3,4,5,6,7,8,9,10,2147483649,0</data>
 </layer>
</map>
)";
}  // namespace

// No result is compared here: a map that is refused skips its block, and a failure shows only as a
// crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The map text is constant, so it is written once; only the tileset changes between inputs.
    static const bool ready = [] {
        fuzzsupport::quietLog();
        engine::FileUtils::getInstance()->setResourceRoot(fuzzsupport::tempFolder());
        fuzzsupport::writeFile(fuzzsupport::tempFolder() + "fuzz.tmx", kMap);
        return true;
    }();
    (void)ready;
    fuzzsupport::writeFile(fuzzsupport::tempFolder() + "fuzz.tsx", data, size);

    if (const auto info = engine::TMXMapInfo::load("fuzz.tmx")) {
        // Covers the empty gid 0, both tileset ranges and gids past the last one the layer uses,
        // with the flip bit still set as in raw layer data.
        for (uint32_t gid = 0; gid < 16; ++gid)
            (void)info->tilesetForGid(gid | engine::kTMXFlippedHorizontally);
    }
    if (engine::TMXTiledMap* map = engine::TMXTiledMap::create("fuzz.tmx")) {
        map->retain();
        for (engine::TMXLayer* layer : map->getLayers()) {
            const engine::Size s = layer->getLayerSize();
            for (int y = 0; y < static_cast<int>(s.height); ++y)
                for (int x = 0; x < static_cast<int>(s.width); ++x) {
                    const engine::Vec2 at(static_cast<float>(x), static_cast<float>(y));
                    (void)layer->tileGIDAt(at);
                    (void)layer->positionAt(at);
                }
        }
        (void)map->describeExtra();
        map->release();
    }
    // Runs after the release above, so objects left in the pool do not pile up across inputs.
    engine::AutoreleasePool::instance().drain();
    return 0;
}
