// FastLZ-format codec throughput at both levels, on the save-sized input the cloud sync compresses
// and on about 1 MB each of text, a program and the sample pack, with memcpy of the same bytes as
// the ceiling. Each compression run reports the compressed size ("bytes") and its ratio.
#include <benchmark/benchmark.h>

#include <cstring>

#include "FastlzInputs.h"
#include "fastlz.h"

namespace {

using fastlzbench::Bytes;

enum Input { kSave, kText, kBinary, kPack };

// All four inputs are built on the first call, whichever one is asked for. Callers fetch theirs
// before the timed loop, so that cost is never measured, and the references stay valid between
// benchmarks.
const Bytes& input(Input which) {
    static const Bytes save = fastlzbench::saveLike();
    static const Bytes text = fastlzbench::text();
    static const Bytes binary = fastlzbench::binary();
    static const Bytes pack = fastlzbench::pack(EMBERFOLD_RESOURCES_DIR);
    switch (which) {
        case kSave: return save;
        case kText: return text;
        case kBinary: return binary;
        default: return pack;
    }
}

// Output room for compression: the input plus 5%, but at least 66 bytes, as FastLZ requires. 1000
// bytes give 1050; 40 bytes would give 42, so they get 66.
std::size_t bound(std::size_t n) { return n + n / 20 < 66 ? 66 : n + n / 20; }

// Callers must return on false, before their timed loop. An empty input would otherwise reach the
// ratio in compressBench as a division by zero.
bool usable(benchmark::State& state, const Bytes& in) {
    if (in.empty()) state.SkipWithError("input not found on this machine");
    return !in.empty();
}

void compressBench(benchmark::State& state, int level, Input which) {
    const Bytes& in = input(which);
    if (!usable(state, in)) return;
    Bytes out(bound(in.size()));
    int size = 0;
    for (auto _ : state) {
        size = fastlz_compress_level(level, in.data(), static_cast<int>(in.size()), out.data());
        benchmark::DoNotOptimize(size);
        // Makes the compiler treat the output buffer as observed, so the writes to it stay inside
        // the measured work.
        benchmark::ClobberMemory();
    }
    if (size <= 0) state.SkipWithError("compression failed");
    // Counts uncompressed bytes, as the other two benchmarks do, so all the rates compare
    // directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
    state.counters["bytes"] = size;
    // Compressed over original: 250 bytes from 1000 give 0.25, so lower is better.
    state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(in.size());
}

void decompressBench(benchmark::State& state, int level, Input which) {
    const Bytes& in = input(which);
    if (!usable(state, in)) return;
    Bytes packed(bound(in.size()));
    // Packed once, outside the timing, then cut to the returned size so that the decompressor is
    // given only real compressed bytes.
    packed.resize(static_cast<std::size_t>(
        fastlz_compress_level(level, in.data(), static_cast<int>(in.size()), packed.data())));
    Bytes out(in.size());
    int size = 0;
    for (auto _ : state) {
        // No level is passed because the compressed stream carries its own. The last argument caps
        // the output at the original size.
        size = fastlz_decompress(packed.data(), static_cast<int>(packed.size()), out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(size);
        benchmark::ClobberMemory();
    }
    // Compared after the loop to keep the check out of the timing; it covers the last iteration's
    // output.
    if (size != static_cast<int>(in.size()) || out != in) state.SkipWithError("round trip failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

// The ceiling: what moving the same bytes costs with no format at all.
void memcpyBench(benchmark::State& state, Input which) {
    const Bytes& in = input(which);
    if (!usable(state, in)) return;
    Bytes out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        // Exposes the buffer's address, without which ClobberMemory need not keep the copy alive.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
    state.counters["bytes"] = static_cast<double>(in.size());
}

}  // namespace

// The second argument only names the run, as in compressBench/level1_save; those after it are
// passed on as level and input.
BENCHMARK_CAPTURE(compressBench, level1_save, 1, kSave);
BENCHMARK_CAPTURE(compressBench, level2_save, 2, kSave);
BENCHMARK_CAPTURE(compressBench, level1_text, 1, kText);
BENCHMARK_CAPTURE(compressBench, level2_text, 2, kText);
BENCHMARK_CAPTURE(compressBench, level1_binary, 1, kBinary);
BENCHMARK_CAPTURE(compressBench, level2_binary, 2, kBinary);
BENCHMARK_CAPTURE(compressBench, level1_pack, 1, kPack);
BENCHMARK_CAPTURE(compressBench, level2_pack, 2, kPack);
BENCHMARK_CAPTURE(decompressBench, level1_save, 1, kSave);
BENCHMARK_CAPTURE(decompressBench, level2_save, 2, kSave);
BENCHMARK_CAPTURE(decompressBench, level1_text, 1, kText);
BENCHMARK_CAPTURE(decompressBench, level2_text, 2, kText);
BENCHMARK_CAPTURE(decompressBench, level1_binary, 1, kBinary);
BENCHMARK_CAPTURE(decompressBench, level2_binary, 2, kBinary);
BENCHMARK_CAPTURE(decompressBench, level1_pack, 1, kPack);
BENCHMARK_CAPTURE(decompressBench, level2_pack, 2, kPack);
BENCHMARK_CAPTURE(memcpyBench, save, kSave);
BENCHMARK_CAPTURE(memcpyBench, text, kText);
BENCHMARK_CAPTURE(memcpyBench, binary, kBinary);
BENCHMARK_CAPTURE(memcpyBench, pack, kPack);
