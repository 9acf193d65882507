#!/usr/bin/env bash
# Benchmarks Pixvane against curl -Z, aria2c and wget on the same server and
# files, in a real X server (Xvfb). Writes bench/results/latest.md.
#
#   bench/run.sh            # 3 runs of everything, medians reported
#   RUNS=1 bench/run.sh     # one quick run
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${RUNS:-3}

bash scripts/setup.sh test
cmake --preset release >/dev/null
cmake --build --preset release --target pixvane-bench pixvane-albumd >/dev/null
bin=$root/build/release

work=$(mktemp -d /tmp/pixvane-bench-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# One service holds every album of the run: index 0..4 are 600, 6,000, 20,000,
# 2,000 and 10,000 pictures.
start_service() {  # name, extra options...; sets $host
  local log=$work/$1.log; shift
  "$bin/albumd/pixvane-albumd" --port 0 "$@" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    host=$(grep -o '127\.0\.0\.1:[0-9]*' "$log" | head -n1 || true)
    [ -n "$host" ] && return 0
    sleep 0.05
  done
  echo "the album service did not start" >&2; exit 1
}
start_service albums --owner bench --generated-album 600 --generated-album 6000 \
  --generated-album 20000 --generated-album 2000 --generated-album 10000
albums_host=$host
start_service slow --owner slow --generated-album 20 --delay-ms 2000
slow_host=$host
start_service paged --owner paged --page-size 1 $(for _ in $(seq 60); do echo --generated-album 1; done) --delay-ms 50
paged_host=$host

Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=:97 QT_QPA_PLATFORM=xcb
sleep 1

results=$work/results.txt
: >"$results"
record() { echo "$*" >>"$results"; }

seconds() { # command... ; prints wall seconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

curl_config() { # list folder
  awk -v dir="$2" '{ n = split($0, part, "/"); printf "url = \"%s\"\noutput = \"%s/%s\"\n", $0, dir, part[n] }' "$1"
}

tools_on() { # label list
  local label=$1 list=$2 dir
  dir=$(mktemp -d "$work/curl-XXXX"); curl_config "$list" "$dir" >"$work/curl.cfg"
  record "$label curl $(seconds curl -s -Z --parallel-max 10 --config "$work/curl.cfg")"
  rm -rf "$dir"
  dir=$(mktemp -d "$work/aria-XXXX")
  record "$label aria2c $(seconds aria2c -q -j10 -i "$list" -d "$dir")"
  rm -rf "$dir"
  dir=$(mktemp -d "$work/wget-XXXX")
  record "$label wget $(seconds wget -q -i "$list" -P "$dir")"
  rm -rf "$dir"
}

for run in $(seq "$runs"); do
  for index in 0 1 2 3 4; do
    dl=$(mktemp -d "$work/pixvane-XXXX"); lists=$(mktemp -d "$work/lists-XXXX")
    PIXVANE_ALBUM_HOST=$albums_host "$bin/bench/pixvane-bench" road bench "$index" "$dl" "$lists" \
      | sed "s/^/album$index /" >>"$results"
    # Pixvane's files must be the server's, byte for byte.
    cmp_dir=$(mktemp -d "$work/check-XXXX"); curl_config "$lists/full.txt" "$cmp_dir" >"$work/check.cfg"
    curl -s -Z --parallel-max 10 --config "$work/check.cfg" 2>/dev/null
    if diff -rq "$dl" "$cmp_dir" >/dev/null; then record "album$index verified"; else record "album$index MISMATCH"; fi
    rm -rf "$dl" "$cmp_dir"
    case $index in
      3) tools_on full2000 "$lists/full.txt" ;;
      4) tools_on thumbs10000 "$lists/thumbs.txt" ;;
    esac
    rm -rf "$lists"
  done
  PIXVANE_ALBUM_HOST=$slow_host "$bin/bench/pixvane-bench" albums slow | sed 's/^/slow /' >>"$results"
  PIXVANE_ALBUM_HOST=$paged_host "$bin/bench/pixvane-bench" albums paged | sed 's/^/paged60 /' >>"$results"
done

python3 "$root/bench/report.py" "$results" "$runs" >"$root/bench/results/latest.md"
cat "$root/bench/results/latest.md"
