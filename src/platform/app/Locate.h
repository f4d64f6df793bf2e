#pragma once
// Where an object of the running scene is on the screen, for tools that tap
// it as a finger would: a UI object by the centre of its rect, any other by
// its position through the main camera.
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace pg {

class Engine;

// The output pixel (origin bottom-left) at the centre of the first active
// object with that name; none when there is no such object (or, for a world
// object, no camera).
std::optional<glm::vec2> LocateOnScreen(Engine& engine, std::string_view name);

}  // namespace pg
