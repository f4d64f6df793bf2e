#include "platform/data/SceneLoader.h"

#include <algorithm>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonReader.h"
#include "platform/data/ObjectBuilder.h"
#include "platform/data/TemplateLibrary.h"

namespace pg {

std::vector<GameObject*> LoadObjectsFromString(Engine& engine, std::string_view json,
                                               std::string_view fileNameForErrors, bool wake) {
    const std::string file(fileNameForErrors);
    const nlohmann::json doc = ParseDataFile(json, file);
    const JsonValue root(doc, file);
    if (!doc.is_object()) root.Fail("expected an object {\"objects\": [...]}");
    JsonObject top(root, {"objects"});
    const JsonValue objects = top.Required("objects");
    if (!objects.Json().is_array()) objects.Fail("expected an array of objects");

    ObjectBuilder builder(engine, engine.Get<TemplateLibrary>(), file, /*asTemplate=*/false);
    try {
        for (size_t i = 0; i < objects.Size(); ++i)
            builder.BuildTopLevel(objects.Item(i), "GameObject");
        builder.ResolveReferences();
    } catch (...) {
        // Nothing has woken yet, so destroying runs no handler of the scene.
        for (GameObject* made : builder.Roots()) engine.Destroy(made);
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
    const nlohmann::json doc = ParseDataFile(text, file);
    const JsonValue root(doc, file);
    if (!doc.is_object()) root.Fail("expected an object {\"scenes\": [...], \"first\": \"...\"}");
    JsonObject top(root, {"scenes", "first"});
    const JsonValue scenes = top.Required("scenes");
    if (!scenes.Json().is_array() || scenes.Json().empty())
        scenes.Fail("expected a non-empty array of scene names");
    std::vector<std::string> names;
    for (size_t i = 0; i < scenes.Size(); ++i) {
        const JsonValue s = scenes.Item(i);
        if (!s.Json().is_string() || !TemplateLibrary::IsValidName(s.String()))
            s.Fail("expected a scene name");
        if (std::find(names.begin(), names.end(), s.String()) != names.end())
            s.Fail("scene '" + s.String() + "' is listed twice");
        names.push_back(s.String());
    }
    std::string first = names.front();
    if (auto f = top.Optional("first")) {
        if (!f->Json().is_string()) f->Fail("expected a scene name");
        first = f->String();
        if (std::find(names.begin(), names.end(), first) == names.end())
            f->Fail("scene '" + first + "' is not in the list");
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
