#!/usr/bin/env bash
# Installs what is missing, builds, runs every test and prints CTest's summary.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
# Short fuzzing runs when clang's libFuzzer is available.
if [ -x scripts/fuzz.sh ] && command -v clang++ >/dev/null 2>&1; then
    scripts/fuzz.sh 20 || { echo "fuzzing found a fault"; exit 1; }
fi
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 600
