#pragma once
// Fills the fields a behaviour describes in Fields() from one JSON object.
// Every field kind is read here and nowhere else. References cannot be
// resolved while objects are still being built (they may point forward), so
// they are collected as PendingRefs and resolved by the loader afterwards.
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/data/JsonReader.h"

namespace pg {

class GameObject;

// A reference written in data, waiting for every object to exist.
struct PendingRef {
    RefBase* ref = nullptr;
    const TypeInfo* type = nullptr;  // the component type wanted; nullptr: a GameObject
    std::string text;                // "/A/B", "./C", ".", "@template", with ":Type" maybe
    GameObject* holder = nullptr;    // the object whose component holds the field
    std::string pointer;             // where the reference is written
    MethodCall* call = nullptr;      // set when this is a method call's target
};

class JsonFieldReader final : public FieldVisitor {
  public:
    // Reads fields from `object`, marking each key read there, so the caller
    // can reject the rest; refs found go to `refs`.
    JsonFieldReader(JsonObject& object, GameObject* holder, std::vector<PendingRef>& refs);

    void Field(const char* name, const FieldRef& field) override;

  private:
    void Read(const JsonValue& value, const FieldRef& field);

    JsonObject& object_;
    GameObject* holder_;
    std::vector<PendingRef>& refs_;
};

}  // namespace pg
