#!/usr/bin/env bash
# Plays every level of assets/config/stages.json with the bot, each from a fresh data folder
# (--level STAGE:INDEX --bot-levels 1), in parallel over the cores, and prints a table: cleared
# at the first attempt, game time, health left, revives. Exits non-zero when any level is not
# cleared (or its run broke). Options: --jobs N, --seed N, --tsv FILE (the table for
# scripts/balance-report.sh), --build DIR (default build/default), --only STAGE:INDEX,...,
# --assets DIR (another content folder), --decline-revive (the bot declines every revive).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
seed=1
tsv=""
build=build/default
only=""
assets=assets
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --tsv) tsv=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --assets) assets=$2; extra+=(--assets "$2"); shift 2 ;;
    --decline-revive) extra+=(--bot-decline-revive); shift ;;
    *) echo "bot-all: unknown option $1" >&2; exit 2 ;;
  esac
done
game="$build/app/quiverfall"
[ -x "$game" ] || { echo "bot-all: $game is missing (./scripts/build.sh first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# stage index, level index, stage name, level name: one line per level.
python3 - "$only" "$assets" > "$work/levels" <<'PY'
import json, sys
only = set(x for x in sys.argv[1].split(",") if x)
stages = json.load(open(sys.argv[2] + "/config/stages.json"))["stages"]
for s, stage in enumerate(stages):
    for i, name in enumerate(stage["levelname"]):
        if not only or f"{s}:{i}" in only:
            print(s, i, stage["stageName"], name)
PY

play() {
  local s=$1 i=$2
  "$game" --headless --seed "$seed" --level "$s:$i" --bot-levels 1 --data-dir "$work/data-$s-$i" $flags \
    > "$work/out-$s-$i" 2> "$work/err-$s-$i" || true
}
export -f play
flags="${extra[*]:-}"
export game seed work flags
start=$(date +%s)
cut -d' ' -f1,2 "$work/levels" | xargs -P "$jobs" -n 2 bash -c 'play "$0" "$1"'
elapsed=$(( $(date +%s) - start ))

failed=0
printf '%-6s %-6s %-18s %-8s %8s %7s %8s\n' stage level name cleared time health revives
[ -n "$tsv" ] && printf 'stage\tlevel\tname\tcleared\tseconds\thealth\trevives\n' > "$tsv"
while read -r s i stage name; do
  line=$(grep '^bot: ' "$work/out-$s-$i" | head -1 || true)
  if [[ "$line" =~ won\ in\ ([0-9.]+)\ s,\ health\ ([0-9]+),\ coins\ ([0-9]+),\ revives\ ([0-9]+) ]]; then
    cleared=yes; t=${BASH_REMATCH[1]}; h=${BASH_REMATCH[2]}; r=${BASH_REMATCH[4]}
  elif [[ "$line" =~ lost\ in\ ([0-9.]+)\ s,\ health\ ([0-9]+),\ coins\ ([0-9]+),\ revives\ ([0-9]+) ]]; then
    cleared=no; t=${BASH_REMATCH[1]}; h=0; r=${BASH_REMATCH[4]}; failed=1
  else
    cleared=broken; t=-; h=-; r=-; failed=1
    echo "bot-all: $s:$i $name: $(grep -m1 -i 'error\|refused\|skipped' "$work/err-$s-$i" || tail -1 "$work/out-$s-$i")" >&2
  fi
  printf '%-6s %-6s %-18s %-8s %8s %7s %8s\n' "$s" "$i" "$name" "$cleared" "$t" "$h" "$r"
  [ -n "$tsv" ] && printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$s" "$i" "$name" "$cleared" "$t" "$h" "$r" >> "$tsv"
done < "$work/levels"
total=$(wc -l < "$work/levels")
won=$(grep -l '^bot: .* won in' "$work"/out-* 2>/dev/null | wc -l)
echo "bot-all: $won of $total levels cleared at the first attempt, in ${elapsed} s on $jobs jobs"
exit $failed
