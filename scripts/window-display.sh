# shellcheck shell=bash
# Sourced by the window measurements (measure-window.sh, measure-screens.sh):
# a virtual display of their own and the peer measured on it.
#
#   start_display           starts Xvfb on a free display number, sets DISPLAY
#                           and WORK (a temporary folder), and cleans both up
#                           when the script exits
#   measure_peer SECONDS    runs Chromium B.S.U. (Debian's chromium-bsu, an
#                           open-source arcade shooter) in a 640x480 window for
#                           as long and prints its CPU time per 1/60 s of that
#                           wall time (it draws at the display's rate and tells
#                           no frame count); says so when it is not installed
#   cpu_ticks PID           the process's CPU time so far, user and system,
#                           all threads, in clock ticks ("" once it has ended)

start_display() {
    command -v Xvfb >/dev/null || { echo "no Xvfb installed (apt-get install xvfb)"; exit 1; }
    local n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    WORK=$(mktemp -d)
    XVFB_PID=
    trap 'if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi; rm -rf "$WORK"' EXIT
    # Tall enough that a 1280-pixel window is not shrunk to fit it.
    Xvfb ":$n" -screen 0 800x1500x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
    done
    export DISPLAY=":$n"
}

cpu_ticks() {
    local stat fields f
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    fields=${stat##*) }
    read -r -a f <<<"$fields"
    [ "${f[0]}" = Z ] && return 0
    echo $((f[11] + f[12]))
}

measure_peer() {
    local seconds=$1 peer pid start now cpu=0 peak=0 ticks hwm
    peer=$(command -v chromium-bsu || echo /usr/games/chromium-bsu)
    if [ ! -x "$peer" ]; then
        echo "peer: Chromium B.S.U. is not installed (apt-get install chromium-bsu); not measured"
        return 0
    fi
    mkdir -p "$WORK/peer-home"
    HOME="$WORK/peer-home" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
        "$peer" -w -v 1 -na >"$WORK/peer.log" 2>&1 &
    pid=$!
    start=$(date +%s.%N)
    while ticks=$(cpu_ticks "$pid") && [ -n "$ticks" ]; do
        cpu=$ticks
        hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
        [ -n "$hwm" ] && peak=$hwm
        now=$(date +%s.%N)
        awk -v a="$start" -v b="$now" -v s="$seconds" 'BEGIN { exit !(b - a >= s) }' && break
        sleep 0.05
    done
    now=$(date +%s.%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v cpu="$cpu" -v ticks="$(getconf CLK_TCK)" -v peak="$peak" -v a="$start" -v b="$now" 'BEGIN {
        printf "peer (Chromium B.S.U., 640x480 window, same display, measured now): %.2f ms CPU per 1/60 s, peak resident %.1f MB\n",
            1000 * cpu / ticks / ((b - a) * 60), peak / 1024
    }'
}
