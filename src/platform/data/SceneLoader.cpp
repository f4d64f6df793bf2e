/*
 * Turns JSON text into engine state: the collider layers, the list of scenes and the object trees
 * of one scene. The layer and build-list loaders gather everything in locals and assign to the
 * engine last, so a bad file throws with the earlier settings still in place. A scene load has to
 * create its objects in the engine as it goes, so it destroys them again when a later step throws.
 * Project layers must be loaded before a scene, because each scene load starts from a copy of
 * them.
 */
#include "platform/data/SceneLoader.h"

#include <algorithm>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonReader.h"
#include "platform/data/ObjectBuilder.h"
#include "platform/data/TemplateLibrary.h"

namespace pg {
namespace {

// "meet": [["A", "B"], ...], pairs of layer names of `layers`, into it.
void ReadMeetings(const JsonValue& meet, LayerMatrix& layers) {
    if (!meet.Json().is_array()) meet.Fail("expected an array of pairs of layer names");
    // The list replaces the meetings `layers` came with, so a scene that starts from the project's
    // matrix must repeat the pairs it wants to keep.
    layers.ClearMeetings();
    for (size_t i = 0; i < meet.Size(); ++i) {
        const JsonValue pair = meet.Item(i);
        if (!pair.Json().is_array() || pair.Size() != 2) pair.Fail("expected two layer names");
        int index[2];
        for (size_t k = 0; k < 2; ++k) {
            const JsonValue name = pair.Item(k);
            if (!name.Json().is_string()) name.Fail("expected a layer name");
            index[k] = layers.IndexOf(name.String());
            // An unknown name gives a negative index, which must not reach SetMeet.
            if (index[k] < 0) name.Fail("no layer '" + name.String() + "' in scenes/layers.json");
        }
        layers.SetMeet(index[0], index[1]);
    }
}

}  // namespace

void LoadLayers(Engine& engine, std::string_view json, std::string_view fileNameForErrors) {
    // JsonValue keeps pointers to the document and the file name, so both are locals that outlive
    // every value read below.
    const std::string file(fileNameForErrors);
    const nlohmann::json doc = ParseDataFile(json, file);
    const JsonValue root(doc, file);
    if (!doc.is_object()) root.Fail("expected an object {\"layers\": [...], \"meet\": [...]}");
    JsonObject top(root, {"layers", "meet"});
    const JsonValue names = top.Required("layers");
    if (!names.Json().is_array()) names.Fail("expected an array of layer names");
    LayerMatrix layers;
    for (size_t i = 0; i < names.Size(); ++i) {
        const JsonValue name = names.Item(i);
        if (!name.Json().is_string() || name.String().empty()) name.Fail("expected a layer name");
        if (name.String() == LayerMatrix::kDefault)
            name.Fail("the default layer is always there and meets every layer");
        // Add gives a negative result both for a repeated name and for a full matrix; looking the
        // name up tells which. A repeat met when the matrix is already full is therefore reported
        // as a repeat.
        if (layers.Add(name.String()) < 0)
            name.Fail(layers.IndexOf(name.String()) >= 0
                          ? "layer '" + name.String() + "' is listed twice"
                          : "more layers than " + std::to_string(LayerMatrix::kMaxLayers));
    }
    ReadMeetings(top.Required("meet"), layers);
    // Reached only once the whole file has passed. projectLayers stays as the base that scenes
    // copy, while `layers` is replaced by each scene load.
    engine.projectLayers = layers;
    engine.layers = layers;
}

std::vector<GameObject*> LoadObjectsFromString(Engine& engine, std::string_view json,
                                               std::string_view fileNameForErrors, bool wake) {
    const std::string file(fileNameForErrors);
    const nlohmann::json doc = ParseDataFile(json, file);
    const JsonValue root(doc, file);
    if (!doc.is_object()) root.Fail("expected an object {\"objects\": [...]}");
    JsonObject top(root, {"objects", "layers"});
    const JsonValue objects = top.Required("objects");
    if (!objects.Json().is_array()) objects.Fail("expected an array of objects");
    // A scene may set its own meetings of the project's layers.
    LayerMatrix layers = engine.projectLayers;
    // Without this key the scene gets the project's meetings, so those set by an earlier scene
    // don't carry over.
    if (auto own = top.Optional("layers")) {
        if (!own->Json().is_object()) own->Fail("expected an object {\"meet\": [...]}");
        JsonObject meetings(*own, {"meet"});
        ReadMeetings(meetings.Required("meet"), layers);
    }

    ObjectBuilder builder(engine, engine.Get<TemplateLibrary>(), file, /*asTemplate=*/false);
    // The builder records a root as soon as it is created, before reading its position, components
    // or children. If objects 0 and 1 succeed and object 2 has a bad position, Roots() holds all
    // three and the handler destroys the half-built one too.
    try {
        for (size_t i = 0; i < objects.Size(); ++i)
            builder.BuildTopLevel(objects.Item(i), "GameObject");
        builder.ResolveReferences();
    } catch (...) {
        // Nothing has woken yet, so destroying runs no handler of the scene.
        for (GameObject* made : builder.Roots()) engine.Destroy(made);
        throw;
    }
    // Set after the last step that can reject the file, and before waking, so handlers run by the
    // wake find this scene's meetings.
    engine.layers = layers;
    if (wake) engine.ActivateTogether(builder.Roots());
    return builder.Roots();
}

std::vector<GameObject*> LoadSceneFile(Engine& engine, const std::string& sceneName, bool wake) {
    const std::string relative = "scenes/" + sceneName + ".json";
    const std::string file = AssetFileName(relative);
    std::string text;
    // The name is checked first, so an invalid one is never passed to Read; both cases give the
    // same error.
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
    // An empty list must stop here, since names.front() below needs an element.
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
    // A copy, because `names` is moved from at the end. With ["A", "B"] the first scene is "A"
    // unless "first" says "B"; "C" fails.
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
    // The project's collider layers, when it has any.
    std::string text;
    // A missing file leaves the engine's layers as they are, but one that exists and is faulty
    // throws, and the builder below is then not installed.
    if (Assets::Read("scenes/layers.json", text))
        LoadLayers(engine, text, AssetFileName("scenes/layers.json"));
    engine.scenes.builder = [](Engine& e, const std::string& name) {
        return LoadSceneFile(e, name, /*wake=*/false);
    };
}

}  // namespace pg
