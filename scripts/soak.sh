#!/usr/bin/env bash
# Long plays by the bot, in one process each, looking for what slowly goes wrong:
#   asan   300 levels under AddressSanitizer + UndefinedBehaviorSanitizer
#          (build-asan/): any report or leak at exit fails the run;
#   plain  1000 levels in the plain build (build/), sampling resident memory
#          (VmRSS in /proc/PID/status), open descriptors (/proc/PID/fd) and
#          threads (/proc/PID/task) every SOAK_EVERY levels: fails when the
#          highest memory of the last 100 levels is more than 5 % above the
#          highest of levels 100-200, or when descriptors or threads ever
#          rise above the sample at level 100.
#   bash scripts/soak.sh [asan|plain|all]        (default all)
# SOAK_ASAN_LEVELS, SOAK_LEVELS and SOAK_EVERY change the counts (300, 1000, 25).
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-all}"
case "$what" in asan | plain | all) ;; *) echo "usage: $0 [asan|plain|all]" >&2; exit 2 ;; esac
asan_levels="${SOAK_ASAN_LEVELS:-300}"
levels="${SOAK_LEVELS:-1000}"
every="${SOAK_EVERY:-25}"
out="$(mktemp -d /tmp/tolvane-soak.XXXXXX)"
trap 'rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp}"

build() {  # dir [cmake options...]
  local dir="$1"
  shift
  bash scripts/setup.sh
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir"
}

# The bot's arguments for `count` levels: the 100 levels over and over.
bot_args() {
  local count="$1"
  local passes=$(((count + 99) / 100))
  echo --headless --autoplay --skill perfect --levels 1-100 --repeat "$passes" --date 2024-06-15 --seed 7
}

if [ "$what" != plain ]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
  build build-asan -DTOLVANE_SANITIZE=ON
  started=$SECONDS
  # shellcheck disable=SC2046
  if ! build-asan/tolvane $(bot_args "$asan_levels") --data-dir "$out/asan" >"$out/asan.txt" 2>"$out/asan.err"; then
    echo "soak: the sanitizer run failed" >&2
    tail -n 40 "$out/asan.err" >&2
    exit 1
  fi
  if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$out/asan.err"; then
    echo "soak: the sanitizer run reported" >&2
    grep -E -A20 "ERROR: |runtime error:" "$out/asan.err" | head -n 60 >&2
    exit 1
  fi
  played=$(grep -c '"level"' "$out/asan.txt" || true)
  [ "$played" -ge "$asan_levels" ] || { echo "soak: the sanitizer run played $played levels" >&2; exit 1; }
  echo "soak asan: $played levels, no report, no leak ($((SECONDS - started)) s wall)"
  unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
fi

if [ "$what" != asan ]; then
  [ -x build/tolvane ] || build build
  # One level more than sampled, so that the last sample is of a running game.
  # shellcheck disable=SC2046
  python3 - "$levels" "$every" build/tolvane $(bot_args $((levels + 1))) --data-dir "$out/plain" <<'PY'
import os, subprocess, sys, time
levels, every, cmd = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]

def sample(pid):
    with open("/proc/%d/status" % pid) as f:
        rss = next(int(l.split()[1]) for l in f if l.startswith("VmRSS:"))
    return rss, len(os.listdir("/proc/%d/fd" % pid)), len(os.listdir("/proc/%d/task" % pid))

started = time.time()
game = subprocess.Popen(cmd, stdout=subprocess.PIPE, text=True)
samples, played = [], 0
for line in game.stdout:
    if '"level"' not in line:
        continue
    played += 1
    if played % every == 0 and played <= levels:
        samples.append((played,) + sample(game.pid))
        print("level %5d: RSS %7d kB, %3d fds, %3d threads" % samples[-1], flush=True)
code = game.wait()
seconds = time.time() - started
if code != 0 or played < levels:
    sys.exit("soak: the game exited %d after %d levels" % (code, played))
# Resident memory dips for a moment where a scene's pictures are let go, so
# a single sample says little: the highest of levels 100-200 is set against
# the highest of the last 100 levels.
first = [s for s in samples if 100 <= s[0] <= 200] or samples[:1]
last = [s for s in samples if s[0] >= levels - 100] or samples[-1:]
base, end = first[0], samples[-1]
before, after = max(s[1] for s in first), max(s[1] for s in last)
faults = []
if after > before * 1.05:
    faults.append("memory grew %.1f %% from levels %d-%d to the last 100" % (100.0 * (after - before) / before, first[0][0], first[-1][0]))
for s in samples:
    if s[0] > base[0] and (s[2] > base[2] or s[3] > base[3]):
        faults.append("at level %d: %d fds and %d threads, %d and %d at level %d" % (s[0], s[2], s[3], base[2], base[3], base[0]))
        break
print("soak plain: %d levels in %.0f s; highest RSS %d kB in levels %d-%d, %d kB in the last 100 (%+.1f %%); fds %d -> %d; threads %d -> %d"
      % (played, seconds, before, first[0][0], first[-1][0], after, 100.0 * (after - before) / before, base[2], end[2], base[3], end[3]))
if faults:
    sys.exit("soak: " + "; ".join(faults))
PY
fi
