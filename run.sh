#!/usr/bin/env bash
# Installs what is missing, builds the game (not the tests), and starts it.
# JOBS sets the build's parallelism (default: one job per core).
#   ./run.sh --web   builds the web app and serves it on 127.0.0.1:${PORT:-8080}
#                    (HOST=0.0.0.0 serves it to the local network too)
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
    exec scripts/web.sh serve
fi
scripts/deps.sh
scripts/build.sh plumeguard
exec "${BUILD_DIR:-build}/plumeguard" "$@"
