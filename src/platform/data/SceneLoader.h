#pragma once
// Scene files (scenes/NAME.json: {"objects": [...]}) into running objects, and
// the build list (scenes/build.json). A load builds every object dormant,
// resolves references, then wakes the top-level objects in file order, so
// Awake and OnEnable see the whole scene. A bad file throws DataError and
// leaves nothing of itself in play.
#include <string>
#include <string_view>
#include <vector>

namespace pg {

class Engine;
class GameObject;

// Builds the objects of a scene document given as text; returns the
// top-level objects, woken unless `wake` is false (the scene manager wakes a
// new scene once the old one is gone). For tests and tools, and the body of
// LoadSceneFile.
std::vector<GameObject*> LoadObjectsFromString(Engine& engine, std::string_view json,
                                               std::string_view fileNameForErrors,
                                               bool wake = true);

// Loads scenes/NAME.json into the engine.
std::vector<GameObject*> LoadSceneFile(Engine& engine, const std::string& sceneName,
                                       bool wake = true);

// Reads scenes/build.json ({"scenes": [...], "first": "Main"}) into
// engine.scenes.buildScenes and firstScene.
void LoadBuildList(Engine& engine);

// Reads the project's collider layers ({"layers": [names], "meet": [[a, b],
// ...]}) into engine.projectLayers and engine.layers. A scene file may add
// "layers": {"meet": [...]} to set its own meetings of those layers.
void LoadLayers(Engine& engine, std::string_view json, std::string_view fileNameForErrors);

// Reads the build list and the project's layers (scenes/layers.json, if
// there is one) and makes LoadSceneFile the scene manager's builder.
void InstallSceneLoader(Engine& engine);

}  // namespace pg
