#!/usr/bin/env bash
# One tour pass per language in a real window, on a virtual X display
# (Debian's xvfb), in real time: the title pages, the first level, a practice
# round and a span test of each mode, the history, backups and accessibility
# pages, pictured from the window into DIR/en and DIR/ja (some minutes a
# language). Usage: bash scripts/window-tour.sh [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/window-tour}"
command -v Xvfb >/dev/null || { echo "window-tour: needs xvfb (apt-get install xvfb)" >&2; exit 1; }
[ -x build/tolvane ] || { echo "window-tour: build first (bash scripts/test.sh)" >&2; exit 1; }
tmp="$(mktemp -d)"
# Xvfb picks a free display and writes its number to the descriptor.
exec 3<> "$tmp/display"
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$tmp/display")"
status=0
for language in en ja; do
  rm -rf "$out/$language"
  mkdir -p "$out/$language"
  DISPLAY="$display" SDL_AUDIODRIVER=dummy build/tolvane --autoplay --tour "$out/$language" --drills --levels 1 \
    --window 540x960 --system-language "$language" --data-dir "$tmp/data-$language" --date 2024-06-15 \
    --seed 1 >"$tmp/$language.log" 2>&1 || { status=1; tail -n 5 "$tmp/$language.log" >&2; }
  echo "window-tour ($language): $(ls "$out/$language" | wc -l) pictures in $out/$language"
done
exit "$status"
