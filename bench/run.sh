#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench/) and prints the frame-cost
# table, then the idle cost of the title in a window beside a bare 60 Hz
# loop, both under Xvfb. Options go to the table: --redraws N, --shots DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BENCH=ON -DTOLVANE_TESTS=OFF >/dev/null
cmake --build build-bench
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

build-bench/bench/tolvane_render_bench --data-dir "$data" "$@"

# Idle: the title for a returning player (the record the table left), in a
# window, 10 s once it has settled; CPU from /proc beside the bare loop's own.
if ! command -v Xvfb >/dev/null; then
  echo "no Xvfb: idle cost not measured"
  exit 0
fi
display=":$((RANDOM % 400 + 100))"
Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$data"' EXIT
sleep 1
export DISPLAY="$display"
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
build-bench/tolvane --data-dir "$data" --date 2024-06-15 >/dev/null 2>&1 &
game=$!
sleep 4
ticks=$(getconf CLK_TCK)
c0=$(cpu "$game")
sleep 10
c1=$(cpu "$game")
kill "$game"
wait "$game" 2>/dev/null || true
awk -v d="$((c1 - c0))" -v t="$ticks" 'BEGIN { printf "idle title in a window: %.2f %% of a core over 10 s\n", 100 * d / t / 10 }'
build-bench/bench/tolvane_bare_loop 10
