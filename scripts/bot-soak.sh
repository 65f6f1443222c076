#!/usr/bin/env bash
# The long soak: the bot plays LEVELS levels in all (default 200), in runs of 25 levels, each run
# with its own seed and its own seeded random ad outcomes (fill, errors, early closes, failures to
# open) and consent outcomes (region, form, answer, offline). The runs start at points spread over
# both stages (the first from the first scene of a fresh data folder, through the menu; the others
# with --level), so the careful runs among them play every level. Three runs in four are careless
# (--bot-careless: it never steps out of danger), with ads that fail more often, so the hero dies,
# revive offers open, some ads fail and losses rewind; half of those decline their revives. The
# bot checks as it plays that the time scale is never left at 0 after an ad unless the game was
# paused before, that every revive offer
# ends, and that the stage and level stored after each level match its line. Prints the figures
# and the levels no run played; exits non-zero on any failed check or broken run, or when (with two
# runs or more) no revive offer opened or no level was lost. Options: --levels N, --jobs N,
# --build DIR, --keep (keep the work folder and print its path).
set -euo pipefail
cd "$(dirname "$0")/.."
levels=200
jobs=$(nproc)
build=build/default
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "bot-soak: unknown option $1" >&2; exit 2 ;;
  esac
done
game="$build/app/quiverfall"
[ -x "$game" ] || { echo "bot-soak: $game is missing (./scripts/build.sh first)" >&2; exit 2; }
work=$(mktemp -d)
if [ "$keep" = 1 ]; then echo "bot-soak: work folder $work" >&2; else trap 'rm -rf "$work"' EXIT; fi
per=25
runs=$(( (levels + per - 1) / per ))

# Seeded settings for each run, beside its data folder.
python3 - "$work" "$runs" <<'PY'
import json, random, sys
work, runs = sys.argv[1], int(sys.argv[2])
for seed in range(1, runs + 1):
    r = random.Random(seed)
    # The careless runs (all but every fourth) meet revive offers: their ads fail more often, so
    # that some offers find no ad at all, neither the rewarded one nor the interstitial standing in.
    poor = seed % 4 != 1
    def fmt(show):
        return {"latencySeconds": [0.3, round(r.uniform(0.5, 4), 2)],
                "fill": round(r.uniform(0.05, 0.6) if poor else r.uniform(0.3, 1), 2),
                "errors": {"NoFill": 0.6, "InternalError": 0.3, "Offline": 0.1}, "showSeconds": show,
                "earlyClose": round(r.uniform(0, 0.3), 2),
                "failToOpen": round(r.uniform(0.1, 0.5) if poor else r.uniform(0, 0.2), 2)}
    ads = {"initializeSeconds": round(r.uniform(0.1, 2), 2),
           "adapters": [{"className": "GoogleMobileAds.Mediation.AdMob", "description": "AdMob", "ready": True}],
           "formats": {"interstitial": fmt(5), "rewarded": fmt(15), "appOpen": fmt(4)}}
    consent = {"latencySeconds": round(r.uniform(0.1, 2), 2), "offline": r.random() < 0.15,
               "consentRequired": r.random() < 0.7, "formAvailable": r.random() < 0.85,
               "answers": [r.choice(["accept", "refuse", "error"])], "answerSeconds": round(r.uniform(0.3, 3), 2)}
    json.dump(ads, open(f"{work}/ads-{seed}.json", "w"))
    json.dump(consent, open(f"{work}/consent-{seed}.json", "w"))
PY

# Run SEED's manner and start. The starts step through both stages six levels at a time (0:0,
# 0:6, ... 1:18). Every fourth run is careful: those start at 0:0 (from the first scene, through
# the menu) and 1:0, so their 25 levels each reach every level. The others are careless; of
# those, the ones at 0:12 and 1:12 take the revives and the rest decline them, and lose.
soak() {
  local seed=$1 n=$2 manner="" start="" at=$(( ($1 - 1) * 6 % 48 ))
  [ $((seed % 4)) -ne 1 ] && manner=--bot-careless
  [ $((seed % 4)) -eq 0 ] || [ $((seed % 4)) -eq 2 ] && manner="$manner --bot-decline-revive"
  [ "$at" -gt 0 ] && start="--level $((at / 24)):$((at % 24))"
  "$game" --headless --seed "$seed" --bot-levels "$n" $manner $start --data-dir "$work/data-$seed" \
    --ad-settings "$work/ads-$seed.json" --consent-settings "$work/consent-$seed.json" \
    > "$work/out-$seed" 2> "$work/err-$seed"
  echo $? > "$work/status-$seed"
  echo "$manner $start" > "$work/manner-$seed"
}
export -f soak
export game work
start=$(date +%s)
for seed in $(seq 1 "$runs"); do
  n=$(( levels - (seed - 1) * per )); [ "$n" -gt "$per" ] && n=$per
  echo "$seed $n"
done | xargs -P "$jobs" -n 2 bash -c 'soak "$0" "$1"'
elapsed=$(( $(date +%s) - start ))

lines() { cat "$work"/out-* | grep "$@" || true; }
played=$(lines -c '^bot: stage')
won=$(lines '^bot: stage' | grep -c ' won in ' || true)
revives=$(lines -o '^bot: stage.*revives [0-9]*' | awk '{s += $NF} END {print s + 0}')
gametime=$(lines -o '^quiverfall: .* s of game time' | awk '{s += $(NF-4)} END {printf "%.0f", s}')
# The bot's second closing line of each run: revive offers and ads shown.
read -r opened ended watched declined noad retried inter rewarded appopen < <(lines '^bot: [0-9]* revive offers opened' |
  sed 's/[^0-9]\+/ /g' | awk '{for (i = 1; i <= 9; ++i) s[i] += $i} END {for (i = 1; i <= 9; ++i) printf "%d ", s[i]; print ""}')
failed=$(lines -c '^bot: check failed')
timescale=$(lines -c '^bot: check failed: the time scale')
unended=$(lines -c '^bot: check failed: a revive offer')
mismatch=$(lines -c '^bot: check failed: .*the store holds')
broken=0
for seed in $(seq 1 "$runs"); do
  st=$(cat "$work/status-$seed" 2>/dev/null || echo 99)
  if [ "$st" != 0 ] && [ "$st" != 1 ]; then broken=$((broken + 1)); echo "bot-soak: run $seed ended with status $st" >&2; fi
done
grep -h '^bot: check failed' "$work"/out-* | sort | uniq -c | sed 's/^/bot-soak: /' >&2 || true
covered=$(lines -o '^bot: stage [0-9]* level [0-9]*' | sort -u | wc -l)
missing=$(for s in 0 1; do for l in $(seq 0 23); do
  grep -qx "bot: stage $s level $l" < <(lines -o '^bot: stage [0-9]* level [0-9]*') || printf ' %d:%d' "$s" "$l"
done; done)
echo "bot-soak: $runs runs, $played levels played ($won won, $((played - won)) lost), $revives revives, $failed checks failed, $broken runs broken; ${gametime} s of game in ${elapsed} s on $jobs jobs"
echo "bot-soak: revive offers: $opened opened, $ended ended ($watched watched, $declined declined, $noad with no ad; $retried after a failed ad); ads shown: $inter interstitial, $rewarded rewarded, $appopen app-open"
echo "bot-soak: checks failed: $timescale time scale left at 0, $unended revive offers not ending, $mismatch stored progress mismatches"
echo "bot-soak: $covered levels covered${missing:+; never played:$missing}"
ok=1
[ "$failed" -eq 0 ] && [ "$broken" -eq 0 ] && [ "$played" -ge "$levels" ] && [ "$opened" -eq "$ended" ] || ok=0
if [ "$runs" -ge 2 ] && { [ "$opened" -eq 0 ] || [ "$played" -eq "$won" ]; }; then
  echo "bot-soak: the careless runs met no revive offer or lost no level: those checks never ran" >&2
  ok=0
fi
[ "$ok" = 1 ]
