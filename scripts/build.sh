#!/usr/bin/env bash
# Configures and builds into build/ with warnings as errors. Arguments name
# the targets to build (default: everything). BUILD_DIR, BUILD_TYPE and JOBS
# (parallel compile jobs, default: one per core) may override.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DPLUMEGUARD_WERROR=ON >/dev/null
targets=()
if (($#)); then targets=(--target "$@"); fi
cmake --build "$BUILD_DIR" -j"$JOBS" "${targets[@]}"
