#!/usr/bin/env bash
# Measures in a real window what each screen a player sees costs, against a
# level measured the same way in the same run: the simulator plays each one
# shown in a 720x1280 window under Xvfb with Mesa's software GL
# (plumeguard-sim --window: the game's own drawing, present, pacing to 60 Hz
# and sound, with the run's input scripted), and reports the process's CPU
# time per frame over the frames the screen is up. Then, in the same run,
# the peer (Chromium B.S.U.) on the same display.
#
# Usage: scripts/measure-screens.sh [-r RUNS] [-d HOW] [-b BUILD] [SCREEN...]
#   -r RUNS    rounds over the screens, each reported, then the range (default 1)
#   -d HOW     the drawing, as the game's --drawing (default auto: with GL in
#              software, SDL's software renderer; gpu forces GL)
#   -b BUILD   the build folder holding plumeguard-sim (default build)
#   SCREEN     the screens to measure (default all): home map level3 pause
#              defeat victory gift wheel store
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=1 DRAWING=auto BUILD="$ROOT/build"
while getopts "r:d:b:" opt; do
    case $opt in
        r) RUNS=$OPTARG ;;
        d) DRAWING=$OPTARG ;;
        b) BUILD=$OPTARG ;;
        *) sed -n '2,17p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
SIM="$BUILD/plumeguard-sim"
[ -x "$SIM" ] || { echo "measure-screens: no simulator at $SIM (build it first)"; exit 1; }
# shellcheck source=scripts/window-display.sh
. "$ROOT/scripts/window-display.sh"
start_display

# Each screen: how it is reached, the run's length and the second from which
# its frames count (the screen is up and has settled by then).
#   name     seconds  from  simulator options            script (SECONDS ACTION; ...)
SCREENS=(
    "home    13  3    --scene Main"
    "map     13  3    --scene Map_Level"
    "level3  11  1    --scene Level3"
    "pause   13  3    --scene Level3                                ;1 back"
    "defeat  30  20   --scene Level1 --state adventure"
    "victory 40  30   --scene Level1 --state adventure --autopilot"
    "gift    8   3.2  --scene Main                                  ;3 click btn_DailyGift"
    "wheel   14  4    --scene Main                                  ;3 click btn_Wheel"
    "store   14  4    --scene Main                                  ;3 click btn_Shop"
)
WANTED=("$@")

declare -A RESULT
echo "screens in a 720x1280 window under Xvfb, software GL (llvmpipe), drawing $DRAWING;"
echo "CPU per frame of the whole process over the frames the screen is up"
for run in $(seq "$RUNS"); do
    for entry in "${SCREENS[@]}"; do
        read -r name seconds from rest <<<"${entry%%;*}"
        if ((${#WANTED[@]})) && [[ " ${WANTED[*]} " != *" $name "* ]]; then continue; fi
        read -r -a options <<<"$rest"
        if [[ $entry == *";"* ]]; then
            tr ';' '\n' <<<"${entry#*;}" >"$WORK/$name.script"
            options+=(--script "$WORK/$name.script")
        fi
        LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
            "$SIM" "${options[@]}" --seconds "$seconds" --fresh --seed 1 --size 720x1280 \
            --window --drawing "$DRAWING" --measure-from "$from" --json \
            >"$WORK/$name.json" 2>"$WORK/$name.log" ||
            { echo "measure-screens: $name failed:"; tail -5 "$WORK/$name.log"; exit 1; }
        ms=$(grep -o '"window_cpu_ms_per_frame":[0-9.]*' "$WORK/$name.json" | cut -d: -f2)
        frames=$(grep -o '"window_frames":[0-9]*' "$WORK/$name.json" | cut -d: -f2)
        printf "run %d: %-8s %6.2f ms CPU a frame over %d frames\n" "$run" "$name" "$ms" "$frames"
        RESULT[$name]="${RESULT[$name]:-} $ms"
    done
    measure_peer 10 | sed "s/^/run $run: /"
done
if ((RUNS > 1)); then
    echo "ranges over $RUNS runs:"
    for entry in "${SCREENS[@]}"; do
        read -r name _ <<<"$entry"
        [ -n "${RESULT[$name]:-}" ] || continue
        tr ' ' '\n' <<<"${RESULT[$name]}" | awk -v n="$name" 'NF {
            v[++k] = $1; if (k == 1 || $1 < lo) lo = $1; if (k == 1 || $1 > hi) hi = $1 }
            END { printf "  %-8s %.2f-%.2f ms\n", n, lo, hi }'
    done
fi
