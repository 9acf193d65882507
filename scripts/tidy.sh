#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: bug patterns and needless copies) over the
# program's own sources, with the compile commands of a build folder
# (default build/debug); fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/debug}"
sources=$(git ls-files 'platform/*.cpp' 'patterns/*.cpp' 'toolkit/*.cpp' 'core/*.cpp' 'web/*.cpp' \
  'catalogue/*.cpp' 'browser/*.cpp' 'download/*.cpp' 'app/*.cpp' 'albumd/*.cpp')
run-clang-tidy -quiet -p "$build" -j "$(nproc)" $sources > "$build/tidy.log" 2>&1 || {
  grep -E 'error:|warning:' "$build/tidy.log" | sort -u
  echo "tidy: findings above (full log in $build/tidy.log)"
  exit 1
}
echo "tidy: no findings"
