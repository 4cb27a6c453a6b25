#!/usr/bin/env bash
# Installs what is missing, builds QuorixLink (and the simulated bus in tools/) in Release and starts
# it; the arguments go to QuorixLink (a project file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORIX_TESTS=OFF -DQUORIX_BENCH=OFF
cmake --build build/release
program=build/release/QuorixLink
if [ ! -x "$program" ]; then
  echo "The build reported success but left no $program to start." >&2
  exit 1
fi
exec "$program" "$@"
