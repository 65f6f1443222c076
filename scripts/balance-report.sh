#!/usr/bin/env bash
# Draws the bot's table of every level (scripts/bot-all.sh) as a PNG chart for a level designer:
# per level, a group of bars (game time to clear, health left, revives), the stages side by side,
# a level not cleared at the first attempt marked in red. Usage:
#   scripts/balance-report.sh [OUT.png] [--tsv TABLE]   (default docs/balance.png; without
#   --tsv it plays every level first). Uses Debian's matplotlib (scripts/setup.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/balance.png
table=""
while [ $# -gt 0 ]; do
  case "$1" in
    --tsv) table=$2; shift 2 ;;
    *) out=$1; shift ;;
  esac
done
if [ -z "$table" ]; then
  table=$(mktemp)
  trap 'rm -f "$table"' EXIT
  ./scripts/bot-all.sh --tsv "$table" || true
fi
/usr/bin/python3 - "$table" "$out" <<'PY'
import csv, sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt

rows = list(csv.DictReader(open(sys.argv[1]), delimiter="\t"))
stages = sorted({int(r["stage"]) for r in rows})
fig, axes = plt.subplots(len(stages), 1, figsize=(max(8, 0.55 * max(
    sum(1 for r in rows if int(r["stage"]) == s) for s in stages) + 3), 4.2 * len(stages)), squeeze=False)
def number(v):
    try:
        return float(v)
    except ValueError:
        return 0.0
for ax, s in zip(axes[:, 0], stages):
    levels = [r for r in rows if int(r["stage"]) == s]
    x = range(len(levels))
    w = 0.27
    ax.bar([i - w for i in x], [number(r["seconds"]) for r in levels], w, label="time to clear (s)", color="#4c78a8")
    ax.bar(list(x), [number(r["health"]) for r in levels], w, label="health left", color="#59a14f")
    ax2 = ax.twinx()
    ax2.bar([i + w for i in x], [number(r["revives"]) for r in levels], w, label="revives", color="#f28e2b")
    ax2.set_ylim(0, max(3, max(number(r["revives"]) for r in levels) + 1))
    ax2.set_ylabel("revives")
    ax.set_xticks(list(x))
    ax.set_xticklabels([f'{r["level"]} {r["name"]}' for r in levels], rotation=45, ha="right", fontsize=8)
    for i, r in enumerate(levels):
        if r["cleared"] != "yes":
            ax.axvspan(i - 0.5, i + 0.5, color="#e15759", alpha=0.25)
            ax.text(i, ax.get_ylim()[1] * 0.9, "not cleared", ha="center", color="#b00", fontsize=8, rotation=90)
    cleared = sum(1 for r in levels if r["cleared"] == "yes")
    ax.set_title(f"Stage {s}: {cleared} of {len(levels)} levels cleared by the bot at the first attempt")
    ax.set_ylabel("seconds / health")
    h1, l1 = ax.get_legend_handles_labels()
    h2, l2 = ax2.get_legend_handles_labels()
    ax.legend(h1 + h2, l1 + l2, loc="upper left", fontsize=8)
fig.tight_layout()
fig.savefig(sys.argv[2], dpi=110)
print(f"balance-report: {sys.argv[2]}")
PY
