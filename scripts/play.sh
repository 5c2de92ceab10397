#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it (extra arguments go to tolvane).
# Without a display (and without arguments) the bot plays a short demo headless instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shots="$PWD/build/demo"
  rm -rf "$shots"
  data="$(mktemp -d)"  # the demo never touches the player's own record
  trap 'rm -rf "$data"' EXIT
  echo "no display found: playing a short demo headless; screenshots in $shots"
  ./build/tolvane --headless --autoplay --levels 1-3 --data-dir "$data" --screenshot "$shots"
  exit 0
fi
exec ./build/tolvane "$@"
