// Bitmap font reader on arbitrary bytes, then a measure over the same bytes as text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/draw/BMFontConfig.h"
#include "engine/system/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const engine::LogLine&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::BMFontConfig font;
    if (engine::BMFontConfig::parse(text, &font, "fuzz.fnt")) {
        const auto m = font.measure(text.substr(0, 256));
        if (m.width < 0 && font.kerning(0, 0) >= 0 && font.glyphCount() == 0) __builtin_trap();
    }
    (void)engine::decodeUtf8(text);
    return 0;
}
