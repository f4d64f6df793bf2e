// How a window is drawn (the graphics driver, or SDL's software renderer
// where the driver itself draws on the CPU), and the offscreen device.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/Log.h"

namespace pg {

bool SdlRenderDevice::ParseDrawing(std::string_view name, Drawing& out) {
    if (name == "auto")
        out = Drawing::Auto;
    else if (name == "gpu")
        out = Drawing::Gpu;
    else if (name == "software")
        out = Drawing::Software;
    else
        return false;
    return true;
}

bool SdlRenderDevice::SoftwareRasteriser(std::string_view glRenderer) {
    std::string name(glRenderer);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* known :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer", "lavapipe",
          "gdi generic", "basic render driver"})
        if (name.find(known) != std::string::npos) return true;
    return false;
}

bool SdlRenderDevice::GraphicsDeviceIn(const std::string& devFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* single : {"nvidia0", "nvidiactl", "dxg"})
        if (fs::exists(fs::path(devFolder) / single, ec)) return true;
    for (fs::directory_iterator it(fs::path(devFolder) / "dri", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

namespace {

bool Truthy(const char* v) {
    if (!v) return false;
    const std::string s = v;
    return s == "1" || s == "true" || s == "yes" || s == "y";
}

// The GL driver's own name for itself, or "" when the renderer is not GL.
std::string GlRendererName(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0)
        return "";
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* SoftwareWindowRenderer(SDL_Window* window) {
    // Straight into the window's own framebuffer (shared memory on X11),
    // not through a GL texture, which would bring the GL driver back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::ForWindow(SDL_Window* window, bool vsync,
                                                            Drawing drawing) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Consecutive draws of one texture reach the GPU as one call.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Everything here is drawn in order in 2D: a depth buffer the size of
    // the window would only take memory (and a software driver's time).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Known before any driver is loaded (loading llvmpipe alone takes some
    // 50 MB): Mesa told to draw on the CPU, or nothing else it could use.
    if (drawing == Drawing::Auto && Truthy(SDL_getenv("LIBGL_ALWAYS_SOFTWARE"))) {
        DeviceLog().info("drawing in software: LIBGL_ALWAYS_SOFTWARE is set");
        drawing = Drawing::Software;
    }
#ifdef __linux__
    if (drawing == Drawing::Auto && !GraphicsDeviceIn("/dev")) {
        DeviceLog().info("drawing in software: no graphics device in /dev for GL to draw with");
        drawing = Drawing::Software;
    }
#endif
    SDL_Renderer* r = nullptr;
    if (drawing != Drawing::Software) {
        const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        r = SDL_CreateRenderer(window, -1, flags);
        if (!r) {
            DeviceLog().warn("accelerated renderer unavailable ({}), drawing in software",
                             EscapeForLog(SDL_GetError()));
        } else if (const std::string gl = GlRendererName(r);
                   drawing == Drawing::Auto && SoftwareRasteriser(gl)) {
            DeviceLog().info("drawing in software: the GL driver ({}) draws on the CPU",
                             EscapeForLog(gl));
            SDL_DestroyRenderer(r);
            r = nullptr;
        } else {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(r, &info);
            DeviceLog().info("drawing through the graphics driver ({} {})",
                             info.name ? info.name : "?", EscapeForLog(gl));
        }
    }
    const bool software = r == nullptr;
    if (software) r = SoftwareWindowRenderer(window);
    if (!r) {
        DeviceLog().error("no renderer: {}", EscapeForLog(SDL_GetError()));
        return nullptr;
    }
    auto device = std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(r, nullptr, software));
    if (software) {
        // Opaque rasters are kept in the framebuffer's own format, so drawing
        // one copies rows. That is not always the window's reported format:
        // the browser's framebuffer is BGR888 where the window says RGB888.
        const SDL_Surface* frame = SDL_GetWindowSurface(window);
        device->opaqueFormat_ = frame ? frame->format->format : SDL_GetWindowPixelFormat(window);
    }
    return device;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::Offscreen(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // In the pixel format of a desktop window's framebuffer (X11's and
    // Wayland's alike), so headless frames cost what a window's do: opaque
    // rasters are copied row by row, blended ones go through the same blitters.
    constexpr Uint32 kWindowFormat = SDL_PIXELFORMAT_RGB888;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    kWindowFormat);
    if (!s) {
        DeviceLog().error("no offscreen surface: {}", EscapeForLog(SDL_GetError()));
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        DeviceLog().error("no software renderer: {}", EscapeForLog(SDL_GetError()));
        SDL_FreeSurface(s);
        return nullptr;
    }
    auto device = std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(r, s, true));
    device->opaqueFormat_ = kWindowFormat;
    return device;
}

}  // namespace pg
