#!/usr/bin/env bash
# Renders the first level and its pause panel at phone and desktop sizes into docs/screens/
# (the table in docs/screens/phones.md), the same pictures every run:
#   ./scripts/phone-screens.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/default/build.ninja ] || cmake --preset default >/dev/null
cmake --build build/default --target quiverfall >/dev/null

pause="$(mktemp)"
trap 'rm -f "$pause"' EXIT
echo '3.0 tap "PauseButton"' > "$pause"

# name, size, safe area (top,bottom,left,right)
while read -r name size insets; do
    ./scripts/screenshot.sh "docs/screens/phone-$name-level.png" 3.5 --level 0:0 --size "$size" --safe-area "$insets" >/dev/null 2>&1
    ./scripts/screenshot.sh "docs/screens/phone-$name-pause.png" 3.5 --level 0:0 --size "$size" --safe-area "$insets" \
        --script "$pause" >/dev/null 2>&1
done <<'SIZES'
1080x1920 1080x1920 0,0,0,0
1080x2400-inset 1080x2400 100,0,0,0
720x1600 720x1600 0,0,0,0
1600x900 1600x900 0,0,0,0
SIZES
echo "phone-screens: pictures written to docs/screens/"
