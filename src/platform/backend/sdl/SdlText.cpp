// Labels through SDL2_ttf: DejaVu Sans, one open font for each weight and
// outline.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/backend/sdl/SdlColor.h"
#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace pg {
namespace {

// Turns a label's string and style into a texture: CreateText borrows an open font from Font,
// renders the text into a surface, lays it over a thicker rendering when an outline is asked for,
// and hands the uploaded result to AddTexture. The fonts stay in fonts_ between labels, so size
// and alignment are set again for each label. A label that cannot be made gives id 0.
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

}  // namespace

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
            // Recorded only after the resize succeeds, so a failed one is tried again at the next
            // request for that size.
            f.size = size;
        }
        return f.font;
    }
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    TTF_Font* font = nullptr;
    if (auto bundled = Assets::Find(std::string("fonts/") + file))
        font = TTF_OpenFont(bundled->c_str(), size);
    // Also reached when a bundled file was found but would not open.
    if (!font) font = TTF_OpenFont((std::string(kSystemFontDir) + file).c_str(), size);
    if (!font) {
        DeviceLog().warn("font {} unavailable: {}", file, EscapeForLog(TTF_GetError()));
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    // Only opened fonts are kept; a failed open is tried again on the next call.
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
    // 0, also used for negative widths, breaks lines only at newlines.
    const Uint32 wrap = static_cast<Uint32>(std::max(0, style.wrapWidth));
    TTF_SetFontWrappedAlign(font, align);
    SDL_Surface* inner =
        TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), SdlColor(style.color), wrap);
    if (!inner) return 0;
    SDL_Surface* out = inner;
    if (style.outlinePixels > 0) {
        if (TTF_Font* thick = Font(style.pixelSize, style.bold, style.outlinePixels)) {
            TTF_SetFontWrappedAlign(thick, align);
            // The outline adds its width on both sides, so the wrap limit grows to break lines at
            // the same words: 200 with a 2 pixel outline gives 204. 0 must stay 0, or unwrapped
            // text would wrap at 4 pixels.
            const Uint32 outerWrap = wrap ? wrap + 2 * static_cast<Uint32>(style.outlinePixels) : 0;
            SDL_Surface* outer = TTF_RenderUTF8_Blended_Wrapped(
                thick, s.c_str(), SdlColor(style.outlineColor), outerWrap);
            if (outer) {
                SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
                // Moved in by the outline's width, so the fill sits centred in the thicker glyphs.
                SDL_Rect at{style.outlinePixels, style.outlinePixels, inner->w, inner->h};
                SDL_BlitSurface(inner, nullptr, outer, &at);
                SDL_FreeSurface(inner);
                // If the thick font or its rendering fails, out is still inner and the label
                // appears without an outline.
                out = outer;
            }
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, out);
    const int w = out->w, h = out->h;
    SDL_FreeSurface(out);
    if (!t) return 0;
    ++textsRendered_;
    // Never opaque: the pixels around the glyphs are transparent and need blending.
    return AddTexture(t, w, h, Kind::Text, false);
}

}  // namespace pg
