#!/bin/sh
# Checks the sprite SVGs the way the game will see them: house rules on the markup, then a real
# SDL2_image (nanosvg) load of every file, a seam test on the backdrops that must tile, and a contact sheet.
# usage: tools/artcheck/artcheck.sh [OUTDIR]   (default /tmp/artcheck)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
sprites="$here/../../assets/sprites"
out=${1:-/tmp/artcheck}
mkdir -p "$out/png"
fail=0

for f in "$sprites"/*.svg; do
    n=$(basename "$f")
    # nanosvg has no text, filters or references; keep files free of anything it would skip silently
    if grep -Eqi '<(text|filter|use|image|style|defs|clipPath|mask|symbol)[ >/]|font|href=' "$f"; then
        echo "RULE $n: uses an element the sprite reader cannot draw"; fail=1
    fi
    vb=$(sed -n 's/.*viewBox="0 0 \([0-9.]*\) \([0-9.]*\)".*/\1x\2/p' "$f" | head -n 1)
    wh=$(sed -n 's/.*<svg[^>]* width="\([0-9.]*\)" height="\([0-9.]*\)".*/\1x\2/p' "$f" | head -n 1)
    if [ -z "$vb" ] || [ "$vb" != "$wh" ]; then
        echo "RULE $n: viewBox ($vb) and width/height ($wh) differ"; fail=1
    fi
done

cat > "$out/render.c" <<'CEOF'
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
/* Loads each SVG with IMG_Load (nanosvg), saves a PNG, reports coverage; for tiling backdrops also the
   colour step across the wrap (last row -> first row) against the largest step between inner rows. */
static int Px(SDL_Surface *s, int x, int y, int c) { return ((Uint8 *)s->pixels)[y * s->pitch + x * 4 + c]; }
static double RowStep(SDL_Surface *s, int a, int b) {
    double d = 0;
    for (int x = 0; x < s->w; ++x) for (int c = 0; c < 4; ++c) d += abs(Px(s, x, a, c) - Px(s, x, b, c));
    return d / (s->w * 4.0);
}
int main(int argc, char **argv) {
    int bad = 0;
    for (int i = 2; i < argc; ++i) {
        SDL_Surface *raw = IMG_Load(argv[i]);
        if (!raw) { printf("LOAD %s: %s\n", argv[i], IMG_GetError()); bad = 1; continue; }
        SDL_Surface *s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        const char *b = strrchr(argv[i], '/'); b = b ? b + 1 : argv[i];
        long op = 0;
        for (int y = 0; y < s->h; ++y) for (int x = 0; x < s->w; ++x) op += Px(s, x, y, 3) > 8;
        if (op == 0) { printf("EMPTY %s\n", b); bad = 1; }
        if (!strncmp(b, "bg_space", 8) || !strncmp(b, "bg_map", 6) || !strncmp(b, "stars_layer", 11)) {
            double wrap = RowStep(s, s->h - 1, 0), mean = 0;
            for (int y = 1; y < s->h; ++y) mean += RowStep(s, y - 1, y);
            mean /= s->h - 1;
            printf("seam %-20s wrap step %.2f, mean inner step %.2f\n", b, wrap, mean);
            /* a cut-off blob or star shows as a step far above the usual row-to-row change */
            if (wrap > 4 * mean + 0.3) { printf("SEAM %s does not tile\n", b); bad = 1; }
        }
        char path[2048];
        snprintf(path, sizeof path, "%s/%.*s.png", argv[1], (int)(strlen(b) - 4), b);
        IMG_SavePNG(raw, path);
        SDL_FreeSurface(s); SDL_FreeSurface(raw);
    }
    return bad;
}
CEOF
cc -O2 "$out/render.c" -o "$out/render" $(pkg-config --cflags --libs SDL2_image sdl2)
"$out/render" "$out/png" "$sprites"/*.svg || fail=1

if command -v montage >/dev/null 2>&1; then
    # backdrops are big; the sheet shows everything else at a common cell size
    set --
    for p in "$out"/png/*.png; do
        case $(basename "$p") in bg_* | stars_layer*) ;; *) set -- "$@" "$p" ;; esac
    done
    montage -label '%t' -pointsize 10 -fill white "$@" \
        -geometry 128x128+6+6 -tile 12x -background '#2a2350' "$out/sheet.png"
    montage -label '%t' -fill white "$out"/png/bg_*.png "$out"/png/stars_layer.png -geometry 180x320+6+6 \
        -tile 6x -background '#000000' "$out/sheet_bg.png"
    echo "contact sheets: $out/sheet.png $out/sheet_bg.png"
fi
[ "$fail" -eq 0 ] && echo "all sprites pass" || { echo "sprite check failed"; exit 1; }
