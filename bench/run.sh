#!/usr/bin/env bash
# Benchmarks Pixvane against curl -Z, aria2c and wget on the same server and
# files, in a real X server (Xvfb). Writes bench/results/latest.md.
#
#   bench/run.sh            # 3 runs of everything, medians reported
#   RUNS=1 bench/run.sh     # one quick run
#   LARGE=1 bench/run.sh    # also an album of 100,000 pictures and a listing
#                           # page of 50 MB (several minutes a run)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${RUNS:-3}
large=${LARGE:-0}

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
bench_albums=(--owner bench --generated-album 600 --generated-album 6000 --generated-album 20000
  --generated-album 2000 --generated-album 10000)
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
start_service albums "${bench_albums[@]}"
albums_host=$host
start_service slow --owner slow --generated-album 20 --delay-ms 2000
slow_host=$host
start_service paged --owner paged --page-size 1 $(for _ in $(seq 60); do echo --generated-album 1; done) --delay-ms 50
paged_host=$host
if [ "$large" = 1 ]; then
  start_service large --owner large --generated-album 100000
  large_host=$host
  start_service huge --owner huge --generated-album 30 --page-size 30 --huge-page 50000000
  huge_host=$host
fi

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

# The whole road on one album of a service, checked byte for byte against the
# service at check_host (by default the same one); the album's URL lists stay
# in $lists for the tools.
road() { # label host owner index [check_host]
  local label=$1 check_host=${5:-$2} dl cmp_dir differing
  dl=$(mktemp -d "$work/pixvane-XXXX"); lists=$(mktemp -d "$work/lists-XXXX")
  PIXVANE_ALBUM_HOST=$2 "$bin/bench/pixvane-bench" road "$3" "$4" "$dl" "$lists" \
    | sed "s/^/$label /" >>"$results"
  # Pixvane's files must be the server's, byte for byte.
  cmp_dir=$(mktemp -d "$work/check-XXXX")
  sed "s|//$2/|//$check_host/|" "$lists/full.txt" >"$work/check.txt"
  curl_config "$work/check.txt" "$cmp_dir" >"$work/check.cfg"
  curl -s -Z --parallel-max 10 --config "$work/check.cfg" 2>/dev/null
  differing=$(diff -rq "$dl" "$cmp_dir" | wc -l || true)
  if [ "$differing" = 0 ]; then record "$label verified"; else record "$label MISMATCH"; fi
  record "$label differing $differing"
  record "$label pictures $(find "$cmp_dir" -type f -printf '%s\n' | awk '{ n += $1 } END { printf "%.0f\n", n }')"
  rm -rf "$dl" "$cmp_dir"
  # Gigabytes still being written back would slow whatever runs next.
  sync
}

# The picture list alone, at the listing bounds: a service of its own with
# one album, and the listing pages' bytes from its log.
listing_at_size() { # label service-options...
  local label=$1; shift
  start_service "$label" --owner big "$@" --log
  PIXVANE_ALBUM_HOST=$host "$bin/bench/pixvane-bench" listing big 0 | sed "s/^/$label /" >>"$results"
  record "$label sent $(awk '$1 == "GET" && $2 !~ /\/(ab)?pic\// { n += $4 } END { printf "%.0f\n", n }' \
    "$work/$label.log")"
  kill "${pids[-1]}"
}

# The body bytes of full-size pictures that a --log service has sent.
picture_bytes_sent() { # log
  awk '$1 == "GET" && $2 ~ /^\/[^/]*\/pic\// { n += $4 } END { printf "%.0f\n", n }' "$1"
}

for run in $(seq "$runs"); do
  for index in 0 1 2 3 4; do
    road "album$index" "$albums_host" bench "$index"
    case $index in
      3) tools_on full2000 "$lists/full.txt" ;;
      4) tools_on thumbs10000 "$lists/thumbs.txt" ;;
    esac
    rm -rf "$lists"
  done
  # Album 3 again from a busy but honest server, driven and measured like the
  # clean one: 10 % of first requests answered 429 with Retry-After: 1, 10 %
  # of first bodies broken half-way. A fresh one each run, as its faults hit
  # first requests only.
  start_service busy "${bench_albums[@]}" --push-back 10 --push-back-status 429 \
    --retry-after 1 --break-bodies 10 --log
  road busy2000 "$host" bench 3 "$albums_host"
  rm -rf "$lists"
  record "busy2000 sent $(picture_bytes_sent "$work/busy.log")"
  kill "${pids[-1]}"
  if [ "$large" = 1 ]; then
    road album100000 "$large_host" large 0
    # curl -Z alone: aria2c and wget take minutes on 100,000 files.
    dir=$(mktemp -d "$work/curl-XXXX"); curl_config "$lists/thumbs.txt" "$dir" >"$work/curl.cfg"
    record "thumbs100000 curl $(seconds curl -s -Z --parallel-max 10 --config "$work/curl.cfg")"
    rm -rf "$dir" "$lists"
    road page50mb "$huge_host" huge 0
    rm -rf "$lists"
    # 1,000,100 pictures on compact pages, of which the entry bound keeps
    # 1,000,000; and 1,000,000 on pages padded to just under the 256 MiB bound.
    listing_at_size million --generated-album 1000100 --page-size 10000
    listing_at_size million256 --generated-album 1000000 --page-size 10000 --huge-page 1700000
  fi
  PIXVANE_ALBUM_HOST=$slow_host "$bin/bench/pixvane-bench" albums slow | sed 's/^/slow /' >>"$results"
  PIXVANE_ALBUM_HOST=$paged_host "$bin/bench/pixvane-bench" albums paged | sed 's/^/paged60 /' >>"$results"
done

python3 "$root/bench/report.py" "$results" "$runs" >"$root/bench/results/latest.md"
cat "$root/bench/results/latest.md"
