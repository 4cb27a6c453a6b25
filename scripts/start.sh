#!/usr/bin/env bash
# Installs what is missing, builds QuorixLink in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORIX_TESTS=OFF -DQUORIX_BENCH=OFF
cmake --build build/release
if [ -x build/release/QuorixLink ]; then
  exec build/release/QuorixLink "$@"
fi
echo "Built the library; the program QuorixLink is not part of this build yet."
