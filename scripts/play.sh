#!/usr/bin/env bash
# Installs what is missing, builds and plays: a window when a display exists, otherwise a
# headless run of the first level, steered by scripts/headless-play.txt to its win and into the
# next level, that prints what happens. Extra arguments go to the game instead of the script.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh default
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/default/app/quiverfall "$@"
fi
echo "play: no display found, playing headless" >&2
if [ $# -eq 0 ]; then
  set -- --seconds 40 --level 0:0 --seed 1 --script scripts/headless-play.txt
fi
exec ./build/default/app/quiverfall --headless "$@"
