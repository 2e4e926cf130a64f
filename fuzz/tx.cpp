// A Tiled object template (.tx) on arbitrary bytes, read as a level reads it: by itself, then
// through a map whose objects are made from it (alone, under their own attributes, with a tile id
// of their own), and the map node's object groups read value by value.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/core/AutoreleasePool.h"
#include "engine/data/FileUtils.h"
#include "engine/draw/TMXMapInfo.h"
#include "engine/draw/TMXObjectGroup.h"
#include "engine/draw/TMXTiledMap.h"
#include "support/FuzzSupport.h"

namespace {
// The four objects share one template and differ in what they add: a position only; a name, width
// and properties; a gid; a polygon. The gid 1073741836 is 0x4000000C, Tiled's vertical flip bit
// plus gid 12, which is the second tile of the tileset starting at 11.
constexpr const char* kMap = R"(<map width="4" height="4" tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="ground" tilewidth="32" tileheight="32"><image source="g.png" width="64" height="32"/></tileset>
 <tileset firstgid="11" source="props.tsx"/>
 <objectgroup name="things">
  <object id="1" template="templates/fuzz.tx" x="40" y="80"/>
  <object id="2" template="templates/fuzz.tx" name="own" x="1" y="2" width="64">
   <properties><property name="coins" value="500"/><property name="extra" value="yes"/></properties>
  </object>
  <object id="3" template="templates/fuzz.tx" gid="1073741836" x="9" y="10"/>
  <object id="4" template="templates/fuzz.tx"><polygon points="0,0 5,5 9,0"/></object>
 </objectgroup>
</map>)";
// A 64 x 32 image cut into 32 x 32 tiles gives two tiles, gids 11 and 12 in the map above.
constexpr const char* kProps = R"(<tileset name="props" tilewidth="32" tileheight="32">
 <image source="props.png" width="64" height="32"/>
</tileset>)";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The map and its tileset stay the same for the whole run, so they are written once, and the
    // templates folder must exist before the first input is written into it.
    static const std::string root = [] {
        fuzzsupport::quietLog();
        const std::string r = fuzzsupport::tempFolder();
        std::filesystem::create_directories(r + "templates");
        fuzzsupport::writeFile(r + "fuzz.tmx", kMap);
        fuzzsupport::writeFile(r + "props.tsx", kProps);
        engine::FileUtils::getInstance()->setResourceRoot(r);
        return r;
    }();
    // Must come before both loads of fuzz.tmx below, since the map reaches the input only through
    // this file.
    fuzzsupport::writeFile(root + "templates/fuzz.tx", data, size);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Parses the bytes directly, giving the folder the file was written to; a refused template
    // just skips the block.
    if (const auto t = engine::TMXMapInfo::parseTemplate(text, "fuzz.tx", root + "templates")) {
        if (t->tileset) (void)t->tileset->tileWidth;
    }
    if (const auto info = engine::TMXMapInfo::load("fuzz.tmx")) {
        const auto* group = info->objectGroupNamed("things");
        if (!group || group->objects.size() != 4) __builtin_trap();  // a template never drops an object
        // The gid is optional, and is read as 64 bits before narrowing because a horizontal flip
        // bit puts it above the int32 range: 0x80000001 is 2147483649.
        for (const auto& object : group->objects)
            if (const engine::Value* gid = object.find("gid"))
                (void)info->tilesetForGid(static_cast<uint32_t>(gid->asInt64()));
    }
    if (engine::TMXTiledMap* map = engine::TMXTiledMap::create("fuzz.tmx")) {
        // Holds the map while its groups are read; the release below balances this before the pool
        // is drained.
        map->retain();
        if (engine::TMXObjectGroup* g = map->objectGroupNamed("things")) {
            for (const auto& object : g->getObjects())
                for (const auto& [key, value] : object) {
                    (void)value.asFloat();
                    (void)value.asInt();
                    (void)value.asString();
                }
            (void)g->objectNamed("own");
        }
        map->release();
    }
    engine::AutoreleasePool::instance().drain();
    return 0;
}
