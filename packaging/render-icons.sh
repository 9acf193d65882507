#!/usr/bin/env bash
# Renders the committed PNG sizes of the application icon from its SVG; run it
# after changing icons/hicolor/scalable/apps/pixvane.svg (needs librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/icons/hicolor"
for size in 16 32 48 64 128 256; do
  mkdir -p "${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" scalable/apps/pixvane.svg -o "${size}x${size}/apps/pixvane.png"
done
