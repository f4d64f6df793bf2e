#pragma once
// What a back end reports for one frame, in order. Pointer positions are in
// window pixels with the origin at the bottom left, y up.
#include <cstdint>
#include <glm/glm.hpp>

namespace pg {

// Keys game code asks about. Escape is also the phone's back key.
enum class KeyCode : int32_t {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

struct InputEvent {
    enum class Type : uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        BackDown,
        BackUp,
        KeyDown,
        KeyUp,
        Wheel  // a mouse wheel turned over `position`, `amount` notches up
    };

    Type type = Type::PointerMove;
    glm::vec2 position{0, 0};
    // The mouse is pointer 0; each finger keeps its own id while it is down.
    int32_t pointerId = 0;
    KeyCode key = KeyCode::None;
    float amount = 0;  // wheel notches, up positive

    static InputEvent PointerDown(glm::vec2 p, int32_t id = 0) {
        return {Type::PointerDown, p, id};
    }
    static InputEvent PointerMove(glm::vec2 p, int32_t id = 0) {
        return {Type::PointerMove, p, id};
    }
    static InputEvent PointerUp(glm::vec2 p, int32_t id = 0) { return {Type::PointerUp, p, id}; }
    static InputEvent BackDown() { return {Type::BackDown}; }
    static InputEvent BackUp() { return {Type::BackUp}; }
    static InputEvent KeyDown(KeyCode k) { return {Type::KeyDown, {0, 0}, 0, k}; }
    static InputEvent KeyUp(KeyCode k) { return {Type::KeyUp, {0, 0}, 0, k}; }
    static InputEvent Wheel(glm::vec2 p, float notches) {
        return {Type::Wheel, p, 0, KeyCode::None, notches};
    }
};

}  // namespace pg
