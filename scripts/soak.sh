#!/usr/bin/env bash
# The full soak: builds the asan and tsan presets and runs the soak test (an album of 10,000 pictures, one in twenty requests failing midway) under each; scripts/soak.sh [PICTURES].
set -euo pipefail
cd "$(dirname "$0")/.."

pictures="${1:-10000}"
export QT_QPA_PLATFORM=offscreen PIXVANE_SOAK_PICTURES="$pictures"
for preset in asan tsan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j2 --target faults_tests
done
# Run directly rather than through ctest, whose per-test limit fits the scaled-down run.
ASAN_OPTIONS=detect_leaks=1 build/asan/tests/faults/faults_tests --gtest_filter='SoakTest.*'
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
  build/tsan/tests/faults/faults_tests --gtest_filter='SoakTest.*'
