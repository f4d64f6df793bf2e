#pragma once
// Scene switching. A load takes effect at the end of the frame: every object
// not kept across loads is destroyed, then the new scene is built.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pg {

class Engine;
class GameObject;

struct Scene {
    std::string name;
    int buildIndex = -1;
};

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    bool allowSceneActivation = true;
};

class SceneManager {
  public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // Scenes in build order; filled from build.json by the data layer.
    std::vector<std::string> buildScenes;
    std::string firstScene;
    // Builds a scene's objects into the engine, not yet in play, and returns
    // its top-level objects; set by the data layer. It throws when the scene
    // cannot be built, leaving nothing of it behind.
    std::function<std::vector<GameObject*>(Engine&, const std::string& name)> builder;

    void RequestLoad(const std::string& name);
    void RequestLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(int buildIndex);
    const Scene& Active() const { return active_; }
    int BuildIndexOf(const std::string& name) const;
    bool HasPendingLoad() const { return !pending_.empty(); }
    // Loads a scene now (start-up and tests); normally loads wait for EndFrame.
    // The new scene is built before the old one goes, so a scene that fails
    // to build throws and leaves the old one as it was.
    void LoadNow(const std::string& name);
    // Called by the engine at the end of the frame. A load that fails is
    // refused and logged; the game stays in its scene.
    void ApplyPending();
    // What the last refused load reported (file, place and fault), or empty.
    const std::string& RefusedLoad() const { return refused_; }

    // Game-facing helpers on the running engine.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static const Scene& GetActiveScene();

  private:
    Engine& engine_;
    Scene active_;
    std::string pending_;
    std::string refused_;
    std::vector<std::shared_ptr<AsyncOperation>> pendingOps_;
};

}  // namespace pg
