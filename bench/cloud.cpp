// The cloud copy of the save: encode (FastLZ level 2, then Base64) before every upload, and decode
// (Base64, bounded decompression, the record check) for every downloaded copy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRecord.h"
#include "PlayfabHelper.h"
#include "UISetLayerb.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

struct World {
    World() {
        char tmpl[] = "/tmp/emberfold_bench_cloud_XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        dir = tmpl;
        engine::setLogSink([](const engine::LogLine&) {});
        engine::Clock::setFixed(1773489600, 0, 0);
        engine::FileUtils::getInstance()->setResourceRoot(EMBERFOLD_RESOURCES_DIR);
        engine::FileUtils::getInstance()->setWritablePath(dir);
        UISetLayerb* s = UISetLayerb::shared();
        GameRecord::initDate();
        // A player some way in: guns, grades, cleared levels and an account.
        s->m_vBoughtGuns = {0, 1, 2, 3, 4, 5, 6, 7};
        for (int g = 0; g < UISetLayerb::kGunTypeNum; ++g)
            for (int a = 0; a < UISetLayerb::kGunAttributeNum; ++a) s->m_aGunGrades[g][a] = (g * 7 + a) % 6;
        for (int c = 0; c < 4; ++c)
            for (int l = 0; l < UISetLayerb::kLittleLevelNum; ++l)
                s->m_aStages[0][c][l] = {1, (c + l) % 5, 1};
        s->m_sPlayerId = "4F1C2B9A7D3E5F60";
        s->m_sEmail = "walker@example.org";
        save = GameRecord::encode(*s);
        progress = PlayfabHelper::EncodeProgress(save.data(), save.size());
    }
    ~World() {
        UISetLayerb::purgeShared();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        engine::setLogSink({});
    }
    std::string dir;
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
