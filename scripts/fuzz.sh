#!/usr/bin/env bash
# Builds every libFuzzer target (named *_fuzz) with clang into build-fuzz/ and
# runs each for the given number of seconds. Exits non-zero when a target
# crashes; the crashing input is left in build-fuzz/artifacts/<target>/.
# Usage: scripts/fuzz.sh SECONDS (JOBS sets the build's parallelism).
set -euo pipefail
cd "$(dirname "$0")/.."
DURATION=${1:?usage: scripts/fuzz.sh SECONDS}
BUILD_DIR=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DPLUMEGUARD_FUZZ=ON -DPLUMEGUARD_WERROR=ON \
    -DPLUMEGUARD_TESTS=OFF -DPLUMEGUARD_BENCH=OFF >/dev/null
mapfile -t TARGETS < <(cmake --build "$BUILD_DIR" --target help |
    grep -oE '\b[A-Za-z0-9_]+_fuzz\b' | sort -u)
if ((${#TARGETS[@]} == 0)); then
    echo "fuzz.sh: no *_fuzz targets" >&2
    exit 1
fi
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" --target "${TARGETS[@]}"

failed=()
for target in "${TARGETS[@]}"; do
    binary=$(find "$BUILD_DIR" -type f -name "$target" -perm -u+x | head -n1)
    corpus=fuzz-corpus/$target
    artifacts=$BUILD_DIR/artifacts/$target/
    mkdir -p "$corpus" "$artifacts"
    echo "== $target: ${DURATION}s"
    if "$binary" -max_total_time="$DURATION" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$corpus" 2>"$BUILD_DIR/$target.log"; then
        grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' \
            "$BUILD_DIR/$target.log" || true
    else
        tail -n 40 "$BUILD_DIR/$target.log"
        echo "== $target FAILED (log: $BUILD_DIR/$target.log, input in $artifacts)"
        failed+=("$target")
    fi
done
if ((${#failed[@]})); then
    echo "fuzz.sh: crashes in: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz.sh: all ${#TARGETS[@]} target(s) ran ${DURATION}s clean"
