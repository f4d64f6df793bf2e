#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test and prints
# CTest's summary. JOBS sets the build's and the tests' parallelism (default:
# one job per core).
set -euo pipefail
cd "$(dirname "$0")"
export JOBS=${JOBS:-$(nproc)}
scripts/deps.sh
scripts/build.sh
# Short fuzzing runs when clang's libFuzzer is available.
if [ -x scripts/fuzz.sh ] && command -v clang++ >/dev/null 2>&1; then
    scripts/fuzz.sh 20 || { echo "fuzzing found a fault"; exit 1; }
fi
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j"$JOBS" --timeout 600
