#!/usr/bin/env bash
# Runs the suite (or the tests a ctest regex picks) over and over under CPU
# load of its own making, and reports every test that failed, with its log.
# Faults that hang on thread timing show up here long before they do in one
# run of test.sh. Everything runs niced, so other work on the machine moves.
#   bash scripts/stress.sh [runs] [regex] [build-dir]
# Environment:
#   TOLVANE_STRESS_LOAD    busy loops beside the tests (default 8)
#   TOLVANE_STRESS_COPIES  ctest runs at once in each round (default 1)
#   TOLVANE_STRESS_CPUS    cores for all of it (default 2-14)
#   TOLVANE_TEST_JOBS      ctest's parallel jobs in each copy (default 4)
# Logs of failing runs go to <build-dir>/stress/. Exits 1 when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
regex="${2:-}"
build="${3:-build}"
load="${TOLVANE_STRESS_LOAD:-8}"
copies="${TOLVANE_STRESS_COPIES:-1}"
cpus="${TOLVANE_STRESS_CPUS:-2-14}"
jobs="${TOLVANE_TEST_JOBS:-4}"
[ -f "$build/CTestTestfile.cmake" ] || { echo "stress: no suite in $build (build first)" >&2; exit 2; }

out="$(cd "$build" && pwd)/stress"
rm -rf "$out"
mkdir -p "$out"

busy=()
stop_load() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  busy=()
}
trap stop_load EXIT
for _ in $(seq "$load"); do
  nice -n 19 taskset -c "$cpus" bash -c 'while :; do :; done' &
  busy+=("$!")
done

filter=()
[ -n "$regex" ] && filter=(-R "$regex")
failedRuns=0
for run in $(seq "$runs"); do
  pids=()
  for copy in $(seq "$copies"); do
    log="$out/run$run-$copy.log"
    (cd "$build" && nice -n 10 taskset -c "$cpus" ctest --output-on-failure -j "$jobs" "${filter[@]}" \
      >"$log" 2>&1) &
    pids+=("$!")
  done
  for copy in $(seq "$copies"); do
    log="$out/run$run-$copy.log"
    if wait "${pids[$((copy - 1))]}"; then
      rm -f "$log"
    else
      failedRuns=$((failedRuns + 1))
      echo "stress: run $run copy $copy failed:"
      sed -n '/The following tests FAILED/,$p' "$log" | grep -E '^\s+[0-9]+ - ' || true
    fi
  done
done
stop_load

echo "stress: $((runs * copies)) runs, $failedRuns failed"
if [ "$failedRuns" -gt 0 ]; then
  echo "stress: failures by test (logs in $out):"
  cat "$out"/*.log | grep -E '^\s+[0-9]+ - ' | sed -E 's/^\s+[0-9]+ - //; s/ \((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Not Run)\)$//' |
    sort | uniq -c | sort -rn
  exit 1
fi
