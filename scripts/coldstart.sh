#!/usr/bin/env bash
# Times the start to the title over HTTP on 127.0.0.1, beside curl fetching
# the same fourteen bundles: cold (empty data folder, everything downloaded)
# and warm (everything from the bundle cache). Prints the median of RUNS runs
# in milliseconds. COLDSTART_TMP=/dev/shm keeps the data folder in memory,
# which leaves out the cost of flushing the cache to disk.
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

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

fetches=()
for f in "$content"/Android/*; do fetches+=(-o /dev/null "$base/Android/$(basename "$f")"); done

for _ in $(seq "$runs"); do
  t=$(date +%s%N)
  curl -s "${fetches[@]}"
  ms "$t" >>"$work/curl"

  rm -rf "$work/data"
  t=$(date +%s%N)
  "$game" --headless --until-scene Title --frames 1 --timeout 60 --data-dir "$work/data" --content "$base" >/dev/null 2>&1
  ms "$t" >>"$work/cold"

  t=$(date +%s%N)
  "$game" --headless --until-scene Title --frames 1 --timeout 60 --data-dir "$work/data" --content "$base" >/dev/null 2>&1
  ms "$t" >>"$work/warm"
done

printf 'curl, 14 bundles, one process: %s ms\n' "$(median <"$work/curl")"
printf 'cold start to the title:       %s ms\n' "$(median <"$work/cold")"
printf 'warm start to the title:       %s ms\n' "$(median <"$work/warm")"
