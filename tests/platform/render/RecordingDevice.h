/*
 * Stands in for a RenderDevice in tests: the code under test asks it for textures and draws with
 * them, and the test then reads the public lists and counters. Names and sizes sit in two parallel
 * lists, and a texture's id is its index there plus one, which leaves 0 for a plain quad or a
 * failure. A draw turns its id into a name at once, so draws already recorded keep the name of a
 * texture released later.
 */
#pragma once
// A drawing device that draws nothing and records every call, for tests of
// drawing order, placement and texture reuse.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace pg::test {

class RecordingDevice final : public RenderDevice {
  public:
    struct Call {
        std::string what;  // sprite name, "text:<text>" or "" for a plain quad
        TextureId texture;
        DrawQuad quad;
    };
    struct Fill {
        ClipRect rect;
        glm::vec4 color;
    };

    glm::ivec2 size{720, 1280};
    std::vector<Call> draws;
    std::vector<Fill> fills;
    std::vector<glm::vec2> spriteRequests;  // pixel sizes asked for
    int textsCreated = 0;
    int texturesReleased = 0;
    TextStyle lastStyle;
    std::vector<std::string> opaque;  // sprites whose rasters have no transparent pixel
    bool composes = false;            // makes composed pictures, named "base+overlay"
    bool composingFails = false;      // says it composes, but every picture fails

    // Empties the three call lists only; textures, counters and switches stay, so ids handed out
    // before are still good.
    void Reset() {
        draws.clear();
        fills.clear();
        spriteRequests.clear();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Call& c : draws) out.push_back(c.what);
        return out;
    }
    // The first draw of that name, or null. The pointer is into `draws`, so a further Draw or a
    // Reset can leave it dangling.
    const Call* Find(const std::string& what) const {
        for (const Call& c : draws)
            if (c.what == what) return &c;
        return nullptr;
    }

    glm::ivec2 OutputSize() const override { return size; }
    TextureId SpriteTexture(std::string_view name, glm::vec2 px) override {
        // Noted before the lookup, so a request met by an existing texture counts too.
        spriteRequests.push_back(px);
        // The name alone decides reuse: another pixel size gives the same id, still 64x64.
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name) return static_cast<TextureId>(i + 1);
        return Add(std::string(name), {64, 64});
    }
    bool ComposesSprites() const override { return composes; }
    TextureId ComposedTexture(std::string_view base, std::string_view overlay,
                              glm::vec2 px) override {
        if (!composes || composingFails) return 0;
        return SpriteTexture(std::string(base) + "+" + std::string(overlay), px);
    }
    TextureId CreateText(std::string_view text, const TextStyle& style) override {
        ++textsCreated;
        lastStyle = style;
        // Half the pixel size for each byte: "Best" at 30 is 4 * 30 / 2 = 60 wide.
        const int w = static_cast<int>(text.size()) * style.pixelSize / 2;
        return Add("text:" + std::string(text), {w, style.pixelSize});
    }
    void ReleaseTexture(TextureId id) override {
        if (id && id <= names_.size()) {
            // The slot is renamed, not removed, so later ids stay put and the next request for the
            // sprite gets a new id.
            names_[id - 1] = "<released>";
            ++texturesReleased;
        }
    }
    glm::ivec2 TextureSize(TextureId id) const override {
        return id && id <= sizes_.size() ? sizes_[id - 1] : glm::ivec2{0, 0};
    }
    bool TextureOpaque(TextureId id) const override {
        return id && id <= names_.size() &&
               std::find(opaque.begin(), opaque.end(), names_[id - 1]) != opaque.end();
    }
    void Clear(const glm::vec4&) override {}
    void FillRect(const ClipRect& r, const glm::vec4& c) override { fills.push_back({r, c}); }
    void Draw(TextureId id, const DrawQuad& q) override {
        draws.push_back({id && id <= names_.size() ? names_[id - 1] : "", id, q});
    }
    void SetClip(const ClipRect*) override {}
    bool ReadPixels(std::vector<uint8_t>&) override { return false; }
    bool SavePng(const std::string&, Replace) override { return false; }

  private:
    TextureId Add(std::string name, glm::ivec2 extent) {
        names_.push_back(std::move(name));
        sizes_.push_back(extent);
        return static_cast<TextureId>(names_.size());
    }
    std::vector<std::string> names_;
    std::vector<glm::ivec2> sizes_;
};

}  // namespace pg::test
