// The save write the game does after nearly every change (encode, write a temporary file, flush,
// rename over the save, read it back for the cloud sync) and the load at start.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchWorld.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"

namespace {

struct World : bench::BenchWorld {
    World() : BenchWorld("save") {
        // A player some way in: more guns, tutorials and an account.
        state->m_vBoughtGuns = {0, 1, 2, 3, 4, 5, 6, 7};
        state->m_sLoginName = "walker";
        state->m_sEmail = "walker@example.org";
        GameRecord::SaveGameProgress();
    }
};

World& world() {
    static World w;
    return w;
}

void BM_SaveGameProgress(benchmark::State& state) {
    world();
    UISetLayerb* s = UISetLayerb::shared();
    int32_t coins = 0;
    for (auto _ : state) {
        s->setCoinsValue(++coins);
        GameRecord::SaveGameProgress();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2950);
}
BENCHMARK(BM_SaveGameProgress)->Unit(benchmark::kMicrosecond);

void BM_LoadGameProgress(benchmark::State& state) {
    world();
    GameRecord::SaveGameProgress();
    for (auto _ : state) {
        GameRecord::LoadGameProgress();
        benchmark::DoNotOptimize(UISetLayerb::shared()->m_vBoughtGuns.size());
    }
}
BENCHMARK(BM_LoadGameProgress)->Unit(benchmark::kMicrosecond);

// The record alone, without the file system: what the save costs the game thread at the least.
void BM_EncodeRecord(benchmark::State& state) {
    world();
    const UISetLayerb* s = UISetLayerb::shared();
    for (auto _ : state) benchmark::DoNotOptimize(GameRecord::encode(*s));
}
BENCHMARK(BM_EncodeRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
