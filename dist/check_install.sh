#!/usr/bin/env bash
# The install's checks, run by CTest (dist/CMakeLists.txt lists them):
#   layout CMAKE BUILD PREFIX BINDIR DATADIR ASSETS CLIPS FILE...
#       installs BUILD afresh into PREFIX; every run-time asset (not the
#       sound recipes), every rendered clip and each FILE must be there
#   desktop FILE      desktop-file-validate FILE
#   metainfo FILE     appstreamcli validate --no-net FILE
#   play PREFIX GAME  copies PREFIX elsewhere and plays a few frames of the
#                     copy's GAME headless, from another folder; it must read
#                     its assets from the copy alone and find every one
# Exits 77, CTest's skip, when a validator is not installed.
set -euo pipefail

fail() {
    echo "$*" >&2
    exit 1
}

mode=$1
shift
case $mode in
layout)
    cmake=$1 build=$2 prefix=$3 bindir=$4 datadir=$5 assets=$6 clips=$7
    shift 7
    rm -rf "$prefix"
    "$cmake" --install "$build" --prefix "$prefix" >/dev/null
    missing=()
    for f in "$bindir/plumeguard" "$@"; do
        [ -f "$prefix/$f" ] || missing+=("$f")
    done
    while IFS= read -r f; do
        [ -f "$prefix/$datadir/$f" ] || missing+=("$datadir/$f")
    done < <(cd "$assets" && find . -type f ! -path './audio/*' -printf '%P\n')
    while IFS= read -r f; do
        [ -f "$prefix/$datadir/audio/$f" ] || missing+=("$datadir/audio/$f")
    done < <(cd "$clips" && find . -maxdepth 1 -name '*.wav' -printf '%P\n')
    ((${#missing[@]} == 0)) || fail "not installed: ${missing[*]}"
    extra=$(cd "$prefix/$datadir" && find audio -type f ! -name '*.wav')
    [ -z "$extra" ] || fail "installed but not read by the game: $extra"
    echo "installed into $prefix"
    ;;
desktop)
    command -v desktop-file-validate >/dev/null || exit 77
    desktop-file-validate "$1"
    echo "valid: $1"
    ;;
metainfo)
    command -v appstreamcli >/dev/null || exit 77
    appstreamcli validate --no-net "$1"
    ;;
play)
    prefix=$1 game=$2
    copy=$(mktemp -d)
    trap 'rm -rf "$copy"' EXIT
    cp -a "$prefix" "$copy/game"
    mkdir "$copy/elsewhere"
    cd "$copy/elsewhere"
    log=$copy/log
    # A save folder of its own, so the player's saves are left alone.
    if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$copy/data" \
        "$copy/game/$game" --frames 120 >"$log" 2>&1; then
        cat "$log"
        fail "the installed game failed"
    fi
    cat "$log"
    roots=$(sed -n 's/.* assets from //p' "$log")
    [ -n "$roots" ] || fail "the installed game found no asset folder"
    while IFS= read -r root; do
        case $root in
        "$copy/game"/*) ;;
        *) fail "the installed game reads assets from $root" ;;
        esac
    done <<<"$roots"
    if grep -E "missing sprite|not drawn|no clip|cannot load" "$log"; then
        fail "the installed game misses assets"
    fi
    ;;
*)
    fail "unknown check $mode"
    ;;
esac
