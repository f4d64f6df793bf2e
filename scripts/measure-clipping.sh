#!/usr/bin/env bash
# Measures whether the game's sound reaches full scale, through SDL's disk
# audio driver (the game's own mixer, limiter and clips, written to a raw
# file instead of a sound card): a fresh launch on the home screen, then
# Level5 played by the simulator's autopilot through its boss to its end,
# with the frames kept to real time. Prints, per run, the samples at full
# scale, the most in one second and the peak (tools/audiocheck/clipping.py),
# and exits 1 when any sample reached full scale.
# usage: scripts/measure-clipping.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
out=$(mktemp -d /tmp/pg-clipping.XXXXXX)
trap 'rm -rf "$out"' EXIT

# A fresh launch: an empty save folder, six seconds of the home screen.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/launch.raw" \
    "$BUILD/plumeguard" --save-folder "$out/fresh" --seed 1 --frames 360 >/dev/null 2>&1

# Level5 to its end, past the hen, on a save folder whose first start has
# switched music and sound on as the home screen does.
"$BUILD/plumeguard-sim" --scene Boot --save-folder "$out/level" --seconds 1 >/dev/null 2>&1
"$BUILD/plumeguard-sim" --scene Level5 --state adventure --save-folder "$out/level" --seed 4 \
    --seconds 70 --autopilot --sound-out "$out/level5.raw" --json 2>/dev/null |
    grep -o '"outcome":"[a-z]*"' | sed 's/^/level5 /'

python3 tools/audiocheck/clipping.py "$out/launch.raw" "$out/level5.raw"
