#!/usr/bin/env bash
# Builds an optimised tree and runs the benchmarks; figures are medians of
# several repetitions, since the machine is shared. Arguments go to every
# benchmark program (for example --benchmark_filter=Open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
bash scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DANKETER_BUILD_BENCH=ON -DANKETER_BUILD_TESTS=OFF
common=(--benchmark_repetitions="${ANKETER_BENCH_REPETITIONS:-5}" --benchmark_report_aggregates_only=true)
for program in bench_model bench_check bench_process bench_window bench_export; do
    echo "== $program"
    "build-bench/bench/$program" "${common[@]}" "$@"
done
