#!/usr/bin/env bash
# Measures the game in a real window: starts it under Xvfb with Mesa's
# software GL at 720x1280 on a level for a fixed number of frames, and
# prints the CPU time per presented frame and the peak resident memory, read
# from /proc while it runs; then, in the same run and the same way, a peer:
# Chromium B.S.U. (an open-source arcade shooter, Debian's chromium-bsu) in a
# 640x480 window for as long, with its CPU time given per 1/60 s of that
# wall time (it draws at the display's rate; it tells no frame count).
#
# Usage: scripts/measure-window.sh [-s SCENE] [-f FRAMES] [-b BINARY] [-r RUNS] [-d HOW]
#   -s SCENE   the scene to open (default Level3)
#   -f FRAMES  frames to present (default 1200, 20 s at 60 Hz)
#   -b BINARY  the game (default build/plumeguard)
#   -r RUNS    runs to make, each reported (default 1)
#   -d HOW     the game's --drawing: auto (default; with GL in software the
#              game draws with SDL's software renderer), gpu (through GL
#              whatever it is) or software
# The game's frame rate is held at the display's (60 Hz under Xvfb) by its
# own pacing, since Xvfb has no vertical blank to wait for; the wall time
# per frame shows it is.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SCENE=Level3 FRAMES=1200 BIN="$ROOT/build/plumeguard" RUNS=1 DRAWING=auto
while getopts "s:f:b:r:d:" opt; do
    case $opt in
        s) SCENE=$OPTARG ;;
        f) FRAMES=$OPTARG ;;
        b) BIN=$OPTARG ;;
        r) RUNS=$OPTARG ;;
        d) DRAWING=$OPTARG ;;
        *) sed -n '2,19p' "$0"; exit 2 ;;
    esac
done
[ -x "$BIN" ] || { echo "measure-window: no game at $BIN (build it first)"; exit 1; }
# shellcheck source=scripts/window-display.sh
. "$ROOT/scripts/window-display.sh"
start_display

TICKS=$(getconf CLK_TCK)
# A game that can say where its memory went is asked to.
REPORT=()
if "$BIN" --help 2>/dev/null | grep -q -- --memory-report; then REPORT=(--memory-report); fi
if "$BIN" --help 2>/dev/null | grep -q -- --drawing; then REPORT+=(--drawing "$DRAWING"); fi
echo "scene $SCENE, $FRAMES frames, 720x1280 window, software GL (llvmpipe) under Xvfb, drawing $DRAWING"
for run in $(seq "$RUNS"); do
    mkdir -p "$WORK/save$run"
    start=$(date +%s.%N)
    LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
        "$BIN" --scene "$SCENE" --seed 1 --frames "$FRAMES" --window 720x1280 \
        --save-folder "$WORK/save$run" "${REPORT[@]}" >"$WORK/game$run.log" 2>&1 &
    pid=$!
    cpu=0 peak=0
    # The last reading before the process ends: CPU (user + system, all
    # threads) and the peak resident size.
    while ticks=$(cpu_ticks "$pid") && [ -n "$ticks" ]; do
        cpu=$ticks
        hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
        [ -n "$hwm" ] && peak=$hwm
        sleep 0.05
    done
    wait "$pid" || { echo "measure-window: the game failed:"; tail -20 "$WORK/game$run.log"; exit 1; }
    end=$(date +%s.%N)
    awk -v cpu="$cpu" -v ticks="$TICKS" -v frames="$FRAMES" -v peak="$peak" \
        -v start="$start" -v end="$end" 'BEGIN {
        wall = end - start
        printf "run %d: %.2f ms CPU per presented frame, %.1f frames/s, peak resident %.1f MB\n",
            '"$run"', 1000 * cpu / ticks / frames, frames / wall, peak / 1024
    }'
    grep -E '^(frames|memory):' "$WORK/game$run.log" | sed 's/^/    game: /' || true
done
# The peer, measured now, never quoted.
measure_peer "$(awk -v f="$FRAMES" 'BEGIN { printf "%.1f", f / 60 }')"
