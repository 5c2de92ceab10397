#!/usr/bin/env bash
# The long bot runs, too long for the test suite: all 100 levels perfectly,
# all 15 challenges (the closed ones opened through the rewarded advert), and
# a poor player. Each starts from an empty data folder; any failure stops the
# script with the bot's reason. Usage: bash scripts/longrun.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ ! -x "$build/tolvane" ]; then
  bash scripts/setup.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build"
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

run() {
  local name="$1"
  shift
  local data="$out/$name"
  local started=$SECONDS
  if ! "$build/tolvane" --headless --autoplay --data-dir "$data" --date 2024-06-15 --seed 5 "$@" >"$out/$name.txt"; then
    echo "longrun: $name failed" >&2
    tail -n 3 "$out/$name.txt" >&2
    exit 1
  fi
  echo "$name: $(tail -n 1 "$out/$name.txt") ($((SECONDS - started)) s wall)"
}

run levels --skill perfect --levels 1-100
if grep -v '"summary"' "$out/levels.txt" | grep -qv '"rank": "S"'; then
  echo "longrun: a level of the perfect run ended below rank S" >&2
  exit 1
fi
run challenges --skill perfect --challenges 1-15
run poor --skill poor --levels 1-10
