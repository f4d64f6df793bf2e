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
command -v Xvfb >/dev/null || { echo "measure-window: Xvfb is not installed (apt-get install xvfb)"; exit 1; }
[ -x "$BIN" ] || { echo "measure-window: no game at $BIN (build it first)"; exit 1; }

# A display number nobody uses.
DISPLAY_NUMBER=90
while [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] || [ -e "/tmp/.X$DISPLAY_NUMBER-lock" ]; do
    DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1))
done
WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT
# Tall enough that the 1280-pixel window is not shrunk to fit it.
Xvfb ":$DISPLAY_NUMBER" -screen 0 800x1500x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && break
    sleep 0.1
done

TICKS=$(getconf CLK_TCK)
# A game that can say where its memory went is asked to.
REPORT=()
if "$BIN" --help 2>/dev/null | grep -q -- --memory-report; then REPORT=(--memory-report); fi
if "$BIN" --help 2>/dev/null | grep -q -- --drawing; then REPORT+=(--drawing "$DRAWING"); fi
echo "scene $SCENE, $FRAMES frames, 720x1280 window, software GL (llvmpipe) under Xvfb, drawing $DRAWING"
for run in $(seq "$RUNS"); do
    mkdir -p "$WORK/save$run"
    start=$(date +%s.%N)
    DISPLAY=":$DISPLAY_NUMBER" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
        "$BIN" --scene "$SCENE" --seed 1 --frames "$FRAMES" --window 720x1280 \
        --save-folder "$WORK/save$run" "${REPORT[@]}" >"$WORK/game$run.log" 2>&1 &
    pid=$!
    cpu=0 peak=0
    # The last reading before the process ends: CPU (user + system, all
    # threads) and the peak resident size.
    while [ -r "/proc/$pid/stat" ]; do
        stat=$(cat "/proc/$pid/stat" 2>/dev/null) || break
        fields=${stat##*) }
        read -r -a f <<<"$fields"
        [ "${f[0]}" = Z ] && break
        cpu=$((f[11] + f[12]))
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
PEER=$(command -v chromium-bsu || echo /usr/games/chromium-bsu)
if [ ! -x "$PEER" ]; then
    echo "peer: Chromium B.S.U. is not installed (apt-get install chromium-bsu); not measured"
    exit 0
fi
SECONDS_RUN=$(awk -v f="$FRAMES" 'BEGIN { printf "%.1f", f / 60 }')
mkdir -p "$WORK/peer-home"
HOME="$WORK/peer-home" DISPLAY=":$DISPLAY_NUMBER" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
    "$PEER" -w -v 1 -na >"$WORK/peer.log" 2>&1 &
peer=$!
start=$(date +%s.%N)
cpu=0 peak=0
while [ -r "/proc/$peer/stat" ]; do
    stat=$(cat "/proc/$peer/stat" 2>/dev/null) || break
    fields=${stat##*) }
    read -r -a f <<<"$fields"
    cpu=$((f[11] + f[12]))
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$peer/status" 2>/dev/null || echo 0)
    [ -n "$hwm" ] && peak=$hwm
    now=$(date +%s.%N)
    awk -v a="$start" -v b="$now" -v s="$SECONDS_RUN" 'BEGIN { exit !(b - a >= s) }' && break
    sleep 0.05
done
end=$(date +%s.%N)
kill "$peer" 2>/dev/null || true
wait "$peer" 2>/dev/null || true
awk -v cpu="$cpu" -v ticks="$TICKS" -v peak="$peak" -v start="$start" -v end="$end" 'BEGIN {
    wall = end - start
    printf "peer (Chromium B.S.U., 640x480 window, same display, measured now): %.2f ms CPU per 1/60 s, peak resident %.1f MB\n",
        1000 * cpu / ticks / (wall * 60), peak / 1024
}'
