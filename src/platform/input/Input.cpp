/*
 * Folds a frame's events into pointer, touch and key state, then sends the primary pointer's press
 * to the object under it. BeginFrame has to run before DispatchDrag, since it fills edges_, the
 * ordered presses and releases that DispatchDrag replays. Flags such as primaryDown_ last one
 * frame, while pointers_, held_ and the capture carry over. The static helpers read the same state
 * through the current engine.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace pg {

Input::Input() {
    // Enough for every finger and a busy frame, so input allocates nothing.
    pointers_.reserve(16);
    touches_.reserve(16);
    edges_.reserve(8);
}

Input& Input::Current() {
    return Engine::Current().Get<Input>();
}

Input::Pointer* Input::FindPointer(int32_t id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    // Touches that ended last frame go; a release held back from a one-frame
    // tap shows now.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [](const Pointer& p) { return p.ended; }),
                    pointers_.end());
    for (Pointer& p : pointers_) {
        p.began = p.moved = false;
        p.frameStart = p.position;
        // Follows the erase above, so the pointer survives this frame to be reported. A tap inside
        // frame 1 shows Began there, Ended in frame 2, and is erased in frame 3.
        if (p.releasePending) {
            p.releasePending = false;
            p.ended = true;
        }
    }
    // Only the one-frame flags are cleared; primaryHeld_ and held_ stay until a release event
    // arrives.
    primaryDown_ = primaryUp_ = anyKeyDown_ = false;
    wheel_ = 0;
    down_.reset();
    up_.reset();
    edges_.clear();

    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                OnPointerDown(e.pointerId, e.position);
                break;
            case InputEvent::Type::PointerMove:
                OnPointerMove(e.pointerId, e.position);
                break;
            case InputEvent::Type::PointerUp:
                OnPointerUp(e.pointerId, e.position);
                break;
            case InputEvent::Type::BackDown:
                OnKey(KeyCode::Escape, true);
                break;
            case InputEvent::Type::BackUp:
                OnKey(KeyCode::Escape, false);
                break;
            case InputEvent::Type::KeyDown:
                OnKey(e.key, true);
                break;
            case InputEvent::Type::KeyUp:
                OnKey(e.key, false);
                break;
            case InputEvent::Type::Wheel:
                // Several wheel events in a frame add up, and the last one's position is kept.
                wheel_ += e.amount;
                wheelAt_ = e.position;
                break;
        }
    }

    touches_.clear();
    for (const Pointer& p : pointers_) {
        // The order sets the priority. A finger pressed at (10, 10) and moved to (14, 10) in the
        // same frame reports Began, with a delta of (4, 0).
        const TouchPhase phase = p.ended   ? TouchPhase::Ended
                                 : p.began ? TouchPhase::Began
                                 : p.moved ? TouchPhase::Moved
                                           : TouchPhase::Stationary;
        touches_.push_back({p.id, p.position, p.position - p.frameStart, phase});
    }
}

void Input::OnPointerDown(int32_t id, glm::vec2 pos) {
    if (Pointer* p = FindPointer(id)) {
        if (p->Down()) {  // a repeated press: the pointer is already down
            OnPointerMove(id, pos);
            return;
        }
        // The same finger again before its last touch was reported ended.
        pointers_.erase(pointers_.begin() + (p - pointers_.data()));
    }
    pointers_.push_back({id, pos, pos, true, false, false, false});
    // A further finger is only a touch while the primary is held. When the primary lifts, fingers
    // already down are not promoted; the next new press takes the role.
    if (!primaryHeld_) {
        primaryId_ = id;
        primaryHeld_ = true;
        primaryDown_ = true;
        pointerPosition_ = pos;
        edges_.push_back({true, pos});
    }
}

void Input::OnPointerMove(int32_t id, glm::vec2 pos) {
    Pointer* p = FindPointer(id);
    if (p && p->Down()) {
        // Stays set for the frame, so a pointer that moves away and back reports Moved with a zero
        // delta.
        if (pos != p->position) p->moved = true;
        p->position = pos;
    }
    // A hovering mouse moves the pointer position too.
    if (primaryHeld_ ? id == primaryId_ : true) pointerPosition_ = pos;
}

void Input::OnPointerUp(int32_t id, glm::vec2 pos) {
    Pointer* p = FindPointer(id);
    if (!p || !p->Down()) return;  // pressed before we were listening
    p->position = pos;
    // Ending at once would hide Began, as Ended outranks it in the touch list. The mouse state
    // below does not wait: it reports the release in this frame.
    if (p->began) {
        p->releasePending = true;
    } else {
        p->ended = true;
    }
    if (primaryHeld_ && id == primaryId_) {
        primaryHeld_ = false;
        primaryUp_ = true;
        pointerPosition_ = pos;
        edges_.push_back({false, pos});
    }
}

void Input::OnKey(KeyCode k, bool down) {
    // Index maps None and out-of-range keys to 0, so both are ignored here.
    const size_t i = Index(k);
    if (!i) return;
    if (down) {
        if (held_[i]) return;  // auto-repeat
        held_[i] = down_[i] = true;
        anyKeyDown_ = true;
    } else if (held_[i]) {
        held_[i] = false;
        up_[i] = true;
    }
}

// ---- pointer capture ----

void Input::DispatchDrag() {
    bool pressed = false;
    for (size_t i = 0; i < edges_.size(); ++i) {
        const Edge e = edges_[i];
        if (e.down) {
            Capture(e.position);
            pressed = true;
            Send(Message::Down);
            // A press gets a Drag in its own frame even if it is released there: a quick tap sends
            // Down, Drag, Up.
            Send(Message::Drag);
        } else {
            Send(Message::Up);
            captured_.Reset();
            capturedCollider_.Reset();
        }
    }
    // Covers frames in which the pointer merely stays down; after a press this frame, Drag has
    // already been sent.
    if (!pressed && primaryHeld_) Send(Message::Drag);
}

void Input::Capture(glm::vec2 screen) {
    // Cleared first, so each early return below leaves nothing captured and the messages that
    // follow reach no one.
    captured_.Reset();
    capturedCollider_.Reset();
    Camera* camera = Camera::main();
    if (!camera) return;
    // A press on the UI is the UI's; it starts no drag in the world.
    if (pressOnUi && pressOnUi(screen)) return;
    const glm::vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    Collider2D* hit = Engine::Current().Get<PhysicsWorld>().OverlapPoint({world.x, world.y});
    if (!hit) return;
    captured_ = hit->gameObject();
    capturedCollider_ = hit;
    // Remembers the collider's count at the press; CaptureHolds gives up the capture once it
    // differs.
    capturedLeftPlay_ = hit->TimesLeftPlay();
}

bool Input::CaptureHolds() {
    GameObject* g = captured_.Get();
    Collider2D* c = capturedCollider_.Get();
    // Once the object has left play it has lost the press for good, even if
    // it came back (a recycled and respawned instance is a new object).
    if (g && c && g->activeInHierarchy() && c->TimesLeftPlay() == capturedLeftPlay_) return true;
    captured_.Reset();
    capturedCollider_.Reset();
    return false;
}

void Input::Send(Message m) {
    for (size_t i = 0;; ++i) {
        // Checked again before every component, and the list is fetched anew, because a handler
        // may deactivate the object or change its components. Once the capture is lost, the
        // remaining components get nothing.
        if (!CaptureHolds()) return;
        const auto& components = captured_->Components();
        if (i >= components.size()) return;
        Behaviour* b = components[i].get();
        if (!b->Started() || !b->isActiveAndEnabled()) continue;
        switch (m) {
            case Message::Down:
                b->OnMouseDown();
                break;
            case Message::Drag:
                b->OnMouseDrag();
                break;
            case Message::Up:
                b->OnMouseUp();
                break;
        }
    }
}

void Input::OnSceneUnload() {
    // A pointer held across the unload sends no more messages until a new press captures
    // something.
    captured_.Reset();
    capturedCollider_.Reset();
}

// ---- game-facing helpers ----

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && Current().PointerPressed();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && Current().PointerReleased();
}
bool Input::GetMouseButton(int button) {
    return button == 0 && Current().PointerHeld();
}

glm::vec3 Input::mousePosition() {
    const glm::vec2 p = Current().PointerPosition();
    return {p.x, p.y, 0};
}

int Input::touchCount() {
    return static_cast<int>(Current().Touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = Current().Touches();
    // A bad index yields a default Touch, whose phase is Ended.
    if (index < 0 || static_cast<size_t>(index) >= touches.size()) {
        DeviceLog().warn("GetTouch({}) with {} touches", index, touches.size());
        return {};
    }
    return touches[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(KeyCode key) {
    return Current().KeyPressed(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Current().KeyReleased(key);
}
bool Input::GetKey(KeyCode key) {
    return Current().KeyHeld(key);
}

bool Input::anyKey() {
    const Input& in = Current();
    // anyKeyDown_ catches a key pressed and released within this frame, which held_ no longer
    // shows.
    return in.held_.any() || in.anyKeyDown_ || in.PointerHeld();
}

bool Input::anyKeyDown() {
    const Input& in = Current();
    return in.anyKeyDown_ || in.PointerPressed();
}

}  // namespace pg
