#pragma once
// What colour, alpha and sprite tracks drive on an object: its first
// SpriteRenderer, Image or Text.
#include <glm/glm.hpp>
#include <string>

namespace pg {

class Behaviour;
class GameObject;

Behaviour* FindColorTarget(const GameObject& object);
glm::vec4* TargetColor(Behaviour& target);
std::string* TargetSprite(Behaviour& target);  // null for text

}  // namespace pg
