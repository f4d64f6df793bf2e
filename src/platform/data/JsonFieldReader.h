#pragma once
// Fills the fields a behaviour describes in Fields() from one JSON object.
// Every field kind is read here and nowhere else. References cannot be
// resolved while objects are still being built (they may point forward), so
// they are collected as PendingRefs and resolved by the loader afterwards.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"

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
    // `object` must be a JSON object; refs found go to `refs`.
    JsonFieldReader(const nlohmann::json& object, std::string pointer, const std::string& file,
                    GameObject* holder, std::vector<PendingRef>& refs);

    void Field(const char* name, const FieldRef& field) override;

    // Throws for the first key that no field read, other than `reserved`.
    void RejectUnusedKeys(std::initializer_list<std::string_view> reserved,
                          std::string_view ownerName) const;

  private:
    void Read(const nlohmann::json& value, const FieldRef& field, const std::string& pointer);
    [[noreturn]] void Fail(const std::string& pointer, std::string reason) const;

    const nlohmann::json& object_;
    std::string pointer_;
    const std::string& file_;
    GameObject* holder_;
    std::vector<PendingRef>& refs_;
    std::set<std::string, std::less<>> used_;
};

}  // namespace pg
