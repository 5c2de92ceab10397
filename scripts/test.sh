#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/) and a short round of every fuzz target (build-fuzz/).
# TOLVANE_QUICK=1 runs the plain build and suite only; TOLVANE_TEST_JOBS caps
# ctest's parallel jobs on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
(cd build && ctest --output-on-failure -j "${TOLVANE_TEST_JOBS:-$(nproc)}")
# The browser test runs where the browser build is there (bash scripts/web.sh).
if [ -f build-web/site/tolvane.wasm ]; then
  bash scripts/web.sh test
fi
if [ "${TOLVANE_QUICK:-0}" = 1 ]; then
  exit 0
fi
bash scripts/sanitize.sh address
bash scripts/fuzz.sh all 5
