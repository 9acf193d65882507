#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, libFuzzer, AddressSanitizer
# and UBSan) and runs each on a copy of its corpus (tests/fuzz/corpus/<target>)
# for the given time. Prints each target's executions and seconds; fails when
# any target finds a crash, a leak, a time-out or a broken promise, and then
# names the input it left under build/fuzz/runs/<target>/.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET (60)] [TARGETS_AT_ONCE (1)] [TARGET...]
# (all targets when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
at_once="${2:-1}"
shift $(($# < 2 ? $# : 2))

bash scripts/setup.sh test
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz

runs=build/fuzz/runs
rm -rf "$runs"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in build/fuzz/tests/fuzz/fuzz_*; do targets+=("${binary##*/fuzz_}"); done
fi
for target in "${targets[@]}"; do
  [ -x "build/fuzz/tests/fuzz/fuzz_$target" ] || { echo "no fuzz target $target" >&2; exit 1; }
  [ -d "tests/fuzz/corpus/$target" ] || { echo "no corpus for $target" >&2; exit 1; }
done

run() {
  local target="$1" dir="$runs/$1"
  mkdir -p "$dir/corpus"
  cp tests/fuzz/corpus/"$target"/* "$dir/corpus/"
  local status=0
  QT_QPA_PLATFORM=offscreen "build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" \
    -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$dir/" \
    "$dir/corpus" > "$dir/log" 2>&1 || status=$?
  echo "$status" > "$dir/status"
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do wait -n || true; done
  run "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
  dir="$runs/$target"
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")"
  time="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$dir/log")"
  slowest="$(sed -n 's/^stat::slowest_unit_time_sec: *//p' "$dir/log")"
  if [ "$(cat "$dir/status")" = 0 ]; then
    printf '%-20s %11s executions in %4s s, nothing found (slowest input %s s)\n' \
      "$target" "$executions" "$time" "$slowest"
  else
    failed=1
    printf '%-20s FAILED; its input and log are in %s:\n' "$target" "$dir"
    { ls "$dir" | grep -E '^(crash|leak|timeout|oom)-' || true; } | sed 's/^/  /'
    { grep -E '^(==[0-9]+== ?ERROR|SUMMARY|.*runtime error)' "$dir/log" || true; } | head -5 |
      sed 's/^/  /'
  fi
done
exit "$failed"
