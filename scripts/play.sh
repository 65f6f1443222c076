#!/usr/bin/env bash
# Installs what is missing, builds and plays: a window when a display exists, otherwise a
# headless bot run that prints what happens. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh default
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/default/app/quiverfall "$@"
fi
echo "play: no display found, running headless with the bot" >&2
exec ./build/default/app/quiverfall --headless --bot --seconds 60 "$@"
