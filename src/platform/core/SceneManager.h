#pragma once
// Scene switching. A load takes effect at the end of the frame: every object
// not kept across loads is destroyed, then the new scene is built.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pg {

class Engine;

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
    // Builds a scene's objects into the engine; set by the data layer.
    std::function<void(Engine&, const std::string& name)> builder;

    void RequestLoad(const std::string& name);
    void RequestLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(int buildIndex);
    const Scene& Active() const { return active_; }
    int BuildIndexOf(const std::string& name) const;
    bool HasPendingLoad() const { return !pending_.empty(); }
    // Loads a scene now (start-up and tests); normally loads wait for EndFrame.
    void LoadNow(const std::string& name);
    // Called by the engine at the end of the frame.
    void ApplyPending();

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
    std::vector<std::shared_ptr<AsyncOperation>> pendingOps_;
};

}  // namespace pg
