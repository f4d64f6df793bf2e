#pragma once
// Two things SDL's software renderer does slowly, done here as it would:
// a huge picture cut to the part that shows, and a translucent fill.
#include <SDL.h>

#include "platform/render/RenderDevice.h"

namespace pg {

// Cuts a quad far larger than `clip` (a picture zoomed past the screen) to
// the part of it that shows inside `clip`, on whole texels of its texture
// (`texels` across its whole uv), so that each texel stays where it was:
// SDL stretches and turns a picture through surfaces the size of the whole
// quad. False when nothing of it shows there.
bool CutToClip(DrawQuad& quad, glm::ivec2 texels, const ClipRect& clip);

// Blends a plain colour over a rect of a 32-bit surface of 8-bit channels,
// to the same pixels as SDL_BlendFillRect, in a loop several times faster;
// false, leaving it untouched, for any other surface.
bool BlendFillSurface(SDL_Surface* surface, const ClipRect& rect, SDL_Color color);

}  // namespace pg
