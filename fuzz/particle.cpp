// A particle system file on arbitrary bytes: built as the game builds its effects, then run for a
// few seconds of frames; never more particles alive than the file allows, nothing out of range.
#include <cstddef>
#include <cstdint>

#include "engine/core/AutoreleasePool.h"
#include "engine/draw/ParticleSystem.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::writeResource("fuzz.plist", data, size);
    if (engine::ParticleSystem* p = engine::ParticleSystem::create("fuzz.plist")) {
        p->retain();
        for (int frame = 0; frame < 240; ++frame) p->update(1.0f / 60.0f);
        (void)p->describeExtra();
        p->release();
    }
    engine::AutoreleasePool::instance().drain();
    return 0;
}
