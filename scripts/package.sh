#!/usr/bin/env bash
# Installs what is missing and builds the Debian package
# build/package/pixvane_<version>_amd64.deb: the two programs in Release with
# Debian's hardening flags, stripped, with the desktop entry, icons, AppStream
# metadata and manual pages; its dependencies come from the programs' libraries
# (dpkg-shlibdeps) plus packaging/CMakeLists.txt. scripts/check-package.sh
# checks it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh package
# Debian's own hardening, and symbols bound at start so that their table can be read-only.
export DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow
cmake --preset package \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build --preset package
rm -f build/package/pixvane_*.deb
(cd build/package && cpack -G DEB)
ls build/package/pixvane_*.deb
