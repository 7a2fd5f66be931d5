#!/usr/bin/env bash
# Builds the loader's fuzzer with clang (libFuzzer, ASan, UBSan), makes the seed
# corpus and fuzzes for SECONDS (default 60). Findings land in fuzz-out/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/deps.sh
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DANKETER_SANITIZE=ON -DANKETER_BUILD_FUZZ=ON -DANKETER_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_open make_seeds
mkdir -p fuzz-out/corpus fuzz-out/crashes
build-fuzz/fuzz/make_seeds fuzz-out/seeds
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build-fuzz/fuzz/fuzz_open -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
    -timeout=10 -artifact_prefix=fuzz-out/crashes/ -print_final_stats=1 \
    fuzz-out/corpus fuzz-out/seeds
