#!/usr/bin/env bash
# Renders the game off-screen (no display needed) and writes a PNG, the same picture every run:
#   ./scripts/screenshot.sh [FILE] [SECONDS] [more quiverfall options...]
# FILE defaults to docs/screenshot.png (the README's picture), SECONDS to 3; with no more options
# the picture is the first level on a 1080 x 2400 phone. The run starts from a fresh data folder,
# so saved progress never changes the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshot.png}"
at="${2:-3}"
shift $(( $# < 2 ? $# : 2 ))
[ $# -gt 0 ] || set -- --level 0:0 --size 1080x2400

[ -f build/default/build.ninja ] || cmake --preset default >/dev/null
cmake --build build/default --target quiverfall >/dev/null

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$(dirname "$out")"
./build/default/app/quiverfall --seed 1 --data-dir "$data" --screenshot "$out" --at "$at" "$@"
