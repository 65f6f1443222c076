#!/usr/bin/env bash
# Serves the browser build (./scripts/web.sh) on http://127.0.0.1:PORT/ for a browser on this
# machine: ./scripts/serve-web.sh [PORT]   (8080 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/web/site/index.html ] || { echo "serve-web: no build/web/site yet; run ./scripts/web.sh" >&2; exit 1; }
exec node web/serve.mjs build/web/site "${1:-8080}"
