// XML animation reader on arbitrary text: whatever it keeps must be well formed (every element
// in its place), and a second parse of the same text must give the same records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "animation/AnimationCache.h"
#include "animation/MigAnimationLoader.h"
#include "engine/system/Log.h"

namespace {
std::string shape(const AnimationCache* a) {
    std::string s = a->getName() + "|";
    for (const SpriteCache* clip : a->getSprites()) {
        s += clip->getName() + "[";
        for (const FrameCache* frame : clip->getFrames()) {
            s += std::to_string(frame->getDuration()) + "," + std::to_string(frame->getFlag()) + "," +
                 std::to_string(frame->getModules().size()) + ";";
            if (frame->getRectRed().size.height != frame->getRectRed().size.height) __builtin_trap();  // NaN
        }
        s += "]";
    }
    return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const engine::LogLine&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MigAnimationLoader* loader = new MigAnimationLoader("anim/");
    AnimationCache* first = loader->parseXml(text, "fuzz.xml");
    AnimationCache* second = loader->parseXml(text, "fuzz.xml");
    if ((first == nullptr) != (second == nullptr)) __builtin_trap();
    if (first && shape(first) != shape(second)) __builtin_trap();
    if (first) first->release();
    if (second) second->release();
    loader->release();
    return 0;
}
