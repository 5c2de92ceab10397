#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench/) and prints the frame-cost
# table, the idle cost of the title in a window beside a bare 60 Hz loop,
# the same table drawn in a window through the accelerated renderer where
# SDL has one (its frames against the software ones in PSNR), the cold start
# over HTTP beside curl, the bundles' size and the screens' PSNR against the
# content before it was made smaller; then the closing list: every performance target, what
# was measured, its limit and whether it is met.
#   bash bench/run.sh [--psnr-against COMMIT] [--build-only] [--idle] [--accelerated] [--coldstart]
#                     [--redraws N] [--shots DIR]
# --psnr-against: the screens to compare with are those COMMIT's build takes
# (default: the last one before the pictures were cut to the size shown; the
# palette step before that is held to 40 dB picture by picture by the content
# generator's tests). They are made once, by a build of that commit in a
# folder of its own, and kept in ${TOLVANE_BENCH_CACHE:-~/.cache/tolvane-bench}.
# --build-only builds all that and stops, so the timed run can hold the
# benchmark lock without building.
# --idle runs the idle row alone (about 30 s), on a record the game's own
# bot makes, and its line of the closing list.
# --accelerated runs the accelerated table alone (about 30 s) and its lines.
# --coldstart runs the start over HTTP alone (about 20 s) and its line.
# Other options go to the table (tolvane_render_bench).
set -euo pipefail
cd "$(dirname "$0")/.."
psnr_ref='03a10be^'
build_only=false
idle_only=false
accelerated_only=false
coldstart_only=false
table_args=()
while [ $# -gt 0 ]; do
  case $1 in
    --psnr-against) psnr_ref=$2; shift 2 ;;
    --build-only) build_only=true; shift ;;
    --idle) idle_only=true; shift ;;
    --accelerated) accelerated_only=true; shift ;;
    --coldstart) coldstart_only=true; shift ;;
    # Otherwise --help would go to the table and start the whole run.
    -h|--help) sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"; exit 0 ;;
    *) table_args+=("$1"); shift ;;
  esac
done

bash scripts/setup.sh
# -O2: gcc 12 at -O3 reports false -Wrestrict and -Wnull-dereference warnings
# in the standard library, which the strict build makes errors.
release=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DTOLVANE_TESTS=OFF)
cmake -S . -B build-bench "${release[@]}" -DTOLVANE_BENCH=ON >/dev/null
# A shared machine: a few jobs unless told otherwise.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-3}
cmake --build build-bench -j "$jobs"

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
work="$(mktemp -d)"
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

# The same fixed-step screens from any build of the game: the title and the
# start of levels 1-6, a settling and a settled frame each, in both languages;
# and where the build has it, the bot's tour of every page in both languages,
# less the pictures that show the wall clock (download progress, backup
# times, the log console), which differ from run to run.
shots() {
  local game=$1 out=$2 lang scene help
  # Read whole first: grep -q leaving early would end the game's --help with
  # SIGPIPE, which pipefail takes for "no tour".
  help=$("$game" --help 2>&1 || true)
  if grep -q -- --tour <<<"$help"; then
    rm -rf "$work/shot-data"
    "$game" --headless --tour "$out/tour" --data-dir "$work/shot-data" --date 2024-06-15 --seed 5 --ads off \
      >/dev/null 2>&1 || echo "shots: the tour failed with $game" >&2
    rm -f "$out"/tour/*/opening_download.png "$out"/tour/*/title_backups*.png "$out"/tour/*/title_console.png
  fi
  for lang in en ja; do
    for scene in Title Level1 Level2 Level3 Level4 Level5 Level6; do
      rm -rf "$work/shot-data"
      "$game" --headless --data-dir "$work/shot-data" --date 2024-06-15 --seed 5 --ads off \
        --system-language "$lang" --scene "$scene" --until-scene "$scene" --frames 241 \
        --screenshot "$out/$lang/$scene" --screenshot-at 30,240 >/dev/null 2>&1 ||
        echo "shots: $scene ($lang) failed with $game" >&2
    done
  done
}
ref_commit=$(git rev-parse --verify --quiet "$psnr_ref^{commit}" || true)
# "-settled": the reference's tour waits for settled screens by today's rule.
ref_shots="${TOLVANE_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvane-bench}/shots-$ref_commit-settled"
if ! $idle_only && ! $accelerated_only && ! $coldstart_only && [ -n "$ref_commit" ] && [ ! -d "$ref_shots" ]; then
  echo "building $psnr_ref once for the screens to compare with (kept in $ref_shots)"
  ref_src="$(mktemp -d)"
  git archive "$ref_commit" | tar -x -C "$ref_src"
  # An older bot's settle wait could carry over from the screen before, so its
  # tour took some screens (the greeting) mid-animation: it is given today's
  # wait, which changes when the bot looks, not what the game draws.
  unsettled=false
  if grep -qF 'if (settleUntil_ < 0) settleUntil_' "$ref_src/src/bot/Autoplay.cpp" 2>/dev/null &&
    ! patch -s -d "$ref_src" -p1 --forward <bench/reference-settle.patch >/dev/null; then
    echo "the tour of $psnr_ref keeps its own settle wait: some of its screens may be mid-animation" >&2
    unsettled=true
  fi
  if (cd "$ref_src" && cmake -S . -B build "${release[@]}" >/dev/null && cmake --build build -j "$jobs" >/dev/null); then
    rm -rf "$ref_shots.part"
    shots "$ref_src/build/tolvane" "$ref_shots.part"
    ! $unsettled || touch "$ref_shots.part/UNSETTLED"
    mv "$ref_shots.part" "$ref_shots"
  else
    echo "could not build $psnr_ref: its screens are not compared" >&2
  fi
  rm -rf "$ref_src"
fi
$build_only && exit 0

# The closing list's lines, as tolvane_render_bench --targets writes them:
# target, value, limit, what was measured, what the limit is. No value: not
# measured, the fourth field says why.
targets="$work/targets"
: >"$targets"
target() { printf '%s\t%s\t%s\t%s\t%s\n' "$@" >>"$targets"; }

# The closing list.
print_targets() {
  echo
  echo "targets (measured | limit | verdict):"
  # A sixth field names the CPU rasteriser a GPU's limit was measured on.
  awk -F'\t' '{
    verdict = $2 == "" ? "not measured" : ($2 + 0 <= $3 + 0 ? "met" : "NOT met")
    if ($2 != "" && $6 != "") {
      verdict = $2 + 0 <= $3 + 0 ? "met on " $6 " (not a GPU)" : sprintf("not a GPU: %s'"'"'s p99 %.2f ms", $6, $2)
    }
    printf "  %-52s %s | %s | %s\n", $1, $4, $5, verdict
  }' "$targets"
}

# Idle: the title for a returning player (the record in $work/data), in a
# window on $DISPLAY, 10 s once it has settled; CPU from /proc beside the bare
# loop's own, and beside the bare loop playing the title's music, which the
# game plays too. The verdict is against the plain loop.
idle_row() {
  # CPU time of a process, all its threads, in nanoseconds.
  cpu() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s }'; }
  share() { awk -v d="$1" 'BEGIN { printf "%.2f", 100 * d / 1e9 / 10 }'; }
  # Each thread's CPU time: "tid name ns" (names as the threads set them).
  threads() {
    local t
    for t in /proc/"$1"/task/*; do
      printf '%s %s %s\n' "${t##*/}" "$(tr ' ' _ <"$t/comm")" "$(cut -d' ' -f1 "$t/schedstat")"
    done 2>/dev/null
  }
  # "tolvane_bare_loop 14 [ARGS]": the share of its last 10 s; nothing when
  # it did not run that long.
  bare_share() {
    local bare b0 b1
    # Its stderr only when it failed: ALSA lists every device it tried.
    build-bench/bench/tolvane_bare_loop 14 "$@" >/dev/null 2>"$work/bare.err" &
    bare=$!
    sleep 4
    b0=$(cpu "$bare")
    sleep 10
    b1=$(cpu "$bare")
    wait "$bare" || true
    if [ -n "$b0" ] && [ -n "$b1" ]; then
      share $((b1 - b0))
    else
      cat "$work/bare.err" >&2
    fi
  }
  local game c0 c1 game_share bare_share music_share idle_ratio music_ratio by_thread
  build-bench/tolvane --data-dir "$work/data" --date 2024-06-15 >/dev/null 2>&1 &
  game=$!
  sleep 4
  threads "$game" >"$work/threads0"
  c0=$(cpu "$game")
  sleep 10
  c1=$(cpu "$game")
  threads "$game" >"$work/threads1"
  kill "$game"
  wait "$game" 2>/dev/null || true
  # Where it goes: the main thread, the mixer's, the music decoder, the rest.
  by_thread=$(join <(sort "$work/threads0") <(sort "$work/threads1") | awk -v main="$game" '{
      name = $1 == main ? "main" : ($2 ~ /^SDLAudio/ ? "mixer" : ($2 == "music-decode" ? $2 : "others"))
      ns[name] += $5 - $3
    } END { printf "main %.2f, mixer %.2f, music-decode %.2f, others %.2f", ns["main"] / 1e8, ns["mixer"] / 1e8,
            ns["music-decode"] / 1e8, ns["others"] / 1e8 }')
  bare_share=$(bare_share)
  # The title's first track, as the bundle holds it.
  local track="$work/title-0.mp3"
  python3 -c 'import sys, zipfile; open(sys.argv[2], "wb").write(zipfile.ZipFile(sys.argv[1]).read("assets/0.mp3"))' \
    build-bench/content/Android/title "$track" || track=
  music_share=$([ -z "$track" ] || bare_share --music "$track")
  game_share=$(share $((c1 - c0)))
  if [ -z "$bare_share" ]; then
    target "idle title <= 1.5 x the bare 60 Hz loop" "" 1.5 "not measured: the bare loop did not run" "1.5 x"
    return
  fi
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 99) }'; }
  idle_ratio=$(ratio "$game_share" "$bare_share")
  echo "idle title in a window (all threads, music included): $game_share % of a core over 10 s"
  echo "  by thread, % of a core: $by_thread"
  echo "bare 60 Hz loop: $bare_share % of a core; ratio $idle_ratio"
  if [ -n "$music_share" ]; then
    music_ratio=$(ratio "$game_share" "$music_share")
    echo "bare 60 Hz loop playing the title's music (SDL_mixer): $music_share % of a core; ratio $music_ratio"
  fi
  target "idle title <= 1.5 x the bare 60 Hz loop" "$idle_ratio" 1.5 \
    "$game_share % against $bare_share % of a core: $idle_ratio x" "1.5 x"
}

# Cold start: everything downloaded over HTTP on 127.0.0.1 beside curl
# fetching the same files, and the warm start of the same runs, each to the
# first drawn title frame; medians.
coldstart_row() {
  local cold curl_ms cold_ms warm_ms cold_limit
  cold=$(bash scripts/coldstart.sh build-bench/tolvane 9 || true)
  echo "$cold" | sed 's/^/start over HTTP, median of 9 (range): /'
  figure() { awk -F: -v k="$1" 'index($1, k) == 1 { print $2 + 0 }' <<<"$cold"; }
  curl_ms=$(figure curl) cold_ms=$(figure cold) warm_ms=$(figure warm)
  if [ -n "$curl_ms" ] && [ -n "$cold_ms" ] && [ -n "$warm_ms" ]; then
    cold_limit=$((warm_ms + 2 * curl_ms))
    target "cold start <= warm start + 2 x curl" "$cold_ms" "$cold_limit" \
      "$cold_ms ms (warm $warm_ms ms, curl $curl_ms ms)" "$cold_limit ms"
  else
    target "cold start <= warm start + 2 x curl" "" 0 "not measured: scripts/coldstart.sh did not run" "warm + 2 x curl"
  fi
}

start_xvfb() {
  display=":$((RANDOM % 400 + 100))"
  Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  export DISPLAY="$display"
}

# The table drawn in a window through the accelerated renderer (it says which,
# and writes its own lines of the closing list, "not measured" with why where
# there is none); its frames beside the software run's where that left them.
accelerated_rows() {
  local frames="$work/frames-accelerated"
  build-bench/bench/tolvane_render_bench --renderer accelerated --data-dir "$work/data-accelerated" \
    --targets "$targets" "${table_args[@]}" --shots "$frames" ||
    target "accelerated render p99 <= 2 ms" "" 2 "not measured: the accelerated table failed" "2 ms"
  if [ -d "$work/frames-software" ] && [ -d "$frames" ]; then
    build-bench/bench/tolvane_shot_compare "$work/frames-software" "$frames" --min 0 >"$work/frames-psnr" || true
    echo "accelerated frames against the software ones: $(tail -1 "$work/frames-psnr")"
  fi
}

if $accelerated_only; then
  command -v Xvfb >/dev/null || { echo "no Xvfb: the accelerated table needs a window" >&2; exit 1; }
  start_xvfb
  accelerated_rows
  print_targets
  exit 0
fi

if $coldstart_only; then
  coldstart_row
  print_targets
  exit 0
fi

if $idle_only; then
  command -v Xvfb >/dev/null || { echo "no Xvfb: the idle row needs a window" >&2; exit 1; }
  # A returning player's record, as the table leaves one.
  build-bench/tolvane --headless --autoplay --skill perfect --levels 1-1 --data-dir "$work/data" \
    --date 2024-06-15 --seed 5 --ads off >/dev/null
  start_xvfb
  idle_row
  print_targets
  exit 0
fi

build-bench/bench/tolvane_render_bench --data-dir "$work/data" --targets "$targets" --shots "$work/frames-software" \
  "${table_args[@]}"

if command -v Xvfb >/dev/null; then
  start_xvfb
  idle_row
  accelerated_rows
else
  echo "no Xvfb: idle cost and accelerated renderer not measured"
  target "idle title <= 1.5 x the bare 60 Hz loop" "" 1.5 "not measured: no Xvfb" "1.5 x"
  target "accelerated render p99 <= 2 ms" "" 2 "not measured: no Xvfb" "2 ms"
fi

coldstart_row

# The fourteen bundles as the build makes them.
bundles=(build-bench/content/Android/*)
bytes=$(cat "${bundles[@]}" | wc -c)
echo "bundles: ${#bundles[@]} files, $bytes bytes"
target "the ${#bundles[@]} bundles <= 5 MB together" "$bytes" 5000000 \
  "$(awk -v b="$bytes" 'BEGIN { printf "%.2f MB", b / 1e6 }')" "5.00 MB"

# The screens now against the same screens before the content was made smaller.
if [ -d "$ref_shots" ]; then
  shots build-bench/tolvane "$work/shots"
  build-bench/bench/tolvane_shot_compare "$ref_shots" "$work/shots" >"$work/psnr" || true
  awk '/missing/ || ($2 + 0 < 40 && / dB$/)' "$work/psnr"
  lowest=$(tail -1 "$work/psnr")
  echo "screens against $psnr_ref: $lowest"
  if [ -e "$ref_shots/UNSETTLED" ]; then
    lowest="$lowest; the reference's tour waited by its own rule, so its screens may be mid-animation"
  fi
  db=$(sed -n 's/.*lowest \([0-9.]*\) dB.*/\1/p' <<<"$lowest")
  missing=$(grep -c missing "$work/psnr" || true)
  # The limit is a floor: compared as its negative so one rule reads the list.
  if [ "$missing" -gt 0 ]; then
    # A screen that was not taken is no proof of quality.
    target "screens PSNR >= 40 dB against $psnr_ref" "" -40 \
      "not measured: $missing of ${lowest%% *} screens missing or of another size" "40 dB"
  elif [ -n "$db" ]; then
    under=$(awk '/ dB$/ && $2 + 0 < 40' "$work/psnr" | wc -l)
    target "screens PSNR >= 40 dB against $psnr_ref" "-$db" -40 "${lowest#*; }, $under of ${lowest%% *} under 40 dB" "40 dB"
  else
    target "screens PSNR >= 40 dB against $psnr_ref" "" -40 "not measured: the screens did not compare" "40 dB"
  fi
else
  target "screens PSNR >= 40 dB against $psnr_ref" "" -40 "not measured: no screens of $psnr_ref (no such commit, or it did not build)" "40 dB"
fi

print_targets
