// What the device has drawn, read back as pixels or written as a PNG.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/Log.h"
#include "platform/store/FileSystem.h"

namespace pg {

bool SdlRenderDevice::ReadOutput(void* rgba, int pitch) {
    FinishFrame();
    // Drawn retained through GL, the frame is whole in the kept picture;
    // the back buffer need not hold it.
    const bool fromPicture = picture_ && pictureValid_;
    if (fromPicture) SDL_SetRenderTarget(renderer_, picture_);
    SDL_RenderFlush(renderer_);
    const bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba, pitch) == 0;
    if (fromPicture) {
        SDL_SetRenderTarget(renderer_, nullptr);
        appliedKnown_ = false;
    }
    return ok;
}

bool SdlRenderDevice::ReadPixels(std::vector<uint8_t>& rgba) {
    const glm::ivec2 size = OutputSize();
    rgba.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    return ReadOutput(rgba.data(), size.x * 4);
}

namespace {

// An SDL stream that appends to a byte buffer, so a picture is encoded in
// memory and written to disk the careful way (never through a link).
SDL_RWops* BufferWriter(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* r) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<uint8_t>*>(r->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
        auto* buffer = static_cast<std::vector<uint8_t>*>(r->hidden.unknown.data1);
        const auto* bytes = static_cast<const uint8_t*>(data);
        buffer->insert(buffer->end(), bytes, bytes + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

}  // namespace

bool SdlRenderDevice::SavePng(const std::string& path, Replace replace) {
    const glm::ivec2 size = OutputSize();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = ReadOutput(s->pixels, s->pitch);
    std::vector<uint8_t> png;
    SDL_RWops* out = ok ? BufferWriter(png) : nullptr;
    ok = out && IMG_SavePNG_RW(s, out, 1) == 0;
    SDL_FreeSurface(s);
    if (!ok) {
        DeviceLog().warn("could not encode {}: {}", EscapeForLog(path),
                         EscapeForLog(SDL_GetError()));
        return false;
    }
    return WriteWholeFile(path, png, replace);
}

}  // namespace pg
