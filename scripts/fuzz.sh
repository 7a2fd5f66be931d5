#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan), makes their seed
# corpora and fuzzes.
#
#   scripts/fuzz.sh TARGET [SECONDS]   one target (open, build_json, date_text,
#                                      command_line, latin, paginate) for
#                                      SECONDS (default 60)
#   scripts/fuzz.sh all [SECONDS]      every target in turn, SECONDS split
#                                      between them
#
# Each target keeps its corpus in fuzz-out/TARGET/corpus and its findings in
# fuzz-out/TARGET/crashes. ANKETER_FUZZ_WORKERS (default 1) runs that many
# fuzzing processes side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(open build_json date_text command_line latin paginate)
which=${1:-all}
seconds=${2:-60}
if [ "$which" = all ]; then
    chosen=("${targets[@]}")
    each=$(( seconds / ${#targets[@]} ))
    (( each > 0 )) || each=1
else
    found=0
    for t in "${targets[@]}"; do [ "$t" = "$which" ] && found=1; done
    if (( !found )); then
        echo "fuzz.sh: no fuzz target \"$which\" (one of: ${targets[*]}, all)" >&2
        exit 2
    fi
    chosen=("$which")
    each=$seconds
fi
bash scripts/deps.sh
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DANKETER_SANITIZE=ON -DANKETER_BUILD_FUZZ=ON -DANKETER_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"${ANKETER_BUILD_JOBS:-$(nproc)}" --target make_seeds \
    "${chosen[@]/#/fuzz_}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen
# What the fuzzed code keeps in a home (fontconfig's cache among it) stays in
# the build folder.
home=$PWD/build-fuzz/home
mkdir -p "$home"
export HOME=$home XDG_CACHE_HOME=$home/.cache XDG_CONFIG_HOME=$home/.config \
    XDG_DATA_HOME=$home/.local/share XDG_STATE_HOME=$home/.local/state
workers=${ANKETER_FUZZ_WORKERS:-1}
for t in "${chosen[@]}"; do
    out="fuzz-out/$t"
    mkdir -p "$out/corpus" "$out/crashes" "$out/seeds"
    build-fuzz/fuzz/make_seeds "$out/seeds" "$t"
    # Texts and argument vectors stay short; questionnaires and edit lists
    # need room to grow.
    case $t in
        open | build_json) max_len=65536 ;;
        paginate) max_len=8192 ;;
        *) max_len=1024 ;;
    esac
    echo "== fuzz_$t for ${each}s"
    extra=()
    if (( workers > 1 )); then
        extra=(-workers="$workers" -jobs="$workers")
    fi
    # Absolute paths: a target may change its working folder.
    top=$PWD
    (cd "$out" && "$top/build-fuzz/fuzz/fuzz_$t" -max_total_time="$each" -max_len="$max_len" \
        -rss_limit_mb=2048 -timeout=20 -artifact_prefix="$top/$out/crashes/" -print_final_stats=1 \
        "${extra[@]}" "$top/$out/corpus" "$top/$out/seeds")
done
