#pragma once
// The UI's share of the frame: pointer handling right after input is read
// (buttons, scroll views), and drawing the canvases after the world. The UI
// gets the pointer before world objects: a press that lands on any raycast
// target must not start a world drag (the input layer asks PointerOverUi).
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/RectTransform.h"

namespace pg {

class Canvas;
class ScrollView;
class Button;
class Graphic;

class UiSystem : public EngineService {
  public:
    void Add(Canvas* c);
    void Remove(Canvas* c);
    void Add(ScrollView* s);
    void Remove(ScrollView* s);

    // Frame step 1, after Input has read this frame's events.
    void ProcessPointer();
    // True when an opaque element of the UI hides the whole viewport this
    // frame; the world then need not be drawn. Draw skips what it hides too.
    bool CoversViewport(RenderDevice& device, const ClipRect& viewportClip);
    void Draw(RenderDevice& device, const ClipRect& viewportClip);
    void OnSceneUnload() override;

    // Window pixel (origin bottom-left) to canvas units.
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
    // The topmost raycast target under a window pixel, or null.
    Graphic* Raycast(glm::vec2 screen);
    bool PointerOverUi(glm::vec2 screen) { return Raycast(screen) != nullptr; }

    // The button a press is held on, while the pointer is down.
    Button* PressedButton() const;

  private:
    struct Context;
    void SortCanvases();
    // Walks the canvases as Draw does, drawing nothing; returns the index (in
    // drawing order) of the last element that hides the viewport, or -1.
    int FindCover(RenderDevice& device, const ClipRect& viewportClip);
    void DrawNode(const GameObject& obj, const UiNode& node, Context& ctx, float alpha);
    Graphic* HitNode(const GameObject& obj, const UiNode& node, glm::vec2 point);
    Button* ButtonFor(Graphic* hit) const;
    ScrollView* ScrollFor(Graphic* hit) const;

    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<ScrollView*> scrolls_;
    uint64_t nextSequence_ = 1;

    Ref<Button> pressed_;
    Ref<ScrollView> scroll_;
    glm::vec2 pressAt_{0, 0};
    glm::vec2 lastAt_{0, 0};
    bool dragging_ = false;
};

}  // namespace pg
