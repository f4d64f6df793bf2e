#include "platform/backend/sdl/SdlRenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <filesystem>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteInfo.h"
#include "platform/store/FileSystem.h"

namespace pg {
namespace {

// Rasterisation steps: a sprite is rasterised at a multiple of 1.12^n of its
// own size, never smaller than drawn, so it is downscaled by at most 12%.
constexpr float kStep = 1.12f;
constexpr int kMaxTextureSide = 4096;
constexpr int kMissing = -1000000;
constexpr size_t kMaxRastersPerSprite = 8;
// A raster also serves draws up to three steps smaller (down to 0.7 of its
// size, still sharp), never larger; and nothing is rasterised smaller than
// this side, so specks and shrinking particles share one raster.
constexpr int kServesSmaller = 3;
constexpr float kMinRasterSide = 32;
// Large sprites (backdrops, panels) cost the most memory and fill: they are
// rasterised at the size drawn, not a step above it, and a raster serves
// draws down to 0.9 of its size. One that keeps growing gets a raster a step
// ahead of it, so a zoom rasterises every tenth or so, not every frame.
constexpr float kLargeSide = 512;
constexpr float kLargeServes = 0.9f;
// Pictures composed of a sprite and its overlay kept at once (a level has
// two backdrop tiles; a resize or a scene change makes others).
constexpr size_t kMaxComposed = 6;
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

// True when a 32-bit surface is opaque. A picture that fills its whole
// canvas (a backdrop) comes back with its last column or row partly covered
// whenever the raster's shape differs a little from the SVG's: that rim of
// one pixel is made opaque (its colour is already the picture's own), so the
// raster can be drawn without blending.
bool MakeOpaque(SDL_Surface* s) {
    const Uint32 a = s->format->Amask;
    if (s->format->BytesPerPixel != 4 || s->w < 3 || s->h < 3) return false;
    if (a == 0) return true;
    const auto row = [s](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                         static_cast<ptrdiff_t>(y) * s->pitch);
    };
    for (int y = 1; y < s->h - 1; ++y) {
        const Uint32* r = row(y);
        for (int x = 1; x < s->w - 1; ++x)
            if ((r[x] & a) != a) return false;
    }
    for (int y = 0; y < s->h; ++y) {
        Uint32* r = row(y);
        if (y == 0 || y == s->h - 1) {
            for (int x = 0; x < s->w; ++x) r[x] |= a;
        } else {
            r[0] |= a;
            r[s->w - 1] |= a;
        }
    }
    return true;
}

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color ToColor(const glm::vec4& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

std::unique_ptr<RenderDevice> MakeOffscreen(int w, int h) {
    return SdlRenderDevice::Offscreen(w, h);
}

[[maybe_unused]] const bool installed = (SetOffscreenDeviceFactory(&MakeOffscreen), true);

}  // namespace

void UseSdlOffscreenDevices() {
    SetOffscreenDeviceFactory(&MakeOffscreen);
}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* target, bool software)
    : renderer_(renderer), target_(target), software_(software) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ttf_ = TTF_Init() == 0;
    if (!ttf_) DeviceLog().warn("text disabled: {}", EscapeForLog(TTF_GetError()));
    slots_.reserve(256);
}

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
    if (software) device->opaqueFormat_ = SDL_GetWindowPixelFormat(window);
    return device;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::Offscreen(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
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
    return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(r, s, true));
}

SdlRenderDevice::~SdlRenderDevice() {
    for (Slot& s : slots_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (FontKey& f : fonts_) TTF_CloseFont(f.font);
    fonts_.clear();
    if (ttf_) TTF_Quit();
    SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

glm::ivec2 SdlRenderDevice::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

size_t SdlRenderDevice::LiveTextures() const {
    return slots_.size() - freeSlots_.size();
}

SdlRenderDevice::Memory SdlRenderDevice::MemoryUse() const {
    Memory m = memory_;
    m.fonts = fonts_.size();
    return m;
}

TextureId SdlRenderDevice::AddTexture(SDL_Texture* t, int w, int h, Kind kind, bool opaque) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (kind == Kind::Sprite) {
        memory_.spriteBytes += bytes;
        memory_.spritePeak = std::max(memory_.spritePeak, memory_.spriteBytes);
        ++memory_.sprites;
    } else {
        memory_.textBytes += bytes;
        memory_.textPeak = std::max(memory_.textPeak, memory_.textBytes);
        ++memory_.texts;
    }
    // The software renderer blends a linear-scaled blit through temporary
    // surfaces on every draw; rasters are within a step of the drawn size, so
    // nearest sampling there costs little and keeps its frames allocation-free.
    SDL_SetTextureScaleMode(t, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (!freeSlots_.empty()) {
        const TextureId id = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[id - 1] = {t, w, h, kind, opaque, true};
        return id;
    }
    slots_.push_back({t, w, h, kind, opaque, true});
    return static_cast<TextureId>(slots_.size());
}

void SdlRenderDevice::ReleaseTexture(TextureId id) {
    if (id == 0 || id > slots_.size() || !slots_[id - 1].texture) return;
    const Slot& slot = slots_[id - 1];
    const size_t bytes = static_cast<size_t>(slot.w) * static_cast<size_t>(slot.h) * 4;
    if (slot.kind == Kind::Sprite) {
        memory_.spriteBytes -= bytes;
        --memory_.sprites;
    } else {
        memory_.textBytes -= bytes;
        --memory_.texts;
    }
    SDL_DestroyTexture(slot.texture);
    slots_[id - 1] = {};
    freeSlots_.push_back(id);
}

glm::ivec2 SdlRenderDevice::TextureSize(TextureId id) const {
    if (id == 0 || id > slots_.size()) return {0, 0};
    return {slots_[id - 1].w, slots_[id - 1].h};
}

void SdlRenderDevice::ReleaseStaleRasters() {
    for (auto c = composed_.begin(); c != composed_.end();) {
        if (!c->used) {
            ReleaseTexture(c->id);
            c = composed_.erase(c);
        } else {
            c->used = false;
            ++c;
        }
    }
    for (auto& [name, list] : sprites_) {
        for (auto r = list.begin(); r != list.end();) {
            if (r->scale > 0 && !r->used) {
                ReleaseTexture(r->id);
                r = list.erase(r);
            } else {
                r->used = false;
                ++r;
            }
        }
    }
}

bool SdlRenderDevice::TextureOpaque(TextureId id) const {
    return id != 0 && id <= slots_.size() && slots_[id - 1].texture && slots_[id - 1].opaque;
}

// ---- sprites ----

TextureId SdlRenderDevice::SpriteTexture(std::string_view name, glm::vec2 px) {
    if (name.empty() || !(px.x > 0 || px.y > 0)) return 0;
    if (!std::isfinite(px.x) || !std::isfinite(px.y)) return 0;
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        it = sprites_.emplace(std::string(name), std::vector<Rasterised>{}).first;
        if (!Assets::Find("sprites/" + std::string(name) + ".svg")) {
            DeviceLog().warn("missing sprite {}", EscapeForLog(name));
            it->second.push_back({kMissing, 0, 0});
        } else if (SpriteInfo::Refused(name)) {
            it->second.push_back({kMissing, 0, 0});  // logged with its file when read
        }
    }
    glm::vec2 natural = SpriteInfo::NaturalSize(name);
    if (natural.x <= 0 || natural.y <= 0) natural = {100, 100};
    const float least = kMinRasterSide / std::max(natural.x, natural.y);
    // Past the largest texture every size is served alike; the cap also
    // keeps the step a small number.
    const float most = 4 * kMaxTextureSide / std::min(natural.x, natural.y);
    const float scale = std::clamp(std::max({px.x / natural.x, px.y / natural.y}), least, most);
    const int step = static_cast<int>(std::ceil(std::log(scale) / std::log(kStep) - 1e-4f));
    const bool large = std::max(natural.x, natural.y) * scale >= kLargeSide;

    // The smallest raster that serves this size.
    Rasterised* best = nullptr;
    for (Rasterised& r : it->second) {
        if (r.step == kMissing) return r.id;
        const bool serves =
            large ? r.scale > 0 && r.scale * kLargeServes <= scale && scale <= r.scale * (1 + 1e-4f)
                  : r.scale == 0 && r.step >= step && r.step <= step + kServesSmaller;
        if (serves && (!best || (large ? r.scale < best->scale : r.step < best->step))) best = &r;
    }
    if (best) {
        best->used = true;
        return best->id;
    }
    // A sprite zoomed through many sizes keeps only a few rasters: the one
    // furthest from this size goes. Nothing holds sprite textures between
    // draws, so dropping one is safe.
    auto& list = it->second;
    if (list.size() >= kMaxRastersPerSprite) {
        auto far = std::max_element(list.begin(), list.end(),
                                    [step](const Rasterised& a, const Rasterised& b) {
                                        return std::abs(a.step - step) < std::abs(b.step - step);
                                    });
        ReleaseTexture(far->id);
        list.erase(far);
    }
    // A sprite that has outgrown a raster is likely still growing (a blast,
    // a zoom): the new one is made as large as still serves this size.
    if (large) {
        const bool growing = std::any_of(
            list.begin(), list.end(), [scale](auto& r) { return r.scale > 0 && r.scale < scale; });
        const float made = growing ? scale / kLargeServes : scale;
        const TextureId id = Rasterise(name, made, natural);
        list.push_back({step, made, id});
        return id;
    }
    const bool growing = std::any_of(list.begin(), list.end(),
                                     [step](auto& r) { return r.scale == 0 && r.step < step; });
    const int made = growing ? step + kServesSmaller : step;
    // A failure is remembered too, so it is reported once.
    const TextureId id = Rasterise(name, std::pow(kStep, static_cast<float>(made)), natural);
    list.push_back({made, 0, id});
    return id;
}

TextureId SdlRenderDevice::Rasterise(std::string_view name, float scale, glm::vec2 natural) {
    return SpriteTextureFrom(RasteriseSurface(name, scale, natural));
}

SDL_Surface* SdlRenderDevice::RasteriseCovering(std::string_view name, glm::vec2 px) {
    glm::vec2 natural = SpriteInfo::NaturalSize(name);
    if (natural.x <= 0 || natural.y <= 0) natural = {100, 100};
    return RasteriseSurface(name, std::max(px.x / natural.x, px.y / natural.y), natural);
}

SDL_Surface* SdlRenderDevice::RasteriseSurface(std::string_view name, float scale,
                                               glm::vec2 natural) {
    // At the picture's own shape: asked for another, the SVG reader fits the
    // picture inside and leaves the rest of the canvas clear.
    const float side = std::max(natural.x, natural.y) * scale;
    if (side > kMaxTextureSide) scale *= kMaxTextureSide / side;
    const int w = std::max(1, static_cast<int>(std::ceil(natural.x * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(natural.y * scale)));
    const std::string rel = "sprites/" + std::string(name) + ".svg";
    const auto path = Assets::Find(rel);
    if (!path) return nullptr;
    SDL_RWops* rw = SDL_RWFromFile(path->c_str(), "rb");
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s)
        DeviceLog().warn("sprite {} not drawn: {}", EscapeForLog(rel),
                         EscapeForLog(SDL_GetError()));
    return s;
}

TextureId SdlRenderDevice::SpriteTextureFrom(SDL_Surface* s) {
    if (!s) return 0;
    const bool opaque = MakeOpaque(s);
    if (opaque && opaqueFormat_ != SDL_PIXELFORMAT_UNKNOWN && s->format->format != opaqueFormat_) {
        // In the software renderer's own pixel format an opaque raster is
        // copied row by row; in another it goes pixel by pixel through a
        // converting loop, and a full-screen backdrop pays that every frame.
        if (SDL_Surface* same = SDL_ConvertSurfaceFormat(s, opaqueFormat_, 0)) {
            SDL_FreeSurface(s);
            s = same;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    const int tw = s->w, th = s->h;
    SDL_FreeSurface(s);
    if (!t) return 0;
    ++rasterisations_;
    const TextureId id = AddTexture(t, tw, th, Kind::Sprite, opaque);
    // A large raster is made at the size it is drawn: sampled one to one,
    // the nearest texel is the right one, and a software rasteriser does not
    // pay for filtering four on each of its (many) pixels.
    if (std::max(tw, th) >= kLargeSide) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return id;
}

TextureId SdlRenderDevice::ComposedTexture(std::string_view base, std::string_view overlay,
                                           glm::vec2 px) {
    if (base.empty() || overlay.empty() || !std::isfinite(px.x) || !std::isfinite(px.y) ||
        px.x < 1 || px.y < 1)
        return 0;
    const glm::ivec2 size{std::min(kMaxTextureSide, static_cast<int>(std::lround(px.x))),
                          std::min(kMaxTextureSide, static_cast<int>(std::lround(px.y)))};
    for (Composed& c : composed_) {
        if (c.size == size && c.base == base && c.overlay == overlay) {
            c.used = true;
            return c.id;
        }
    }
    // Made once for each size; a failure is remembered, so it is reported
    // once and the pair is then drawn apart.
    TextureId id = 0;
    if (!SpriteInfo::Refused(base) && !SpriteInfo::Refused(overlay)) {
        SDL_Surface* under = RasteriseCovering(base, glm::vec2(size));
        SDL_Surface* over =
            under ? RasteriseCovering(overlay, glm::vec2(under->w, under->h)) : nullptr;
        if (over) {
            SDL_SetSurfaceBlendMode(over, SDL_BLENDMODE_BLEND);
            SDL_BlitScaled(over, nullptr, under, nullptr);
            SDL_FreeSurface(over);
            id = SpriteTextureFrom(under);
        } else if (under) {
            SDL_FreeSurface(under);
        }
    }
    if (composed_.size() >= kMaxComposed) {
        ReleaseTexture(composed_.front().id);
        composed_.erase(composed_.begin());
    }
    composed_.push_back({std::string(base), std::string(overlay), size, id, true});
    return id;
}

// ---- text ----

TTF_Font* SdlRenderDevice::Font(int size, bool bold, int outline) {
    // One open font for each weight and outline, set to the size asked:
    // labels are rendered only when their text changes, so resizing costs
    // little, and every size opened apart kept its own face and glyph cache.
    for (FontKey& f : fonts_) {
        if (f.bold != bold || f.outline != outline) continue;
        if (f.size != size) {
            if (TTF_SetFontSize(f.font, size) != 0) {
                DeviceLog().warn("font size {}: {}", size, EscapeForLog(TTF_GetError()));
                return nullptr;
            }
            f.size = size;
        }
        return f.font;
    }
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    TTF_Font* font = nullptr;
    if (auto bundled = Assets::Find(std::string("fonts/") + file))
        font = TTF_OpenFont(bundled->c_str(), size);
    if (!font) font = TTF_OpenFont((std::string(kSystemFontDir) + file).c_str(), size);
    if (!font) {
        DeviceLog().warn("font {} unavailable: {}", file, EscapeForLog(TTF_GetError()));
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_.push_back({size, bold, outline, font});
    return font;
}

TextureId SdlRenderDevice::CreateText(std::string_view text, const TextStyle& style) {
    if (text.empty() || !ttf_) return 0;
    TTF_Font* font = Font(style.pixelSize, style.bold, 0);
    if (!font) return 0;
    const int align = style.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                      : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_CENTER;
    const std::string s(text);
    const Uint32 wrap = static_cast<Uint32>(std::max(0, style.wrapWidth));
    TTF_SetFontWrappedAlign(font, align);
    SDL_Surface* inner =
        TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), ToColor(style.color), wrap);
    if (!inner) return 0;
    SDL_Surface* out = inner;
    if (style.outlinePixels > 0) {
        if (TTF_Font* thick = Font(style.pixelSize, style.bold, style.outlinePixels)) {
            TTF_SetFontWrappedAlign(thick, align);
            const Uint32 outerWrap = wrap ? wrap + 2 * static_cast<Uint32>(style.outlinePixels) : 0;
            SDL_Surface* outer = TTF_RenderUTF8_Blended_Wrapped(
                thick, s.c_str(), ToColor(style.outlineColor), outerWrap);
            if (outer) {
                SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
                SDL_Rect at{style.outlinePixels, style.outlinePixels, inner->w, inner->h};
                SDL_BlitSurface(inner, nullptr, outer, &at);
                SDL_FreeSurface(inner);
                out = outer;
            }
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, out);
    const int w = out->w, h = out->h;
    SDL_FreeSurface(out);
    if (!t) return 0;
    ++textsRendered_;
    return AddTexture(t, w, h, Kind::Text, false);
}

// ---- drawing ----

void SdlRenderDevice::Clear(const glm::vec4& c) {
    const SDL_Color k = ToColor(c);
    SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
    SDL_RenderClear(renderer_);
    const glm::ivec2 out = OutputSize();
    CountDraw(static_cast<double>(out.x) * out.y, false);
}

bool SdlRenderDevice::Count(const DrawQuad& q, bool blended) {
    const glm::ivec2 out = OutputSize();
    const double covered = CoveredPixels(q, clipped_ ? clip_ : ClipRect{0, 0, out.x, out.y});
    if (covered <= 0) return false;
    CountDraw(covered, blended);
    return true;
}

void SdlRenderDevice::SetFillBlend(bool blend) {
    if (blend == fillBlended_) return;
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    fillBlended_ = blend;
}

void SdlRenderDevice::FillRect(const ClipRect& rect, const glm::vec4& c) {
    if (clipEmpty_ || rect.w <= 0 || rect.h <= 0) return;
    const SDL_Color k = ToColor(c);
    SetFillBlend(k.a < 255);
    SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
    const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRect(renderer_, &r);
    DrawQuad q;
    q.centre = {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    q.size = {static_cast<float>(rect.w), static_cast<float>(rect.h)};
    Count(q, k.a < 255);
}

void SdlRenderDevice::Draw(TextureId id, const DrawQuad& q) {
    if (clipEmpty_ || q.size.x <= 0 || q.size.y <= 0) return;
    const SDL_FRect dst{q.centre.x - q.size.x * 0.5f, q.centre.y - q.size.y * 0.5f, q.size.x,
                        q.size.y};
    const SDL_Color k = ToColor(q.color);
    if (id == 0) {
        // Wholly outside the clip: nothing to submit.
        if (!Count(q, k.a < 255)) return;
        if (q.angle == 0) {
            SetFillBlend(k.a < 255);
            SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        SetFillBlend(true);
        // A turned plain rect: the four corners as two triangles.
        const float r = q.angle * 3.14159265358979f / 180.0f;
        const float c = std::cos(r), s = std::sin(r);
        const glm::vec2 hx = glm::vec2(c, -s) * q.size.x * 0.5f;  // screen y is down
        const glm::vec2 hy = glm::vec2(s, c) * q.size.y * 0.5f;
        const glm::vec2 p[4] = {q.centre - hx - hy, q.centre + hx - hy, q.centre + hx + hy,
                                q.centre - hx + hy};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, k, {0, 0}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
        return;
    }
    if (id > slots_.size() || !slots_[id - 1].texture) return;
    Slot& slot = slots_[id - 1];
    // An opaque raster at full alpha overwrites what is under it: no
    // blending, which a software rasteriser pays for on every pixel.
    const bool blend = !slot.opaque || k.a < 255;
    if (blend != slot.blended) {
        SDL_SetTextureBlendMode(slot.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        slot.blended = blend;
    }
    if (!Count(q, blend)) return;
    SDL_SetTextureColorMod(slot.texture, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(slot.texture, k.a);
    SDL_Rect src;
    const SDL_Rect* srcp = nullptr;
    if (q.uv != glm::vec4(0, 0, 1, 1)) {
        src.x = static_cast<int>(std::lround(q.uv.x * static_cast<float>(slot.w)));
        src.y = static_cast<int>(std::lround(q.uv.y * static_cast<float>(slot.h)));
        src.w = std::max(
            1, static_cast<int>(std::lround((q.uv.z - q.uv.x) * static_cast<float>(slot.w))));
        src.h = std::max(
            1, static_cast<int>(std::lround((q.uv.w - q.uv.y) * static_cast<float>(slot.h))));
        srcp = &src;
    }
    if (q.angle == 0 && !q.flipX && !q.flipY) {
        const int sw = srcp ? src.w : slot.w, sh = srcp ? src.h : slot.h;
        // Within a pixel, or 1% of a large picture's side (a backdrop's
        // raster keeps its picture's shape, a few pixels off the drawn one).
        const auto near = [](float drawn, int raster) {
            return std::abs(drawn - static_cast<float>(raster)) <= std::max(1.0f, drawn * 0.01f);
        };
        if (software_ && near(q.size.x, sw) && near(q.size.y, sh)) {
            // Drawn at about its raster's size: placed on whole pixels at
            // exactly that size and centred where it was, the software
            // renderer copies rows instead of stretching pixel by pixel
            // (rasters are made at about the size drawn, so most draws are
            // this).
            const SDL_Rect at{static_cast<int>(std::lround(q.centre.x - sw * 0.5f)),
                              static_cast<int>(std::lround(q.centre.y - sh * 0.5f)), sw, sh};
            SDL_RenderCopy(renderer_, slot.texture, srcp, &at);
            return;
        }
        SDL_RenderCopyF(renderer_, slot.texture, srcp, &dst);
        return;
    }
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, slot.texture, srcp, &dst, -q.angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderDevice::SetClip(const ClipRect* rect) {
    clipEmpty_ = rect && (rect->w <= 0 || rect->h <= 0);
    clipped_ = rect != nullptr;
    if (rect) clip_ = *rect;
    if (!rect || clipEmpty_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{rect->x, rect->y, rect->w, rect->h};
    SDL_RenderSetClipRect(renderer_, &r);
}

bool SdlRenderDevice::ReadPixels(std::vector<uint8_t>& rgba) {
    const glm::ivec2 size = OutputSize();
    rgba.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    SDL_RenderFlush(renderer_);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                size.x * 4) == 0;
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
    SDL_RenderFlush(renderer_);
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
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

void SdlRenderDevice::Present() {
    SDL_RenderPresent(renderer_);
}

}  // namespace pg
