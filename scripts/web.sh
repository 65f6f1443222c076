#!/usr/bin/env bash
# Builds the browser version into build/web/site (page, quiverfall.js/.wasm/.data): the web
# libraries first (scripts/web-deps.sh, cached once per machine outside the clone), then the
# `web` preset with Debian's Emscripten. Serve it with ./scripts/serve-web.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-web.sh
# Debian's Emscripten tools run on Node and look for their modules here (the machine's node
# may not be Debian's own).
export NODE_PATH=/usr/share/nodejs
QF_WEB_DEPS="$(./scripts/web-deps.sh | tail -1)"
export QF_WEB_DEPS
# Configured again when the libraries moved (new Debian versions give a new cache folder).
if [ ! -f build/web/build.ninja ] || ! grep -qxF "QF_WEB_DEPS:PATH=$QF_WEB_DEPS" build/web/CMakeCache.txt; then
  cmake --preset web -DQF_WEB_DEPS="$QF_WEB_DEPS" >/dev/null
fi
cmake --build --preset web
