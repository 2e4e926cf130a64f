// Property-list reader on arbitrary bytes: never crashes, reads past its input or recurses
// without bound; whatever parses must survive a write and a second read unchanged.
#include "engine/data/Plist.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/system/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const engine::LogLine&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    engine::Value root;
    if (!engine::plist::parse(xml, &root, "fuzz")) return 0;
    // Exercise every typed read on the top level.
    for (const auto& [key, value] : root.asValueMap()) {
        (void)value.asInt();
        (void)value.asDouble();
        (void)value.asBool();
        (void)value.asString();
    }
    const std::string written = engine::plist::write(root);
    engine::Value again;
    if (!engine::plist::parse(written, &again, "fuzz-rewrite")) __builtin_trap();
    // NaN never equals itself, so compare the written forms instead of the values.
    if (engine::plist::write(again) != written) __builtin_trap();
    return 0;
}
