#!/usr/bin/env bash
# Sets up, builds and starts the program; arguments go to the program. Only
# the program is built (the tests are left to scripts/test.sh), and a missing
# display is said at once, before anything is installed or built.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display to open the window on (set DISPLAY or WAYLAND_DISPLAY)" >&2
    exit 1
fi
bash scripts/deps.sh program
# A first configuration leaves the tests out; one that scripts/test.sh made
# keeps them, and only the program is built either way.
tests=()
[ -f build/CMakeCache.txt ] || tests=(-DANKETER_BUILD_TESTS=OFF)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tests[@]}" >/dev/null
cmake --build build --target anketer -j"$(nproc)"
exec build/app/anketer "$@"
