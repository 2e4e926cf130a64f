// The cloud copy of the save: encode (FastLZ level 2, then Base64) before every upload, and decode
// (Base64, bounded decompression, the record check) for every downloaded copy.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchWorld.h"
#include "state/GameRecord.h"
#include "cloud/PlayfabHelper.h"
#include "state/UISetLayerb.h"

namespace {

struct World : bench::BenchWorld {
    World() : BenchWorld("cloud") {
        // A player some way in: guns, grades, cleared levels and an account.
        state->m_vBoughtGuns = {0, 1, 2, 3, 4, 5, 6, 7};
        for (int g = 0; g < UISetLayerb::kGunTypeNum; ++g)
            for (int a = 0; a < UISetLayerb::kGunAttributeNum; ++a) state->m_aGunGrades[g][a] = (g * 7 + a) % 6;
        for (int c = 0; c < 4; ++c)
            for (int l = 0; l < UISetLayerb::kLittleLevelNum; ++l)
                state->m_aStages[0][c][l] = {1, (c + l) % 5, 1};
        state->m_sPlayerId = "4F1C2B9A7D3E5F60";
        state->m_sEmail = "walker@example.org";
        save = GameRecord::encode(*state);
        progress = PlayfabHelper::EncodeProgress(save.data(), save.size());
    }
    std::vector<uint8_t> save;
    std::string progress;
};

World& world() {
    static World w;
    return w;
}

void BM_EncodeProgress(benchmark::State& state) {
    const World& w = world();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayfabHelper::EncodeProgress(w.save.data(), w.save.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.save.size()));
    state.counters["save_bytes"] = static_cast<double>(w.save.size());
    state.counters["text_bytes"] = static_cast<double>(w.progress.size());
}
BENCHMARK(BM_EncodeProgress)->Unit(benchmark::kMicrosecond);

void BM_DecodeProgress(benchmark::State& state) {
    const World& w = world();
    std::vector<uint8_t> out;
    for (auto _ : state) {
        const bool ok = PlayfabHelper::DecodeProgress(w.progress, out, nullptr);
        benchmark::DoNotOptimize(ok);
        if (!ok || out.size() != w.save.size()) state.SkipWithError("decode failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.save.size()));
}
BENCHMARK(BM_DecodeProgress)->Unit(benchmark::kMicrosecond);

// Everything a downloaded copy goes through before the apply rule looks at it.
void BM_DecodeAndCheck(benchmark::State& state) {
    const World& w = world();
    std::vector<uint8_t> out;
    for (auto _ : state) {
        PlayfabHelper::DecodeProgress(w.progress, out, nullptr);
        benchmark::DoNotOptimize(PlayfabHelper::IsUsableSaveRecord(out.data(), out.size(), nullptr));
    }
}
BENCHMARK(BM_DecodeAndCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
