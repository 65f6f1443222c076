#!/usr/bin/env bash
# Formats every C++ file with .clang-format: ./scripts/format.sh, or ./scripts/format.sh --check
# to only list the files that differ (exit 1 if any does), as CI runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  bad=$(printf '%s\n' "${files[@]}" |
    xargs -P "$(nproc)" -I{} sh -c 'clang-format --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} | sort)
  if [ -n "$bad" ]; then
    echo "format: these files differ from .clang-format (run ./scripts/format.sh):" >&2
    printf '  %s\n' $bad >&2
    exit 1
  fi
  echo "format: ${#files[@]} files as .clang-format says"
else
  printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 32 clang-format -i
fi
