// A sprite-sheet property list on arbitrary bytes: loaded into the frame cache, every frame it
// registers made into a sprite the way screens make them, then the sheet dropped again.
#include <cstddef>
#include <cstdint>

#include "engine/core/AutoreleasePool.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::writeResource("fuzz.plist", data, size);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (cache->addSpriteFramesWithFile("fuzz.plist")) {
        for (const std::string& name : cache->frameNamesOfSheet("fuzz.plist")) {
            engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(name);
            if (!s) __builtin_trap();  // the sheet registered it
            (void)s->getContentSize();
            (void)s->describeExtra();
        }
    }
    cache->removeSpriteFramesFromFile("fuzz.plist");
    engine::AutoreleasePool::instance().drain();
    engine::SpriteFrameCache::destroyInstance();
    return 0;
}
