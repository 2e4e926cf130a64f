#!/usr/bin/env bash
# Builds everything and runs every test: the default build, then the sanitizer build, then a short fuzz pass.
# JOBS=N sets the parallel jobs of the builds and the test runs (default: the machine's cores).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
jobs=$(build_jobs)

bash scripts/setup.sh

echo "== default build"
configure_preset default -DEMBERFOLD_WERROR=ON
build_preset default
ctest --preset default -j "$jobs"
# A few frames of the heavy battle, so the benchmark is known to run; the figures come from a full run.
echo "== battle frame benchmark (a short run)"
build/default/bench/bench_battle_frame --benchmark_min_time=0.01

echo "== sanitizer build"
configure_preset asan -DEMBERFOLD_WERROR=ON
build_preset asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"

if command -v clang++ >/dev/null 2>&1; then
  echo "== fuzz pass"
  configure_preset fuzz -DEMBERFOLD_WERROR=ON
  build_preset fuzz
  shopt -s nullglob
  for f in build/fuzz/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f"); name=${name#fuzz_}
    corpus=$(mktemp -d)
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
    # Every input this target ever failed on is replayed first; new finds go to the scratch copy.
    regressions=()
    [ -d "fuzz/regressions/$name" ] && regressions=("fuzz/regressions/$name")
    echo "fuzz: $name"
    "$f" -runs=4000 -seed=1 -max_len=4096 -rss_limit_mb=2048 "$corpus" "${regressions[@]}" >"$corpus.log" 2>&1 || {
      tail -n 40 "$corpus.log"; echo "fuzz: $name failed (a new failing input belongs in fuzz/regressions/$name/)"; exit 1; }
    rm -rf "$corpus" "$corpus.log"
  done
fi
echo "test.sh: all passed"
