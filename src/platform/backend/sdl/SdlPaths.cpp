/*
 * Copies SDL's preference path into a string, turning failure into an empty one.
 */
#include "platform/backend/sdl/SdlPaths.h"

#include <SDL.h>

namespace pg {

std::string SdlSaveFolder(const std::string& folderName) {
    if (folderName.empty()) return {};
    char* path = SDL_GetPrefPath("", folderName.c_str());
    if (!path) return {};
    std::string folder(path);
    // SDL allocated this buffer; free it only after copying.
    SDL_free(path);
    return folder;
}

}  // namespace pg
