/*
 * Works out where a UI object lies in canvas space. ResolveNode climbs the parents to a canvas or
 * root, then ChildNode applies each RectTransform on the way back down, since a rect depends on
 * its parent's size. Nothing is cached, so each call reflects the present transforms.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace pg {

// Solves the two axis equations by Cramer's rule. A zero scale on either axis makes the
// determinant vanish; then `local` is left untouched.
bool UiXform::Invert(glm::vec2 c, glm::vec2& local) const {
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec2 d = c - origin;
    local = {(d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det};
    return true;
}

UiXform UiXform::Child(glm::vec2 t, float degrees, glm::vec2 s) const {
    UiXform out;
    out.origin = Apply(t);
    if (degrees == 0) {
        out.axisX = axisX * s.x;
        out.axisY = axisY * s.y;
        return out;
    }
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), sn = std::sin(r);
    // The child's axes are scaled first and then rotated, before being expressed in the parent's
    // axes.
    const glm::vec2 lx{c * s.x, sn * s.x};
    const glm::vec2 ly{-sn * s.y, c * s.y};
    out.axisX = axisX * lx.x + axisY * lx.y;
    out.axisY = axisX * ly.x + axisY * ly.y;
    return out;
}

UiRect RectTransform::LocalRect(glm::vec2 parentSize) const {
    // The rect is measured from the pivot, which sits at (0, 0). With anchors 0 to 1, a parent 400
    // wide, sizeDelta -20 and pivot 0.5, the width is 380, from -190 to 190.
    const glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    return {-size * pivot, size * (glm::vec2(1) - pivot)};
}

glm::vec2 RectTransform::PivotInParent(const UiRect& parent) const {
    const glm::vec2 ps = parent.size();
    const glm::vec2 lo = parent.min + anchorMin * ps;
    const glm::vec2 hi = parent.min + anchorMax * ps;
    return lo + (hi - lo) * pivot + anchoredPosition;
}

UiRect RectTransform::CanvasRect() const {
    const UiNode n = ResolveNode(*gameObject());
    const glm::vec2 c[4] = {n.xf.Apply(n.rect.min), n.xf.Apply({n.rect.max.x, n.rect.min.y}),
                            n.xf.Apply(n.rect.max), n.xf.Apply({n.rect.min.x, n.rect.max.y})};
    // Rotation can make any corner the outermost, so all four are folded into an upright bounding
    // box.
    UiRect box{c[0], c[0]};
    for (const glm::vec2& p : c) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

UiNode CanvasNode() {
    UiNode n;
    n.rect = {{0, 0}, {ScreenState::kCanvasWidth, CurrentScreen().CanvasHeight()}};
    return n;
}

UiNode ChildNode(const GameObject& obj, const UiNode& parent) {
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    // Without a RectTransform the object is transparent to layout: its children see the parent's
    // node and its own Transform is ignored.
    if (!rt) return parent;
    UiNode n;
    n.rect = rt->LocalRect(parent.rect.size());
    const Transform& t = obj.transform;
    const float extra = rt->extraScale.value > 0 ? rt->extraScale.value : 1.0f;
    n.xf = parent.xf.Child(rt->PivotInParent(parent.rect), t.localEulerAngles.z,
                           glm::vec2(t.localScale.x, t.localScale.y) * extra);
    return n;
}

UiNode ResolveNode(const GameObject& obj) {
    // The object that ends the climb gets the full canvas rect; its own RectTransform is not
    // applied.
    if (obj.GetComponent<Canvas>() || !obj.Parent()) return CanvasNode();
    return ChildNode(obj, ResolveNode(*obj.Parent()));
}

}  // namespace pg
