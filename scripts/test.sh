#!/usr/bin/env bash
# Installs what is missing, builds Pixvane with its tests and runs them.
# Extra arguments go to ctest (for example -R Download).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh test
cmake --preset debug
cmake --build --preset debug
ctest --preset debug -j2 "$@"
