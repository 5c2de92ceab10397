#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it (extra arguments go to tolvane).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
exec ./build/tolvane "$@"
