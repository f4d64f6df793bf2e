#!/usr/bin/env bash
# Installs what is missing, builds the game (not the tests), and starts it.
# JOBS sets the build's parallelism (default: one job per core).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh plumeguard
exec "${BUILD_DIR:-build}/plumeguard" "$@"
