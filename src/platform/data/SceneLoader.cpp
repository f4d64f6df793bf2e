#include "platform/data/SceneLoader.h"

#include <algorithm>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/ObjectBuilder.h"
#include "platform/data/TemplateLibrary.h"

namespace pg {

namespace {

using Json = nlohmann::json;

void RejectKeysBut(const Json& doc, std::initializer_list<std::string_view> allowed,
                   const std::string& file) {
    for (const auto& [key, value] : doc.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        throw DataError(file, PointerTo("", key),
                        "unknown key '" + key + "' (expected " + list + ")");
    }
}

}  // namespace

std::vector<GameObject*> LoadObjectsFromString(Engine& engine, std::string_view json,
                                               std::string_view fileNameForErrors, bool wake) {
    const std::string file(fileNameForErrors);
    const Json doc = ParseDataFile(json, file);
    if (!doc.is_object()) throw DataError(file, "", "expected an object {\"objects\": [...]}");
    RejectKeysBut(doc, {"objects"}, file);
    auto objects = doc.find("objects");
    if (objects == doc.end()) throw DataError(file, "", "missing key 'objects'");
    if (!objects->is_array()) throw DataError(file, "/objects", "expected an array of objects");

    ObjectBuilder builder(engine, engine.Get<TemplateLibrary>(), file, /*asTemplate=*/false);
    try {
        for (size_t i = 0; i < objects->size(); ++i)
            builder.BuildTopLevel((*objects)[i], PointerTo("/objects", i), "GameObject");
        builder.ResolveReferences();
    } catch (...) {
        // Nothing has woken yet, so destroying runs no handler of the scene.
        for (GameObject* root : builder.Roots()) engine.Destroy(root);
        throw;
    }
    if (wake) engine.ActivateTogether(builder.Roots());
    return builder.Roots();
}

std::vector<GameObject*> LoadSceneFile(Engine& engine, const std::string& sceneName, bool wake) {
    const std::string relative = "scenes/" + sceneName + ".json";
    const std::string file = AssetFileName(relative);
    std::string text;
    if (!TemplateLibrary::IsValidName(sceneName) || !Assets::Read(relative, text))
        throw DataError(file, "", "no such scene file");
    return LoadObjectsFromString(engine, text, file, wake);
}

void LoadBuildList(Engine& engine) {
    const std::string relative = "scenes/build.json";
    const std::string file = AssetFileName(relative);
    std::string text;
    if (!Assets::Read(relative, text)) throw DataError(file, "", "no such file");
    const Json doc = ParseDataFile(text, file);
    if (!doc.is_object())
        throw DataError(file, "", "expected an object {\"scenes\": [...], \"first\": \"...\"}");
    RejectKeysBut(doc, {"scenes", "first"}, file);
    auto scenes = doc.find("scenes");
    if (scenes == doc.end()) throw DataError(file, "", "missing key 'scenes'");
    if (!scenes->is_array() || scenes->empty())
        throw DataError(file, "/scenes", "expected a non-empty array of scene names");
    std::vector<std::string> names;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& s = (*scenes)[i];
        const std::string at = PointerTo("/scenes", i);
        if (!s.is_string() || !TemplateLibrary::IsValidName(s.get<std::string>()))
            throw DataError(file, at, "expected a scene name");
        if (std::find(names.begin(), names.end(), s.get<std::string>()) != names.end())
            throw DataError(file, at, "scene '" + s.get<std::string>() + "' is listed twice");
        names.push_back(s.get<std::string>());
    }
    std::string first = names.front();
    if (auto f = doc.find("first"); f != doc.end()) {
        if (!f->is_string()) throw DataError(file, "/first", "expected a scene name");
        first = f->get<std::string>();
        if (std::find(names.begin(), names.end(), first) == names.end())
            throw DataError(file, "/first", "scene '" + first + "' is not in the list");
    }
    engine.scenes.buildScenes = std::move(names);
    engine.scenes.firstScene = std::move(first);
}

void InstallSceneLoader(Engine& engine) {
    LoadBuildList(engine);
    engine.scenes.builder = [](Engine& e, const std::string& name) {
        return LoadSceneFile(e, name, /*wake=*/false);
    };
}

}  // namespace pg
