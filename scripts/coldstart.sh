#!/usr/bin/env bash
# Times the start to the title's first drawn frame over HTTP on 127.0.0.1,
# beside curl fetching the same fourteen bundles from the same server: cold
# (empty data folder, everything downloaded) and warm (everything from the
# bundle cache). The game is drawn offscreen and paced at 60 Hz, as a window
# is, and timed from its spawn to the first drawn title frame, not to its
# exit: closing down (the audio device, the saves) is no part of a start.
# curl is timed from its spawn to its exit, which is when it has them all.
# Prints the median of RUNS runs in milliseconds, with the lowest and highest.
# COLDSTART_TMP=/dev/shm keeps the data folder in memory, which leaves out
# the cost of flushing the cache to disk.
#   bash scripts/coldstart.sh [TOLVANE_BINARY] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/tolvane}
runs=${2:-7}
content=$(dirname "$game")/content
[ -x "$game" ] || { echo "no game binary at $game (build first)" >&2; exit 2; }
[ -d "$content/Android" ] || { echo "no generated content in $content (build first)" >&2; exit 2; }

work=$(mktemp -d ${COLDSTART_TMP:+-p "$COLDSTART_TMP"})
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
# The test suite's server, which keeps connections open as a real one does.
python3 -u tests/support/fault_server.py "$content" /dev/null >"$work/port" 2>/dev/null &
server=$!
for _ in $(seq 100); do grep -q port "$work/port" && break; sleep 0.05; done
port=$(awk '{print $2}' "$work/port")
base="http://127.0.0.1:$port"

# "timed exit CMD...": ms from spawn to exit. "timed first-frame CMD...": ms
# from spawn to the first drawn frame the game reports with
# --time-first-frame, on the steady clock (CLOCK_MONOTONIC on both sides).
# A run that fails, or draws no frame, prints why and fails.
timed() {
  python3 - "$@" <<'EOF'
import subprocess, sys, time
mode, cmd = sys.argv[1], sys.argv[2:]
t0 = time.monotonic_ns()
try:
    run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
except subprocess.TimeoutExpired:
    sys.exit(f"{cmd[0]} drew no title frame within 60 s")
end = time.monotonic_ns()
why = "".join(run.stderr.splitlines(keepends=True)[-3:])
if run.returncode != 0:
    sys.exit(f"{cmd[0]} failed with {run.returncode}:\n{why}")
if mode == "exit":
    print((end - t0) // 1_000_000)
    sys.exit()
for line in run.stdout.splitlines():
    if " ns on the steady clock" in line:
        drawn = int(line.split(" ns on the steady clock")[0].rsplit(" ", 1)[1])
        print((drawn - t0) // 1_000_000)
        sys.exit()
sys.exit(f"{cmd[0]} drew no title frame:\n{why}")
EOF
}
# "median low high" of the numbers in a file.
spread() { sort -n "$1" | awk '{a[NR]=$1} END {printf "%s ms (%s-%s)", a[int((NR+1)/2)], a[1], a[NR]}'; }

fetches=()
for f in "$content"/Android/*; do fetches+=(-o /dev/null "$base/Android/$(basename "$f")"); done
start=("$game" --headless --draw --paced --time-first-frame --data-dir "$work/data" --content "$base")

for _ in $(seq "$runs"); do
  timed exit curl -sf "${fetches[@]}" >>"$work/curl"
  rm -rf "$work/data"
  timed first-frame "${start[@]}" >>"$work/cold"
  timed first-frame "${start[@]}" >>"$work/warm"
done

printf 'curl, 14 bundles, one process:           %s\n' "$(spread "$work/curl")"
printf 'cold start to the first drawn title frame: %s\n' "$(spread "$work/cold")"
printf 'warm start to the first drawn title frame: %s\n' "$(spread "$work/warm")"
