#!/usr/bin/env bash
# The web app: the same game built for WebAssembly, with its page, manifest
# and service worker, into build-web/site/.
#
#   scripts/web.sh build   installs what is missing, builds the site (reusing
#                          what an earlier build made)
#   scripts/web.sh serve   builds, then serves the site on 127.0.0.1:${PORT:-8080}
#   scripts/web.sh test    builds, then runs the browser tests (headless Chromium)
#   scripts/web.sh test-only   the browser tests on the site as it is (exit 77,
#                          "skipped" to CTest, when none was built)
#   scripts/web.sh measure builds, then plays one scene natively and in the
#                          browser and prints CPU per frame, size and first frame
#
# WEB_BUILD (default build-web) and JOBS may override.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
export WEB_BUILD=${WEB_BUILD:-$ROOT/build-web}
export JOBS=${JOBS:-$(nproc)}
mkdir -p "$WEB_BUILD"
WEB_BUILD=$(cd "$WEB_BUILD" && pwd)

install_missing() {
    local pkgs=(emscripten binaryen vorbis-tools dpkg-dev chromium nodejs gzip python3)
    local missing=()
    for p in "${pkgs[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    # A machine may bring its own Node.js and npm (NodeSource's package has npm in it).
    command -v npm >/dev/null 2>&1 || missing+=(npm)
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        export DEBIAN_FRONTEND=noninteractive
        $sudo apt-get update -qq
        $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# Debian's emscripten, with four adjustments: Node finds Debian's JavaScript
# modules and the cache is a writable copy inside the build folder (Debian's
# is read-only).
toolchain_env() {
    export NODE_PATH=/usr/share/nodejs
    export EM_CONFIG=$WEB_BUILD/emscripten.config
    local cache=$WEB_BUILD/emcache
    if [ ! -f "$cache/sysroot_install.stamp" ]; then
        rm -rf "$cache.tmp"
        # Hard links where the folders share a file system: the prebuilt
        # libraries are only read.
        cp -al /usr/share/emscripten/cache "$cache.tmp" 2>/dev/null ||
            cp -a /usr/share/emscripten/cache "$cache.tmp"
        rm -rf "$cache"
        mv "$cache.tmp" "$cache"
    fi
    cat >"$EM_CONFIG" <<EOF
EMSCRIPTEN_ROOT = '/usr/share/emscripten'
LLVM_ROOT = '/usr/bin'
BINARYEN_ROOT = '/usr'
NODE_JS = '/usr/bin/node'
LLVM_ADD_VERSION = '14'
CLANG_ADD_VERSION = '14'
CACHE = '$cache'
FROZEN_CACHE = False
EOF
}

build_site() {
    install_missing
    toolchain_env
    bash web/deps.sh
    # The clips and the icons are made by desktop tools, so their tree comes first.
    local native=$ROOT/${BUILD_DIR:-build}
    BUILD_DIR=$native scripts/build.sh pg_audio plumeguard-icon >/dev/null
    emcmake cmake -S . -B "$WEB_BUILD/game" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$WEB_BUILD/prefix" -DCMAKE_FIND_ROOT_PATH="$WEB_BUILD/prefix" \
        -DPLUMEGUARD_WEB_SITE="$WEB_BUILD/site" -DPLUMEGUARD_NATIVE_AUDIO="$native/generated/audio" \
        -DPLUMEGUARD_NATIVE_ICON="$native/tools/icon/plumeguard-icon" \
        -DPLUMEGUARD_TESTS=OFF -DPLUMEGUARD_BENCH=OFF -DPLUMEGUARD_WERROR=ON >/dev/null
    cmake --build "$WEB_BUILD/game" -j"$JOBS" --target plumeguard_site
    echo "web: site in $WEB_BUILD/site ($(du -sh "$WEB_BUILD/site" | cut -f1))"
}

node_modules() {
    # Drives the installed Chromium; nothing downloads a browser.
    if [ ! -d web/test/node_modules/playwright-core ]; then
        (cd web/test && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
    fi
}

case "${1:-build}" in
    deps)
        install_missing
        toolchain_env
        bash web/deps.sh
        ;;
    build)
        build_site
        ;;
    serve)
        build_site
        exec python3 web/serve.py "$WEB_BUILD/site" "${PORT:-8080}" "${HOST:-127.0.0.1}"
        ;;
    test | test-only)
        if [ "$1" = test ]; then
            build_site
        else
            install_missing
        fi
        if [ ! -f "$WEB_BUILD/site/plumeguard.wasm" ]; then
            echo "web: no site in $WEB_BUILD/site (scripts/web.sh build makes it)"
            exit 77
        fi
        node_modules
        cd web/test && exec node --test --test-concurrency=1 --test-timeout=240000 browser.test.mjs
        ;;
    measure)
        build_site
        node_modules
        BUILD_DIR=${BUILD_DIR:-build} scripts/build.sh plumeguard >/dev/null
        shift
        exec node web/test/measure.mjs "$ROOT/${BUILD_DIR:-build}/plumeguard" "$WEB_BUILD/site" "$@"
        ;;
    *)
        echo "usage: scripts/web.sh build|serve|test|measure" >&2
        exit 2
        ;;
esac
