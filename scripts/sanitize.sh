#!/usr/bin/env bash
# Builds with the address and undefined-behaviour sanitizers into
# build-sanitize/ and runs every test there. clang is used when installed:
# it also checks float-to-int conversions out of range, which GCC cannot.
# Any finding fails its test. JOBS sets the parallelism (default: one job per
# core); BUILD_DIR may override the folder.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
BUILD_DIR=${BUILD_DIR:-build-sanitize}
if command -v clang++ >/dev/null 2>&1; then export CC=clang CXX=clang++; fi
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMEGUARD_SANITIZE=ON \
    -DPLUMEGUARD_BENCH=OFF -DPLUMEGUARD_WERROR=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$JOBS"
cd "$BUILD_DIR"
ctest --output-on-failure -j"$JOBS" --timeout 900
