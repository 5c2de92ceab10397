#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
(cd build && ctest --output-on-failure -j "$(nproc)")
# The browser test runs where the browser build is there (bash scripts/web.sh).
if [ -f build-web/site/tolvane.wasm ]; then
  bash scripts/web.sh test
fi
