#!/usr/bin/env bash
# Installs what is missing, builds the two programs (Release, nothing else),
# starts the sample album service on a free port of 127.0.0.1 and opens
# Pixvane on it. The service stops when the window closes. Extra arguments go
# to the service (see build/release/albumd/pixvane-albumd --help), for
# example: scripts/run.sh --root ~/albums
set -euo pipefail
cd "$(dirname "$0")/.."

display=yes
[ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || display=""
if [ -n "$display" ]; then bash scripts/setup.sh run; else bash scripts/setup.sh run display; fi
cmake --preset release
cmake --build --preset release --target pixvane pixvane-albumd

build=build/release
banner=$(mktemp)
service=""
stop_service() {
  if [ -n "$service" ]; then
    kill "$service" 2>/dev/null || true
    wait "$service" 2>/dev/null || true
  fi
  rm -f "$banner"
}
trap stop_service EXIT
trap 'exit 130' INT TERM

"$build/albumd/pixvane-albumd" --port 0 "$@" >"$banner" &
service=$!

# The service prints its owners, then "listening on 127.0.0.1:PORT".
host=""
for _ in $(seq 600); do
  host=$(sed -n 's/^listening on //p' "$banner")
  [ -n "$host" ] && break
  if ! kill -0 "$service" 2>/dev/null; then
    echo "The sample album service did not start." >&2
    exit 1
  fi
  sleep 0.05
done
if [ -z "$host" ]; then
  echo "The sample album service did not announce its port." >&2
  exit 1
fi

echo "Sample album service on http://$host"
grep '^owner ' "$banner" || true
echo
echo "Type the user name: $(sed -n 's/^owner \([^:]*\):.*/\1/p' "$banner" | paste -sd ' ')"
echo

export PIXVANE_ALBUM_HOST="$host"
status=0
if [ -n "$display" ]; then
  "$build/app/pixvane" || status=$?
else
  echo "No display (DISPLAY is not set): running Pixvane on a virtual one with xvfb-run."
  echo "Nothing will appear on screen; press Ctrl+C to stop."
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/app/pixvane" || status=$?
fi
exit "$status"
