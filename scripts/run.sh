#!/usr/bin/env bash
# Sets up, builds and starts the program; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build
if [ -x build/app/anketer ]; then
    exec build/app/anketer "$@"
fi
sample=$(mktemp --suffix=.sha)
build/tools/anketer-cli new "$sample"
exec build/tools/anketer-cli show "$sample"
