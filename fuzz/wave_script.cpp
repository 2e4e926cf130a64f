// Wave files on arbitrary bytes: the check, then the script's set-up (pool sizing, wave 1) and a
// few frames and waves of it never crash; what the check passes sizes the pools exactly as the
// busiest wave asks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "actors/Sp01.h"
#include "battle/Sp01Boss.h"
#include "battle/Sp01Pool.h"
#include "battle/darklayerba.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/system/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const engine::LogLine&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ValueMap waves;
    std::string why;
    if (!Sp01Boss::parseWaveFile(text, "fuzz.plist", &waves, &why)) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    auto* director = new Sp01Boss();
    director->initSp01sFromData(waves);
    darklayerba* script = director->getm_pdarklayerba();
    if (!script || script->getm_nCurWave() != 1) __builtin_trap();

    auto needs = darklayerba::poolNeeds(waves);
    needs[kSp01Zhizhu] += 20 * needs[kSp01Boss2];
    needs[kSp01Boss03] *= 8;
    for (int32_t kind = 0; kind < kSp01KindCount; ++kind) {
        if (director->getPool(kind)->getm_pSp01s()->count() != static_cast<size_t>(needs[kind])) __builtin_trap();
    }
    // Without a battle nothing spawns, but every timeline is read and fired.
    const int32_t waveCount = std::min(script->getm_nWaveNum(), 4);
    for (int32_t w = 0; w < waveCount; ++w) {
        for (int frame = 0; frame < 4; ++frame) director->update(2.5f);
        script->initWaveData();
    }
    director->release();
    engine::AutoreleasePool::instance().drain();
    return 0;
}
