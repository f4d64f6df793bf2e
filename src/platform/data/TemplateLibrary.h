#pragma once
// Templates (templates/NAME.json) as inactive prototype trees, loaded on first
// use and kept for the life of the engine. Scene objects, other templates and
// the pool copy them; "@name" in data refers to a prototype's root.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace pg {

class ObjectBuilder;

class TemplateLibrary : public EngineService {
  public:
    // Templates may instance or point at templates that do the same, this
    // many deep at most; far past what real data needs.
    static constexpr size_t kMaxChain = 32;

    TemplateLibrary() = default;

    // The prototype of a template, loaded if needed. Throws DataError when the
    // file is missing or bad (loaders).
    GameObject* Get(const std::string& name);
    // As Get, but logs the error and returns nullptr (game code at run time).
    GameObject* TryGet(const std::string& name);
    bool IsLoaded(std::string_view name) const;
    size_t LoadedCount() const { return loaded_.size(); }

    // Template names are file names below templates/; anything that could
    // leave that folder is refused.
    static bool IsValidName(std::string_view name);

  private:
    friend class ObjectBuilder;

    struct Loading {
        std::string name;
        GameObject* root = nullptr;  // set as soon as the root object exists
    };

    // For {"template": name}: the finished prototype; a template still being
    // built cannot be copied, so that is reported as a cycle.
    GameObject* ForInstance(const std::string& name, const std::string& file,
                            const std::string& pointer);
    // For "@name": the root, which may still be being built (self references).
    GameObject* ForReference(const std::string& name, const std::string& file,
                             const std::string& pointer);
    // A loaded template, or loads it; nullptr when there is no such file.
    GameObject* Obtain(const std::string& name);
    GameObject* Load(const std::string& name);
    void NoteRoot(GameObject* root) { loading_.back().root = root; }
    std::string ChainFrom(size_t index, const std::string& name) const;
    // A template whose load would make the chain of templates loading
    // templates longer than kMaxChain is a data error, so no file can
    // recurse the loader off its stack.
    void CheckChain(const std::string& name, const std::string& file,
                    const std::string& pointer) const;

    // The loader builds dormant trees whose active flags must be set without
    // waking anything; GameObject lets this class do that.
    static void SetActiveSelf(GameObject& obj, bool active) { obj.activeSelf_ = active; }

    Engine& engine_ = Engine::Current();
    std::map<std::string, GameObject*, std::less<>> loaded_;
    std::vector<Loading> loading_;
    // Templates finished during the outermost load still under way; dropped
    // again if that load fails, since they may point into a broken template.
    std::vector<std::string> loadedInThisCall_;
};

}  // namespace pg
