#!/usr/bin/env bash
# Checks that every C++ source is formatted as .clang-format says; exits 77
# (CTest's skip) when clang-format is not installed.
# Usage: scripts/check-format.sh [SOURCE_DIR]   (default: the repository)
set -euo pipefail
ROOT=${1:-$(dirname "$0")/..}
command -v clang-format >/dev/null || { echo "clang-format not installed"; exit 77; }
cd "$ROOT"
mapfile -t files < <(find src tools tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "check-format: run clang-format -i on the files above"
    exit 1
fi
echo "check-format: ${#files[@]} files clean"
