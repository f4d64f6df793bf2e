#!/usr/bin/env bash
# Lays out the web app's site: package.sh SITE BUILD AUDIO ICON
#   SITE   the folder to fill (build-web/site)
#   BUILD  the web tree, with plumeguard.js and plumeguard.wasm
#   AUDIO  the desktop tree's rendered clips (WAV), compressed here to OGG
#   ICON   the desktop tree's icon rasteriser
set -euo pipefail
SITE=$1 BUILD=$2 AUDIO=$3 ICON=$4
HERE=$(cd "$(dirname "$0")" && pwd)
ASSETS=$HERE/../assets
STAGE=$BUILD/stage
mkdir -p "$SITE/icons" "$STAGE/audio" "$STAGE/fonts"

# What the game reads at run time: its data and art (the sound recipes are
# build input only), the fonts it draws text with, and the clips.
for d in ads anim bosses scenes sprites store templates ui; do
    rm -rf "${STAGE:?}/$d"
    cp -r "$ASSETS/$d" "$STAGE/$d"
done
for f in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
    cp -u "/usr/share/fonts/truetype/dejavu/$f" "$STAGE/fonts/$f"
done
# Vorbis at quality 3 is a tenth of the WAV's size and sounds the same on a
# phone's speaker; only clips whose WAV changed are encoded again.
for wav in "$AUDIO"/*.wav; do
    ogg=$STAGE/audio/$(basename "${wav%.wav}").ogg
    if [ ! -f "$ogg" ] || [ "$wav" -nt "$ogg" ]; then
        oggenc -Q -q 3 -o "$ogg.tmp" "$wav"
        mv "$ogg.tmp" "$ogg"
    fi
done
for ogg in "$STAGE"/audio/*.ogg; do
    [ -f "$AUDIO/$(basename "${ogg%.ogg}").wav" ] || rm -f "$ogg"
done

python3 /usr/share/emscripten/tools/file_packager.py "$SITE/plumeguard.data" \
    --preload "$STAGE@/assets" --js-output="$SITE/plumeguard.data.js" --no-node 2>&1 |
    { grep -v -- '-sFORCE_FILESYSTEM' || true; }
cp "$BUILD/plumeguard.js" "$BUILD/plumeguard.wasm" "$SITE/"
cp "$HERE"/site/index.html "$HERE"/site/manifest.webmanifest "$HERE"/site/page.js "$SITE/"
for size in 180 192 512; do
    "$ICON" "$ASSETS/sprites/icon.svg" "$size" "$SITE/icons/icon-$size.png"
done

# The worker caches exactly these files under a name that changes with any
# of them, so a new version installs beside the old one and takes over when
# every page of the old has closed: at the next launch, never mid-play.
files=(index.html page.js manifest.webmanifest plumeguard.js plumeguard.wasm plumeguard.data
       plumeguard.data.js icons/icon-180.png icons/icon-192.png icons/icon-512.png)
version=$(cd "$SITE" && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf '"./%s",' "${files[@]}")
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|[\"./\",${list%,}]|" "$HERE/site/sw.js" >"$SITE/sw.js"
echo "site version $version"
