#!/usr/bin/env bash
# Installs the Debian packages that the named needs call for, only those not
# there yet; safe to run again.
# Usage: scripts/setup.sh [NEED...]  with NEED one of
#   run      build and run pixvane and pixvane-albumd
#   display  a virtual display, for running the window where there is none
#   test     everything scripts/test.sh, scripts/fuzz.sh and bench/run.sh use
#   package  building and checking the Debian package (scripts/package.sh)
# With no NEED: test.
set -euo pipefail

declare -A sets=(
  [run]="build-essential cmake ninja-build pkg-config
         qt6-base-dev qt6-translations-l10n libboost-regex-dev libcurl4-openssl-dev libcpp-httplib-dev
         fonts-noto-cjk"
  [display]="xvfb xauth"
  [test]="git libgtest-dev googletest
          xvfb xauth x11-utils xdotool imagemagick netpbm
          clang libclang-rt-14-dev clang-tidy clang-format ccache
          curl aria2 wget"
  [package]="dpkg-dev file man-db lintian appstream desktop-file-utils"
)

needs=("$@")
[ ${#needs[@]} -gt 0 ] || needs=(test)
# Testing and packaging build the programs too.
packages=(${sets[run]})
for need in "${needs[@]}"; do
  [ -n "${sets[$need]+set}" ] || { echo "setup.sh: no such need: $need" >&2; exit 2; }
  [ "$need" = run ] || packages+=(${sets[$need]})
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "Installing ${missing[*]}"
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
