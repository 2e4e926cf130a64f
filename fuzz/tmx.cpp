// Tiled map reader on arbitrary bytes: whole maps, and the tile-data decoder on its own.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/system/Log.h"
#include "engine/draw/TMXMapInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const engine::LogLine&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto info = engine::TMXMapInfo::parse(text, "fuzz.tmx", "maps")) {
        for (const auto& layer : info->layers()) {
            if (!layer.gids.empty() && layer.gids.size() != size_t(layer.width) * size_t(layer.height)) __builtin_trap();
            for (uint32_t gid : layer.gids) (void)info->tilesetForGid(gid);
        }
    }
    if (size > 1) {
        // First byte picks the encoding and the expected count; the rest is the payload.
        const auto enc = (data[0] & 1) ? engine::TMXDataEncoding::Base64 : engine::TMXDataEncoding::Csv;
        const auto comp = static_cast<engine::TMXDataCompression>((data[0] >> 1) % 3);
        const size_t expected = (data[0] >> 3) * 7u;
        std::vector<uint32_t> out;
        std::string error;
        if (engine::TMXMapInfo::decodeTileData(text.substr(1), enc, comp, expected, &out, &error) &&
            out.size() != expected) {
            __builtin_trap();
        }
    }
    return 0;
}
