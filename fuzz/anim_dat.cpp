// Binary animation reader on arbitrary bytes: it must never read past them, never hold more
// records than they can back, and keep nothing of a damaged file.
#include <cstddef>
#include <cstdint>

#include "animation/AnimationCache.h"
#include "animation/MigAnimationLoader.h"
#include "engine/system/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const engine::LogLine&) {});
        return true;
    }();
    (void)quiet;
    AnimationCache* record = AnimationCache::make();
    std::string damage;
    const bool ok = MigAnimationLoader::parseBin(data, size, record, &damage);
    if (!ok && (!record->getSprites().empty() || damage.empty())) __builtin_trap();
    size_t backed = 0;
    for (const SpriteCache* clip : record->getSprites()) {
        backed += MigAnimationLoader::kMinClipBytes + clip->getName().size();
        for (const FrameCache* frame : clip->getFrames()) {
            backed += MigAnimationLoader::kMinFrameBytes;
            for (const ModuleCache* module : frame->getModules())
                backed += MigAnimationLoader::kMinModuleBytes + module->getName().size();
        }
    }
    if (backed > size) __builtin_trap();
    record->release();
    return 0;
}
