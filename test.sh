#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test and prints
# CTest's summary. JOBS sets the build's and the tests' parallelism (default:
# one job per core).
set -euo pipefail
cd "$(dirname "$0")"
export JOBS=${JOBS:-$(nproc)}
scripts/deps.sh
scripts/build.sh
# The web app, which the suite plays in a real browser (its libraries are
# built once and kept in build-web/).
scripts/web.sh build
# Short fuzzing runs when clang's libFuzzer is available.
if [ -x scripts/fuzz.sh ] && command -v clang++ >/dev/null 2>&1; then
    scripts/fuzz.sh 20 || { echo "fuzzing found a fault"; exit 1; }
fi
# The whole suite again under the sanitizers, when clang is there to build it
# (it checks float-to-int conversions too).
if command -v clang++ >/dev/null 2>&1; then
    scripts/sanitize.sh >build-sanitize.log 2>&1 || {
        tail -n 60 build-sanitize.log
        echo "the sanitizer run found a fault (build-sanitize.log)"
        exit 1
    }
    grep -E "tests passed" build-sanitize.log | sed 's/^/sanitizers: /'
fi
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j"$JOBS" --timeout 600
