#!/usr/bin/env bash
# Builds the browser version (./scripts/web.sh) and tests it in Debian's Chromium, headless, on a
# phone-sized screen with touch: the page loads and draws the first level, a touch drag moves the
# hero, a reload keeps the stored progress, the console stays free of errors, and a missing
# WebGL 2, a failed download or refused storage each get their message on the page.
# ./scripts/test-web.sh [--screenshots DIR]   (DIR receives the phone-sized pictures)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/web.sh
node tests/web/browser-test.mjs build/web/site "$@"
