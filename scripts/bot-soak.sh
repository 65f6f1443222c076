#!/usr/bin/env bash
# The long soak: the bot plays LEVELS levels in all (default 200), in runs of 25 levels from the
# first scene of a fresh data folder, each run with its own seed and its own seeded random ad
# outcomes (fill, errors, early closes, failures to open) and consent outcomes (region, form,
# answer, offline); every third run declines revives. The bot checks as it plays that the time
# scale is never left at 0 after an ad unless the game was paused before, that every revive offer
# ends, and that the stage and level stored after each level match its line. Prints the figures;
# exits non-zero on any failed check or broken run. Options: --levels N, --jobs N, --build DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
levels=200
jobs=$(nproc)
build=build/default
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "bot-soak: unknown option $1" >&2; exit 2 ;;
  esac
done
game="$build/app/quiverfall"
[ -x "$game" ] || { echo "bot-soak: $game is missing (./scripts/build.sh first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
per=25
runs=$(( (levels + per - 1) / per ))

# Seeded settings for each run, beside its data folder.
python3 - "$work" "$runs" <<'PY'
import json, random, sys
work, runs = sys.argv[1], int(sys.argv[2])
for seed in range(1, runs + 1):
    r = random.Random(seed)
    def fmt(show):
        return {"latencySeconds": [0.3, round(r.uniform(0.5, 4), 2)], "fill": round(r.uniform(0.3, 1), 2),
                "errors": {"NoFill": 0.6, "InternalError": 0.3, "Offline": 0.1}, "showSeconds": show,
                "earlyClose": round(r.uniform(0, 0.3), 2), "failToOpen": round(r.uniform(0, 0.2), 2)}
    ads = {"initializeSeconds": round(r.uniform(0.1, 2), 2),
           "adapters": [{"className": "GoogleMobileAds.Mediation.AdMob", "description": "AdMob", "ready": True}],
           "formats": {"interstitial": fmt(5), "rewarded": fmt(15), "appOpen": fmt(4)}}
    consent = {"latencySeconds": round(r.uniform(0.1, 2), 2), "offline": r.random() < 0.15,
               "consentRequired": r.random() < 0.7, "formAvailable": r.random() < 0.85,
               "answers": [r.choice(["accept", "refuse", "error"])], "answerSeconds": round(r.uniform(0.3, 3), 2)}
    json.dump(ads, open(f"{work}/ads-{seed}.json", "w"))
    json.dump(consent, open(f"{work}/consent-{seed}.json", "w"))
PY

soak() {
  local seed=$1 n=$2 decline=""
  [ $((seed % 3)) -eq 0 ] && decline=--bot-decline-revive
  "$game" --headless --seed "$seed" --bot-levels "$n" $decline --data-dir "$work/data-$seed" \
    --ad-settings "$work/ads-$seed.json" --consent-settings "$work/consent-$seed.json" \
    > "$work/out-$seed" 2> "$work/err-$seed"
  echo $? > "$work/status-$seed"
}
export -f soak
export game work
start=$(date +%s)
for seed in $(seq 1 "$runs"); do
  n=$(( levels - (seed - 1) * per )); [ "$n" -gt "$per" ] && n=$per
  echo "$seed $n"
done | xargs -P "$jobs" -n 2 bash -c 'soak "$0" "$1"'
elapsed=$(( $(date +%s) - start ))

played=$(cat "$work"/out-* | grep -c '^bot: stage' || true)
won=$(cat "$work"/out-* | grep '^bot: stage' | grep -c ' won in ' || true)
revives=$(cat "$work"/out-* | grep -o '^bot: stage.*revives [0-9]*' | awk '{s += $NF} END {print s + 0}')
gametime=$(cat "$work"/out-* | grep -o '^quiverfall: .* s of game time' | awk '{s += $(NF-4)} END {printf "%.0f", s}')
failed=$(cat "$work"/out-* | grep -c '^bot: check failed' || true)
broken=0
for seed in $(seq 1 "$runs"); do
  st=$(cat "$work/status-$seed" 2>/dev/null || echo 99)
  if [ "$st" != 0 ] && [ "$st" != 1 ]; then broken=$((broken + 1)); echo "bot-soak: run $seed ended with status $st" >&2; fi
done
grep -h '^bot: check failed' "$work"/out-* | sort | uniq -c | sed 's/^/bot-soak: /' >&2 || true
echo "bot-soak: $runs runs, $played levels played ($won won, $((played - won)) lost), $revives revives, $failed checks failed, $broken runs broken; ${gametime} s of game in ${elapsed} s on $jobs jobs"
[ "$failed" -eq 0 ] && [ "$broken" -eq 0 ] && [ "$played" -ge "$levels" ]
