#!/usr/bin/env bash
# Installs what is missing, builds and plays: a window when a display exists, otherwise a
# headless run of the first level that prints what happens. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh default
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/default/app/quiverfall "$@"
fi
echo "play: no display found, playing headless" >&2
exec ./build/default/app/quiverfall --headless --seconds 60 --level 0:0 "$@"
