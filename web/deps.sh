#!/usr/bin/env bash
# Builds the libraries the web app links, for WebAssembly, into
# $WEB_BUILD/prefix: SDL2, SDL2_image, SDL2_ttf (with FreeType), SDL2_mixer,
# fmt, spdlog, nlohmann-json and glm, from Debian's own source packages. The
# sources come through an APT configuration of our own inside the build
# folder, so the machine's APT sources are left as they are. Each library is
# built once; a stamp file says it is done, and a later run skips it.
# Sourced by scripts/web.sh, which sets up the toolchain's environment first.
set -euo pipefail

: "${WEB_BUILD:?}"
: "${JOBS:=$(nproc)}"
PREFIX=$WEB_BUILD/prefix
SRC=$WEB_BUILD/src
APT=$WEB_BUILD/apt
mkdir -p "$PREFIX" "$SRC" "$APT/lists/partial" "$APT/cache/archives/partial"

# The archive this machine already uses, one "URI|SUITE" line per suite.
apt_sources() {
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        awk '/^URIs:/{u=$2} /^Suites:/{for(i=2;i<=NF;i++)s=s" "$i}
             /^$/{if(u)for(n=split(s,a," ");n>0;n--)print u"|"a[n]; u=s=""}
             END{if(u)for(n=split(s,a," ");n>0;n--)print u"|"a[n]}' \
            /etc/apt/sources.list.d/debian.sources
    fi
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb ' /etc/apt/sources.list | awk '{print $2"|"$3}'
    fi
}

APT_OPTS=(-o "Dir::Etc::SourceList=$APT/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
          -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache"
          -o "APT::Sandbox::User=root" -qq)

fetch_sources() {
    [ -f "$APT/updated" ] && return
    : >"$APT/sources.list"
    while IFS='|' read -r uri suite; do
        [ -n "$uri" ] && echo "deb-src $uri $suite main" >>"$APT/sources.list"
    done < <(apt_sources)
    if [ ! -s "$APT/sources.list" ]; then
        echo "web: no Debian archive found in /etc/apt to fetch sources from" >&2
        exit 1
    fi
    apt-get "${APT_OPTS[@]}" update
    touch "$APT/updated"
}

# Unpacks the upstream tarball of a Debian source package into $SRC/NAME.
unpack() {
    local pkg=$1 name=$2
    [ -d "$SRC/$name" ] && return
    fetch_sources
    (cd "$SRC" && apt-get "${APT_OPTS[@]}" source --download-only "$pkg" 2>&1 |
        grep -v 'unsandboxed' || true)
    local orig
    orig=$(ls "$SRC/${pkg}"_*.orig.tar.* | grep -v -- '-ft2\|\.asc$' | head -n1)
    mkdir -p "$SRC/$name.tmp"
    tar -xf "$orig" -C "$SRC/$name.tmp" --strip-components=1
    mv "$SRC/$name.tmp" "$SRC/$name"
}

# Configures, builds and installs one CMake project into the prefix.
build() {
    local name=$1
    shift
    [ -f "$PREFIX/.$name.done" ] && return
    echo "web: building $name for WebAssembly"
    rm -rf "$SRC/$name/_build"
    emcmake cmake -S "$SRC/$name" -B "$SRC/$name/_build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2" "$@" >"$SRC/$name.log" 2>&1 ||
        { tail -n 30 "$SRC/$name.log"; exit 1; }
    cmake --build "$SRC/$name/_build" -j"$JOBS" >>"$SRC/$name.log" 2>&1 ||
        { tail -n 30 "$SRC/$name.log"; exit 1; }
    cmake --install "$SRC/$name/_build" >>"$SRC/$name.log" 2>&1 ||
        { tail -n 30 "$SRC/$name.log"; exit 1; }
    touch "$PREFIX/.$name.done"
}

unpack libsdl2 SDL2
build SDL2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON

unpack freetype freetype
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# SVG through the bundled rasteriser, PNG through the bundled stb decoder.
unpack libsdl2-image SDL2_image
build SDL2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON

unpack libsdl2-ttf SDL2_ttf
build SDL2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF

# WAV and, through the bundled decoder, OGG Vorbis.
unpack libsdl2-mixer SDL2_mixer
build SDL2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

unpack fmtlib fmt
build fmt -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON

unpack spdlog spdlog
build spdlog -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
    -DSPDLOG_BUILD_BENCH=OFF

unpack nlohmann-json3 nlohmann_json
build nlohmann_json -DJSON_BuildTests=OFF -DJSON_Install=ON

# glm is headers only and its release installs nothing: the headers and a
# package file of our own.
unpack glm glm
if [ ! -f "$PREFIX/.glm.done" ]; then
    mkdir -p "$PREFIX/include" "$PREFIX/lib/cmake/glm"
    cp -r "$SRC/glm/glm" "$PREFIX/include/"
    find "$PREFIX/include/glm" -name '*.txt' -delete
    cat >"$PREFIX/lib/cmake/glm/glmConfig.cmake" <<'CMAKE'
if(NOT TARGET glm::glm)
    add_library(glm::glm INTERFACE IMPORTED)
    set_target_properties(glm::glm PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
CMAKE
    touch "$PREFIX/.glm.done"
fi
