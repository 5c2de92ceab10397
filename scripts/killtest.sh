#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments, over and over, on one data
# folder, and checks after every kill that nothing was lost or damaged:
#   - the record and the stored settings always parse, with the right types;
#   - progress never goes back (points, login day, player level);
#   - nothing is ever set aside as damaged, no temporary file outlives a start.
# First the player bot plays levels over and over, so that the kills land in
# the saves at the end of levels. Then each run starts on a later day, so the
# daily bonus saves the record. A last phase makes every run a new player (the
# record removed first), so that the kills also land in the writes of the
# stored settings.
#   bash scripts/killtest.sh [kills] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-200}"
build="${2:-build}"
game="$build/tolvane"
[ -x "$game" ] || { echo "killtest: no $game (build first)" >&2; exit 2; }

data="$(mktemp -d /tmp/tolvane-killtest.XXXXXX)"
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp}"

# Prints "points loginDate playerLevel" of the record, or fails naming the fault.
check() {
  python3 - "$data" <<'PY'
import json, os, sys
data = sys.argv[1]
names = os.listdir(data)
bad = [n for n in names if ".corrupt" in n or ".clamped-" in n]
if bad:
    sys.exit("set aside: " + " ".join(bad))
def load(name, must_exist):
    path = os.path.join(data, name)
    if not os.path.exists(path):
        if must_exist:
            sys.exit(name + " missing")
        return None
    with open(path, "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))
    if not isinstance(doc, dict):
        sys.exit(name + " is not an object")
    for k, v in doc.items():
        if name == "prefs.json" and type(v) is not int:
            sys.exit("prefs.json: %s is %r" % (k, v))
    return doc
prefs = load("prefs.json", False)
rec = load(".savedata.json", False)
if rec is None:
    print("none")
    sys.exit(0)
ints = ["gameMaxLevel", "playerLevel", "point", "loginDate", "currentDate"]
for k in ints:
    if type(rec.get(k)) is not int:
        sys.exit(".savedata.json: %s is %r" % (k, rec.get(k)))
for k in ["star", "challengeStar", "challengeOpen"]:
    if not all(type(v) is int for v in rec.get(k, [])):
        sys.exit(".savedata.json: %s holds a non-integer" % k)
print(rec["point"], rec["loginDate"], rec["playerLevel"])
PY
}

run_once() {  # day-offset; $2: "new" removes the record first, "bot" plays levels
  local day="$1"
  [ "${2:-}" = new ] && rm -f "$data/.savedata.json"
  local date
  date="$(date -u -d "2024-01-01 + $day days" +%F)"
  if [ "${2:-}" = bot ]; then
    # A level takes the bot about a tenth of a second: a run of up to two
    # seconds is killed in the middle of some level's save or between them.
    "$game" --headless --data-dir "$data" --date "$date" --seed "$day" \
      --autoplay --skill perfect --levels 1-100 >/dev/null 2>&1 &
  else
    "$game" --headless --data-dir "$data" --date "$date" --until-scene Title --frames 20 >/dev/null 2>&1 &
  fi
  local pid=$!
  # Anywhere from the first instant to past the end of a run (about 0.8 s).
  sleep "$(awk -v r="$RANDOM" -v span="${3:-1}" 'BEGIN { printf "%.3f", span * (r % 1000) / 1000.0 }')"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Fails unless the record's progress is at least the last one seen.
advance() {  # state kill-label
  local points login level
  read -r points login level <<<"$1"
  if [ "$points" -lt "$last_points" ] || [ "$login" -lt "$last_login" ] || [ "$level" -lt "$last_level" ]; then
    echo "killtest: progress went back after $2: $1 (was $last_points $last_login $last_level)" >&2
    exit 1
  fi
  [ "$points" -gt "$last_points" ] && [ "$last_points" -ge 0 ] && granted=$((granted + 1))
  last_points=$points last_login=$login last_level=$level
}

# The first start downloads the bundles into the cache; let it finish once.
"$game" --headless --data-dir "$data" --date 2024-01-01 --until-scene Title --frames 5 >/dev/null 2>&1
last_points=-1 last_login=0 last_level=0 granted=0
for ((i = 1; i <= kills; i++)); do
  run_once "$i" bot 2
  state="$(check)" || { echo "killtest: after bot kill $i: $state" >&2; exit 1; }
  advance "$state" "bot kill $i"
done
played=$granted
for ((i = 1; i <= kills; i++)); do
  run_once "$((kills + i))"
  state="$(check)" || { echo "killtest: after kill $i: $state" >&2; exit 1; }
  advance "$state" "kill $i"
done
newplayers=$((kills / 2))
for ((i = 1; i <= newplayers; i++)); do
  run_once "$((2 * kills + i))" new
  state="$(check)" || { echo "killtest: after new-player kill $i: $state" >&2; exit 1; }
done
# A start that is not killed removes what killed writes left behind.
"$game" --headless --data-dir "$data" --date 2030-01-01 --until-scene Title --frames 5 >/dev/null 2>&1
state="$(check)" || { echo "killtest: after the last start: $state" >&2; exit 1; }
left="$(find "$data" -maxdepth 1 -name '*.tmp-*' | wc -l)"
[ "$left" -eq 0 ] || { echo "killtest: $left temporary files left after a clean start" >&2; exit 1; }
echo "killtest: $kills kills of the bot playing levels ($played of them after points were kept, player level $last_level)," \
  "$kills kills of starts on one record ($((granted - played)) after a bonus was kept, points $last_points)," \
  "$newplayers kills of new players; nothing lost, nothing set aside"
