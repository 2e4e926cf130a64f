// FastLZ-format codec throughput at both levels, on a save-sized input and on 1 MB of mixed data.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fastlz.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Lcg {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

void putInt(Bytes& out, std::int32_t v) {
    std::uint8_t b[4];
    std::memcpy(b, &v, 4);  // little-endian, as the save file stores it
    out.insert(out.end(), b, b + 4);
}

// About 3 KB of records of small little-endian integers, with the odd -1 and larger counter.
Bytes saveLike() {
    Bytes out;
    Lcg rng{42};
    putInt(out, 1);
    while (out.size() < 3000) {
        putInt(out, static_cast<std::int32_t>(rng.next() % 8));
        putInt(out, rng.next() % 5 == 0 ? -1 : static_cast<std::int32_t>(rng.next() % 30));
        putInt(out, rng.next() % 3 == 0 ? 5700 : static_cast<std::int32_t>(rng.next() % 3));
        putInt(out, static_cast<std::int32_t>(rng.next() % 2));
    }
    out.resize(3000);
    return out;
}

// 1 MB cycling through text, zero runs, small integers, noise and far repeats of earlier data.
Bytes mixed() {
    static const char* const words[] = {"wave", "drone", "boss", "shield", "laser", "coin", "stage", "gun"};
    Bytes out;
    Lcg rng{7};
    const std::size_t target = 1u << 20;
    while (out.size() < target) {
        switch (rng.next() % 5) {
            case 0:
                for (int i = 0; i < 80; ++i) {
                    const std::string w = std::string(words[rng.next() % 8]) + ' ';
                    out.insert(out.end(), w.begin(), w.end());
                }
                break;
            case 1: out.insert(out.end(), rng.next() % 600, 0); break;
            case 2:
                for (int i = 0; i < 100; ++i) putInt(out, static_cast<std::int32_t>(rng.next() % 100));
                break;
            case 3:
                for (int i = 0; i < 400; ++i) out.push_back(static_cast<std::uint8_t>(rng.next()));
                break;
            default:
                if (out.size() > 20000) {
                    const std::size_t from = out.size() - 9000 - rng.next() % 10000;
                    const std::size_t len = 200 + rng.next() % 800;
                    for (std::size_t i = 0; i < len; ++i) out.push_back(out[from + i]);
                }
                break;
        }
    }
    out.resize(target);
    return out;
}

const Bytes& input(int which) {
    static const Bytes save = saveLike();
    static const Bytes mix = mixed();
    return which == 0 ? save : mix;
}

std::size_t bound(std::size_t n) { return n + n / 20 < 66 ? 66 : n + n / 20; }

void compressBench(benchmark::State& state, int level, int which) {
    const Bytes& in = input(which);
    Bytes out(bound(in.size()));
    int size = 0;
    for (auto _ : state) {
        size = fastlz_compress_level(level, in.data(), static_cast<int>(in.size()), out.data());
        benchmark::DoNotOptimize(size);
        benchmark::ClobberMemory();
    }
    if (size <= 0) state.SkipWithError("compression failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
    state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(in.size());
}

void decompressBench(benchmark::State& state, int level, int which) {
    const Bytes& in = input(which);
    Bytes packed(bound(in.size()));
    packed.resize(static_cast<std::size_t>(
        fastlz_compress_level(level, in.data(), static_cast<int>(in.size()), packed.data())));
    Bytes out(in.size());
    int size = 0;
    for (auto _ : state) {
        size = fastlz_decompress(packed.data(), static_cast<int>(packed.size()), out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(size);
        benchmark::ClobberMemory();
    }
    if (size != static_cast<int>(in.size()) || out != in) state.SkipWithError("round trip failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

}  // namespace

BENCHMARK_CAPTURE(compressBench, level1_save_3KB, 1, 0);
BENCHMARK_CAPTURE(compressBench, level2_save_3KB, 2, 0);
BENCHMARK_CAPTURE(compressBench, level1_mixed_1MB, 1, 1);
BENCHMARK_CAPTURE(compressBench, level2_mixed_1MB, 2, 1);
BENCHMARK_CAPTURE(decompressBench, level1_save_3KB, 1, 0);
BENCHMARK_CAPTURE(decompressBench, level2_save_3KB, 2, 0);
BENCHMARK_CAPTURE(decompressBench, level1_mixed_1MB, 1, 1);
BENCHMARK_CAPTURE(decompressBench, level2_mixed_1MB, 2, 1);
