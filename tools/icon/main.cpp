// Rasterises an SVG to a square PNG with SDL2_image, the reader the game
// draws its sprites with, so the desktop's bitmap icon is the window's icon.
// Usage: plumeguard-icon IN.svg SIZE OUT.png
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int size = argc == 4 ? std::atoi(argv[2]) : 0;
    if (size <= 0) {
        std::fprintf(stderr, "usage: plumeguard-icon IN.svg SIZE OUT.png\n");
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    if (!icon) {
        std::fprintf(stderr, "plumeguard-icon: %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    const bool saved = IMG_SavePNG(icon, argv[3]) == 0;
    SDL_FreeSurface(icon);
    if (!saved) {
        std::fprintf(stderr, "plumeguard-icon: %s: %s\n", argv[3], SDL_GetError());
        return 1;
    }
    return 0;
}
