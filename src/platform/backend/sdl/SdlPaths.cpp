/*
 * Asks SDL for the save folder and copies the path before freeing SDL's string.
 */
#include "platform/backend/sdl/SdlPaths.h"

#include <SDL.h>

namespace pg {

std::string SdlSaveFolder() {
    char* path = SDL_GetPrefPath("", "plumeguard");
    if (!path) return {};
    std::string folder(path);
    SDL_free(path);
    return folder;
}

}  // namespace pg
