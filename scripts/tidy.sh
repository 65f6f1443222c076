#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on the C++ sources changed since BASE, with the clang build's
# compile commands: ./scripts/tidy.sh [BASE]
# BASE defaults to the last commit older than twelve hours before HEAD, so CI checks the files of
# the latest round of work; ./scripts/tidy.sh main checks a branch before it lands.
set -euo pipefail
cd "$(dirname "$0")/.."
base="${1:-$(git rev-list -1 --before="@$(( $(git log -1 --format=%ct HEAD) - 43200 ))" HEAD)}"
[ -n "$base" ] || base="$(git rev-list --max-parents=0 HEAD | tail -n 1)"
[ -f build/asan/compile_commands.json ] || ./scripts/build.sh asan

mapfile -t files < <(git diff --name-only --diff-filter=AM "$base" -- 'app/*.cpp' 'engine/*.cpp' 'game/*.cpp' 'sdk/*.cpp')
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: no C++ source changed since ${base:0:10}"
  exit 0
fi
echo "tidy: ${#files[@]} sources changed since ${base:0:10}"
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy-14 -p build/asan --quiet
