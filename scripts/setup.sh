#!/usr/bin/env bash
# Installs every Debian package Pixvane needs to build, run, test and benchmark.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-translations-l10n libqt6svg6 qt6-image-formats-plugins
  libboost-regex-dev libcurl4-openssl-dev libcpp-httplib-dev
  libgtest-dev googletest
  xvfb xauth x11-utils xdotool imagemagick netpbm
  fonts-noto-cjk
  clang libclang-rt-14-dev
  curl aria2 wget
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
