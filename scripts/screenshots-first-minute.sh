#!/usr/bin/env bash
# Remakes the before-and-after pictures of the first-minute work in
# docs/screenshots/: each moment played by the simulator twice, once on the
# assets as they were at BEFORE (a commit; the game's code is today's, as
# old data plays on it) and once on today's, at 360x640, or at the
# simulator's 720x1280 where the autopilot plays (it plays what it sees, so
# a smaller screen plays differently).
# usage: scripts/screenshots-first-minute.sh [BEFORE]   (default a583237)
set -euo pipefail
cd "$(dirname "$0")/.."
BEFORE=${1:-a583237}
SIM=build/plumeguard-sim
OUT=docs/screenshots
old=$(mktemp -d)
trap 'rm -rf "$old"' EXIT
git archive "$BEFORE" assets | tar -x -C "$old"
mkdir -p "$old/scripts"
printf '0.5 click btn_SpinNormal\n' >"$old/scripts/spin.script"
printf '1 click btn_Play\n2 click Level1\n2.5 click btn_Bullet\n' >"$old/scripts/refused.script"
printf '0.5 click btn_Buy5000\n1.0 click BUY\n' >"$old/scripts/buy.script"
printf '2 click btn_Shop\n' >"$old/scripts/shop.script"
printf '0.3 drag 120 1000 120 300 0.6\n' >"$old/scripts/map.script"

# name | arguments of the run (the picture is its last frame)
shots=(
    "level1_start|--scene Level1 --state adventure --fresh --seed 1 --seconds 1.5"
    "level1_mine|--scene Level1 --state adventure --fresh --seed 1 --seconds 14.5"
    "level1_death|--scene Level1 --state adventure --fresh --seed 1 --seconds 120"
    "stones|--size 720x1280 --scene Level7 --state adventure --fresh --seed 2 --autopilot --seconds 20"
    "boss_bar|--size 720x1280 --scene BossTest --state adventure --fresh --seed 1 --autopilot --seconds 4"
    "victory|--size 720x1280 --scene Level1 --state adventure --fresh --seed 2 --autopilot --seconds 60"
    "wheel_result|--scene WheelShowcase --fresh --seconds 4.6 --script $old/scripts/spin.script"
    "booster_refused|--scene Boot --fresh --seconds 2.7 --script $old/scripts/refused.script"
    "store_bought|--scene CoinStoreShowcase --fresh --seconds 1.6 --script $old/scripts/buy.script"
    "home|--scene Boot --fresh --seed 1 --seconds 3"
    "store_close|--scene Boot --fresh --seed 1 --seconds 3 --script $old/scripts/shop.script"
    "map_bosses|--scene Map_Level --fresh --seconds 1.2 --script $old/scripts/map.script"
)
for shot in "${shots[@]}"; do
    name=${shot%%|*}
    read -r -a args <<<"${shot#*|}"
    size=(--size 360x640)
    [ "${args[0]}" = --size ] && size=()
    "$SIM" "${size[@]}" "${args[@]}" --assets "$old/assets" \
        --screenshot "$OUT/${name}_before.png" >/dev/null 2>&1 || echo "before of $name: failed"
    "$SIM" "${size[@]}" "${args[@]}" --screenshot "$OUT/${name}_after.png" >/dev/null 2>&1 ||
        echo "after of $name: failed"
    echo "$name"
done
