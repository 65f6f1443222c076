#!/usr/bin/env bash
# The long-form kill soak: plays the first stage with the bot in one data folder, kills the game
# with SIGKILL at a random moment of each run, and after every kill checks the stores and
# starts the game again. Prints, at the end, the kills made, the stores found damaged, the
# progress found mixed (a level index past its stage's end while the stage was not left, or a
# progress bar outside its block) and the restarts that played the level the store names.
# Exits non-zero when any store was damaged, any progress mixed or any restart played another
# level. Options: --kills N (200), --build DIR (build/default), --seed N (1), --max-wait S (40).
set -euo pipefail
cd "$(dirname "$0")/.."

kills=200
build=build/default
seed=1
maxWait=40
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --max-wait) maxWait=$2; shift 2 ;;
    *) echo "kill-soak: unknown option $1" >&2; exit 2 ;;
  esac
done
game="$build/app/quiverfall"
[ -x "$game" ] || { echo "kill-soak: no game at $game (build it first)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "kill-soak: needs the sqlite3 tool" >&2; exit 2; }

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
RANDOM=$seed
made=0 damaged=0 mixed=0 playedStored=0 restarts=0

# The stage names and lengths, in order, from the game's stage list.
mapfile -t stages < <(python3 -c '
import json
for s in json.load(open("assets/config/stages.json"))["stages"]: print(s["stageName"], len(s["levelname"]))')

value() { sqlite3 "$data/prefs.db" "SELECT value FROM prefs WHERE key = '$1' AND kind = 1" 2>/dev/null || true; }

for ((k = 1; k <= kills; k++)); do
  wait=$(( (RANDOM % (maxWait * 10)) + 1 ))  # tenths of a second
  "$game" --headless --bot --seed $((seed + k)) --data-dir "$data" --seconds 3600 >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '%d.%d' $((wait / 10)) $((wait % 10)))"
  if kill -KILL "$pid" 2>/dev/null; then made=$((made + 1)); fi
  wait "$pid" 2>/dev/null || true

  for db in prefs.db analytics.db; do
    [ -f "$data/$db" ] || continue
    check=$(sqlite3 "$data/$db" "PRAGMA integrity_check" 2>&1 || true)
    if [ "$check" != "ok" ]; then damaged=$((damaged + 1)); echo "kill $k: $db damaged: $check"; fi
  done

  reached=$(value StageReached); reached=${reached:-0}
  read -r name length <<<"${stages[$reached]:-${stages[0]}}"
  index=$(value "${name}CurrentLevel"); index=${index:-0}
  fill=$(value FillbarValue); fill=${fill:-0}
  last=$(( ${#stages[@]} - 1 ))
  if { [ "$index" -ge "$length" ] && [ "$reached" -lt "$last" ]; } || [ "$fill" -lt 0 ] || [ "$fill" -gt 6 ]; then
    mixed=$((mixed + 1)); echo "kill $k: mixed progress: stage $reached, $name index $index of $length, bar $fill"
  fi

  # The level the store names (an index past the end starts the stage again).
  expected="$reached:$(( index < length && index >= 0 ? index : 0 ))"
  out=$("$game" --headless --scene DuskmarchGameplay --seed 1 --data-dir "$data" --seconds 2 2>/dev/null || true)
  restarts=$((restarts + 1))
  if grep -q "level $expected" <<<"$out"; then playedStored=$((playedStored + 1))
  else echo "kill $k: stored $expected, played: ${out##*quiverfall: }"; fi
done

echo "kill-soak: $made kills, $damaged damaged stores, $mixed mixed progress, $playedStored of $restarts restarts played the stored level"
[ "$damaged" -eq 0 ] && [ "$mixed" -eq 0 ] && [ "$playedStored" -eq "$restarts" ]
