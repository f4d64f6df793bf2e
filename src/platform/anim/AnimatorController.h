#pragma once
// The data of an animator: parameters, states with their clips, and the
// transitions between them, read from assets/anim/<name>.json. A controller
// is immutable once parsed and shared by every animator that names it.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"

namespace pg {

enum class AnimProperty : uint8_t { Position, Rotation, Scale, Color, Alpha, Sprite, Active };

enum class Easing : uint8_t { Linear, Step, EaseIn, EaseOut, EaseInOut };

// Shapes u in 0..1 of the segment that starts at a key with this easing.
float Ease(Easing e, float u);

struct AnimKey {
    float time = 0;
    glm::vec4 value{0};  // numbers in x, vectors from x on, bools as 0/1
    std::string text;    // sprite frames
    Easing easing = Easing::Linear;
};

struct AnimTrack {
    int target = 0;  // index into AnimatorController::paths
    AnimProperty property = AnimProperty::Position;
    int components = 1;  // how many of the value's components are written
    std::vector<AnimKey> keys;

    bool Discrete() const {
        return property == AnimProperty::Sprite || property == AnimProperty::Active;
    }
    // Numeric value at clip time t (keys are sorted by time).
    glm::vec4 Evaluate(float t) const;
    // The key in force at clip time t, for stepped tracks.
    const AnimKey& KeyAt(float t) const;
};

struct AnimEvent {
    float time = 0;
    std::string method;
    int intArg = 0;
    float floatArg = 0;
    std::string stringArg;
    bool hasString = false;
};

struct AnimState {
    std::string name;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // sorted by time
    float length = 0;               // seconds; the last key or event unless given
    bool loop = false;
    float speed = 1;

    const AnimTrack* FindTrack(int target, AnimProperty property) const;
};

struct AnimParameter {
    std::string name;
    bool trigger = false;
    bool defaultValue = false;
};

struct AnimCondition {
    int parameter = 0;
    bool value = true;  // for bools; a trigger must be set
};

struct AnimTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;  // normalized time of the source state
    float duration = 0;  // seconds of cross-fade; 0 switches at once
    bool canTransitionToSelf = false;
};

struct AnimatorController {
    std::string file;  // as named in messages
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;  // "any" ones first, then in file order
    std::vector<std::string> paths;           // distinct child paths the tracks use
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // Parses a controller; throws DataError naming the file and the JSON
    // pointer of the first fault.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text,
                                                           const std::string& file);
};

// Controllers by name, read once per engine and shared. A file that cannot be
// read or parsed is logged once and yields null.
class AnimatorControllers : public EngineService {
  public:
    std::shared_ptr<const AnimatorController> Get(const std::string& name);
    // Throws DataError instead of logging (tools and tests that check data).
    std::shared_ptr<const AnimatorController> Load(const std::string& name);
    void Clear() { cache_.clear(); }

  private:
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache_;
};

}  // namespace pg
