#!/usr/bin/env bash
# Checks the package that scripts/package.sh built: its files, modes and owners
# against packaging/package-files.txt, lintian (no error), the desktop entry and
# the AppStream metadata against their validators, and that the service's
# manual page names every option of its --help.
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
deb="build/package/pixvane_${version}_amd64.deb"
[ -f "$deb" ] || { echo "no $deb: run scripts/package.sh first" >&2; exit 1; }
failed=0
step() { echo "== $*"; }

step "control"
dpkg-deb -f "$deb" Package Version Architecture Section Priority Maintainer Depends Recommends

step "file list against packaging/package-files.txt"
dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | sed "s/_${version}_/_VERSION_/" > build/package/files.txt
if diff -u packaging/package-files.txt build/package/files.txt; then
  echo "as expected ($(wc -l < build/package/files.txt) entries)"
else
  echo "the package's files differ from packaging/package-files.txt (- expected, + found)"
  failed=1
fi

contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"

step "desktop-file-validate"
desktop-file-validate "$contents"/usr/share/applications/pixvane.desktop && echo "valid" || failed=1

step "appstreamcli validate"
# --no-net: the screenshot and home page addresses are not fetched.
appstreamcli validate --no-net --explain "$contents"/usr/share/metainfo/*.metainfo.xml || failed=1

step "manual pages"
pages_ok=1
for page in "$contents"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
  if [ -n "$warnings" ]; then echo "${page##*/}: $warnings"; pages_ok=0; fi
done
documented=$(zcat "$contents"/usr/share/man/man1/pixvane-albumd.1.gz | sed 's/\\-/-/g')
for option in $(build/package/albumd/pixvane-albumd --help | grep -o '^  --[a-z-]*'); do
  grep -qE -- "^\.BI? $option( |$)" <<<"$documented" ||
    { echo "pixvane-albumd.1 does not describe $option"; pages_ok=0; }
done
if [ "$pages_ok" = 1 ]; then
  echo "both pages render cleanly; pixvane-albumd.1 describes every option"
else
  failed=1
fi

step "lintian"
lintian --fail-on error --display-info "$deb" || failed=1

if [ "$failed" = 0 ]; then echo "package checks: all passed"; else echo "package checks: FAILED"; fi
exit "$failed"
