#pragma once
// A canvas on a 720x1280 screen (one canvas unit per pixel) with helpers to
// add elements and to press, move and release the pointer frame by frame.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RecordingDevice.h"
#include "platform/render/TestFrame.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace pg::test {

struct UiScene {
    Engine engine;
    RecordingDevice device;
    GameObject* canvas;

    explicit UiScene(int sortingOrder = 0) { canvas = AddCanvas("Canvas", sortingOrder); }

    GameObject* AddCanvas(const char* name, int sortingOrder) {
        GameObject* c = engine.CreateObject(name);
        c->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return c;
    }
    // An element placed at a point of its parent by its centre.
    GameObject* Element(const char* name, GameObject* parent, glm::vec2 position, glm::vec2 size,
                        glm::vec2 anchor = {0.5f, 0.5f}) {
        GameObject* g = engine.CreateObject(name, &(parent ? parent : canvas)->transform);
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return g;
    }
    void Step(std::vector<InputEvent> events = {}) {
        device.Reset();
        Frame(engine, &device, events);
    }
    void Press(glm::vec2 p) { Step({InputEvent::PointerDown(p)}); }
    void Move(glm::vec2 p) { Step({InputEvent::PointerMove(p)}); }
    void Release(glm::vec2 p) { Step({InputEvent::PointerUp(p)}); }
    void Tap(glm::vec2 p) {
        Press(p);
        Release(p);
    }
};

}  // namespace pg::test
