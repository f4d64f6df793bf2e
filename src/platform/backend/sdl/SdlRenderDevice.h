#pragma once
// The drawing device over an SDL_Renderer: a window's (the graphics driver's,
// or SDL's software renderer where the driver itself draws on the CPU) or the
// software renderer on a memory surface for headless frames. Sprites are
// rasterised from their SVG by SDL2_image at the size they are drawn; text
// is DejaVu Sans through SDL2_ttf. One file for each job: the driver's
// choice (SdlDriverChoice.cpp), the raster cache (SdlRasterCache.cpp), text
// (SdlText.cpp), drawing (SdlRenderDevice.cpp) and pictures (SdlPng.cpp).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderDevice.h"

struct SDL_Color;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace pg {

class SdlRenderDevice final : public RenderDevice {
  public:
    // How a window is drawn. Auto takes the graphics driver unless it is a
    // software rasteriser (Mesa's llvmpipe and kin): for flat 2D sprites
    // SDL's own software renderer then costs a fraction of the CPU and none
    // of the driver's memory.
    enum class Drawing { Auto, Gpu, Software };
    // Names for the command line ("auto", "gpu", "software").
    static bool ParseDrawing(std::string_view name, Drawing& out);
    static constexpr const char* kDrawingNames = "auto, gpu, software";
    // True when a GL driver's renderer string names one that rasterises on
    // the CPU.
    static bool SoftwareRasteriser(std::string_view glRenderer);
    // True when the device folder (/dev) holds a graphics device a GL driver
    // could draw with: a DRM card or render node, NVIDIA's, or WSL's. Without
    // one, GL on Linux can only be a software rasteriser.
    static bool GraphicsDeviceIn(const std::string& devFolder);

    // Null (with a log line) when SDL cannot make the renderer.
    static std::unique_ptr<SdlRenderDevice> ForWindow(SDL_Window* window, bool vsync,
                                                      Drawing drawing = Drawing::Auto);
    static std::unique_ptr<SdlRenderDevice> Offscreen(int width, int height);
    ~SdlRenderDevice() override;

    glm::ivec2 OutputSize() const override;
    TextureId SpriteTexture(std::string_view name, glm::vec2 pixelSize) override;
    bool ComposesSprites() const override { return true; }
    TextureId ComposedTexture(std::string_view base, std::string_view overlay,
                              glm::vec2 pixelSize) override;
    TextureId CreateText(std::string_view text, const TextStyle& style) override;
    void ReleaseTexture(TextureId id) override;
    void ReleaseStaleRasters() override;
    // Carries out the last frame's draws if nothing has (an offscreen
    // device is never presented).
    void BeginFrame() override {
        FinishFrame();
        ++frame_;
    }
    glm::ivec2 TextureSize(TextureId id) const override;
    bool TextureOpaque(TextureId id) const override;
    void Clear(const glm::vec4& color) override;
    void FillRect(const ClipRect& rect, const glm::vec4& color) override;
    void Draw(TextureId texture, const DrawQuad& quad) override;
    void SetClip(const ClipRect* rect) override;
    bool ReadPixels(std::vector<uint8_t>& rgba) override;
    bool SavePng(const std::string& path, Replace replace) override;

    // Carries out the frame's draws and shows them.
    void Present();
    // True when SDL's software renderer draws (offscreen, or a window so
    // chosen).
    bool Software() const { return software_; }
    // Retained drawing, a window's way (tests may ask an offscreen device
    // for it): the frame's draws are kept, and as the frame ends only the
    // part of the output where they differ from the last frame's is drawn
    // again, into a picture of the output kept from frame to frame (the
    // software renderer's own framebuffer; through GL a texture, then
    // shown whole). When most of the output changes (a level's scrolling
    // backdrop), the frame is drawn whole as without it.
    void SetRetained(bool on);
    bool Retained() const { return retained_; }
    // The share of the output the last frame carried out drew (1: all).
    double LastRedrawnShare() const { return redrawnShare_; }
    // The kept picture is lost (the renderer's targets were reset) or the
    // window's pixels are (it was exposed): the next frame is drawn whole.
    void ForgetPicture() { pictureValid_ = false; }
    // How often sprites were rasterised and texts rendered, for tests.
    int SpriteRasterisations() const { return rasterisations_; }
    int TextsRendered() const { return textsRendered_; }
    size_t LiveTextures() const;

    // Where the device's memory goes: texture bytes (4 per pixel) of sprite
    // rasters and of texts, now and at their highest, and the fonts open.
    struct Memory {
        size_t spriteBytes = 0, spritePeak = 0, sprites = 0;
        size_t textBytes = 0, textPeak = 0, texts = 0;
        size_t fonts = 0;
    };
    Memory MemoryUse() const;

  private:
    SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* target, bool software);

    enum class Kind : uint8_t { Sprite, Text };
    struct Slot {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        Kind kind = Kind::Sprite;
        bool opaque = false;  // every pixel at full alpha
        bool blended = true;  // the blend mode the texture is set to now
        // Which texture this is, of all made: a slot used again holds
        // another picture under the same id.
        uint32_t generation = 0;
    };
    // One draw of the frame, as it will be carried out.
    struct Command {
        TextureId id = 0;         // a draw's texture; 0: a plain quad
        uint32_t generation = 0;  // the texture's (Slot::generation)
        bool fill = false;        // a plain rect (FillRect, Clear), else a quad
        bool overwrite = false;   // a clear: the colour replaces what is there
        ClipRect rect;            // a fill's
        glm::vec4 color{0};       // a fill's
        DrawQuad quad;            // a quad's
        ClipRect clip;            // in effect (the whole output when none)
        ClipRect box;             // the pixels it may change, inside the clip
        bool operator==(const Command&) const = default;
    };
    struct Rasterised {
        int step;          // small sprites: the size step; others: the nearest step, for eviction
        float scale;       // large and fitted rasters: the scale made at; 0 for stepped ones
        TextureId id;      // 0: the sprite is missing
        bool used = true;  // asked for since the last ReleaseStaleRasters
        // Software only: made for one size drawn (FittedRaster), and found
        // only by it.
        bool fitted = false;
    };
    // A size a sprite was asked for: the last frame that asked, and how
    // many frames running have.
    struct WatchedSize {
        glm::ivec2 size;
        uint64_t frame;
        int frames;
    };
    struct SpriteRasters {
        std::vector<Rasterised> rasters;
        std::vector<WatchedSize> watched;  // software only: see FittedRaster
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct FontKey {
        int size;
        bool bold;
        int outline;
        TTF_Font* font;
    };

    TextureId AddTexture(SDL_Texture* t, int w, int h, Kind kind, bool opaque);
    void DestroyTexture(TextureId id);
    ClipRect ClipNow() const;  // the clip drawn within, the output when none
    // The pixels a quad reaching this far on each side of its centre (at
    // its angle) may touch.
    static ClipRect Reach(const DrawQuad& q, glm::vec2 size);
    static ClipRect Intersect(const ClipRect& a, const ClipRect& b);
    // Carries out one command inside `clip` (set on the renderer beforehand).
    void Carry(const Command& c, const ClipRect& clip);
    // Software only: a translucent fill blended straight into the output,
    // as SDL would, several times faster (SdlSoftware.h); false otherwise.
    bool BlendFill(const ClipRect& rect, SDL_Color color);
    // Carries out the frame's commands, onto the output or into the kept
    // picture (SdlFrame.cpp), and lets go of the textures waiting for it.
    void FinishFrame();
    // Where two frames' draws differ, as a few areas of the output.
    static void Changes(const std::vector<Command>& last, const std::vector<Command>& now,
                        std::vector<ClipRect>& areas);
    // The frame's commands within `area`, each inside its own clip too.
    void CarryWithin(const ClipRect& area);
    void ApplyClip(const ClipRect& clip);
    // The kept picture, made at the output's size; false when it cannot be.
    bool PictureFor(glm::ivec2 size);
    // The frame carried out and read back as RGBA (SdlPng.cpp).
    bool ReadOutput(void* rgba, int pitch);
    TextureId Rasterise(std::string_view name, float scale, glm::vec2 natural);
    // Software only: a raster drawn one to one at about px, or one made
    // fitted to a size asked for frame after frame; 0 otherwise.
    TextureId FittedRaster(std::string_view name, SpriteRasters& sprite, glm::vec2 px, int step,
                           glm::vec2 natural);
    // Drops the raster furthest from `step` when a sprite has its most.
    void MakeRoom(std::vector<Rasterised>& list, int step);
    // True when a raster of this size drawn at `drawn` is copied at its own
    // size, not stretched.
    static bool DrawnOneToOne(glm::vec2 drawn, glm::ivec2 raster);
    // The SVG rasterised at this scale of its natural size; null, logged,
    // when it cannot be.
    SDL_Surface* RasteriseSurface(std::string_view name, float scale, glm::vec2 natural);
    // Rasterised at its own shape, covering px.
    SDL_Surface* RasteriseCovering(std::string_view name, glm::vec2 px);
    // Takes the surface (null: 0).
    TextureId SpriteTextureFrom(SDL_Surface* s);
    // Counts a draw's covered pixels; false when it covers none.
    bool Count(const DrawQuad& q, bool blended);
    // A plain fill at full alpha overwrites what is under it: the renderer's
    // draw blend mode is switched off for it (a software rasteriser blends
    // every pixel of a blended fill, opaque or not), and back on after.
    void SetFillBlend(bool blend);
    bool fillBlended_ = true;
    TTF_Font* Font(int size, bool bold, int outline);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // owned, offscreen only
    bool software_ = false;
    // The pixel format opaque rasters are made in, and blended ones in its
    // layout with alpha; 0: as SDL chooses.
    uint32_t opaqueFormat_ = 0;
    std::vector<Slot> slots_;
    std::vector<TextureId> freeSlots_;
    uint32_t generations_ = 0;
    std::vector<Command> commands_;  // this frame's, not carried out yet
    std::vector<Command> last_;      // the last frame's, as carried out
    std::vector<TextureId> releasing_;
    std::vector<ClipRect> areas_;  // where the frame being carried out changed
    bool retained_ = false;
    SDL_Texture* picture_ = nullptr;  // retained: the output as last drawn
    glm::ivec2 pictureSize_{0, 0};
    bool pictureValid_ = false;  // holds what last_ draws
    bool unchanged_ = false;     // the last frame carried out drew nothing new
    ClipRect applied_{};         // the renderer's clip, while appliedKnown_
    bool appliedKnown_ = false;
    double redrawnShare_ = 1;
    std::unordered_map<std::string, SpriteRasters, NameHash, std::equal_to<>> sprites_;
    uint64_t frame_ = 0;  // frames begun
    struct Composed {
        std::string base, overlay;
        glm::ivec2 size;
        TextureId id;  // 0: could not be made; drawn apart
        bool used;     // asked for since the last ReleaseStaleRasters
    };
    std::vector<Composed> composed_;
    std::vector<FontKey> fonts_;
    bool ttf_ = false;
    bool clipEmpty_ = false;
    ClipRect clip_{};  // the clip set now; the whole output when none is
    bool clipped_ = false;
    Memory memory_;
    int rasterisations_ = 0;
    int textsRendered_ = 0;
};

// Lets HeadlessBackend(w, h, true) draw with the software renderer. Linking
// this file installs it; calling it makes sure.
void UseSdlOffscreenDevices();

}  // namespace pg
