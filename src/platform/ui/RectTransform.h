#pragma once
// Placement of UI elements in canvas units (720 wide, y up), relative to the
// parent's rect: anchors pick a point or stretch between two points of the
// parent, the pivot is the element's own origin. The object's localScale and
// z rotation apply about the pivot; its localPosition is not used.
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace pg {

class GameObject;

struct UiRect {
    glm::vec2 min{0, 0};
    glm::vec2 max{0, 0};
    glm::vec2 size() const { return max - min; }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// Maps a node's own space to canvas units.
struct UiXform {
    glm::vec2 origin{0, 0};
    glm::vec2 axisX{1, 0};
    glm::vec2 axisY{0, 1};

    glm::vec2 Apply(glm::vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    // The local point for a canvas point; false when the scale is zero.
    bool Invert(glm::vec2 canvas, glm::vec2& local) const;
    // This mapping followed by translate(t), rotate(degrees), scale(s).
    UiXform Child(glm::vec2 t, float degrees, glm::vec2 s) const;
};

// An element's rect in its own space and the mapping of that space to canvas.
struct UiNode {
    UiRect rect;
    UiXform xf;
};

class RectTransform : public Behaviour {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};

    void Fields(FieldVisitor& v) override {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
    }

    // The rect relative to the pivot, for a parent rect of this size.
    UiRect LocalRect(glm::vec2 parentSize) const;
    // Where the pivot sits in the parent's space.
    glm::vec2 PivotInParent(const UiRect& parentRect) const;
    // The rect's bounding box in canvas units, resolved up to the canvas.
    UiRect CanvasRect() const;

    // A visual scale on top of localScale (the pressed look of buttons).
    Unshared<float> extraScale{};
};

// The canvas as a node: 720 by the viewport's shape, origin bottom-left.
UiNode CanvasNode();
// A child object's node from its parent's; an object without a RectTransform
// fills its parent.
UiNode ChildNode(const GameObject& obj, const UiNode& parent);
// An object's node resolved up through its parents to its canvas.
UiNode ResolveNode(const GameObject& obj);

}  // namespace pg
