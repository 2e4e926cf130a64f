// Loading a sample level from its files, as the loader does at its frame 20: the tile map with its
// decorations, drop points, gun gifts, entries and walls, then the wave script. Per level and all
// 48 in a row, in milliseconds.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchWorld.h"
#include "state/GameRecord.h"
#include "battle/IOBuiledLay.h"
#include "battle/Sp01Boss.h"
#include "state/UISetLayerb.h"
#include "engine/core/AutoreleasePool.h"

namespace {

struct World : bench::BenchWorld {
    World() : BenchWorld("level") { GameRecord::SaveGameProgress(); }
};

World& world() {
    static World w;
    return w;
}

bool loadLevel(int chapter, int level) {
    IOBuiledLay* map = IOBuiledLay::create(IOBuiledLay::mapFileName(chapter, level));
    if (!map) return false;
    map->retain();
    auto* director = new Sp01Boss();
    const bool ok = director->initSp01sFromFile(Sp01Boss::waveFileName(chapter, level));
    director->release();
    map->release();
    engine::AutoreleasePool::instance().drain();
    return ok;
}

void BM_LoadLevel(benchmark::State& state) {
    world();
    const int index = static_cast<int>(state.range(0));
    const int chapter = index / UISetLayerb::kLittleLevelNum;
    const int level = index % UISetLayerb::kLittleLevelNum;
    for (auto _ : state) {
        if (!loadLevel(chapter, level)) {
            state.SkipWithError("level failed to load");
            return;
        }
    }
    state.SetLabel("level" + std::to_string(chapter + 1) + std::to_string(level + 1));
}
BENCHMARK(BM_LoadLevel)->DenseRange(0, 47)->Unit(benchmark::kMillisecond);

void BM_LoadAllSampleLevels(benchmark::State& state) {
    world();
    for (auto _ : state) {
        for (int i = 0; i < 48; ++i) {
            if (!loadLevel(i / 8, i % 8)) {
                state.SkipWithError("level failed to load");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 48);
}
BENCHMARK(BM_LoadAllSampleLevels)->Unit(benchmark::kMillisecond);

}  // namespace
