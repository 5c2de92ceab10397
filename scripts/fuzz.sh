#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer (clang, ASan + UBSan).
#   bash scripts/fuzz.sh [target|all] [seconds]
# Targets: save prefs bundle levels config markup (default all, 60 s each).
# New inputs go to build-fuzz/corpus/<target>; the committed seeds in
# fuzz/corpus/<target> are only read. A crash leaves its input in
# build-fuzz/artifacts/<target>/: mend the fault and add the input to
# fuzz/regressions/<target>/, which the suite replays.
set -euo pipefail
cd "$(dirname "$0")/.."
which="${1:-all}"
seconds="${2:-60}"
all=(save prefs bundle levels config markup)
if [ "$which" = all ]; then targets=("${all[@]}"); else targets=("$which"); fi
for t in "${targets[@]}"; do
  [[ " ${all[*]} " == *" $t "* ]] || { echo "fuzz: unknown target $t (one of: ${all[*]})" >&2; exit 2; }
done

bash scripts/setup.sh
dir=build-fuzz
if [ ! -f "$dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOLVANE_FUZZ=ON -DTOLVANE_TESTS=OFF >/dev/null
fi
cmake --build "$dir" --target "${targets[@]/#/fuzz_}"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
status=0
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  artifacts="$dir/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  log="$dir/fuzz-$t.$$.log"
  if "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs="$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
    cov="$(grep -aE '^#[0-9]+' "$log" | tail -1 | grep -o 'cov: [0-9]*' || true)"
    ft="$(grep -aE '^#[0-9]+' "$log" | tail -1 | grep -o 'ft: [0-9]*' || true)"
    echo "fuzz $t: ${seconds} s, ${runs:-?} runs, ${cov:-cov: ?}, ${ft:-ft: ?}, corpus $(ls "$corpus" | wc -l)"
  else
    echo "fuzz $t: FAILED, see $log; input kept in $artifacts/" >&2
    grep -aE "ERROR|runtime error|fuzz:" "$log" | head -5 >&2 || true
    status=1
  fi
done
exit $status
