#pragma once
// This frame's input, built from the back end's events at the start of the
// frame, and the pointer capture that sends OnMouseDown / OnMouseDrag /
// OnMouseUp to the object a press began on.
//
// The primary pointer (the first to go down while none is) plays the mouse:
// button 0, mousePosition and dragging follow it. Every pointer that is down
// is also a touch, the mouse included, so touch code plays with a mouse.
// A press and a release inside one frame both register: the mouse reports
// down and up in that frame, the touch reports Began in it and Ended in the
// next, so neither phase is lost.
#include <bitset>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputEvent.h"

namespace pg {

class Collider2D;

enum class TouchPhase : int32_t { Began, Moved, Stationary, Ended };

struct Touch {
    int32_t fingerId = 0;
    glm::vec2 position{0, 0};
    glm::vec2 deltaPosition{0, 0};  // since the last frame
    TouchPhase phase = TouchPhase::Ended;
};

class Input : public EngineService {
  public:
    Input();

    // Frame step 1: replaces last frame's state with this frame's events.
    void BeginFrame(const std::vector<InputEvent>& events);
    // Frame step 5: pointer capture and its messages.
    void DispatchDrag();
    void OnSceneUnload() override;

    bool PointerPressed() const { return primaryDown_; }
    bool PointerReleased() const { return primaryUp_; }
    // Down at the end of the frame, or pressed at some moment of it.
    bool PointerHeld() const { return primaryHeld_ || primaryDown_; }
    // Down at the end of the frame: with a press and a release in one frame,
    // tells which came last.
    bool PointerDownAtEnd() const { return primaryHeld_; }
    glm::vec2 PointerPosition() const { return pointerPosition_; }
    // Mouse wheel notches turned this frame (up positive), and where.
    float WheelNotches() const { return wheel_; }
    glm::vec2 WheelPosition() const { return wheelAt_; }
    const std::vector<Touch>& Touches() const { return touches_; }
    bool KeyPressed(KeyCode k) const { return Index(k) && down_[Index(k)]; }
    bool KeyReleased(KeyCode k) const { return Index(k) && up_[Index(k)]; }
    bool KeyHeld(KeyCode k) const { return Index(k) && (held_[Index(k)] || down_[Index(k)]); }
    // Set by the runtime: whether a press at a window point lands on the UI.
    std::function<bool(glm::vec2)> pressOnUi;
    // The object the current press began on, while it still has the capture.
    GameObject* Captured() const { return captured_.Get(); }

    // Game-facing helpers on the running engine. Only button 0 exists: the
    // game is played with one finger.
    static Input& Current();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static glm::vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);
    // Any key or the pointer, held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();

  private:
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    float wheel_ = 0;
    glm::vec2 wheelAt_{0, 0};
    struct Pointer {
        int32_t id;
        glm::vec2 position;
        glm::vec2 frameStart;
        bool began, moved, ended, releasePending;
        bool Down() const { return !ended && !releasePending; }
    };
    // The primary pointer's presses and releases this frame, in order.
    struct Edge {
        bool down;
        glm::vec2 position;
    };
    enum class Message { Down, Drag, Up };

    static size_t Index(KeyCode k) {
        const auto i = static_cast<size_t>(k);
        return i < kKeys ? i : 0;
    }
    Pointer* FindPointer(int32_t id);
    void OnPointerDown(int32_t id, glm::vec2 p);
    void OnPointerMove(int32_t id, glm::vec2 p);
    void OnPointerUp(int32_t id, glm::vec2 p);
    void OnKey(KeyCode k, bool down);
    void Capture(glm::vec2 screen);
    bool CaptureHolds();
    void Send(Message m);

    std::vector<Pointer> pointers_;
    std::vector<Touch> touches_;
    std::vector<Edge> edges_;
    int32_t primaryId_ = 0;
    bool primaryHeld_ = false;
    bool primaryDown_ = false;
    bool primaryUp_ = false;
    bool anyKeyDown_ = false;
    glm::vec2 pointerPosition_{0, 0};
    std::bitset<kKeys> held_, down_, up_;

    Ref<GameObject> captured_;
    Ref<Collider2D> capturedCollider_;
    uint32_t capturedLeftPlay_ = 0;
};

}  // namespace pg
