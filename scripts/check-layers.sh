#!/usr/bin/env bash
# Checks that the engine's folders include only the folders below them, that
# the game's folders do the same, that the engine includes no game code and
# that the game makes no SDL calls.
# Usage: scripts/check-layers.sh [SOURCE_DIR]   (default: src)
set -euo pipefail
shopt -s nullglob
SRC=${1:-$(dirname "$0")/../src}

# Lower ranks sit below higher ones; a folder may include its own rank only
# when listed as a peer below.
declare -A RANK=([core]=0 [data]=1 [physics]=1 [audio]=1 [store]=1 [services]=2
                 [render]=3 [input]=4 [ui]=5 [anim]=6 [app]=7 [backend]=8)
faults=0
fault() { echo "$1"; faults=$((faults + 1)); }

for dir in "$SRC"/platform/*/; do
    folder=$(basename "$dir")
    [[ -v RANK[$folder] ]] || { fault "src/platform/$folder: a folder with no place in the layers"; continue; }
    while IFS=: read -r file line text; do
        used=$(sed -E 's|.*"platform/([a-z]+)/.*|\1|' <<<"$text")
        [[ $used == "$folder" ]] && continue
        if [[ ! -v RANK[$used] ]] || ((RANK[$used] >= RANK[$folder])); then
            fault "${file#"$SRC"/}:$line: $folder may not include $used"
        fi
    done < <(grep -rnE '^#include "platform/[a-z]+/' "$dir" || true)
done

# The game's folders, over the whole engine: the shared pieces (players of
# sound, saved keys, scene names, HUD text, the flags screens leave for play)
# at the bottom, then the economy, the level and its hazards, the ship that
# plays it, and on top the screens and the showcase, which nothing includes.
declare -A GAME_RANK=([gamebase]=0 [economy]=1 [levelplay]=2 [player]=3 [screens]=4 [demo]=4)
for dir in "$SRC"/*/; do
    folder=$(basename "$dir")
    [[ $folder == platform || $folder == support ]] && continue
    [[ -v GAME_RANK[$folder] ]] || { fault "src/$folder: a folder with no place in the layers"; continue; }
    while IFS=: read -r file line text; do
        used=$(sed -E 's|^#include "([a-z]+)/.*|\1|' <<<"$text")
        [[ $used == "$folder" || $used == platform ]] && continue
        if [[ ! -v GAME_RANK[$used] ]] || ((GAME_RANK[$used] >= GAME_RANK[$folder])); then
            fault "${file#"$SRC"/}:$line: $folder may not include $used"
        fi
    done < <(grep -rnE '^#include "[a-z]+/' "$dir" || true)
done

game_folders=$(IFS='|'; echo "${!GAME_RANK[*]}")
[ -d "$SRC/platform" ] &&
    while IFS= read -r hit; do fault "${hit#"$SRC"/}: the engine includes game code"; done \
        < <(grep -rnE "^#include \"($game_folders)/" "$SRC/platform" || true)
for game in "${!GAME_RANK[@]}"; do
    [ -d "$SRC/$game" ] || continue
    while IFS= read -r hit; do fault "${hit#"$SRC"/}: game code talks to SDL"; done \
        < <(grep -rnE '^#include [<"](SDL|platform/backend/)' "$SRC/$game" || true)
done

if ((faults)); then
    echo "check-layers: $faults include(s) cross the layers"
    exit 1
fi
echo "check-layers: clean"
