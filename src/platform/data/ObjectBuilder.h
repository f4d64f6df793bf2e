#pragma once
// Builds dormant object trees from the object format shared by scene and
// template files, then resolves the references written in them. Two passes,
// so a reference may name an object that comes later in the file.
//
// A template instance's "children" are added below its root; one that says
// "under": "Child/Grandchild" is added below that object of the instance
// instead, so a scene can add to a shared template's inner parts.
#include <string>
#include <vector>

#include "platform/data/JsonFieldReader.h"
#include "platform/data/JsonReader.h"

namespace pg {

class Engine;
class GameObject;
class TemplateLibrary;

class ObjectBuilder {
  public:
    ObjectBuilder(Engine& engine, TemplateLibrary& templates, std::string file, bool asTemplate);

    // Builds one top-level object of the file (a scene's entry in "objects",
    // or a template's root). Every root made is kept in Roots(), also when a
    // later part of it fails, so the caller can destroy a failed build.
    GameObject* BuildTopLevel(const JsonValue& value, const std::string& defaultName);
    // Resolves every reference collected so far; paths starting with "/"
    // begin at the top-level objects.
    void ResolveReferences();

    const std::vector<GameObject*>& Roots() const { return roots_; }
    const std::string& file() const { return file_; }

  private:
    // `placed`: a template instance's child, which may say "under".
    GameObject* Build(const JsonValue& value, GameObject* parent, int depth,
                      const std::string& defaultName, bool placed = false);
    void ApplyComponents(GameObject& g, const JsonValue& list, bool isInstance);
    void Resolve(const PendingRef& r);
    GameObject* FindObject(const std::string& path, const PendingRef& r);
    [[noreturn]] void Fail(const std::string& pointer, std::string reason) const;

    Engine& engine_;
    TemplateLibrary& templates_;
    std::string file_;
    bool asTemplate_;
    std::vector<GameObject*> roots_;
    std::vector<PendingRef> refs_;
};

}  // namespace pg
