#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: a normal build, then the same
# tests built with AddressSanitizer and UndefinedBehaviorSanitizer, then a
# short fuzzing run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The print test starts a CUPS scheduler of its own (in a temporary folder,
# stopped when the test ends); the machine's CUPS is neither used nor changed.
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

bash scripts/build.sh build -DANKETER_BUILD_TESTS=ON
ctest --test-dir build --output-on-failure -j"$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
bash scripts/build.sh build-asan -DANKETER_SANITIZE=ON
ctest --test-dir build-asan --output-on-failure -j"$jobs"

bash scripts/fuzz.sh all "${ANKETER_FUZZ_SECONDS:-60}"
