/*
 * Turns a template name into its prototype tree, building it from JSON on the first request and
 * answering from a map afterwards. Get, ForInstance and ForReference make their own checks, then
 * share Obtain, which calls Load on a miss. A build can come back in through ForInstance or
 * ForReference for nested templates, so loading_ is the stack of unfinished loads that the cycle,
 * depth and root checks read. If the outermost load throws, the templates finished under it are
 * forgotten too.
 */
#include "platform/data/TemplateLibrary.h"

#include <cctype>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonReader.h"
#include "platform/data/ObjectBuilder.h"

namespace pg {

namespace {
std::string TemplatePath(const std::string& name) {
    return "templates/" + name + ".json";
}
}  // namespace

bool TemplateLibrary::IsValidName(std::string_view name) {
    // Path separators fail the character test below, and the leading dot is refused here: "../x"
    // fails at once, "boss.v2" passes.
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                        c == '.' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

bool TemplateLibrary::IsLoaded(std::string_view name) const {
    return loaded_.count(name) > 0;
}

GameObject* TemplateLibrary::Get(const std::string& name) {
    if (!IsValidName(name))
        throw DataError("assets/templates", "", "bad template name '" + name + "'");
    GameObject* g = Obtain(name);
    if (!g) throw DataError(AssetFileName(TemplatePath(name)), "", "no such template file");
    return g;
}

GameObject* TemplateLibrary::TryGet(const std::string& name) {
    try {
        return Get(name);
    } catch (const DataError& e) {
        DeviceLog().error("{}", EscapeForLog(e.what()));
        return nullptr;
    }
}

void TemplateLibrary::CheckChain(const std::string& name, const std::string& file,
                                 const std::string& pointer) const {
    // With 32 loads in progress a 33rd is refused, but a template already loaded passes, as it
    // adds no depth.
    if (loading_.size() >= kMaxChain && !loaded_.contains(name))
        throw DataError(file, pointer,
                        "templates loading templates more than " + std::to_string(kMaxChain) +
                            " deep: " + ChainFrom(0, name));
}

GameObject* TemplateLibrary::ForInstance(const std::string& name, const std::string& file,
                                         const std::string& pointer) {
    if (!IsValidName(name)) throw DataError(file, pointer, "unknown template '" + name + "'");
    // This must come before Obtain: a template in progress is not in loaded_ yet, so Obtain would
    // start loading it again. If a is loading b and b instances a, the message ends "a -> b -> a".
    for (size_t i = 0; i < loading_.size(); ++i)
        if (loading_[i].name == name)
            throw DataError(file, pointer, "template cycle: " + ChainFrom(i, name));
    CheckChain(name, file, pointer);
    GameObject* g = Obtain(name);
    if (!g) throw DataError(file, pointer, "unknown template '" + name + "'");
    return g;
}

GameObject* TemplateLibrary::ForReference(const std::string& name, const std::string& file,
                                          const std::string& pointer) {
    if (!IsValidName(name)) throw DataError(file, pointer, "unknown template '" + name + "'");
    for (size_t i = 0; i < loading_.size(); ++i) {
        if (loading_[i].name != name) continue;
        // A template may point at itself or at one that is loading it, as
        // long as that one's root exists already.
        if (loading_[i].root) return loading_[i].root;
        throw DataError(file, pointer,
                        "template '" + name +
                            "' is referenced before its root is built: " + ChainFrom(i, name));
    }
    CheckChain(name, file, pointer);
    GameObject* g = Obtain(name);
    if (!g) throw DataError(file, pointer, "unknown template '" + name + "'");
    return g;
}

GameObject* TemplateLibrary::Obtain(const std::string& name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    // Read before Load pushes onto loading_; afterwards the stack could no longer tell an outer
    // call from a nested one.
    const bool outermost = loading_.empty();
    try {
        GameObject* g = Load(name);
        if (outermost) loadedInThisCall_.clear();
        return g;
    } catch (...) {
        // Nested failures pass through, leaving the cleanup to the outermost call. If a loads b
        // and then fails itself, b is dropped as well and is read afresh next time.
        if (outermost) {
            for (const std::string& n : loadedInThisCall_) loaded_.erase(n);
            loadedInThisCall_.clear();
        }
        throw;
    }
}

GameObject* TemplateLibrary::Load(const std::string& name) {
    std::string text;
    if (!Assets::Read(TemplatePath(name), text)) return nullptr;
    const std::string file = AssetFileName(TemplatePath(name));
    const nlohmann::json doc = ParseDataFile(text, file);

    loading_.push_back({name, nullptr});
    // A destructor does the pop so that a throwing build also leaves the stack; a leftover entry
    // would look like a cycle to later loads.
    struct Pop {
        std::vector<Loading>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{loading_};
    ObjectBuilder builder(engine_, *this, file, /*asTemplate=*/true);
    GameObject* root = builder.BuildTopLevel(JsonValue(doc, file), name);
    // Runs before the name enters loaded_, so a failure here leaves no entry for a half-linked
    // tree.
    builder.ResolveReferences();
    loaded_.emplace(name, root);
    loadedInThisCall_.push_back(name);
    return root;
}

std::string TemplateLibrary::ChainFrom(size_t index, const std::string& name) const {
    std::string chain;
    for (size_t i = index; i < loading_.size(); ++i) chain += loading_[i].name + " -> ";
    return chain + name;
}

}  // namespace pg
