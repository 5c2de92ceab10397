#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench/) and prints the frame-cost
# table, then the idle cost of the title in a window beside a bare 60 Hz
# loop, both under Xvfb. Options go to the table: --redraws N, --shots DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# -O2: gcc 12 at -O3 reports false -Wrestrict and -Wnull-dereference warnings
# in the standard library, which the strict build makes errors.
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DTOLVANE_BENCH=ON -DTOLVANE_TESTS=OFF >/dev/null
# A shared machine: a few jobs unless told otherwise.
cmake --build build-bench -j "${CMAKE_BUILD_PARALLEL_LEVEL:-3}"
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
# CPU time of a process, all its threads, in nanoseconds.
cpu() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s }'; }
share() { awk -v d="$1" 'BEGIN { printf "%.2f", 100 * d / 1e9 / 10 }'; }
build-bench/tolvane --data-dir "$data" --date 2024-06-15 >/dev/null 2>&1 &
game=$!
sleep 4
c0=$(cpu "$game")
sleep 10
c1=$(cpu "$game")
kill "$game"
wait "$game" 2>/dev/null || true
build-bench/bench/tolvane_bare_loop 14 >/dev/null &
bare=$!
sleep 4
b0=$(cpu "$bare")
sleep 10
b1=$(cpu "$bare")
wait "$bare" || true
game_share=$(share $((c1 - c0)))
bare_share=$(share $((b1 - b0)))
echo "idle title in a window (all threads, music included): $game_share % of a core over 10 s"
echo "bare 60 Hz loop: $bare_share % of a core; ratio $(awk -v a="$game_share" -v b="$bare_share" 'BEGIN { printf "%.2f", a / b }')"
